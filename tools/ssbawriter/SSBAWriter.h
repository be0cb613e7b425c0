// The animation writer: a model of one animation (parts, images, frames of part-frame records and user
// data), its readable JSON source (docs/content-format.md), and the ".ssba" bytes the player reads. The
// writer sets each record's flags from the fields present, so a record holds exactly the fields given.
// Shared by the ssbawriter tool, the content build, the tests and the benchmarks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ssbawriter {

// Corner order of vertex offsets and colours, as in the file.
enum eCorner { kTL = 0, kTR = 1, kBL = 2, kBR = 3, kCorners = 4 };

struct PartFrame {
    int mPart = 0;
    // Texels of the part's rectangle in its image.
    int mSourceX = 0;
    int mSourceY = 0;
    int mWidth = 0;
    int mHeight = 0;
    // Pixels from the player's origin, y downwards.
    int mX = 0;
    int mY = 0;
    bool mFlipX = false;
    bool mFlipY = false;
    bool mHidden = false;
    // Bits the player does not read (0x8 and 19 to 31), written as given.
    uint32_t mExtraFlags = 0;
    std::optional<int> mOriginX;
    std::optional<int> mOriginY;
    // Degrees counter-clockwise.
    std::optional<float> mRotation;
    std::optional<float> mScaleX;
    std::optional<float> mScaleY;
    std::optional<int> mOpacity;
    // (dx, dy) per corner, dy downwards.
    std::optional<std::array<int, 2>> mOffsets[kCorners];
    // Written once when any colour is present.
    int mBlendType = 0;
    // 0xAARRGGBB; alpha is the blend rate.
    std::optional<uint32_t> mColor;
    std::optional<uint32_t> mCorners[kCorners];
};

struct UserData {
    int mPart = 0;
    std::optional<int32_t> mNumber;
    std::optional<std::array<int32_t, 4>> mRect;
    std::optional<std::array<int32_t, 2>> mPoint;
    std::optional<std::string> mText;
};

struct Frame {
    std::vector<PartFrame> mRecords;
    std::vector<UserData> mUserData;
};

struct Part {
    std::string mName;
    int mParent = 0;
    // -1: no image.
    int mImage = -1;
    int mKind = 0;
    int mAlphaBlend = 0;
};

struct Animation {
    // Up to 12 bytes; the player does not read it.
    std::string mIdentification = "ssbawriter";
    // Animation flags: 0x1 direct sprites, 0x2 colour blend, 0x8 parent inheritance.
    uint32_t mFlags = 0;
    int mFps = 30;
    std::vector<Part> mParts;
    std::vector<std::string> mImages;
    std::vector<Frame> mFrames;
};

// The file's bytes; false with `problem` naming the first value that the format cannot hold.
bool Write(const Animation& animation, std::vector<uint8_t>* out, std::string* problem);
// Reads the JSON source (comments and trailing commas allowed); false with `problem` naming the place.
bool ReadSource(std::string_view json, Animation* out, std::string* problem);
// ReadSource, then Write.
bool Build(std::string_view json, std::vector<uint8_t>* out, std::string* problem);

}  // namespace ssbawriter
