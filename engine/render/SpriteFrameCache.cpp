/*
 * Turns plist atlases into frames that share the atlas picture, and hands them out by name. The
 * addSpriteFramesWithFile() overloads differ in how the picture is found; on success each ends in
 * addFrames(), which builds the whole set before storing any of it and then records the plist, so
 * that a repeated request succeeds at once. Dropping an atlas or unused frames also drops such
 * records, which lets the atlas be read again. The cache holds one reference to each stored frame,
 * and the sweep for unused frames depends on that count.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/ResourceName.h"
#include "engine/render/Plist.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and "menu.plist" gives an empty string.
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WithPngExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/menu" becomes
    // "v1.2/menu.png", while "v1.2/menu.plist" has its extension replaced.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// False both when the key is absent and when its text does not parse, so callers can chain the
// reads and treat either case as a malformed frame.
bool ReadRect(const PlistValue& frame, const char* key, Rect* out) {
    const PlistValue* value = frame.find(key);
    return value && ParsePlistRect(value->asString(), out);
}

bool ReadPoint(const PlistValue& frame, const char* key, Point* out) {
    const PlistValue* value = frame.find(key);
    return value && ParsePlistPoint(value->asString(), out);
}

bool ReadSize(const PlistValue& frame, const char* key, Size* out) {
    const PlistValue* value = frame.find(key);
    return value && ParsePlistSize(value->asString(), out);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (mLoadedFiles.count(plist)) return true;
    PlistValue root;
    if (!PlistValue::load(plist, &root)) return false;
    std::string textureFile;
    if (const PlistValue* metadata = root.find("metadata")) {
        std::string name = metadata->getString("textureFileName");
        if (name.empty()) name = metadata->getString("realTextureFileName");
        // A refused name fails the load before any picture is requested. An empty name is not
        // tested here and leads to the fallback below.
        if (!name.empty() && !IsSafeResourceName(name, "SpriteFrameCache atlas texture")) {
            LogError("SpriteFrameCache: '%s' names a picture outside its folder", plist.c_str());
            return false;
        }
        if (!name.empty()) textureFile = DirectoryOf(plist) + name;
    }
    // Reached without metadata or without a file name in it: "ui/menu.plist" then looks for
    // "ui/menu.png".
    if (textureFile.empty()) textureFile = WithPngExtension(plist);
    Texture2D* texture = TextureCache::instance().addImage(textureFile);
    if (!texture) {
        LogError("SpriteFrameCache: '%s' has no picture '%s'", plist.c_str(), textureFile.c_str());
        return false;
    }
    return addFrames(root, texture, plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // The record is kept by plist name alone, so for an atlas already added a different picture
    // given here is ignored and not even loaded.
    if (mLoadedFiles.count(plist)) return true;
    Texture2D* texture = TextureCache::instance().addImage(textureFile);
    if (!texture) {
        LogError("SpriteFrameCache: no picture '%s' for '%s'", textureFile.c_str(), plist.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (mLoadedFiles.count(plist)) return true;
    PlistValue root;
    if (!texture || !PlistValue::load(plist, &root)) return false;
    return addFrames(root, texture, plist);
}

bool SpriteFrameCache::addFrames(const PlistValue& root, Texture2D* texture, const std::string& plist) {
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        LogError("SpriteFrameCache: '%s' has no frames dictionary", plist.c_str());
        return false;
    }
    int format = 0;
    // Without metadata, or without a format entry in it, the atlas is read as format 0.
    if (const PlistValue* metadata = root.find("metadata")) format = metadata->getInt("format", 0);
    if (format < 0 || format > 3) {
        LogError("SpriteFrameCache: '%s' has unknown format %d", plist.c_str(), format);
        return false;
    }
    // Read everything first, so that a bad frame leaves the cache as it was.
    std::vector<std::pair<std::string, SpriteFrame*>> made;
    bool ok = true;
    for (const auto& [name, frame] : frames->getChildren()) {
        Rect rect;
        Point offset;
        Size original;
        bool rotated = false;
        bool read = frame.isDict();
        if (read && format == 0) {
            rect = Rect(frame.getFloat("x"), frame.getFloat("y"), frame.getFloat("width"),
                        frame.getFloat("height"));
            offset = Point(frame.getFloat("offsetX"), frame.getFloat("offsetY"));
            original = Size(frame.getFloat("originalWidth"), frame.getFloat("originalHeight"));
            // Two zeros count as no untrimmed size: a 32 x 48 rectangle then gets an original size
            // of 32 x 48. If either value is nonzero, both are kept as read.
            if (original.width == 0.0f && original.height == 0.0f) original = rect.size;
        } else if (read && (format == 1 || format == 2)) {
            read = ReadRect(frame, "frame", &rect) && ReadPoint(frame, "offset", &offset) &&
                   ReadSize(frame, "sourceSize", &original);
            if (format == 2) rotated = frame.getBool("rotated");
        } else if (read && format == 3) {
            Size size;
            read = ReadRect(frame, "textureRect", &rect) && ReadPoint(frame, "spriteOffset", &offset) &&
                   ReadSize(frame, "spriteSourceSize", &original) && ReadSize(frame, "spriteSize", &size);
            // In format 3 only the origin of "textureRect" is used; the size comes from
            // "spriteSize".
            rect.size = size;
            rotated = frame.getBool("textureRotated");
        }
        // The frame must lie inside the picture (a rotated frame occupies its height across).
        float across = rotated ? rect.size.height : rect.size.width;
        float up = rotated ? rect.size.width : rect.size.height;
        // Tested against the area covered in the picture. A rotated frame of 30 x 50 at (100, 0)
        // covers 50 across and 30 down, so it needs a picture at least 150 wide and 30 high.
        // Touching the edge is allowed, while an empty rectangle is not.
        if (read && (rect.origin.x < 0 || rect.origin.y < 0 || across <= 0 || up <= 0 ||
                     rect.origin.x + across > texture->getPixelsWide() ||
                     rect.origin.y + up > texture->getPixelsHigh())) {
            read = false;
        }
        if (!read) {
            LogError("SpriteFrameCache: '%s': frame '%s' is malformed or outside the picture", plist.c_str(),
                     name.c_str());
            ok = false;
            break;
        }
        // Each new frame starts with one reference, owned by `made` until the loop below gives it
        // up.
        auto* spriteFrame = new SpriteFrame();
        spriteFrame->initWithTexture(texture, rect, rotated, offset, original);
        made.emplace_back(name, spriteFrame);
    }
    // Runs after a failure too, where the release destroys the frames that were built. On success
    // the cache has retained the frame first, so the release leaves the cache as its only holder.
    for (auto& [name, frame] : made) {
        if (ok) mFrames.setObject(frame, name);
        frame->release();
    }
    if (ok) mLoadedFiles.insert(plist);
    return ok;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    mFrames.setObject(frame, name);
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    // The cast relies on mFrames receiving nothing but SpriteFrame objects, which holds for both
    // places that store into it.
    auto* frame = static_cast<SpriteFrame*>(mFrames.objectForKey(name));
    if (!frame) LogError("SpriteFrameCache: no frame '%s'", name.c_str());
    return frame;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    mFrames.removeObjectForKey(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    PlistValue root;
    // The cache does not note which atlas a name came from, so the plist is read again for its
    // names. If it cannot be loaded, frames and record both stay.
    if (!PlistValue::load(plist, &root)) return;
    if (const PlistValue* frames = root.find("frames")) {
        for (const auto& entry : frames->getChildren()) mFrames.removeObjectForKey(entry.first);
    }
    mLoadedFiles.erase(plist);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Names are gathered first because removing entries while iterating over the dictionary would
    // disturb the iteration.
    std::vector<std::string> unused;
    for (const auto& [name, frame] : mFrames) {
        // The single reference is the cache's own. A frame that is merely waiting for its
        // autorelease counts as used and survives this pass.
        if (frame->getReferenceCount() == 1) unused.push_back(name);
    }
    for (const std::string& name : unused) mFrames.removeObjectForKey(name);
    // An atlas whose frames went may be added again later.
    if (!unused.empty()) mLoadedFiles.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
    mFrames.removeAllObjects();
    mLoadedFiles.clear();
}

void SpriteFrameCache::purge() {
    removeSpriteFrames();
}

}  // namespace eng
