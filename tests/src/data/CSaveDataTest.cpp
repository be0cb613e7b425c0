/*
 * Pins the byte layout, the load and store rules and the change tracking of the save record. The
 * tests change a CSaveData through the setters of its tSaveData, then compare the stored file or
 * the in-memory image with words worked out by hand for fixed offsets. Comparing whole images also
 * catches a setter that touches a neighbouring field. The dirty flag links the steps: setters
 * raise it, a successful Write or Read lowers it, and Write(false) does nothing without it.
 */
#include "data/CSaveData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/CUserData.h"
#include "data/tUserCard.h"
#include "support/ScratchWritableFolder.h"
#include "support/TestSupport.h"

namespace {

// A missing file yields an empty string, so callers see a size mismatch.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on disk before the
// next Read. Earlier content is replaced.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Copies the four bytes in the machine's own byte order, whatever the alignment. The caller must
// keep offset + 4 within the image.
uint32_t WordAt(const CSaveData::tImage& image, size_t offset) {
    uint32_t word;
    std::memcpy(&word, image.data() + offset, 4);
    return word;
}

// The fixture is built anew for each test, so no file carries over. Write and Read take no path,
// so Path() must name the file the save code itself uses in the scratch folder.
class CSaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {}
    std::string Path() const { return mDir.File("sv.bin"); }

    testing_support::ScratchWritableFolder mDir;
};

TEST_F(CSaveDataTest, DefaultsAndFieldOffsetsAsStored) {
    CSaveData save;
    EXPECT_EQ(tSaveData::Instance(), &save.Data());
    tSaveData& data = save.Data();
    data.SetTutorialFlag(33);
    data.SetOptionFlag(tSaveData::kOptionSound);
    data.SetLookCardList(1023);
    data.SetResourceVersion(101);
    data.SetAgreeToPolicy();
    data.SetCardSortType(7);
    EXPECT_EQ(data.SetUserId("123456"), 123456);
    data.PvPDefenseTime(1405040400u);
    ASSERT_TRUE(save.Write(false));

    const std::string file = ReadFile(Path());
    // Must stop the test on a mismatch: the copy below takes file.size() bytes into an image of
    // fixed size.
    ASSERT_EQ(file.size(), 4784u);
    CSaveData::tImage image;
    std::memcpy(image.data(), file.data(), file.size());
    // The explicit length 8 keeps the two NULs, at which a plain literal would end.
    EXPECT_EQ(file.substr(0, 8), std::string("140711\0\0", 8));
    // Neither float is set above, so these are the defaults of a new record.
    const float half = 0.5f;
    EXPECT_EQ(std::memcmp(image.data() + 8, &half, 4), 0);
    EXPECT_EQ(std::memcmp(image.data() + 12, &half, 4), 0);
    EXPECT_EQ(WordAt(image, 16), 0u);
    EXPECT_EQ(WordAt(image, 20), 1u << 1);          // tutorial step 33: word 1, bit 1
    EXPECT_EQ(WordAt(image, 24), 1u << 2);          // option 2 switched off
    EXPECT_EQ(WordAt(image, 412 + 124), 1u << 31);  // card serial 1023: the last bit of its set
    EXPECT_EQ(WordAt(image, 672), 101u);
    EXPECT_EQ(WordAt(image, 676), 1u);
    EXPECT_EQ(WordAt(image, 680), 7u);
    EXPECT_EQ(WordAt(image, 684), 123456u);
    EXPECT_EQ(WordAt(image, 688), 1405040400u);
    // The tail after the last field is stored as zeros: 692 + 4092 = 4784.
    EXPECT_EQ(file.substr(692), std::string(4092, '\0'));
    struct stat info;
    ASSERT_EQ(stat(Path().c_str(), &info), 0);
    // The mask drops the file type bits; only the owner may read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CSaveDataTest, RefusedFilesLeaveTheRecordAndStartUpWritesAFreshOne) {
    CSaveData source;
    source.Data().SetCardSortType(3);
    const CSaveData::tImage good = source.Image();
    const std::string goodText(good.begin(), good.end());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each entry breaks one rule. The tag cases swap bytes without changing the length, so the tag
    // alone must cause the refusal; the first case is one byte too long.
    const Case cases[] = {
        {"4,785 bytes", goodText + '\0'},
        {"tag digit", "140712" + goodText.substr(6)},
        {"tag first digit", "040711" + goodText.substr(6)},
        {"no NUL", "1407111" + goodText.substr(7)},
        {"shorter than the tag", "1407"},
    };
    testing_support::LogCapture log;
    for (const Case& c : cases) {
        WriteFile(Path(), c.bytes);
        CSaveData save;
        // 9 differs from the 3 in the file and the default 0, so the check tells an untouched
        // record from a loaded or a reset one.
        save.Data().SetCardSortType(9);
        EXPECT_FALSE(save.Read()) << c.what;
        EXPECT_EQ(save.Data().GetCardSortType(), 9u) << c.what;
        // The start-up's answer to a refused file.
        ASSERT_TRUE(save.Clear(true));
        EXPECT_EQ(ReadFile(Path()).size(), 4784u);
        EXPECT_EQ(save.Data().GetCardSortType(), 0u);
    }
    // The last Clear left a valid file behind, which would otherwise be read.
    std::filesystem::remove(Path());
    CSaveData missing;
    EXPECT_FALSE(missing.Read());
}

// A file that is too short but has a good tag is accepted, unlike one that is too long. The
// tutorial words at offset 16 lie within the 100 bytes, the sort type does not.
TEST_F(CSaveDataTest, ShortFileSetsItsBytesAndKeepsDefaultsForTheRest) {
    CSaveData source;
    source.Data().SetTutorialFlag(0);
    source.Data().SetCardSortType(5);  // offset 680: beyond the first 100 bytes
    const CSaveData::tImage image = source.Image();
    WriteFile(Path(), std::string(image.begin(), image.begin() + 100));

    CSaveData save;
    save.Data().SetTutorialFlag(5);
    save.Data().SetCardSortType(8);
    ASSERT_TRUE(save.Read());
    // The setters above had raised the flag; a successful Read lowers it again.
    EXPECT_FALSE(save.IsDirty());
    EXPECT_TRUE(save.Data().IsTutorialFlag(0));
    EXPECT_FALSE(save.Data().IsTutorialFlag(5));   // inside the 100 bytes: replaced
    EXPECT_EQ(save.Data().GetCardSortType(), 8u);  // outside: kept
}

TEST_F(CSaveDataTest, WritesOnlyWhenChanged) {
    CSaveData save;
    ASSERT_TRUE(save.Clear(true));
    ASSERT_TRUE(save.Read());
    // False here means there was nothing to write, not that writing failed.
    EXPECT_FALSE(save.Write(false));
    save.Data().SetOptionFlag(2);
    EXPECT_TRUE(save.IsDirty());
    EXPECT_TRUE(save.Write(false));
    EXPECT_FALSE(save.IsDirty());
    // The argument true forces a write of an unchanged record.
    EXPECT_TRUE(save.Write(true));

    // SetUserId without a new positive number changes nothing.
    EXPECT_EQ(save.Data().SetUserId("42"), 42);
    // Lowers the flag, so that each check in the loop starts from an unchanged record.
    ASSERT_TRUE(save.Write(false));
    for (const char* text : {"0", "abc", "42", "-5"}) {
        save.Data().SetUserId(text);
        EXPECT_FALSE(save.IsDirty()) << text;
    }
    EXPECT_EQ(save.Data().GetUserId(), 42);
}

TEST_F(CSaveDataTest, FailedWriteKeepsTheDirtyFlag) {
    CSaveData save;
    save.Data().SetCardSortType(2);
    testing_support::LogCapture log;
    // A directory where the file should be: the rename fails even for root.
    std::filesystem::create_directories(Path());
    EXPECT_FALSE(save.Write(false));
    EXPECT_TRUE(save.IsDirty());
    EXPECT_FALSE(save.Clear(true));
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    // The directory is empty, so it can be removed. The flag survived both failures, which is why
    // the unforced write below still has something to store.
    std::filesystem::remove(Path());
    EXPECT_TRUE(save.Write(false));
    EXPECT_FALSE(save.IsDirty());
}

// Uses the first index past each set. Without a bounds check, tutorial step 64 would land in word
// 2, at 16 + 8 = 24, which is the option word, and card 1024 at 412 + 128 = 540, the start of the
// next set.
TEST_F(CSaveDataTest, SetsIgnoreIndicesBeyondTheirSize) {
    CSaveData save;
    tSaveData& data = save.Data();
    data.SetLookCardList(1024);
    data.SetLookCardList(5000);
    data.SetTutorialFlag(64);
    data.SetTutorialFlag(-1);
    data.SetOptionFlag(32);
    // The record counts as changed even though no bit moved.
    EXPECT_TRUE(save.IsDirty());
    EXPECT_FALSE(data.IsLookCardList(1024));
    EXPECT_FALSE(data.IsTutorialFlag(64));
    EXPECT_FALSE(data.IsOptionFlag(32));
    CSaveData fresh;
    EXPECT_EQ(save.Image(), fresh.Image());

    data.SetOptionFlag(5);
    EXPECT_TRUE(data.IsOptionFlag(5));
    data.UnsetOptionFlag(5);
    EXPECT_FALSE(data.IsOptionFlag(5));
}

TEST_F(CSaveDataTest, SeenMarksByTheNumberInTheId) {
    using Set = void (tSaveData::*)(const char*);
    using Is = bool (tSaveData::*)(const char*) const;
    // Pointers to members let one loop drive every pair of setter and getter.
    struct Case {
        Set set;
        Is is;
        const char* id;
        size_t wordOffset;  // -1 for an id beyond the set
        uint32_t bit;
    };
    constexpr size_t kNone = static_cast<size_t>(-1);
    // The number in the id picks the word by number / 32 and the bit by number % 32: "pt0033"
    // gives word 1, bit 1, hence byte 28 + 4. The ids without an offset are beyond their set and
    // must leave the image alone.
    const Case cases[] = {
        {&tSaveData::SetLookParts, &tSaveData::IsLookParts, "pt0033", 28 + 4, 1u << 1},
        {&tSaveData::SetLookShopParts, &tSaveData::IsLookShopParts, "pt1023", 156 + 124, 1u << 31},
        {&tSaveData::SetLookShopParts, &tSaveData::IsLookShopParts, "pt1024", kNone, 0},
        {&tSaveData::SetLookMap, &tSaveData::IsLookMap, "mp005", 284, 1u << 5},
        {&tSaveData::SetLookGacha, &tSaveData::IsLookGacha, "s0511", 540 + 60, 1u << 31},
        {&tSaveData::SetLookGacha, &tSaveData::IsLookGacha, "s0512", kNone, 0},
        {&tSaveData::SetLookShop, &tSaveData::IsLookShop, "sh0002", 604, 1u << 2},
        {&tSaveData::SetLookShipBaseShop, &tSaveData::IsLookShipBaseShop, "bd031", 668, 1u << 31},
        {&tSaveData::SetLookShipBaseShop, &tSaveData::IsLookShipBaseShop, "bd040", kNone, 0},
        // No prefix: number 0.
        {&tSaveData::SetLookMap, &tSaveData::IsLookMap, "xx7", 284, 1u << 0},
    };
    for (const Case& c : cases) {
        CSaveData save;
        CSaveData fresh;
        (save.Data().*c.set)(c.id);
        EXPECT_TRUE(save.IsDirty()) << c.id;
        EXPECT_EQ((save.Data().*c.is)(c.id), c.wordOffset != kNone) << c.id;
        // Starts from a fresh image and adds the one expected bit, so any other changed byte fails
        // the comparison.
        CSaveData::tImage expected = fresh.Image();
        if (c.wordOffset != kNone) {
            const uint32_t word = WordAt(expected, c.wordOffset) | c.bit;
            std::memcpy(expected.data() + c.wordOffset, &word, 4);
        }
        EXPECT_EQ(save.Image(), expected) << c.id;
    }
}

TEST_F(CSaveDataTest, CardMarksFollowTheOwnedCards) {
    CSaveData save;
    tSaveData& data = save.Data();
    data.SetLookCardList(7);
    // Lowers the flag, so the change seen below comes from the call with an empty list.
    ASSERT_TRUE(save.Write(false));
    data.SetLookCardListAll({});
    EXPECT_TRUE(save.IsDirty());

    const std::vector<uint32_t> owned = {1, 2, 1023, 1024, 40000};
    // Drops the old marks first, then marks the given serials. That is why 7 disappears, while
    // 1024 and 40000 are ignored.
    data.SetLookCardListEmpty(owned);
    EXPECT_FALSE(data.IsLookCardList(7));
    for (uint32_t serial : {1u, 2u, 1023u}) EXPECT_TRUE(data.IsLookCardList(serial)) << serial;
    EXPECT_FALSE(data.IsLookCardList(1024));
    EXPECT_FALSE(data.IsLookCardList(40000));
    // Serials beyond the set do not spill onto the last bit.
    data.SetLookCardListEmpty(std::vector<uint32_t>{2000});
    EXPECT_FALSE(data.IsLookCardList(1023));
}

// The overloads without an argument take the serials from the player's card list instead of a
// parameter.
TEST_F(CSaveDataTest, CardMarksOfThePlayersOwnCards) {
    CSaveData save;
    save.Data().SetLookCardList(9);
    ASSERT_TRUE(save.Write(false));
    // Before the player data exists nothing is owned, yet the record counts as changed.
    save.Data().SetLookCardListAll();
    EXPECT_TRUE(save.IsDirty());
    EXPECT_TRUE(save.Data().IsLookCardList(9));

    // Has to stay alive while the card list is filled and read below.
    auto player = std::make_unique<CUserData>();
    // 1023 is the last serial that fits; 1024 and the negative one must leave no mark.
    for (int32_t serial : {3, 1023, 1024, -1}) {
        tUserCardOne card;
        card.mSerial = serial;
        tUserCard::Instance()->mCardList.push_back(card);
    }
    save.Data().SetLookCardListEmpty();
    EXPECT_FALSE(save.Data().IsLookCardList(9));
    EXPECT_TRUE(save.Data().IsLookCardList(3));
    EXPECT_TRUE(save.Data().IsLookCardList(1023));
    CSaveData expected;
    expected.Data().SetLookCardList(3);
    expected.Data().SetLookCardList(1023);
    EXPECT_EQ(save.Image(), expected.Image());
}

// Each thread sets fields of its own, so the final values are certain however the writes
// interleave: version 200 and sort type 199. A lost update would show in the file read back.
TEST_F(CSaveDataTest, WorkerWritesAndMainThreadSettersDoNotRace) {
    CSaveData save;
    std::thread worker([&save] {
        for (int version = 1; version <= 200; ++version) {
            save.Data().SetResourceVersion(version);
            save.Write(true);
        }
    });
    for (int i = 0; i < 200; ++i) {
        save.Data().SetCardSortType(static_cast<uint32_t>(i));
        save.Data().SetOptionFlag(i % 6);
        // The result is ignored, since the worker may already have stored this change and left
        // nothing to write.
        save.Write(false);
    }
    worker.join();
    // Forced, because an unforced write would return false if the loops had already stored
    // everything.
    ASSERT_TRUE(save.Write(true));
    CSaveData back;
    ASSERT_TRUE(back.Read());
    EXPECT_EQ(back.Data().GetResourceVersion(), 200);
    EXPECT_EQ(back.Data().GetCardSortType(), 199u);
}

}  // namespace
