#pragma once

#include <fstream>
#include <string>

namespace vz::bench {

// The memory this process holds now (VmRSS), in MiB; 0 when it cannot be read.
inline double residentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
        status.ignore(256, '\n');
    }
    return 0;
}

} // namespace vz::bench
