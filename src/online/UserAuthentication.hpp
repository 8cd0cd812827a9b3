#pragma once

#include <string>

namespace vz {

// The login session and the data server's addresses.
class UserAuthentication {
public:
    static inline std::string username;
    static inline std::string passwordHash;
    static inline bool hasAuthenticated = false;

    // Base addresses, from the settings.
    static inline std::string AUTH_SERVER;
    static inline std::string WEB_SERVER;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    static inline const std::string CLOUD_SAVE_SCRIPT = "cloudSave.php";
    static inline const std::string DICTIONARY_SCRIPT = "define.php";
    static inline const std::string INFO_SCRIPT = "info.php";
    static inline const std::string LEGAL_SCRIPT = "legalFormatted.html";

    // Starts the account status poll, or sets its next interval back to the minimum.
    static void multiplayerActive();
    // Ends the session on this device: the account copy, the remembered login and the count of
    // waiting loot go, and the settings are read again from the device copy. Asks nothing of the
    // data server; always true.
    static bool logout();
    // Restores a remembered login from the device copy without asking the data server.
    static bool PreloadAuthentication();
};

} // namespace vz
