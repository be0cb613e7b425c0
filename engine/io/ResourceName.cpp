/*
 * Tests a file name against a chain of rules, stops at the first one broken and logs that single
 * reason under the caller's label, without the name itself.
 */
#include "engine/io/ResourceName.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

// Compares whole components between slashes, so "a/../b" is caught while "a..b" passes. After a
// trailing slash `start` equals the size, and the last component is empty.
bool HasParentComponent(const std::string& name) {
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool IsSafeResourceName(const std::string& name, const char* user) {
    const char* problem = nullptr;
    if (name.empty()) {
        problem = "empty";
    } else if (name.size() > kMaxResourceNameBytes) {
        problem = "too long";
    } else if (name.front() == '/') {
        problem = "absolute";
    } else if (name.find('\\') != std::string::npos) {
        problem = "holds a backslash";
    } else if (HasParentComponent(name)) {
        problem = "leaves its folder";
    }
    if (problem == nullptr) return true;
    LogError("%s: file name refused (%s)", user != nullptr ? user : "resource", problem);
    return false;
}

}  // namespace eng
