// One animation file (".ssba") held whole in its buffer, with its size, and the checked reader of its
// layout: the header, the part, frame and image tables, and the decoding of part-frame and user-data
// records. Loading checks every offset, count, part number and text against the buffer and refuses a bad
// file whole; nothing here keeps a pointer into the buffer, and every field is read by memcpy.
// Shared read-only by every player of the file (std::shared_ptr); main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/io/FileUtils.h"

// Sizes, flag bits and masks of the binary animation format.
struct SSFormat {
    static constexpr size_t kHeaderSize = 34;
    static constexpr size_t kPartSize = 16;
    static constexpr size_t kFrameSize = 12;
    static constexpr size_t kRecordHeadSize = 18;
    static constexpr size_t kUserDataHeadSize = 4;

    // Animation flags (header offset 12).
    static constexpr uint32_t kAnimeDirectMask = 0x7;
    static constexpr uint32_t kAnimeColorBlend = 0x2;
    static constexpr uint32_t kAnimeInherit = 0x8;

    // Part-frame record flags.
    static constexpr uint32_t kFlipX = 0x1;
    static constexpr uint32_t kFlipY = 0x2;
    static constexpr uint32_t kHidden = 0x4;
    static constexpr uint32_t kOriginX = 0x10;
    static constexpr uint32_t kOriginY = 0x20;
    static constexpr uint32_t kRotation = 0x40;
    static constexpr uint32_t kScaleX = 0x80;
    static constexpr uint32_t kScaleY = 0x100;
    static constexpr uint32_t kOpacity = 0x200;
    static constexpr uint32_t kVertexTL = 0x400;
    static constexpr uint32_t kVertexTR = 0x800;
    static constexpr uint32_t kVertexBL = 0x1000;
    static constexpr uint32_t kVertexBR = 0x2000;
    static constexpr uint32_t kColorAll = 0x4000;
    static constexpr uint32_t kColorTL = 0x8000;
    static constexpr uint32_t kColorTR = 0x10000;
    static constexpr uint32_t kColorBL = 0x20000;
    static constexpr uint32_t kColorBR = 0x40000;
    static constexpr uint32_t kVertexMask = kVertexTL | kVertexTR | kVertexBL | kVertexBR;
    static constexpr uint32_t kColorMask = kColorAll | kColorTL | kColorTR | kColorBL | kColorBR;

    // User-data flags.
    static constexpr uint16_t kUserNumber = 0x1;
    static constexpr uint16_t kUserRect = 0x2;
    static constexpr uint16_t kUserPoint = 0x4;
    static constexpr uint16_t kUserText = 0x8;

    // Corner order of vertex offsets and colours in a record.
    enum eCorner { kTL = 0, kTR = 1, kBL = 2, kBR = 3, kCorners = 4 };
    // A corner without a colour field: white with blend rate 0 (0xAARRGGBB).
    static constexpr uint32_t kDefaultCornerColor = 0x00FFFFFF;
    static constexpr uint8_t kDefaultOpacity = 255;
};

// One part-frame record, decoded with the defaults of absent fields.
struct SSPartFrame {
    uint32_t mFlags = 0;
    int mPart = 0;
    int mSourceX = 0;
    int mSourceY = 0;
    int mWidth = 0;
    int mHeight = 0;
    // Pixels, y downwards as stored.
    int mX = 0;
    int mY = 0;
    int mOriginX = 0;
    int mOriginY = 0;
    // Degrees counter-clockwise, as stored.
    float mRotation = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    uint8_t mOpacity = SSFormat::kDefaultOpacity;
    // (dx, dy) per corner, in SSFormat::eCorner order; dy downwards as stored.
    int mOffsets[SSFormat::kCorners][2] = {};
    // Present only when a colour flag is set.
    bool mHasBlendType = false;
    int mBlendType = 0;
    // 0xAARRGGBB per corner after the all-vertex colour and then the single corners; alpha is the rate.
    uint32_t mColors[SSFormat::kCorners] = {SSFormat::kDefaultCornerColor, SSFormat::kDefaultCornerColor,
                                            SSFormat::kDefaultCornerColor, SSFormat::kDefaultCornerColor};
};

// One user-data value as the player hands it to its delegate: the flags of the fields present, zeros
// for absent ones, and the text inside the file buffer (null when absent).
struct SSUserData {
    int flags = 0;
    int number = 0;
    int rect[4] = {};
    int point[2] = {};
    // Valid while the file data lives (the player keeps it alive while it plays).
    const char* text = nullptr;
};

class SSAnimationData {
public:
    // Takes `bytes` (`size` long) and checks the whole file; null (with a logged error naming `what`)
    // when any table, record or text does not fit the buffer or names a part that does not exist.
    static std::shared_ptr<const SSAnimationData> Create(eng::FileBytes bytes, size_t size, const char* what);
    // The same over a copy of `size` bytes at `bytes`.
    static std::shared_ptr<const SSAnimationData> CreateCopy(const void* bytes, size_t size,
                                                             const char* what);

    uint32_t GetFlags() const { return mFlags; }
    int GetNumParts() const { return mNumParts; }
    int GetNumFrames() const { return mNumFrames; }
    int GetFps() const { return mFps; }
    int GetNumImages() const { return mNumImages; }
    size_t GetSize() const { return mSize; }

    // Part table; `part` must be below GetNumParts(). Names are NUL-terminated inside the buffer.
    const char* GetPartName(int part) const;
    int GetPartParent(int part) const;
    int GetPartImage(int part) const;
    int GetPartKind(int part) const;
    int GetPartAlphaBlend(int part) const;
    // The lowest part number with exactly this name, or -1 (also for null).
    int FindPart(const char* name) const;

    // Image table; `index` must be below GetNumImages().
    const char* GetImageName(int index) const;

    // Frame table; `frame` must be below GetNumFrames().
    int GetNumRecords(int frame) const;
    int GetNumUserData(int frame) const;
    uint32_t GetFirstRecord(int frame) const;
    uint32_t GetFirstUserData(int frame) const;

    // Decodes the record at `offset` and moves `offset` past it; false when it does not fit the buffer
    // (never for a record of a frame of an accepted file).
    bool ReadPartFrame(uint32_t& offset, SSPartFrame* out) const;
    // The same for a user-data record; `part` receives its part number.
    bool ReadUserData(uint32_t& offset, SSUserData* out, int* part) const;

private:
    SSAnimationData(eng::FileBytes bytes, size_t size) : mBytes(std::move(bytes)), mSize(size) {}
    // The load-time check; on failure `problem` names what is wrong.
    bool Check(const char** problem);
    bool IsText(uint32_t offset) const;
    // Little-endian loads at a byte offset; the caller has checked the range.
    uint16_t U16(size_t offset) const;
    int16_t S16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
    uint32_t U32(size_t offset) const;
    bool Fits(size_t offset, size_t length) const { return offset <= mSize && length <= mSize - offset; }

    eng::FileBytes mBytes;
    size_t mSize = 0;
    uint32_t mFlags = 0;
    uint32_t mPartTable = 0;
    uint32_t mFrameTable = 0;
    uint32_t mImageTable = 0;
    int mNumParts = 0;
    int mNumFrames = 0;
    int mFps = 0;
    int mNumImages = 0;
};
