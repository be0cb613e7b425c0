// Stand-in sound files of the built-in content: every sound the game plays by name is written as a short,
// silent MPEG-1 Layer III stream, so that the audio player finds a real file under each name the code
// asks for. The names come from a manifest (content/sound/sounds.txt), one relative path a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

// One frame: MPEG-1 Layer III, 32 kbit/s (the lowest rate), 48 kHz, mono, no checksum, no padding:
// 144 * 32000 / 48000 = 96 bytes of which 4 are the header and 17 the side information.
constexpr size_t kFrameBytes = 96;
constexpr size_t kHeaderBytes = 4;
constexpr size_t kSideInfoBytes = 17;
// Frames a file holds: decoders confirm a frame's sync word by the header of the next one, and 8 frames
// of 1152 samples at 48 kHz last 0.19 s, short enough for a click-free stand-in of any sound.
constexpr size_t kFramesPerFile = 8;
// The only kind of name the manifest takes: the game asks for its sounds as MPEG audio.
constexpr const char* kSoundExtension = ".mp3";

// The bytes of one silent frame: all side information zero (no coded samples in either granule).
std::vector<uint8_t> SilentFrame();
// A whole stand-in file: kFramesPerFile silent frames.
std::vector<uint8_t> SilentFile();

// The names of a manifest's text: one relative path a line; blank lines and lines starting with '#' are
// skipped, surrounding blanks trimmed. False with a reason naming the line for a name that is absolute,
// climbs out with "..", holds a backslash or a control character, or does not end in ".mp3", and for a
// name listed twice.
bool ParseManifest(const std::string& text, std::vector<std::string>* names, std::string* problem);

// Writes SilentFile() under `contentRoot` for every name (folders made); false with a reason at the
// first file it cannot write.
bool WriteSounds(const std::filesystem::path& contentRoot, const std::vector<std::string>& names,
                 std::string* problem);

}  // namespace soundgen
