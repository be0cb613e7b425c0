// respack: builds the resource server's directory from the resource sources (content/resources), as
// the dev server serves it. Usage: respack <source dir> <output dir>. Prints "<digest>  <name>" for
// every file written.
#include <cstdio>
#include <string>
#include <vector>

#include "respack/ResourcePack.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: respack <source dir> <output dir>\n");
        return 2;
    }
    std::vector<respack::tServed> served;
    std::string error;
    if (!respack::BuildServerDirectory(argv[1], argv[2], &served, &error)) {
        std::fprintf(stderr, "respack: %s\n", error.c_str());
        return 1;
    }
    for (const respack::tServed& file : served)
        std::printf("%s  %s\n", file.mDigest.c_str(), file.mName.c_str());
    return 0;
}
