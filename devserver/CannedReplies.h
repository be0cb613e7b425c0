// Fixed replies of the actions that the game state does not keep, read from "<path with _>.json" files
// (content/server/replies/): each file holds the reply's blocks; the status header says "ok" unless
// the file gives its own.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "devserver/Reply.h"

namespace devserver {

class CannedReplies {
public:
    // Reads every reply file of `directory`; false with a logged error when one does not parse (the
    // files read so far are kept). A missing directory holds no replies.
    bool Load(const std::filesystem::path& directory);

    // The reply of `action`, nullopt when there is no file for it.
    std::optional<Reply> Find(int action) const;
    bool Has(int action) const;

private:
    std::map<std::string, std::string> mTexts;  // file stem -> JSON text
};

}  // namespace devserver
