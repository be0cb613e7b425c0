/*
 * Keeps the device's saved state in one fixed-size record that is loaded and stored as raw bytes.
 * A setter changes the record in memory and raises the dirty flag of the object around it; Write
 * later stores the whole record if that flag is up or the caller forces it. Reading checks length
 * and tag, copies the bytes over the record and lowers the flag. Tutorial steps, options and seen
 * marks are bit sets that share one pair of helpers. The accessors, the copy in and the write
 * share a non-recursive mutex, so code that holds it must not call a method that locks.
 */
#include "data/CSaveData.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "app/CAppTool.h"
#include "data/tGachaParam.h"
#include "data/tMapParam.h"
#include "data/tPartsParam.h"
#include "data/tShipbaseParam.h"
#include "data/tShopParam.h"
#include "data/tUserCard.h"
#include "engine/base/Log.h"

// The file's layout, as the record must keep it.
static_assert(offsetof(tSaveData, mUnused0) == 8 && offsetof(tSaveData, mTutorial) == 16);
// The offsets follow from the set sizes: 1024 bits take 128 bytes, so a set at 28 ends at 156,
// where the next begins. Resizing or moving a field shifts the ones behind it, and files already
// written would then be read wrongly.
static_assert(offsetof(tSaveData, mOption) == 24 && offsetof(tSaveData, mLookParts) == 28);
static_assert(offsetof(tSaveData, mLookShopParts) == 156 && offsetof(tSaveData, mLookMap) == 284);
static_assert(offsetof(tSaveData, mLookCardList) == 412 && offsetof(tSaveData, mLookGacha) == 540);
static_assert(offsetof(tSaveData, mLookShop) == 604 && offsetof(tSaveData, mLookShipBaseShop) == 668);
static_assert(offsetof(tSaveData, mResourceVersion) == 672 && offsetof(tSaveData, mAgreeToPolicy) == 676);
static_assert(offsetof(tSaveData, mCardSortType) == 680 && offsetof(tSaveData, mUserId) == 684);
static_assert(offsetof(tSaveData, mPvPDefenseTime) == 688 && offsetof(tSaveData, mReserved) == 692);
// Read, Image and the file write treat the record as plain bytes, which the language allows only
// for a trivially copyable type.
static_assert(std::is_trivially_copyable_v<tSaveData>);
// tSaveData finds its holder from its own address.
static_assert(std::is_standard_layout_v<CSaveData>);

namespace {

constexpr const char* kLogTag = "CSaveData";
constexpr unsigned kWordBits = 32;

using Lock = std::lock_guard<std::mutex>;

}  // namespace

tSaveData::tSaveData() {
    Reset();
}

// Neither locks nor touches the dirty flag: the constructor runs it before the record is shared,
// and Clear calls it with the lock held and raises the flag itself.
void tSaveData::Reset() {
    // Zeroing the whole object first also gives the reserved tail a fixed value, so no stray
    // memory ends up in the file.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    std::memcpy(mVersion, kVersionTag, kTagBytes);
    mUnused0 = kDefaultUnused;
    mUnused1 = kDefaultUnused;
}

// The pointer leads into the live CSaveData and must not be used after that object is gone.
tSaveData* tSaveData::Instance() {
    return CSaveData::mpInstance ? &CSaveData::mpInstance->Data() : nullptr;
}

// Works because the record is the first member of CSaveData and so has the same address. A member
// placed before it, or a tSaveData copied elsewhere, would make this return a wrong object.
CSaveData& tSaveData::Holder() const {
    return *reinterpret_cast<CSaveData*>(const_cast<tSaveData*>(this));
}

// Expects the caller to hold the lock. The range test comes first, so a number beyond the set
// never reads memory. Example: n = 70 looks at word 70 / 32 = 2, bit 70 % 32 = 6.
bool tSaveData::IsMarked(const uint32_t* set, unsigned bits, uint64_t n) {
    return n < bits && (set[n / kWordBits] >> (n % kWordBits)) & 1u;
}

void tSaveData::Mark(uint32_t* set, unsigned bits, uint64_t n, bool on) {
    // Raised before the range check, so an ignored index also makes the next unforced Write store
    // the file.
    Holder().mDirty = true;
    if (n >= bits) return;
    const uint32_t bit = 1u << (n % kWordBits);
    if (on) {
        set[n / kWordBits] |= bit;
    } else {
        // Clears just this bit; the other 31 marks in the word stay as they are.
        set[n / kWordBits] &= ~bit;
    }
}

bool tSaveData::IsTutorialFlag(int n) const {
    Lock lock(CSaveData::Mutex());
    return n >= 0 && IsMarked(mTutorial, kTutorialBits, static_cast<uint64_t>(n));
}

void tSaveData::SetTutorialFlag(int n) {
    Lock lock(CSaveData::Mutex());
    // A negative number is turned into the largest 64-bit value, which lies beyond the set, so
    // Mark leaves the bits alone.
    Mark(mTutorial, kTutorialBits, n >= 0 ? static_cast<uint64_t>(n) : UINT64_MAX, true);
}

bool tSaveData::IsOptionFlag(int n) const {
    Lock lock(CSaveData::Mutex());
    // The single word is passed as a set of one: with 32 bits the word index n / 32 stays 0 for
    // each number that passes the range test.
    return n >= 0 && IsMarked(&mOption, kOptionBits, static_cast<uint64_t>(n));
}

void tSaveData::SetOptionFlag(int n) {
    Lock lock(CSaveData::Mutex());
    Mark(&mOption, kOptionBits, n >= 0 ? static_cast<uint64_t>(n) : UINT64_MAX, true);
}

void tSaveData::UnsetOptionFlag(int n) {
    Lock lock(CSaveData::Mutex());
    Mark(&mOption, kOptionBits, n >= 0 ? static_cast<uint64_t>(n) : UINT64_MAX, false);
}

bool tSaveData::IsLookParts(const char* id) const {
    Lock lock(CSaveData::Mutex());
    return IsMarked(mLookParts, kPartsBits, tPartsParam::IdToInt(id));
}

void tSaveData::SetLookParts(const char* id) {
    Lock lock(CSaveData::Mutex());
    Mark(mLookParts, kPartsBits, tPartsParam::IdToInt(id), true);
}

// Uses the same part numbers as IsLookParts but a separate set, so a part seen in one place can
// still be new in the other.
bool tSaveData::IsLookShopParts(const char* id) const {
    Lock lock(CSaveData::Mutex());
    return IsMarked(mLookShopParts, kPartsBits, tPartsParam::IdToInt(id));
}

void tSaveData::SetLookShopParts(const char* id) {
    Lock lock(CSaveData::Mutex());
    Mark(mLookShopParts, kPartsBits, tPartsParam::IdToInt(id), true);
}

bool tSaveData::IsLookMap(const char* id) const {
    Lock lock(CSaveData::Mutex());
    return IsMarked(mLookMap, kMapBits, tMapParam::IdToInt(id));
}

void tSaveData::SetLookMap(const char* id) {
    Lock lock(CSaveData::Mutex());
    Mark(mLookMap, kMapBits, tMapParam::IdToInt(id), true);
}

bool tSaveData::IsLookGacha(const char* id) const {
    Lock lock(CSaveData::Mutex());
    return IsMarked(mLookGacha, kGachaBits, tGachaParam::IdToInt(id));
}

void tSaveData::SetLookGacha(const char* id) {
    Lock lock(CSaveData::Mutex());
    Mark(mLookGacha, kGachaBits, tGachaParam::IdToInt(id), true);
}

bool tSaveData::IsLookShop(const char* id) const {
    Lock lock(CSaveData::Mutex());
    return IsMarked(mLookShop, kShopBits, tShopParam::IdToInt(id));
}

void tSaveData::SetLookShop(const char* id) {
    Lock lock(CSaveData::Mutex());
    Mark(mLookShop, kShopBits, tShopParam::IdToInt(id), true);
}

bool tSaveData::IsLookShipBaseShop(const char* id) const {
    Lock lock(CSaveData::Mutex());
    return IsMarked(&mLookShipBaseShop, kShipBaseBits, tShipbaseParam::IdToInt(id));
}

void tSaveData::SetLookShipBaseShop(const char* id) {
    Lock lock(CSaveData::Mutex());
    Mark(&mLookShipBaseShop, kShipBaseBits, tShipbaseParam::IdToInt(id), true);
}

bool tSaveData::IsLookCardList(uint32_t serial) const {
    Lock lock(CSaveData::Mutex());
    return IsMarked(mLookCardList, kCardBits, serial);
}

void tSaveData::SetLookCardList(uint32_t serial) {
    Lock lock(CSaveData::Mutex());
    Mark(mLookCardList, kCardBits, serial, true);
}

namespace {

// Serials of the player's cards now (none before the player data exists); a negative serial becomes
// a number beyond the set and so marks nothing.
std::vector<uint32_t> OwnedSerials() {
    std::vector<uint32_t> serials;
    if (const tUserCard* cards = tUserCard::Instance()) {
        serials.reserve(cards->mCardList.size());
        for (const tUserCardOne& card : cards->mCardList)
            serials.push_back(static_cast<uint32_t>(card.mSerial));
    }
    return serials;
}

}  // namespace

// The serials are gathered before the overload takes the lock, so the lock is not held while the
// card list is walked.
void tSaveData::SetLookCardListAll() {
    SetLookCardListAll(OwnedSerials());
}

void tSaveData::SetLookCardListEmpty() {
    SetLookCardListEmpty(OwnedSerials());
}

void tSaveData::SetLookCardListAll(std::span<const uint32_t> owned) {
    Lock lock(CSaveData::Mutex());
    // Mark raises the flag per serial, but an empty list never reaches it.
    Holder().mDirty = true;
    for (uint32_t serial : owned) Mark(mLookCardList, kCardBits, serial, true);
}

// With owned serials 5 and 2000, the marks end up holding only 5, as 2000 is beyond the 1024 bits.
void tSaveData::SetLookCardListEmpty(std::span<const uint32_t> owned) {
    {
        // This scope ends the lock before the call below, which takes it again; holding it across
        // the call would deadlock.
        Lock lock(CSaveData::Mutex());
        std::memset(mLookCardList, 0, sizeof(mLookCardList));
    }
    SetLookCardListAll(owned);
}

// The parsed number is returned even when it is not stored, so a result of 0 or less tells the
// caller that the old id was kept. Null counts as 0, and "12ab" gives 12.
int tSaveData::SetUserId(const char* text) {
    const int id = text ? std::atoi(text) : 0;
    Lock lock(CSaveData::Mutex());
    // An unchanged id leaves the dirty flag alone, which spares a needless write.
    if (id > 0 && id != mUserId) {
        mUserId = id;
        Holder().mDirty = true;
    }
    return id;
}

int tSaveData::GetUserId() const {
    Lock lock(CSaveData::Mutex());
    return mUserId;
}

bool tSaveData::IsAgreeToPolicy() const {
    Lock lock(CSaveData::Mutex());
    return mAgreeToPolicy != 0;
}

void tSaveData::SetAgreeToPolicy() {
    Lock lock(CSaveData::Mutex());
    mAgreeToPolicy = 1;
    Holder().mDirty = true;
}

uint32_t tSaveData::GetCardSortType() const {
    Lock lock(CSaveData::Mutex());
    return mCardSortType;
}

// Unlike SetUserId, this raises the dirty flag even when the value is the same as before.
void tSaveData::SetCardSortType(uint32_t type) {
    Lock lock(CSaveData::Mutex());
    mCardSortType = type;
    Holder().mDirty = true;
}

uint32_t tSaveData::PvPDefenseTime() const {
    Lock lock(CSaveData::Mutex());
    return mPvPDefenseTime;
}

void tSaveData::PvPDefenseTime(uint32_t time) {
    Lock lock(CSaveData::Mutex());
    mPvPDefenseTime = time;
    Holder().mDirty = true;
}

int32_t tSaveData::GetResourceVersion() const {
    Lock lock(CSaveData::Mutex());
    return mResourceVersion;
}

void tSaveData::SetResourceVersion(int32_t version) {
    Lock lock(CSaveData::Mutex());
    mResourceVersion = version;
    Holder().mDirty = true;
}

// A function-local static is built on first use, and the language makes that safe between threads,
// so the lock works however early an accessor is called.
std::mutex& CSaveData::Mutex() {
    static std::mutex mutex;
    return mutex;
}

CSaveData::CSaveData() {
    mpInstance = this;
}

CSaveData::~CSaveData() {
    // If a newer object has registered itself since, its registration must survive the end of this
    // one.
    if (mpInstance == this) mpInstance = nullptr;
}

bool CSaveData::Read() {
    size_t size = 0;
    // The file is loaded before any lock is taken; the overload locks only for the copy into the
    // record.
    eng::FileBytes bytes = CAppTool::pReadStrage(kFileName, &size);
    if (!bytes) {
        eng::LogTagged(eng::LogLevel::Info, kLogTag, "no \"%s\" yet", kFileName);
        return false;
    }
    return Read(bytes.get(), size);
}

bool CSaveData::Read(const uint8_t* bytes, size_t length) {
    // The length tests stand before the comparison, which reads 7 bytes, and the upper limit keeps
    // the copy below inside the record.
    if (!bytes || length > kFileBytes || length < tSaveData::kCheckedTagBytes ||
        std::memcmp(bytes, tSaveData::kVersionTag, tSaveData::kCheckedTagBytes) != 0) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "refused \"%s\": %zu bytes or a wrong version tag",
                       kFileName, length);
        return false;
    }
    Lock lock(Mutex());
    // A file of 700 bytes replaces bytes 0 to 699, and the record keeps its present values from
    // 700 on.
    std::memcpy(static_cast<void*>(&mRecord), bytes, length);
    mDirty = false;
    return true;
}

bool CSaveData::Write(bool force) {
    Lock lock(Mutex());
    return WriteLocked(force);
}

// The caller holds the lock, and it stays held during the file write, so no setter can change the
// record halfway through. Clear uses this instead of Write, which would lock a second time.
bool CSaveData::WriteLocked(bool force) {
    if (!mDirty && !force) return false;
    if (!CAppTool::WriteStrage(kFileName, &mRecord, kFileBytes)) {
        // Matters for a forced write of a clean record: after the failure, the next unforced Write
        // tries again.
        mDirty = true;
        return false;
    }
    mDirty = false;
    return true;
}

bool CSaveData::Clear(bool write) {
    Lock lock(Mutex());
    mRecord.Reset();
    mDirty = true;
    // Without a write the result is true and the defaults exist only in memory, with the flag up
    // for a later Write.
    return !write || WriteLocked(true);
}

// Leaves the record and its dirty flag as they are, so while the record is clean an unforced Write
// does not bring the file back.
bool CSaveData::Unlink() {
    return CAppTool::UnlinkStrage(kFileName);
}

bool CSaveData::IsDirty() const {
    Lock lock(Mutex());
    return mDirty;
}

// Copies under the lock, so the image never mixes values from before and after another thread's
// change.
CSaveData::tImage CSaveData::Image() const {
    Lock lock(Mutex());
    tImage image;
    std::memcpy(image.data(), &mRecord, kFileBytes);
    return image;
}
