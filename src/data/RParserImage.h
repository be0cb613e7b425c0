// Reader of table images: the container of every master-data table and downloaded file list.
// Prepares an image in place once (byte order, relocations) and hands out read-only views into it.
// On this 64-bit host a relocated 32-bit word becomes an offset from the word itself to its target,
// never a pointer; 0 stays null. Every offset and count is checked against the buffer length first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The 16-byte header at the start of every image, as the tool writes it (little-endian).
struct RParserImageHeader {
    char mTag[4];               // "#bin" as written, "%bin" once prepared; "txt" images are never prepared
    uint8_t mReserved;          // written as 1, never read
    uint8_t mByteOrder;         // 1 = little-endian, anything else big-endian
    uint8_t mFlags;             // bit 1: records sorted by their id text
    uint8_t mCountHigh;         // bits 16..23 of the directory entry count
    uint16_t mCountLow;         // bits 0..15 of the directory entry count
    uint16_t mRelocationCount;  // 32-bit relocation entries after the directory
    uint32_t mNextOffset;       // from this header to the next image of a chain; 0 ends the chain

    // Fills the header as a writer starts an image: "#bin", 1, little-endian, no flags, no entries.
    void Init();
};
static_assert(sizeof(RParserImageHeader) == 16, "the header is 16 bytes on disk");

class RParserImage {
public:
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kEntrySize = 16;
    static constexpr uint8_t kFlagSorted = 0x02;

    RParserImage() = default;

    // Takes the buffer (not owned; it must outlive the reader) and prepares it. False, with a logged
    // error, when the buffer is not a well-formed "bin" image; the reader then answers as for an empty one.
    bool Init(unsigned char* buffer, size_t length);
    // Prepares the image in place (every image of a chain); true when the reader holds a prepared image.
    // A buffer that is already prepared is checked again but not changed.
    bool Validate();

    // Directory entry count of the first image; 0 when no prepared image is held.
    int NumStruct() const;
    // Entries named `name` over all images of the chain.
    int NumStruct(const char* name) const;
    // Data of the index-th entry named `name` (0 = the first), with its element count; null when none.
    unsigned char* GetStruct(const char* name, int index, int* count) const;
    // Data of the first entry of the first image, with its element count; null for no entries.
    unsigned char* GetStructTop(int* count) const;
    // Name, data and element count of entry `index` of the first image; false outside 0..count-1.
    bool View(int index, std::string* name, unsigned char** data, int* count) const;

    // True when [data, data + size) lies inside the held buffer.
    bool Contains(const void* data, size_t size) const;
    bool IsPrepared() const { return mPrepared; }

    static bool IsParser(const unsigned char* buffer, size_t length);
    static bool IsValid(const unsigned char* buffer, size_t length);
    static bool IsBin(const unsigned char* buffer, size_t length);
    static bool IsSort(const unsigned char* buffer, size_t length);
    // Byte-reverses the 2- and 4-byte fields of one struct as its layout descriptor lists them.
    // False when the descriptor or the struct would run past `end`.
    static bool SwapStruct(unsigned char* data, const unsigned char* layout, const unsigned char* end);

    // Target of a prepared relocated word (a text or other pointer field of a record); null for 0.
    static const unsigned char* Resolve(const void* field);
    // The same for a text field.
    static const char* ResolveText(const void* field) {
        return reinterpret_cast<const char*>(Resolve(field));
    }

private:
    struct Entry {
        const char* mName;
        unsigned char* mData;
        int mCount;
    };
    bool PrepareImage(size_t imageOffset);
    bool CheckPreparedImage(size_t imageOffset) const;
    // Start of the next image of the chain after the one at `imageOffset`, or 0 when it ends.
    size_t NextImage(size_t imageOffset) const;
    Entry GetEntry(size_t imageOffset, size_t index) const;
    size_t EntryCount(size_t imageOffset) const;
    bool Reject(const char* reason, size_t imageOffset);

    unsigned char* mBuffer = nullptr;
    size_t mLength = 0;
    bool mPrepared = false;
};

// Byte-order toolbox of the reader.
void RX_ENDIAN_SWAP4(void* value);
void RX_ENDIAN_SWAP2(void* value);
void RX_EX_ENDIAN_SWAP4(void* value);
void RX_EX_ENDIAN_SWAP2(void* value);
unsigned RX_GET_ENDIAN_SWAP4(unsigned value);
unsigned short RX_GET_ENDIAN_SWAP2(unsigned short value);
// Turns the image offset held by the 32-bit word at `word` into the word's offset to that target
// inside the image at `base` (the 64-bit form of adding the base address).
void RX_ADDOFFSET_PTR(void* word, void* base);
