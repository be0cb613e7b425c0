// The save file "sv.bin" in the writable directory: what the device remembers between runs (tutorial
// steps, switched-off options, "new" marks seen, the downloaded resource version, terms, card sort,
// user id, duel defence time). tSaveData is the stored record; CSaveData holds it with a dirty flag.
// The resource updater's worker thread also writes the record and the file: every accessor and the
// write take one lock.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "app/TSingleton.h"

class CSaveData;

// The record exactly as stored: 4,784 bytes, little-endian numbers, no pointers. It lives only inside
// a CSaveData, whose dirty flag its setters raise.
class tSaveData {
public:
    static constexpr size_t kTagBytes = 8;
    // "140711" and its NUL; the eighth byte is 0 as well.
    static constexpr char kVersionTag[kTagBytes] = {'1', '4', '0', '7', '1', '1', '\0', '\0'};
    static constexpr size_t kCheckedTagBytes = 7;
    static constexpr float kDefaultUnused = 0.5f;
    static constexpr unsigned kTutorialBits = 64;
    static constexpr unsigned kOptionBits = 32;
    static constexpr unsigned kPartsBits = 1024;
    static constexpr unsigned kMapBits = 1024;
    static constexpr unsigned kCardBits = 1024;
    static constexpr unsigned kGachaBits = 512;
    static constexpr unsigned kShopBits = 512;
    static constexpr unsigned kShipBaseBits = 32;
    static constexpr size_t kReservedBytes = 4092;

    // nOption: a set bit means the option is switched off.
    enum nOption {
        kOptionMusic = 1,
        kOptionSound = 2,
        kOptionNotification = 3,
        kOptionEffect = 4,
        kOptionRecord = 5
    };

    // The record of the live CSaveData; null before it is made.
    static tSaveData* Instance();

    bool IsTutorialFlag(int nTutorial) const;
    void SetTutorialFlag(int nTutorial);
    bool IsOptionFlag(int nOption) const;
    // Switches the option off.
    void SetOptionFlag(int nOption);
    // Switches the option on.
    void UnsetOptionFlag(int nOption);

    // Seen marks by the number in a master id (the record class's IdToInt); numbers beyond a set are
    // never marked and read as unseen.
    bool IsLookParts(const char* partId) const;
    void SetLookParts(const char* partId);
    bool IsLookShopParts(const char* partId) const;
    void SetLookShopParts(const char* partId);
    bool IsLookMap(const char* mapId) const;
    void SetLookMap(const char* mapId);
    bool IsLookGacha(const char* gachaId) const;
    void SetLookGacha(const char* gachaId);
    bool IsLookShop(const char* shopId) const;
    void SetLookShop(const char* shopId);
    bool IsLookShipBaseShop(const char* shipBaseId) const;
    void SetLookShipBaseShop(const char* shipBaseId);

    // Seen marks of owned cards by serial; serials beyond the set are never marked and read as unseen.
    bool IsLookCardList(uint32_t serial) const;
    void SetLookCardList(uint32_t serial);
    // Marks the serial of every card the player owns now; raises the dirty flag even for none.
    void SetLookCardListAll();
    // Clears every card mark, then marks the owned cards: afterwards exactly they are marked.
    void SetLookCardListEmpty();
    // The same two over a given list of serials.
    void SetLookCardListAll(std::span<const uint32_t> owned);
    void SetLookCardListEmpty(std::span<const uint32_t> owned);

    // Stores the decimal number of `text` (as atoi reads it) when it is above 0 and new; returns it.
    int SetUserId(const char* text);
    int GetUserId() const;
    bool IsAgreeToPolicy() const;
    void SetAgreeToPolicy();
    uint32_t GetCardSortType() const;
    void SetCardSortType(uint32_t type);
    uint32_t PvPDefenseTime() const;
    void PvPDefenseTime(uint32_t time);
    // The resource version of the downloaded files; 0 makes the next download start from the beginning.
    int32_t GetResourceVersion() const;
    void SetResourceVersion(int32_t version);

private:
    friend class CSaveData;
    tSaveData();
    void Reset();
    CSaveData& Holder() const;
    // Marks index n of a set of `bits` bits; indices beyond it are ignored.
    void Mark(uint32_t* set, unsigned bits, uint64_t n, bool on);
    static bool IsMarked(const uint32_t* set, unsigned bits, uint64_t n);

public:
    // The stored fields, in file order.
    char mVersion[kTagBytes];
    float mUnused0;
    float mUnused1;
    uint32_t mTutorial[kTutorialBits / 32];
    uint32_t mOption;
    uint32_t mLookParts[kPartsBits / 32];
    uint32_t mLookShopParts[kPartsBits / 32];
    uint32_t mLookMap[kMapBits / 32];
    uint32_t mLookCardList[kCardBits / 32];
    uint32_t mLookGacha[kGachaBits / 32];
    uint32_t mLookShop[kShopBits / 32];
    uint32_t mLookShipBaseShop;
    int32_t mResourceVersion;
    uint32_t mAgreeToPolicy;
    uint32_t mCardSortType;
    int32_t mUserId;
    uint32_t mPvPDefenseTime;
    uint8_t mReserved[kReservedBytes];
};
static_assert(sizeof(tSaveData) == 4784, "\"sv.bin\" is 4,784 bytes");
static_assert(std::endian::native == std::endian::little, "the record is stored in host order");

class CSaveData : public TSingleton<CSaveData> {
public:
    static constexpr const char* kFileName = "sv.bin";
    static constexpr size_t kFileBytes = sizeof(tSaveData);
    using tImage = std::array<uint8_t, kFileBytes>;

    // The defaults, clean; registers itself as the instance (the destructor unregisters it).
    CSaveData();
    ~CSaveData();
    CSaveData(const CSaveData&) = delete;
    CSaveData& operator=(const CSaveData&) = delete;

    // Reads "sv.bin". False (record unchanged) when it is missing, longer than the record or not tagged
    // "140711"; otherwise its bytes replace the start of the record (a shorter file keeps the rest) and
    // the dirty flag clears.
    bool Read();
    // The same over bytes already in memory.
    bool Read(const uint8_t* bytes, size_t length);
    // Writes the whole record when it changed (or when forced) and clears the dirty flag. False when
    // nothing needed writing, or when the write failed (the flag then stays set).
    bool Write(bool force);
    // Back to the defaults, dirty; with `write` the file is written at once (false when that fails).
    bool Clear(bool write);
    // Deletes "sv.bin".
    bool Unlink();

    bool IsDirty() const;
    tSaveData& Data() { return mRecord; }
    // A copy of the stored bytes.
    tImage Image() const;

private:
    friend class tSaveData;
    bool WriteLocked(bool force);
    // One lock for every save record: the main thread and the resource updater's worker share it.
    static std::mutex& Mutex();

    tSaveData mRecord;
    bool mDirty = false;
};
