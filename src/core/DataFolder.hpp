#pragma once

#include <string>

namespace vz {

// Where the data files are, shared by the records that read them and the services below them.
struct DataFolder {
    // Prefix of every data file path, below the platform's data folder.
    static inline std::string basePath;
};

} // namespace vz
