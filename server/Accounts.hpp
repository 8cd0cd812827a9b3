#pragma once

#include "Database.hpp"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <semaphore>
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
//
// A slow check holds no lock of the database and runs one at a time (each takes 64 MiB); an
// unknown name costs as much as a known one; after a failed check, the name is refused without a
// check until a back-off has passed, which doubles with each further failure. A credential that
// was verified before is known at once, back-off or not.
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
    // Accounts that authenticated within the last quarter of an hour, in this run.
    std::int64_t activeCount();

    // Each slow check maps and touches 64 MiB, which stalls the other threads of the process: a
    // second one at once already doubles the delay of every player's request.
    static constexpr int PARALLEL_CHECKS = 1;
    static constexpr std::chrono::milliseconds FIRST_BACK_OFF{250}, LONGEST_BACK_OFF{30000};

private:
    using Tag = std::array<unsigned char, 32>;
    using Clock = std::chrono::steady_clock;

    std::string credentialOf(const std::string& name, const std::string& hash);
    Tag tagOf(const std::string& hash) const;
    bool knownCredential(const std::string& key, const std::string& hash);
    bool slowCheck(const std::string& key, const std::string& credential, const std::string& hash);
    void remember(const std::string& name, const std::string& hash);

    Database& db_;
    // Credentials verified in this run, so that a client polling every few seconds does not pay
    // for the slow hash each time: the keyed digest of each verified hash, by account name.
    std::array<unsigned char, 32> cacheKey_{};
    std::map<std::string, Tag> verified_;
    std::map<std::string, Clock::time_point> seen_;
    struct Failures {
        int count = 0;
        Clock::time_point until;
    };
    std::map<std::string, Failures> failures_;
    std::mutex cacheMutex_;
    std::counting_semaphore<PARALLEL_CHECKS> checks_{PARALLEL_CHECKS};
    // What an unknown name is checked against, made at its first use.
    std::once_flag decoyMade_;
    std::string decoy_;
};

} // namespace vz::server
