// The process's sprite frames by name, filled from plist atlases (frame formats 0 to 3) with their
// picture through the texture cache; a frame held only by this cache has reference count 1.
#pragma once

#include <set>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class PlistValue;

// What an atlas holds: a root dictionary with "frames" (name -> frame dictionary) and optional
// "metadata" ("format" 0 to 3, "textureFileName"). Frame keys per format, rectangles as "{{x,y},{w,h}}":
//   0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight (numbers);
//   1, 2: frame, offset, sourceSize (and 2: rotated);
//   3: textureRect, spriteOffset, spriteSize, spriteSourceSize, textureRotated.
// Rectangles are in picture pixels from the top-left; a rotated frame is stored turned clockwise.
class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Adds every frame of the atlas; its picture is the metadata's texture file name (next to the plist),
    // else the plist's name with ".png". False (logged) when the plist or the picture cannot be read.
    // An atlas already added is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the picture given.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Keeps `frame` under `name` (retained), replacing what the name held.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame called `name`, or null (logged).
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return mFrames.hasKey(name); }
    size_t getSpriteFrameCount() const { return mFrames.count(); }

    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames the atlas added.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops every frame nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    // As removeSpriteFrames, and forgets which atlases were read.
    void purge();

private:
    SpriteFrameCache() = default;
    bool addFrames(const PlistValue& root, Texture2D* texture, const std::string& plist);

    Dictionary mFrames;
    std::set<std::string> mLoadedFiles;
};

}  // namespace eng
