// soundgen: writes the stand-in sound files of the built-in content, one silent MPEG audio file for each
// name of the manifest.
//   soundgen <manifest> <content dir>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "soundgen/SilentSound.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: soundgen <manifest> <content dir>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> names;
    std::string problem;
    if (!soundgen::ParseManifest(text.str(), &names, &problem)) {
        fprintf(stderr, "soundgen: %s: %s\n", argv[1], problem.c_str());
        return 1;
    }
    if (!soundgen::WriteSounds(argv[2], names, &problem)) {
        fprintf(stderr, "soundgen: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
