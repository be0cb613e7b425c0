// The save and system file writes survive a power loss: the new bytes are synced before the rename and
// the folder after it. The program's fsync is replaced here by one that records what it syncs.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/CAppTool.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "support/ScratchWritableFolder.h"

namespace {

namespace fs = std::filesystem;

struct Synced {
    std::string path;
    std::string target;  // what the written file held at the time
};

std::atomic<bool> gRecording{false};
std::string gTarget;
std::mutex gMutex;
std::vector<Synced> gSynced;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int fsync(int fd) {
    if (gRecording) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        std::error_code error;
        const fs::path path = fs::read_symlink(link, error);
        std::lock_guard lock(gMutex);
        gSynced.push_back({path.string(), ReadAll(gTarget)});
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

TEST(CAppToolSyncTest, TheFileIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    testing_support::ScratchWritableFolder writable;
    const fs::path folder = fs::canonical(writable.GetPath());
    for (const char* name : {CSaveData::kFileName, CSystemData::kFileName}) {
        SCOPED_TRACE(name);
        std::ofstream(writable.File(name), std::ios::binary) << "old";
        gTarget = writable.File(name);
        gSynced.clear();
        gRecording = true;
        const bool written = CAppTool::WriteStrage(name, "new", 3);
        gRecording = false;
        ASSERT_TRUE(written);
        ASSERT_EQ(gSynced.size(), 2u);
        EXPECT_EQ(fs::path(gSynced[0].path).parent_path(), folder);
        EXPECT_TRUE(fs::path(gSynced[0].path).filename().string().starts_with(std::string(name) + ".tmp."));
        EXPECT_EQ(gSynced[0].target, "old");  // before the rename
        EXPECT_EQ(fs::path(gSynced[1].path), folder);
        EXPECT_EQ(gSynced[1].target, "new");  // after it
    }
}

}  // namespace
