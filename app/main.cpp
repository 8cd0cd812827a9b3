#include <cstdio>
#include <cstring>

#include "shell/Version.hpp"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vocabrazor %s\n", vz::versionText());
            return 0;
        }
    }
    std::printf("vocabrazor %s\n", vz::versionText());
    return 0;
}
