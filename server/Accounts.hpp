#pragma once

#include "Database.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vz::server {

struct Account {
    // As it was written when the account was made.
    std::string name;
    std::string email;
    std::string notify;
    std::string mode;
};

// The accounts and their credentials. The client sends a password hash (40 lower-case hex
// digits); only a slow salted hash of it (libsodium's crypto_pwhash) is stored. Names compare
// as `names::folded` makes them. Safe to use from several threads.
class Accounts {
public:
    enum class Created { Created, Taken };

    explicit Accounts(Database& db);

    static bool isPasswordHash(const std::string& text);

    // The account whose name and hash these are, or none.
    std::optional<Account> authenticate(const std::string& name, const std::string& hash);
    Created create(const std::string& name, const std::string& email, const std::string& hash);
    // Each empty optional leaves that value as it is.
    void change(const std::string& name, const std::optional<std::string>& hash,
                const std::optional<std::string>& email, const std::optional<std::string>& notify,
                const std::optional<std::string>& mode);

    std::int64_t registeredCount();
    // Accounts that authenticated within the last quarter of an hour.
    std::int64_t activeCount();

private:
    using Tag = std::array<unsigned char, 32>;

    std::string credentialOf(const std::string& hash) const;
    Tag tagOf(const std::string& hash) const;
    void remember(const std::string& name, const std::string& hash);
    void seen(const std::string& name);

    Database& db_;
    // Credentials verified in this run, so that a client polling every few seconds does not pay
    // for the slow hash each time: the keyed digest of each verified hash, by account name.
    std::array<unsigned char, 32> cacheKey_{};
    std::map<std::string, Tag> verified_;
    std::mutex cacheMutex_;
};

} // namespace vz::server
