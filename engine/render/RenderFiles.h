// How the render loaders (pictures, plists, fonts) read whole files: through the engine's replaceable
// file utilities, the loader thread through their asynchronous read. Engine-internal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Reads the whole file `name` stands for; false (with a logged error) when it cannot. `forLoader` marks
// reads from the texture loader's thread.
bool ReadRenderFile(const std::string& name, std::vector<uint8_t>* out, bool forLoader = false);
// The path `name` resolves to (empty when no such file), for keys and for files named relative to it.
std::string ResolveRenderPath(const std::string& name);

}  // namespace eng
