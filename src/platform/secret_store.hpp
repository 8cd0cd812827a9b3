#pragma once

#include <optional>
#include <string>

namespace vz::platform {

// Small secrets (a remembered credential) kept by name, never as plain text.
//
// When the desktop's secret service (org.freedesktop.secrets on the session bus) is running they
// are kept there through libsecret. Otherwise each is encrypted with libsodium's secretbox under a
// random key of this installation, kept in its own file `secret.key` (readable by the user only)
// in the storage folder, and the ciphertext is kept in the store "secrets" of SharedObject. A
// secret that cannot be decrypted (another key, damaged) reads as none.
class SecretStore {
public:
    enum class Backend {
        // The secret service when one is running, else the encrypted file.
        Automatic,
        // Always the encrypted file (tests, and machines whose secret service misbehaves).
        File,
    };

    static void setBackend(Backend backend);

    // Each answers whether it reached lasting storage.
    static bool store(const std::string& name, const std::string& secret);
    static std::optional<std::string> load(const std::string& name);
    static bool erase(const std::string& name);
};

} // namespace vz::platform
