// scratchgen: writes the scratch brush atlas of the built-in content.
//   scratchgen <content dir>
#include <cstdio>
#include <string>

#include "scratchgen/BrushAtlas.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: scratchgen <content dir>\n");
        return 2;
    }
    std::string problem;
    if (!scratchgen::WriteBrushAtlas(argv[1], &problem)) {
        fprintf(stderr, "scratchgen: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
