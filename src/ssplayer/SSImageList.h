// The textures of one animation file's image table, by image number, shared by every player of that
// file, and the image-path generator that turns an image name and a directory into the picture's path.
// The list owns its textures and drops each of them from the engine's texture cache when it is
// destroyed or refilled. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

class SSAnimationData;

class SSImageList : public eng::Ref {
public:
    // Makes the path of an image from its name and its directory (null or empty: the name alone).
    using ImagePathGenerator = std::string (*)(const char* name, const char* directory);
    // The generator every list uses; defaultImagePathGenerator unless replaced.
    static ImagePathGenerator s_generator;
    // directory, then "/" unless it is empty or already ends in "/" or "\", then the name.
    static std::string defaultImagePathGenerator(const char* name, const char* directory);
    // A null generator restores the default.
    static void setImagePathGenerator(ImagePathGenerator generator);

    SSImageList() = default;
    ~SSImageList() override;

    // Autoreleased lists: empty; of the names up to a null entry; of the file's image table.
    static SSImageList* create();
    static SSImageList* create(const char* const* names, const char* directory);
    static SSImageList* create(const SSAnimationData* data, const char* directory);
    // Empty the list first, then fill it as the matching create.
    bool init();
    bool init(const char* const* names, const char* directory);
    bool init(const SSAnimationData* data, const char* directory);

    // Appends the texture of the picture at the generator's path, loaded through the engine's texture
    // cache. A picture that cannot be loaded is logged and keeps its place empty (with its name), so
    // that image numbers keep their meaning.
    void addTexture(const char* name, const char* directory);
    // Null beyond the end and for an empty place.
    eng::Texture2D* getTexture(unsigned index) const;
    // The first texture whose name is `name`, or null.
    eng::Texture2D* getTextureForName(const char* name) const;
    // Puts `texture` in the place of the entry; the old texture leaves the list (not the engine's cache).
    // False, changing nothing, for a null texture or an entry not in the list. Every player sharing the
    // list shows the new texture from its next frame.
    bool exchangeTexture(unsigned index, eng::Texture2D* texture);
    bool exchangeTexture(const char* name, eng::Texture2D* texture);
    // Empties the list, dropping each texture from the engine's cache.
    void removeAll();

    size_t count() const { return mTextures.size(); }
    // The name of entry `index` as the image table or the caller gave it; empty beyond the end.
    const std::string& getName(unsigned index) const;

private:
    // Retained; null for a picture that failed to load.
    std::vector<eng::Texture2D*> mTextures;
    std::vector<std::string> mNames;
};
