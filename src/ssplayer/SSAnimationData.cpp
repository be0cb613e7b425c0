/*
 * Wraps a raw file buffer in a read-only object and decodes its records on request. Create hands
 * the buffer to the object and runs Check, which fills the header fields and then walks the tables
 * and each frame's records with the same ReadPartFrame and ReadUserData that callers use later.
 * Because of that walk, the table getters index the buffer with no range test of their own.
 * Records vary in length, so a reader starts at GetFirstRecord or GetFirstUserData and lets each
 * call move the offset on.
 */
#include "ssplayer/SSAnimationData.h"

#include <bit>
#include <cstring>

#include "engine/base/Log.h"

// U16 and U32 copy file bytes straight into an integer with no swap; on a big-endian target the
// bytes 01 00 would read as 256 instead of 1.
static_assert(std::endian::native == std::endian::little, "the format is read with little-endian loads");

namespace {

// Header field offsets.
constexpr size_t kFlagsAt = 12;
constexpr size_t kPartTableAt = 16;
constexpr size_t kFrameTableAt = 20;
constexpr size_t kImageTableAt = 24;
constexpr size_t kNumPartsAt = 28;
constexpr size_t kNumFramesAt = 30;
constexpr size_t kFpsAt = 32;
// Part record field offsets.
constexpr size_t kPartNameAt = 0;
constexpr size_t kPartParentAt = 6;
constexpr size_t kPartImageAt = 8;
constexpr size_t kPartKindAt = 10;
constexpr size_t kPartAlphaBlendAt = 12;
// Frame record field offsets.
constexpr size_t kFrameRecordsAt = 0;
constexpr size_t kFrameUserDataAt = 4;
constexpr size_t kFrameNumRecordsAt = 8;
constexpr size_t kFrameNumUserDataAt = 10;

constexpr size_t kU16 = 2;
constexpr size_t kU32 = 4;

// Bits of the optional 32-bit and 16-bit fields, in file order after the head.
constexpr uint32_t kCornerVertexFlags[SSFormat::kCorners] = {SSFormat::kVertexTL, SSFormat::kVertexTR,
                                                             SSFormat::kVertexBL, SSFormat::kVertexBR};
constexpr uint32_t kCornerColorFlags[SSFormat::kCorners] = {SSFormat::kColorTL, SSFormat::kColorTR,
                                                            SSFormat::kColorBL, SSFormat::kColorBR};

}  // namespace

std::shared_ptr<const SSAnimationData> SSAnimationData::Create(eng::FileBytes bytes, size_t size,
                                                               const char* what) {
    if (what == nullptr) what = "(unnamed)";
    if (!bytes) {
        eng::LogError("SSAnimationData: \"%s\" has no data", what);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it. The object now owns the
    // buffer, and a refusal frees both.
    std::shared_ptr<SSAnimationData> data(new SSAnimationData(std::move(bytes), size));
    const char* problem = nullptr;
    if (!data->Check(&problem)) {
        eng::LogError("SSAnimationData: \"%s\" refused (%zu bytes): %s", what, size, problem);
        return nullptr;
    }
    return data;
}

std::shared_ptr<const SSAnimationData> SSAnimationData::CreateCopy(const void* bytes, size_t size,
                                                                   const char* what) {
    // One byte at least, so that an empty file is refused by the check rather than as missing.
    eng::FileBytes copy(new uint8_t[size > 0 ? size : 1]);
    // With size 0 the source pointer is not touched and may be null; memcpy would require a valid
    // one even for no bytes.
    if (size > 0) std::memcpy(copy.get(), bytes, size);
    return Create(std::move(copy), size, what);
}

// Copies instead of casting the pointer, because the load check does not demand aligned offsets
// and a cast load from an odd address is undefined.
uint16_t SSAnimationData::U16(size_t offset) const {
    uint16_t value;
    std::memcpy(&value, mBytes.get() + offset, sizeof(value));
    return value;
}

uint32_t SSAnimationData::U32(size_t offset) const {
    uint32_t value;
    std::memcpy(&value, mBytes.get() + offset, sizeof(value));
    return value;
}

// True when a NUL lies between offset and the end of the buffer. The first test also keeps mSize -
// offset from wrapping.
bool SSAnimationData::IsText(uint32_t offset) const {
    return offset < mSize && std::memchr(mBytes.get() + offset, 0, mSize - offset) != nullptr;
}

// Stops at the first problem. The header fields must be stored before the tables are walked,
// because the getters compute positions from them and the frame walk needs mNumParts to judge part
// numbers.
bool SSAnimationData::Check(const char** problem) {
    auto fail = [problem](const char* what) {
        *problem = what;
        return false;
    };
    if (mSize < SSFormat::kHeaderSize) return fail("shorter than the header");
    // Offsets are 32-bit: a larger file could not reach its end.
    if (mSize > UINT32_MAX) return fail("larger than its offsets can reach");
    mFlags = U32(kFlagsAt);
    mPartTable = U32(kPartTableAt);
    mFrameTable = U32(kFrameTableAt);
    mImageTable = U32(kImageTableAt);
    mNumParts = S16(kNumPartsAt);
    mNumFrames = S16(kNumFramesAt);
    mFps = S16(kFpsAt);
    // Zero parts pass, but such a file can hold only empty frames: a record names part 0 or higher
    // and is refused below.
    if (mNumParts < 0) return fail("negative number of parts");
    if (mNumFrames < 1) return fail("no frames");

    if (!Fits(mPartTable, static_cast<size_t>(mNumParts) * SSFormat::kPartSize)) {
        return fail("part table outside the file");
    }
    const bool inherit = (mFlags & SSFormat::kAnimeInherit) != 0;
    for (int part = 0; part < mNumParts; ++part) {
        const size_t at = mPartTable + static_cast<size_t>(part) * SSFormat::kPartSize;
        if (!IsText(U32(at + kPartNameAt))) return fail("part name outside the file or not terminated");
        // The parent is checked only under the inherit flag and not for part 0, so otherwise
        // GetPartParent may return a number that is not a part.
        if (inherit && part > 0) {
            const int parent = S16(at + kPartParentAt);
            if (parent < 0 || parent >= mNumParts) return fail("parent part number out of range");
        }
    }

    // The image table ends with a zero offset, which must lie inside the file too.
    mNumImages = 0;
    for (size_t at = mImageTable;; at += kU32) {
        if (!Fits(at, kU32)) return fail("image table not ended inside the file");
        const uint32_t name = U32(at);
        if (name == 0) break;
        if (!IsText(name)) return fail("image name outside the file or not terminated");
        ++mNumImages;
    }

    if (!Fits(mFrameTable, static_cast<size_t>(mNumFrames) * SSFormat::kFrameSize)) {
        return fail("frame table outside the file");
    }
    for (int frame = 0; frame < mNumFrames; ++frame) {
        const int records = GetNumRecords(frame);
        const int users = GetNumUserData(frame);
        if (records < 0 || users < 0) return fail("negative record count in a frame");
        // A copy that the reads move along, each leaving it at the start of the next record. With
        // a count of zero it is not followed, so its value is not checked.
        uint32_t offset = GetFirstRecord(frame);
        SSPartFrame record;
        for (int i = 0; i < records; ++i) {
            if (!ReadPartFrame(offset, &record)) return fail("part-frame record runs past the end");
            if (record.mPart >= mNumParts) return fail("part-frame record names a part that does not exist");
        }
        offset = GetFirstUserData(frame);
        SSUserData user;
        int part = 0;
        for (int i = 0; i < users; ++i) {
            if (!ReadUserData(offset, &user, &part)) return fail("user-data record runs past the end");
            if (part >= mNumParts) return fail("user-data record names a part that does not exist");
        }
    }
    return true;
}

const char* SSAnimationData::GetPartName(int part) const {
    const uint32_t at = U32(mPartTable + static_cast<size_t>(part) * SSFormat::kPartSize + kPartNameAt);
    return reinterpret_cast<const char*>(mBytes.get() + at);
}

int SSAnimationData::GetPartParent(int part) const {
    return S16(mPartTable + static_cast<size_t>(part) * SSFormat::kPartSize + kPartParentAt);
}

// Signed, and not compared with GetNumImages by Check; SSImageList::getTexture answers null for a
// number outside its list.
int SSAnimationData::GetPartImage(int part) const {
    return S16(mPartTable + static_cast<size_t>(part) * SSFormat::kPartSize + kPartImageAt);
}

int SSAnimationData::GetPartKind(int part) const {
    return U16(mPartTable + static_cast<size_t>(part) * SSFormat::kPartSize + kPartKindAt);
}

int SSAnimationData::GetPartAlphaBlend(int part) const {
    return U16(mPartTable + static_cast<size_t>(part) * SSFormat::kPartSize + kPartAlphaBlendAt);
}

int SSAnimationData::FindPart(const char* name) const {
    if (name == nullptr) return -1;
    for (int part = 0; part < mNumParts; ++part) {
        if (std::strcmp(GetPartName(part), name) == 0) return part;
    }
    return -1;
}

const char* SSAnimationData::GetImageName(int index) const {
    const uint32_t at = U32(mImageTable + static_cast<size_t>(index) * kU32);
    return reinterpret_cast<const char*>(mBytes.get() + at);
}

int SSAnimationData::GetNumRecords(int frame) const {
    return S16(mFrameTable + static_cast<size_t>(frame) * SSFormat::kFrameSize + kFrameNumRecordsAt);
}

int SSAnimationData::GetNumUserData(int frame) const {
    return S16(mFrameTable + static_cast<size_t>(frame) * SSFormat::kFrameSize + kFrameNumUserDataAt);
}

uint32_t SSAnimationData::GetFirstRecord(int frame) const {
    return U32(mFrameTable + static_cast<size_t>(frame) * SSFormat::kFrameSize + kFrameRecordsAt);
}

uint32_t SSAnimationData::GetFirstUserData(int frame) const {
    return U32(mFrameTable + static_cast<size_t>(frame) * SSFormat::kFrameSize + kFrameUserDataAt);
}

// Works on a local record and position and writes out and offset only at the end, so a failed read
// leaves both as they were. The optional fields carry no tags: they follow the 18-byte head in the
// order of the tests below, so reordering the tests would misread the file. With just kOriginX and
// kOpacity set, a record is 18 + 2 + 2 = 22 bytes long.
bool SSAnimationData::ReadPartFrame(uint32_t& offset, SSPartFrame* out) const {
    size_t at = offset;
    if (!Fits(at, SSFormat::kRecordHeadSize)) return false;
    SSPartFrame r;
    // The flags are stored as two 16-bit halves, low half first: 0x8000 and 0x0001 make 0x18000,
    // which is kColorTL and kColorTR.
    r.mFlags = static_cast<uint32_t>(U16(at)) | (static_cast<uint32_t>(U16(at + 2)) << 16);
    r.mPart = U16(at + 4);
    r.mSourceX = S16(at + 6);
    r.mSourceY = S16(at + 8);
    r.mWidth = S16(at + 10);
    r.mHeight = S16(at + 12);
    r.mX = S16(at + 14);
    r.mY = S16(at + 16);
    at += SSFormat::kRecordHeadSize;
    const uint32_t flags = r.mFlags;

    // Each optional field: checked, read, and stepped over.
    bool fits = true;
    // Once a field does not fit, fits stays false and later calls neither read nor move, so a
    // single test at the end is enough.
    auto s16 = [&](int* field) {
        if (!(fits = fits && Fits(at, kU16))) return;
        *field = S16(at);
        at += kU16;
    };
    auto u32 = [&](uint32_t* field) {
        if (!(fits = fits && Fits(at, kU32))) return;
        *field = U32(at);
        at += kU32;
    };
    auto f32 = [&](float* field) {
        uint32_t bits = 0;
        u32(&bits);
        if (fits) std::memcpy(field, &bits, sizeof(*field));
    };

    // Integer division truncates toward zero, as the format's defaults require (-7 / 2 = -3).
    r.mOriginX = r.mWidth / 2;
    r.mOriginY = r.mHeight / 2;
    if (flags & SSFormat::kOriginX) s16(&r.mOriginX);
    if (flags & SSFormat::kOriginY) s16(&r.mOriginY);
    if (flags & SSFormat::kRotation) f32(&r.mRotation);
    if (flags & SSFormat::kScaleX) f32(&r.mScaleX);
    if (flags & SSFormat::kScaleY) f32(&r.mScaleY);
    // Stored in 16 bits, of which the low byte counts: 0x0180 gives 128.
    if (flags & SSFormat::kOpacity) {
        int opacity = SSFormat::kDefaultOpacity;
        s16(&opacity);
        r.mOpacity = static_cast<uint8_t>(opacity & 0xFF);
    }
    for (int corner = 0; corner < SSFormat::kCorners; ++corner) {
        if (flags & kCornerVertexFlags[corner]) {
            s16(&r.mOffsets[corner][0]);
            s16(&r.mOffsets[corner][1]);
        }
    }
    if (flags & SSFormat::kColorMask) {
        int type = 0;
        s16(&type);
        r.mHasBlendType = true;
        r.mBlendType = static_cast<uint16_t>(type);
        if (flags & SSFormat::kColorAll) {
            uint32_t all = 0;
            u32(&all);
            for (uint32_t& color : r.mColors) color = all;
        }
        // Runs after the common colour is spread, so that a corner's own colour wins: with
        // kColorAll and kColorTR set, TR differs and the other three keep the common one.
        for (int corner = 0; corner < SSFormat::kCorners; ++corner) {
            if (flags & kCornerColorFlags[corner]) u32(&r.mColors[corner]);
        }
    }
    if (!fits) return false;
    // Check refuses files above UINT32_MAX bytes and at never passes mSize, so the cast loses
    // nothing.
    offset = static_cast<uint32_t>(at);
    *out = r;
    return true;
}

// Unlike out and offset, part is written as soon as the head fits, even if the read fails
// afterwards. Flag bits other than the four tested here do not reach out->flags.
bool SSAnimationData::ReadUserData(uint32_t& offset, SSUserData* out, int* part) const {
    size_t at = offset;
    if (!Fits(at, SSFormat::kUserDataHeadSize)) return false;
    SSUserData u;
    const uint16_t flags = U16(at);
    *part = U16(at + 2);
    at += SSFormat::kUserDataHeadSize;
    auto s32 = [&](int* field) {
        if (!Fits(at, kU32)) return false;
        *field = static_cast<int32_t>(U32(at));
        at += kU32;
        return true;
    };
    if (flags & SSFormat::kUserNumber) {
        if (!s32(&u.number)) return false;
        u.flags |= SSFormat::kUserNumber;
    }
    if (flags & SSFormat::kUserRect) {
        for (int& value : u.rect) {
            if (!s32(&value)) return false;
        }
        u.flags |= SSFormat::kUserRect;
    }
    if (flags & SSFormat::kUserPoint) {
        for (int& value : u.point) {
            if (!s32(&value)) return false;
        }
        u.flags |= SSFormat::kUserPoint;
    }
    if (flags & SSFormat::kUserText) {
        if (!Fits(at, kU16)) return false;
        const size_t length = U16(at);
        // n bytes, a NUL, and a padding byte when n + 1 is odd: 2 + ((n + 2) rounded down to even).
        const size_t field = kU16 + ((length + 2) & ~static_cast<size_t>(1));
        // Lengths 4 and 5 both take 8 bytes: 2 + 4 + NUL + padding, and 2 + 5 + NUL. Length 0
        // takes 4 and gives an empty text, not a null one.
        if (!Fits(at, field)) return false;
        const size_t text = at + kU16;
        // The field has room for this byte at any length, and requiring a NUL here lets the text
        // be used as a C string without a copy.
        if (mBytes[text + length] != 0) return false;
        u.text = reinterpret_cast<const char*>(mBytes.get() + text);
        u.flags |= SSFormat::kUserText;
        at += field;
    }
    offset = static_cast<uint32_t>(at);
    *out = u;
    return true;
}
