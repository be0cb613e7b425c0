/*
 * Turns a JSON description of an animation into a little-endian binary image held in memory. Build
 * runs the two halves in order: ReadSource parses the text and SourceReader fills an Animation,
 * resolving part and image names to indexes, then Write checks that model and lays it out as
 * header, tables and data. SourceReader checks shapes and ranges, while Write repeats the range
 * checks and adds those that need the whole model, such as whether a part index exists. The first
 * problem stops the work with a false result and a reason, and the caller's output is assigned
 * only on success.
 */
#include "ssbawriter/SSBAWriter.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstring>
#include <limits>
#include <map>

namespace ssbawriter {
namespace {

constexpr size_t kHeaderSize = 34;
constexpr size_t kIdentificationSize = 12;
// Bytes 0 to 3 hold the name offset, then parent, image, kind and blend sit as 16-bit values at 6,
// 8, 10 and 12. Write never patches bytes 4, 5, 14 and 15, so they stay zero.
constexpr size_t kPartSize = 16;
// Two 32-bit offsets, to the records and to the user data, followed by their two 16-bit counts: 4
// + 4 + 2 + 2 = 12.
constexpr size_t kFrameSize = 12;
constexpr size_t kTableAlignment = 4;

// Bits of a record's 32-bit flag word. Most of them announce an optional field, so a bit and its
// bytes must appear together; the flips and kHidden are complete in the bit itself.
constexpr uint32_t kFlipX = 0x1;
constexpr uint32_t kFlipY = 0x2;
constexpr uint32_t kHidden = 0x4;
constexpr uint32_t kOriginX = 0x10;
constexpr uint32_t kOriginY = 0x20;
constexpr uint32_t kRotation = 0x40;
constexpr uint32_t kScaleX = 0x80;
constexpr uint32_t kScaleY = 0x100;
constexpr uint32_t kOpacity = 0x200;
// Indexed by corner in the order of kCornerNames, as is kColorFlags. Reordering one of the three
// arrays alone would attach values to the wrong corner.
constexpr uint32_t kVertexFlags[kCorners] = {0x400, 0x800, 0x1000, 0x2000};
constexpr uint32_t kColorAll = 0x4000;
constexpr uint32_t kColorFlags[kCorners] = {0x8000, 0x10000, 0x20000, 0x40000};
// Bits that carry no field and are not read: 0x8 and 19 to 31.
constexpr uint32_t kUnreadFlags = 0x8 | 0xFFF80000u;

// Bits of the 16-bit word that opens a user data entry, a separate set from the record flags
// above.
constexpr uint16_t kUserNumber = 0x1;
constexpr uint16_t kUserRect = 0x2;
constexpr uint16_t kUserPoint = 0x4;
constexpr uint16_t kUserText = 0x8;

// Sources may hold comments and a trailing comma, which strict JSON forbids.
constexpr unsigned kJsonFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;

// Little-endian bytes, appended or patched.
class ByteWriter {
public:
    size_t Size() const { return mData.size(); }
    // Alignment counts from the start of the buffer, not from the last field written. A size of 34
    // padded to 4 becomes 36, and an aligned size gains nothing.
    void Pad(size_t alignment) {
        while (mData.size() % alignment != 0) mData.push_back(0);
    }
    void Zeros(size_t count) { mData.insert(mData.end(), count, 0); }
    // Shifts pick the bytes, so the result is little-endian whatever the host's byte order.
    void U16(uint16_t v) {
        mData.push_back(static_cast<uint8_t>(v));
        mData.push_back(static_cast<uint8_t>(v >> 8));
    }
    // The low half goes first: 0x11223344 is stored as 44 33 22 11.
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    // Copies the bit pattern of the float instead of converting its value, so 1.0f (0x3F800000) is
    // stored as 00 00 80 3F.
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof(bits));
        U32(bits);
    }
    void Raw(const std::string& text) { mData.insert(mData.end(), text.begin(), text.end()); }
    void Text(const std::string& text) {
        Raw(text);
        mData.push_back(0);
    }
    // Overwrites bytes that must already exist, since patching never grows the buffer. Write
    // reserves them with Zeros before it knows the values.
    void PatchU16(size_t at, uint16_t v) {
        mData[at] = static_cast<uint8_t>(v);
        mData[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void PatchU32(size_t at, uint32_t v) {
        PatchU16(at, static_cast<uint16_t>(v));
        PatchU16(at + 2, static_cast<uint16_t>(v >> 16));
    }
    // Hands out the buffer itself, so that Write can move it to the caller without a copy.
    std::vector<uint8_t>& Data() { return mData; }

private:
    std::vector<uint8_t> mData;
};

// Returns false so that a check can report and leave in one statement. A null `problem` drops the
// text but still fails.
bool Fail(std::string* problem, const std::string& what) {
    if (problem) *problem = what;
    return false;
}

// Takes a wider type than it tests for, so that a value is compared before any cast could cut it.
bool IsS16(long long v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

bool IsU16(long long v) {
    return v >= 0 && v <= std::numeric_limits<uint16_t>::max();
}

// Derives the word from which optionals are set, not from their values: an origin of 0 that is
// present still gets its bit and its two bytes. A hidden record with mOriginX and mRotation gives
// 0x4 + 0x10 + 0x40 = 0x54.
uint32_t RecordFlags(const PartFrame& r) {
    uint32_t flags = r.mExtraFlags;
    if (r.mFlipX) flags |= kFlipX;
    if (r.mFlipY) flags |= kFlipY;
    if (r.mHidden) flags |= kHidden;
    if (r.mOriginX) flags |= kOriginX;
    if (r.mOriginY) flags |= kOriginY;
    if (r.mRotation) flags |= kRotation;
    if (r.mScaleX) flags |= kScaleX;
    if (r.mScaleY) flags |= kScaleY;
    if (r.mOpacity) flags |= kOpacity;
    for (int c = 0; c < kCorners; ++c) {
        if (r.mOffsets[c]) flags |= kVertexFlags[c];
        if (r.mCorners[c]) flags |= kColorFlags[c];
    }
    if (r.mColor) flags |= kColorAll;
    return flags;
}

// Must pass before WriteRecord runs, because that method casts to 16 bits without looking. `where`
// is put in front of the reason to tell which record failed.
bool CheckRecord(const PartFrame& r, size_t parts, const std::string& where, std::string* problem) {
    if (r.mPart < 0 || static_cast<size_t>(r.mPart) >= parts) return Fail(problem, where + ": no such part");
    // A bit such as 0x10 set by hand would announce an origin that WriteRecord does not write, and
    // the fields after it would be read from the wrong place. Extra flags are therefore confined
    // to bits without a field.
    if ((r.mExtraFlags & ~kUnreadFlags) != 0) {
        return Fail(problem, where + ": extra flags may hold only bits the player does not read");
    }
    for (int v : {r.mSourceX, r.mSourceY, r.mWidth, r.mHeight, r.mX, r.mY}) {
        if (!IsS16(v)) return Fail(problem, where + ": a rectangle or position value is outside 16 bits");
    }
    for (const std::optional<int>& v : {r.mOriginX, r.mOriginY}) {
        if (v && !IsS16(*v)) return Fail(problem, where + ": an origin is outside 16 bits");
    }
    if (r.mOpacity && !IsU16(*r.mOpacity)) return Fail(problem, where + ": opacity outside 0 .. 65535");
    for (const auto& offset : r.mOffsets) {
        if (offset && (!IsS16((*offset)[0]) || !IsS16((*offset)[1]))) {
            return Fail(problem, where + ": a vertex offset is outside 16 bits");
        }
    }
    if (!IsU16(r.mBlendType)) return Fail(problem, where + ": blend type outside 0 .. 65535");
    return true;
}

// Writes the fields in a fixed order with no gaps for absent ones, so the flag word alone tells
// where each field lies. A record without optionals takes 4 + 2 + 6 * 2 = 18 bytes; adding opacity
// and one colour makes it 18 + 2 + 2 + 4 = 26.
void WriteRecord(const PartFrame& r, ByteWriter& b) {
    const uint32_t flags = RecordFlags(r);
    b.U32(flags);
    b.U16(static_cast<uint16_t>(r.mPart));
    // Negative values keep their two's complement pattern: -1 is stored as 0xFFFF.
    for (int v : {r.mSourceX, r.mSourceY, r.mWidth, r.mHeight, r.mX, r.mY}) b.U16(static_cast<uint16_t>(v));
    if (r.mOriginX) b.U16(static_cast<uint16_t>(*r.mOriginX));
    if (r.mOriginY) b.U16(static_cast<uint16_t>(*r.mOriginY));
    if (r.mRotation) b.F32(*r.mRotation);
    if (r.mScaleX) b.F32(*r.mScaleX);
    if (r.mScaleY) b.F32(*r.mScaleY);
    if (r.mOpacity) b.U16(static_cast<uint16_t>(*r.mOpacity));
    for (const auto& offset : r.mOffsets) {
        if (!offset) continue;
        b.U16(static_cast<uint16_t>((*offset)[0]));
        b.U16(static_cast<uint16_t>((*offset)[1]));
    }
    // The blend type has no flag of its own. It is stored once, before the first colour, and
    // dropped when the record has neither a whole-part colour nor a corner colour.
    bool anyColor = r.mColor.has_value();
    for (const auto& corner : r.mCorners) anyColor = anyColor || corner.has_value();
    if (!anyColor) return;
    b.U16(static_cast<uint16_t>(r.mBlendType));
    if (r.mColor) b.U32(*r.mColor);
    for (const auto& corner : r.mCorners) {
        if (corner) b.U32(*corner);
    }
}

// Works like WriteRecord: a flag word and a part index, then the values present in fixed order.
// With a number and a point an entry takes 4 + 4 + 8 = 16 bytes.
void WriteUserData(const UserData& u, ByteWriter& b) {
    uint16_t flags = 0;
    if (u.mNumber) flags |= kUserNumber;
    if (u.mRect) flags |= kUserRect;
    if (u.mPoint) flags |= kUserPoint;
    if (u.mText) flags |= kUserText;
    b.U16(flags);
    b.U16(static_cast<uint16_t>(u.mPart));
    if (u.mNumber) b.U32(static_cast<uint32_t>(*u.mNumber));
    if (u.mRect) {
        for (int32_t v : *u.mRect) b.U32(static_cast<uint32_t>(v));
    }
    if (u.mPoint) {
        for (int32_t v : *u.mPoint) b.U32(static_cast<uint32_t>(v));
    }
    if (u.mText) {
        // The length counts the text alone, without the closing NUL and the padding. Write has
        // already refused text of more than 65535 bytes.
        b.U16(static_cast<uint16_t>(u.mText->size()));
        b.Text(*u.mText);
        // Keeps the next entry on an even offset, as the other fields have even sizes. Four bytes
        // of text take 2 + 4 + 1 = 7 and get one byte of padding; three bytes take 6 and get none.
        b.Pad(2);
    }
}

}  // namespace

// Checks parts, frames, records and user data first, then reserves the tables as zeros, appends
// the data and patches each offset once its target's position is known. `out` is assigned in the
// last step, so a failure leaves it as it was.
bool Write(const Animation& a, std::vector<uint8_t>* out, std::string* problem) {
    // The field has a fixed width and is filled up with zeros. A text of exactly 12 bytes fits but
    // has no NUL after it.
    if (a.mIdentification.size() > kIdentificationSize)
        return Fail(problem, "identification longer than 12 bytes");
    // The limit is the signed maximum, 32767, although the count is written through an unsigned
    // cast.
    if (a.mParts.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        return Fail(problem, "more parts than 16 bits count");
    }
    if (a.mFrames.empty()) return Fail(problem, "an animation needs at least one frame");
    if (a.mFrames.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        return Fail(problem, "more frames than 16 bits count");
    }
    if (!IsS16(a.mFps)) return Fail(problem, "fps outside 16 bits");
    const size_t parts = a.mParts.size();
    // The same bit that SourceReader sets for "inherit". With it on, each part after the first
    // must name a parent that exists; part 0 is exempt, which lets it keep -1.
    const bool inherit = (a.mFlags & 0x8) != 0;
    for (size_t p = 0; p < parts; ++p) {
        const Part& part = a.mParts[p];
        const std::string where = "part " + std::to_string(p);
        // The name is stored NUL-terminated, so a NUL inside would end it early.
        if (part.mName.find('\0') != std::string::npos) return Fail(problem, where + ": name holds a NUL");
        if (inherit && p > 0 && (part.mParent < 0 || static_cast<size_t>(part.mParent) >= parts)) {
            return Fail(problem, where + ": no such parent");
        }
        if (!IsS16(part.mParent) || !IsS16(part.mImage) || !IsU16(part.mKind) || !IsU16(part.mAlphaBlend)) {
            return Fail(problem, where + ": a value is outside 16 bits");
        }
    }
    for (size_t f = 0; f < a.mFrames.size(); ++f) {
        const Frame& frame = a.mFrames[f];
        const std::string where = "frame " + std::to_string(f);
        // Both counts go into 16-bit slots of the frame's table entry.
        if (frame.mRecords.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()) ||
            frame.mUserData.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
            return Fail(problem, where + ": more records than 16 bits count");
        }
        for (size_t i = 0; i < frame.mRecords.size(); ++i) {
            if (!CheckRecord(frame.mRecords[i], parts, where + " record " + std::to_string(i), problem))
                return false;
        }
        for (size_t i = 0; i < frame.mUserData.size(); ++i) {
            const UserData& u = frame.mUserData[i];
            const std::string at = where + " user data " + std::to_string(i);
            if (u.mPart < 0 || static_cast<size_t>(u.mPart) >= parts)
                return Fail(problem, at + ": no such part");
            // The text is stored with both a 16-bit length and a closing NUL; a NUL inside would
            // make the two disagree.
            if (u.mText && (u.mText->size() > std::numeric_limits<uint16_t>::max() ||
                            u.mText->find('\0') != std::string::npos)) {
                return Fail(problem, at + ": text longer than 65535 bytes or holding a NUL");
            }
        }
    }

    ByteWriter b;
    b.Raw(a.mIdentification);
    b.Zeros(kIdentificationSize - a.mIdentification.size());
    b.U32(a.mFlags);
    // Remembers where the three table offsets go. They are filled in below, once the tables have
    // places.
    const size_t tableOffsets = b.Size();
    b.Zeros(3 * sizeof(uint32_t));
    b.U16(static_cast<uint16_t>(parts));
    b.U16(static_cast<uint16_t>(a.mFrames.size()));
    b.U16(static_cast<uint16_t>(a.mFps));
    // The header ends at 12 + 4 + 12 + 6 = 34 bytes, so two zero bytes bring the first table to
    // offset 36.
    b.Pad(kTableAlignment);

    // The tables follow each other directly, and their entry sizes are multiples of 4, so they all
    // stay aligned. With 2 parts, 3 frames and 1 image they start at 36, 36 + 32 = 68 and 68 + 36
    // = 104, and the data starts at 112.
    const size_t partTable = b.Size();
    b.Zeros(parts * kPartSize);
    const size_t frameTable = b.Size();
    b.Zeros(a.mFrames.size() * kFrameSize);
    const size_t imageTable = b.Size();
    // One entry more than there are images. It stays zero after the last name offset, a value no
    // real name can have because the header lies at 0, and the header stores no image count.
    b.Zeros((a.mImages.size() + 1) * sizeof(uint32_t));
    b.PatchU32(tableOffsets, static_cast<uint32_t>(partTable));
    b.PatchU32(tableOffsets + 4, static_cast<uint32_t>(frameTable));
    b.PatchU32(tableOffsets + 8, static_cast<uint32_t>(imageTable));

    for (size_t f = 0; f < a.mFrames.size(); ++f) {
        const Frame& frame = a.mFrames[f];
        const size_t entry = frameTable + f * kFrameSize;
        // Taken just before the records are appended, so it is the offset of the first one. A
        // frame without records gets the same value here and at entry + 4, with a count of 0.
        b.PatchU32(entry, static_cast<uint32_t>(b.Size()));
        for (const PartFrame& record : frame.mRecords) WriteRecord(record, b);
        b.PatchU32(entry + 4, static_cast<uint32_t>(b.Size()));
        for (const UserData& user : frame.mUserData) WriteUserData(user, b);
        b.PatchU16(entry + 8, static_cast<uint16_t>(frame.mRecords.size()));
        b.PatchU16(entry + 10, static_cast<uint16_t>(frame.mUserData.size()));
    }
    // Names come after all the frame data. They need no padding, since each is reached by its own
    // offset and nothing aligned follows them.
    for (size_t p = 0; p < parts; ++p) {
        const Part& part = a.mParts[p];
        const size_t entry = partTable + p * kPartSize;
        b.PatchU32(entry, static_cast<uint32_t>(b.Size()));
        b.Text(part.mName);
        b.PatchU16(entry + 6, static_cast<uint16_t>(part.mParent));
        b.PatchU16(entry + 8, static_cast<uint16_t>(part.mImage));
        b.PatchU16(entry + 10, static_cast<uint16_t>(part.mKind));
        b.PatchU16(entry + 12, static_cast<uint16_t>(part.mAlphaBlend));
    }
    for (size_t i = 0; i < a.mImages.size(); ++i) {
        if (a.mImages[i].empty() || a.mImages[i].find('\0') != std::string::npos) {
            return Fail(problem, "image " + std::to_string(i) + ": empty name or a name holding a NUL");
        }
        b.PatchU32(imageTable + i * sizeof(uint32_t), static_cast<uint32_t>(b.Size()));
        b.Text(a.mImages[i]);
    }
    // Offsets were already cast to 32 bits above, but the buffer only grows, so a final size
    // within the limit proves that none of them was cut.
    if (b.Size() > std::numeric_limits<uint32_t>::max())
        return Fail(problem, "file larger than 32-bit offsets reach");
    *out = std::move(b.Data());
    return true;
}

namespace {

using Value = rapidjson::Value;

// Reads one JSON object into the model, naming the place of the first problem.
class SourceReader {
public:
    // `problem` may be null, as it is only passed on to the free Fail.
    explicit SourceReader(std::string* problem) : mProblem(problem) {}

    // Meant for one call per reader: the name maps are not cleared, so the part names of an
    // earlier source would count as duplicates. ReadSource makes a new reader each time.
    bool Read(const Value& root, Animation* out);

private:
    bool Fail(const std::string& where, const std::string& what) {
        // The qualification is needed because this member hides the free function of the same
        // name.
        return ssbawriter::Fail(mProblem, where + ": " + what);
    }
    bool Keys(const Value& object, const std::string& where, std::initializer_list<const char*> known);
    bool Int(const Value& v, const std::string& where, long long min, long long max, int* out);
    bool Int32(const Value& v, const std::string& where, int32_t* out);
    bool Float(const Value& v, const std::string& where, float* out);
    bool Bool(const Value& v, const std::string& where, bool* out);
    bool Ints(const Value& v, const std::string& where, size_t count, long long min, long long max, int* out);
    bool Color(const Value& v, const std::string& where, uint32_t* out);
    bool PartRef(const Value& v, const std::string& where, int* out);
    bool ImageRef(const Value& v, const std::string& where, int* out);
    bool Corners(const Value& v, const std::string& where, const char* kind, PartFrame* record);
    bool ReadPart(const Value& v, const std::string& where, Part* out, size_t index);
    bool ReadRecord(const Value& v, const std::string& where, PartFrame* out);
    bool ReadUserData(const Value& v, const std::string& where, UserData* out);

    std::string* mProblem;
    // Part name to index in "parts". Read fills it completely before it reads the first part, so a
    // reference may point forward.
    std::map<std::string, int> mPartNumbers;
    // Image name to index in "images", filled before the parts that refer to it.
    std::map<std::string, int> mImageNumbers;
};

constexpr long long kS16Min = std::numeric_limits<int16_t>::min();
constexpr long long kS16Max = std::numeric_limits<int16_t>::max();
constexpr long long kU16Max = std::numeric_limits<uint16_t>::max();
// Frames a "repeat" may make of one source frame (the file counts frames in 16 bits).
constexpr long long kMaxRepeat = kS16Max;

// The position in this array is the corner index used in mOffsets, mCorners and both flag arrays:
// "br" is index 3 and sets 0x2000 for a vertex offset.
const char* const kCornerNames[kCorners] = {"tl", "tr", "bl", "br"};

// Called before members are looked up, since FindMember requires an object. Refusing unknown keys
// turns a misspelt optional key into an error instead of a silently missing field, so a new key
// must also be added to the list its caller passes.
bool SourceReader::Keys(const Value& object, const std::string& where,
                        std::initializer_list<const char*> known) {
    if (!object.IsObject()) return Fail(where, "must be an object");
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        bool found = false;
        for (const char* key : known) found = found || std::strcmp(member->name.GetString(), key) == 0;
        if (!found) return Fail(where, std::string("unknown key \"") + member->name.GetString() + "\"");
    }
    return true;
}

// Numbers written with a fraction are refused, even 3.0, because the parser holds them as floating
// point. `out` is written only on success, which lets callers pass a field that already has its
// default.
bool SourceReader::Int(const Value& v, const std::string& where, long long min, long long max, int* out) {
    if (!v.IsInt64() || v.GetInt64() < min || v.GetInt64() > max) {
        return Fail(where, "must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
    }
    *out = static_cast<int>(v.GetInt64());
    return true;
}

// Separate from Int because user data takes the full 32-bit range and needs no narrower limits.
bool SourceReader::Int32(const Value& v, const std::string& where, int32_t* out) {
    if (!v.IsInt()) return Fail(where, "must be a 32-bit integer");
    *out = v.GetInt();
    return true;
}

// Whole numbers are accepted too, so a rotation may be written as 90. The value is narrowed from
// double to float.
bool SourceReader::Float(const Value& v, const std::string& where, float* out) {
    if (!v.IsNumber()) return Fail(where, "must be a number");
    *out = static_cast<float>(v.GetDouble());
    return true;
}

bool SourceReader::Bool(const Value& v, const std::string& where, bool* out) {
    if (!v.IsBool()) return Fail(where, "must be true or false");
    *out = v.GetBool();
    return true;
}

// `out` must have room for `count` values. The size is checked before the first write, but a bad
// element leaves the earlier ones already stored, so callers pass a local array and copy it
// afterwards.
bool SourceReader::Ints(const Value& v, const std::string& where, size_t count, long long min, long long max,
                        int* out) {
    if (!v.IsArray() || v.Size() != count)
        return Fail(where, "must be an array of " + std::to_string(count) + " integers");
    for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
        if (!Int(v[i], where + "[" + std::to_string(i) + "]", min, max, &out[i])) return false;
    }
    return true;
}

// Takes an unsigned number as it is, or exactly eight hex digits with or without one leading '#'.
// "#80FF0000" gives 0x80FF0000, while "#FF0000" is refused for lacking the alpha digits.
bool SourceReader::Color(const Value& v, const std::string& where, uint32_t* out) {
    if (v.IsUint()) {
        *out = v.GetUint();
        return true;
    }
    if (v.IsString()) {
        std::string text = v.GetString();
        if (!text.empty() && text[0] == '#') text.erase(0, 1);
        // Checking length and digits first means stoul cannot throw, and eight hex digits always
        // fit 32 bits.
        if (text.size() == 8 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            *out = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
            return true;
        }
    }
    return Fail(where, "must be a colour \"#AARRGGBB\" or a 32-bit number");
}

// A name must be known, but a number is only checked for its 16-bit range here. Whether a part
// with that index exists is decided later, in Write.
bool SourceReader::PartRef(const Value& v, const std::string& where, int* out) {
    if (v.IsString()) {
        auto found = mPartNumbers.find(v.GetString());
        if (found == mPartNumbers.end())
            return Fail(where, std::string("no part named \"") + v.GetString() + "\"");
        *out = found->second;
        return true;
    }
    return Int(v, where, 0, kU16Max, out);
}

// Numbers may be negative and are not compared with the length of "images".
bool SourceReader::ImageRef(const Value& v, const std::string& where, int* out) {
    if (v.IsString()) {
        auto found = mImageNumbers.find(v.GetString());
        if (found == mImageNumbers.end())
            return Fail(where, std::string("no image named \"") + v.GetString() + "\"");
        *out = found->second;
        return true;
    }
    return Int(v, where, kS16Min, kS16Max, out);
}

// `kind` decides what a corner holds: "vertex" reads a pair of offsets into mOffsets, and anything
// else reads a colour into mCorners. Corners not given stay unset and so take no space in the
// file.
bool SourceReader::Corners(const Value& v, const std::string& where, const char* kind, PartFrame* record) {
    if (!Keys(v, where, {"tl", "tr", "bl", "br"})) return false;
    for (int c = 0; c < kCorners; ++c) {
        auto member = v.FindMember(kCornerNames[c]);
        if (member == v.MemberEnd()) continue;
        const std::string at = where + "." + kCornerNames[c];
        if (std::strcmp(kind, "vertex") == 0) {
            std::array<int, 2> offset{};
            if (!Ints(member->value, at, 2, kS16Min, kS16Max, offset.data())) return false;
            record->mOffsets[c] = offset;
        } else {
            uint32_t color = 0;
            if (!Color(member->value, at, &color)) return false;
            record->mCorners[c] = color;
        }
    }
    return true;
}

// Needs both name maps filled, as parent and image may be given by name. Apart from the parent,
// fields whose key is absent keep the defaults of Part.
bool SourceReader::ReadPart(const Value& v, const std::string& where, Part* out, size_t index) {
    if (!Keys(v, where, {"name", "parent", "image", "kind", "blend"})) return false;
    auto name = v.FindMember("name");
    if (name == v.MemberEnd() || !name->value.IsString()) return Fail(where, "needs a \"name\" text");
    out->mName = name->value.GetString();
    // Without a "parent" key the first part gets -1 and the others hang on part 0.
    out->mParent = index == 0 ? -1 : 0;
    if (auto m = v.FindMember("parent"); m != v.MemberEnd()) {
        // Only names go through PartRef, whose numbers start at 0; a numeric parent must be able
        // to be negative, such as -1.
        if (m->value.IsString()) {
            if (!PartRef(m->value, where + ".parent", &out->mParent)) return false;
        } else if (!Int(m->value, where + ".parent", kS16Min, kS16Max, &out->mParent)) {
            return false;
        }
    }
    if (auto m = v.FindMember("image");
        m != v.MemberEnd() && !ImageRef(m->value, where + ".image", &out->mImage)) {
        return false;
    }
    if (auto m = v.FindMember("kind");
        m != v.MemberEnd() && !Int(m->value, where + ".kind", 0, kU16Max, &out->mKind)) {
        return false;
    }
    // "normal" stores 0 and "additive" stores 2; other values must be given as numbers. An unknown
    // word reaches Int and is refused there as not being an integer.
    if (auto m = v.FindMember("blend"); m != v.MemberEnd()) {
        if (m->value.IsString() && std::strcmp(m->value.GetString(), "normal") == 0) {
            out->mAlphaBlend = 0;
        } else if (m->value.IsString() && std::strcmp(m->value.GetString(), "additive") == 0) {
            out->mAlphaBlend = 2;
        } else if (!Int(m->value, where + ".blend", 0, kU16Max, &out->mAlphaBlend)) {
            return false;
        }
    }
    return true;
}

// Only "part" is required. Optional fields are set just when their key is present, and RecordFlags
// later turns that presence into flag bits, so writing "opacity": 0 differs from leaving it out.
bool SourceReader::ReadRecord(const Value& v, const std::string& where, PartFrame* out) {
    if (!Keys(v, where,
              {"part", "rect", "pos", "flipX", "flipY", "hidden", "flags", "originX", "originY", "rotation",
               "scaleX", "scaleY", "opacity", "vertex", "blendType", "color", "colors"})) {
        return false;
    }
    auto part = v.FindMember("part");
    if (part == v.MemberEnd()) return Fail(where, "needs a \"part\"");
    if (!PartRef(part->value, where + ".part", &out->mPart)) return false;
    if (auto m = v.FindMember("rect"); m != v.MemberEnd()) {
        int rect[4];
        if (!Ints(m->value, where + ".rect", 4, kS16Min, kS16Max, rect)) return false;
        out->mSourceX = rect[0];
        out->mSourceY = rect[1];
        out->mWidth = rect[2];
        out->mHeight = rect[3];
    }
    if (auto m = v.FindMember("pos"); m != v.MemberEnd()) {
        int pos[2];
        if (!Ints(m->value, where + ".pos", 2, kS16Min, kS16Max, pos)) return false;
        out->mX = pos[0];
        out->mY = pos[1];
    }
    // Pairs each key with the address of its field, so that one loop reads them all. The pointers
    // refer to `out` and live only as long as the loop.
    struct BoolField {
        const char* key;
        bool* field;
    };
    for (const BoolField& f : {BoolField{"flipX", &out->mFlipX}, BoolField{"flipY", &out->mFlipY},
                               BoolField{"hidden", &out->mHidden}}) {
        if (auto m = v.FindMember(f.key);
            m != v.MemberEnd() && !Bool(m->value, where + "." + f.key, f.field)) {
            return false;
        }
    }
    // Any 32-bit value passes here; CheckRecord refuses the bits that announce fields. A source
    // with "flags": 16 is therefore read but not written.
    if (auto m = v.FindMember("flags"); m != v.MemberEnd()) {
        if (!m->value.IsUint()) return Fail(where + ".flags", "must be a 32-bit unsigned number");
        out->mExtraFlags = m->value.GetUint();
    }
    struct IntField {
        const char* key;
        std::optional<int>* field;
        long long min, max;
    };
    for (const IntField& f : {IntField{"originX", &out->mOriginX, kS16Min, kS16Max},
                              IntField{"originY", &out->mOriginY, kS16Min, kS16Max},
                              IntField{"opacity", &out->mOpacity, 0, kU16Max}}) {
        auto m = v.FindMember(f.key);
        if (m == v.MemberEnd()) continue;
        // Read into a plain int first, because Int cannot write to an optional; the assignment
        // below is what marks the field as present.
        int value = 0;
        if (!Int(m->value, where + "." + f.key, f.min, f.max, &value)) return false;
        *f.field = value;
    }
    struct FloatField {
        const char* key;
        std::optional<float>* field;
    };
    for (const FloatField& f : {FloatField{"rotation", &out->mRotation}, FloatField{"scaleX", &out->mScaleX},
                                FloatField{"scaleY", &out->mScaleY}}) {
        auto m = v.FindMember(f.key);
        if (m == v.MemberEnd()) continue;
        float value = 0.0f;
        if (!Float(m->value, where + "." + f.key, &value)) return false;
        *f.field = value;
    }
    if (auto m = v.FindMember("vertex");
        m != v.MemberEnd() && !Corners(m->value, where + ".vertex", "vertex", out)) {
        return false;
    }
    if (auto m = v.FindMember("color"); m != v.MemberEnd()) {
        uint32_t color = 0;
        if (!Color(m->value, where + ".color", &color)) return false;
        out->mColor = color;
    }
    if (auto m = v.FindMember("colors");
        m != v.MemberEnd() && !Corners(m->value, where + ".colors", "colors", out)) {
        return false;
    }
    // Has to come after "color" and "colors", because the test below looks at what they stored.
    if (auto m = v.FindMember("blendType"); m != v.MemberEnd()) {
        bool anyColor = out->mColor.has_value();
        for (const auto& corner : out->mCorners) anyColor = anyColor || corner.has_value();
        if (!anyColor) return Fail(where + ".blendType", "is stored only with a \"color\" or \"colors\"");
        static const char* const kBlendNames[] = {"mix", "multiply", "add", "subtract"};
        bool named = false;
        // The index of the name is the stored number, so "add" gives 2. For a value that is not a
        // string the loop ends at once and Int reads it as a number.
        for (int i = 0; m->value.IsString() && i < 4; ++i) {
            if (std::strcmp(m->value.GetString(), kBlendNames[i]) == 0) {
                out->mBlendType = i;
                named = true;
            }
        }
        if (!named && !Int(m->value, where + ".blendType", 0, kU16Max, &out->mBlendType)) return false;
    }
    return true;
}

// Only "part" is required here as well. An entry without further keys is valid and is written as 4
// bytes with no flag set.
bool SourceReader::ReadUserData(const Value& v, const std::string& where, UserData* out) {
    if (!Keys(v, where, {"part", "number", "rect", "point", "text"})) return false;
    auto part = v.FindMember("part");
    if (part == v.MemberEnd()) return Fail(where, "needs a \"part\"");
    if (!PartRef(part->value, where + ".part", &out->mPart)) return false;
    if (auto m = v.FindMember("number"); m != v.MemberEnd()) {
        int32_t number = 0;
        if (!Int32(m->value, where + ".number", &number)) return false;
        out->mNumber = number;
    }
    if (auto m = v.FindMember("rect"); m != v.MemberEnd()) {
        if (!m->value.IsArray() || m->value.Size() != 4)
            return Fail(where + ".rect", "must be an array of 4 integers");
        // Filled as a local and assigned whole, so the optional is not set when one of the
        // elements is bad.
        std::array<int32_t, 4> rect{};
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            if (!Int32(m->value[i], where + ".rect", &rect[i])) return false;
        }
        out->mRect = rect;
    }
    if (auto m = v.FindMember("point"); m != v.MemberEnd()) {
        if (!m->value.IsArray() || m->value.Size() != 2)
            return Fail(where + ".point", "must be an array of 2 integers");
        std::array<int32_t, 2> point{};
        for (rapidjson::SizeType i = 0; i < 2; ++i) {
            if (!Int32(m->value[i], where + ".point", &point[i])) return false;
        }
        out->mPoint = point;
    }
    if (auto m = v.FindMember("text"); m != v.MemberEnd()) {
        if (!m->value.IsString()) return Fail(where + ".text", "must be a text");
        // Uses the parsed length, so a NUL written as an escape in the JSON survives to Write,
        // which refuses it, instead of quietly cutting the text.
        out->mText = std::string(m->value.GetString(), m->value.GetStringLength());
    }
    return true;
}

// The order matters: images come before parts and all part names before the first part or frame,
// because later steps look them up. The result is built in a local and moved to `out` at the end,
// so a failure leaves `out` unchanged.
bool SourceReader::Read(const Value& root, Animation* out) {
    if (!Keys(root, "animation",
              {"identification", "fps", "direct", "colorBlend", "inherit", "flags", "images", "parts",
               "frames"})) {
        return false;
    }
    Animation a;
    if (auto m = root.FindMember("identification"); m != root.MemberEnd()) {
        if (!m->value.IsString()) return Fail("identification", "must be a text");
        a.mIdentification = m->value.GetString();
    }
    if (auto m = root.FindMember("fps");
        m != root.MemberEnd() && !Int(m->value, "fps", kS16Min, kS16Max, &a.mFps)) {
        return false;
    }
    struct FlagField {
        const char* key;
        uint32_t bit;
    };
    for (const FlagField& f :
         {FlagField{"direct", 0x1}, FlagField{"colorBlend", 0x2}, FlagField{"inherit", 0x8}}) {
        auto m = root.FindMember(f.key);
        if (m == root.MemberEnd()) continue;
        bool on = false;
        if (!Bool(m->value, f.key, &on)) return false;
        // Bits are only ever added: a key set to false clears nothing, and "flags" below is
        // combined with these by OR. "direct" and "inherit" together add 0x1 + 0x8 = 0x9.
        if (on) a.mFlags |= f.bit;
    }
    if (auto m = root.FindMember("flags"); m != root.MemberEnd()) {
        if (!m->value.IsUint()) return Fail("flags", "must be a 32-bit unsigned number");
        a.mFlags |= m->value.GetUint();
    }
    if (auto m = root.FindMember("images"); m != root.MemberEnd()) {
        if (!m->value.IsArray()) return Fail("images", "must be an array of file names");
        for (rapidjson::SizeType i = 0; i < m->value.Size(); ++i) {
            if (!m->value[i].IsString())
                return Fail("images[" + std::to_string(i) + "]", "must be a file name");
            a.mImages.emplace_back(m->value[i].GetString());
            // emplace keeps the first entry, so a file listed twice holds two places in mImages
            // while its name refers to the earlier one.
            mImageNumbers.emplace(a.mImages.back(), static_cast<int>(i));
        }
    }
    auto parts = root.FindMember("parts");
    if (parts == root.MemberEnd() || !parts->value.IsArray())
        return Fail("parts", "must be an array of parts");
    // Names first, so that a parent may be named before it is described.
    for (rapidjson::SizeType i = 0; i < parts->value.Size(); ++i) {
        const Value& part = parts->value[i];
        auto name = part.IsObject() ? part.FindMember("name") : part.MemberEnd();
        if (!part.IsObject() || name == part.MemberEnd() || !name->value.IsString()) {
            return Fail("parts[" + std::to_string(i) + "]", "needs a \"name\" text");
        }
        // A second part of the same name would make references by name ambiguous, so it is
        // refused.
        if (!mPartNumbers.emplace(name->value.GetString(), static_cast<int>(i)).second) {
            return Fail("parts[" + std::to_string(i) + "]",
                        std::string("a second part named \"") + name->value.GetString() + "\"");
        }
    }
    for (rapidjson::SizeType i = 0; i < parts->value.Size(); ++i) {
        Part part;
        if (!ReadPart(parts->value[i], "parts[" + std::to_string(i) + "]", &part, i)) return false;
        a.mParts.push_back(std::move(part));
    }
    auto frames = root.FindMember("frames");
    if (frames == root.MemberEnd() || !frames->value.IsArray())
        return Fail("frames", "must be an array of frames");
    for (rapidjson::SizeType f = 0; f < frames->value.Size(); ++f) {
        const Value& source = frames->value[f];
        const std::string where = "frames[" + std::to_string(f) + "]";
        if (!Keys(source, where, {"repeat", "records", "userData"})) return false;
        Frame frame;
        // A frame without "repeat" is added once; 0 is refused because a source frame cannot be
        // dropped this way.
        int repeat = 1;
        if (auto m = source.FindMember("repeat");
            m != source.MemberEnd() && !Int(m->value, where + ".repeat", 1, kMaxRepeat, &repeat)) {
            return false;
        }
        if (auto m = source.FindMember("records"); m != source.MemberEnd()) {
            if (!m->value.IsArray()) return Fail(where + ".records", "must be an array");
            for (rapidjson::SizeType i = 0; i < m->value.Size(); ++i) {
                PartFrame record;
                if (!ReadRecord(m->value[i], where + ".records[" + std::to_string(i) + "]", &record))
                    return false;
                frame.mRecords.push_back(std::move(record));
            }
        }
        if (auto m = source.FindMember("userData"); m != source.MemberEnd()) {
            if (!m->value.IsArray()) return Fail(where + ".userData", "must be an array");
            for (rapidjson::SizeType i = 0; i < m->value.Size(); ++i) {
                UserData user;
                if (!ReadUserData(m->value[i], where + ".userData[" + std::to_string(i) + "]", &user))
                    return false;
                frame.mUserData.push_back(std::move(user));
            }
        }
        // Tested before the copies are made, so the frame list cannot grow past the limit. With
        // 32000 frames read, a repeat of 767 still fits and 768 is refused.
        if (a.mFrames.size() + static_cast<size_t>(repeat) > static_cast<size_t>(kS16Max)) {
            return Fail(where, "more frames than 16 bits count");
        }
        // Each repeat is a full copy of the frame, and Write stores the records of each copy
        // again.
        for (int r = 0; r < repeat; ++r) a.mFrames.push_back(frame);
    }
    *out = std::move(a);
    return true;
}

}  // namespace

// Passes the length along, so `json` needs no closing NUL. A root that parses but is not an object
// is refused by the first Keys call in Read.
bool ReadSource(std::string_view json, Animation* out, std::string* problem) {
    rapidjson::Document document;
    document.Parse<kJsonFlags>(json.data(), json.size());
    if (document.HasParseError()) {
        return Fail(problem, std::string("JSON error at byte ") + std::to_string(document.GetErrorOffset()) +
                                 ": " + rapidjson::GetParseError_En(document.GetParseError()));
    }
    SourceReader reader(problem);
    return reader.Read(document, out);
}

// Write runs only if the source was read without a problem, so `problem` holds the reason of
// whichever step failed first.
bool Build(std::string_view json, std::vector<uint8_t>* out, std::string* problem) {
    Animation animation;
    return ReadSource(json, &animation, problem) && Write(animation, out, problem);
}

}  // namespace ssbawriter
