// The one check every file name read from a file or a reply passes before it becomes a path: such names
// must stay plain relative names inside the content folders.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Longest name accepted, in bytes (the fixed path buffers of the original layout held 256).
constexpr size_t kMaxResourceNameBytes = 255;

// False (logged with `user`) for a name that is empty, absolute, kMaxResourceNameBytes + 1 bytes or
// longer, or holds a ".." component or a backslash.
bool IsSafeResourceName(const std::string& name, const char* user);

}  // namespace eng
