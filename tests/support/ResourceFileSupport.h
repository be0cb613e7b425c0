// Test support: downloaded resource files as the content tools make them, for the tests of the file
// layer and the resource updater.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// `plain` enciphered with the little-endian file cipher under the built-in resource key. Texts of whole
// blocks (multiples of 8 bytes) come back exactly; a shorter tail is zero-filled to a block.
std::string EncipherResourceFile(const std::string& plain);

// The bytes of a resource file list ("filelist%d.xtb"): a sorted table image with one "tFL" row per name.
std::string ResourceFileListImage(const std::vector<std::string>& names);

}  // namespace testing_support
