/*
 * Holds the pictures of an animation as two parallel arrays, retained textures and their names,
 * indexed by image number. Each init empties the list through removeAll; the two that take
 * pictures then call addTexture once per name, which builds the path with the shared generator and
 * appends to both arrays even when loading fails. The arrays therefore keep equal length, which
 * the name searches rely on. Replacing the generator affects pictures added afterwards, not those
 * already loaded.
 */
#include "ssplayer/SSImageList.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "ssplayer/SSAnimationData.h"

SSImageList::ImagePathGenerator SSImageList::s_generator = &SSImageList::defaultImagePathGenerator;

std::string SSImageList::defaultImagePathGenerator(const char* name, const char* directory) {
    std::string path;
    if (directory != nullptr && directory[0] != '\0') {
        path = directory;
        // back() is valid because an empty directory was ruled out above.
        const char last = path.back();
        if (last != '/' && last != '\\') path += '/';
    }
    if (name != nullptr) path += name;
    return path;
}

void SSImageList::setImagePathGenerator(ImagePathGenerator generator) {
    s_generator = generator ? generator : &SSImageList::defaultImagePathGenerator;
}

SSImageList::~SSImageList() {
    removeAll();
}

SSImageList* SSImageList::create() {
    return eng::MakeInitialized<SSImageList>([](SSImageList* list) { return list->init(); });
}

SSImageList* SSImageList::create(const char* const* names, const char* directory) {
    return eng::MakeInitialized<SSImageList>([&](SSImageList* list) { return list->init(names, directory); });
}

SSImageList* SSImageList::create(const SSAnimationData* data, const char* directory) {
    return eng::MakeInitialized<SSImageList>([&](SSImageList* list) { return list->init(data, directory); });
}

bool SSImageList::init() {
    removeAll();
    return true;
}

bool SSImageList::init(const char* const* names, const char* directory) {
    removeAll();
    for (; names != nullptr && *names != nullptr; ++names) addTexture(*names, directory);
    return true;
}

bool SSImageList::init(const SSAnimationData* data, const char* directory) {
    removeAll();
    // A null file gives an empty list and still counts as success.
    if (data == nullptr) return true;
    for (int index = 0; index < data->GetNumImages(); ++index)
        addTexture(data->GetImageName(index), directory);
    return true;
}

void SSImageList::addTexture(const char* name, const char* directory) {
    const std::string path = s_generator(name, directory);
    eng::Texture2D* texture = path.empty() ? nullptr : eng::TextureCache::instance().addImage(path);
    if (texture == nullptr) {
        eng::LogError("SSImageList::addTexture: \"%s\" not loaded; its parts are not drawn", path.c_str());
    } else {
        // The list's own reference, given back in removeAll or exchangeTexture.
        texture->retain();
    }
    mTextures.push_back(texture);
    mNames.emplace_back(name ? name : "");
}

eng::Texture2D* SSImageList::getTexture(unsigned index) const {
    return index < mTextures.size() ? mTextures[index] : nullptr;
}

eng::Texture2D* SSImageList::getTextureForName(const char* name) const {
    if (name == nullptr) return nullptr;
    for (size_t i = 0; i < mNames.size(); ++i) {
        // The first entry of that name decides, even when its place is empty and a later one is
        // not.
        if (mNames[i] == name) return mTextures[i];
    }
    return nullptr;
}

bool SSImageList::exchangeTexture(unsigned index, eng::Texture2D* texture) {
    if (texture == nullptr || index >= mTextures.size()) return false;
    // Retained before the old one is released, so that exchanging a texture for itself cannot
    // destroy it in between.
    texture->retain();
    if (mTextures[index]) mTextures[index]->release();
    mTextures[index] = texture;
    return true;
}

bool SSImageList::exchangeTexture(const char* name, eng::Texture2D* texture) {
    if (name == nullptr) return false;
    for (size_t i = 0; i < mNames.size(); ++i) {
        if (mNames[i] == name) return exchangeTexture(static_cast<unsigned>(i), texture);
    }
    return false;
}

void SSImageList::removeAll() {
    std::vector<eng::Texture2D*> textures;
    // Emptied before the loop, so code reached from it finds an empty list rather than released
    // pointers.
    textures.swap(mTextures);
    mNames.clear();
    eng::TextureCache& cache = eng::TextureCache::instance();
    for (eng::Texture2D* texture : textures) {
        if (texture == nullptr) continue;
        // The cache drops it while the list still holds its reference, so the pointer is valid for
        // both calls.
        cache.removeTexture(texture);
        texture->release();
    }
}

const std::string& SSImageList::getName(unsigned index) const {
    static const std::string kNone;
    return index < mNames.size() ? mNames[index] : kNone;
}
