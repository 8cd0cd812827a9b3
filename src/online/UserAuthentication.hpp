#pragma once

#include "platform/http.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vz {

// The login session and the data server's addresses and scripts.
//
// Every request to the data server is built by `scriptRequest`: the base, the script name and the
// parameters in the caller's order, each value percent-encoded. Hashes and signatures are taken
// over the values as they are, before encoding.
class UserAuthentication {
public:
    static inline std::string username;
    static inline std::string passwordHash;
    static inline bool hasAuthenticated = false;
    // From the last log-in reply.
    static inline std::string emailAddress;
    // "1" on, anything else off.
    static inline std::string emailNotify;
    // "0" no online matches, "1" direct challenges only, "2" random and direct challenges.
    static inline std::string multiplayerEnabled;
    static inline std::int32_t MP_TOTAL_ACTIVE = 0;
    static inline std::int32_t MP_TOTAL_REGISTERED = 0;

    // Base addresses, from the settings, each ending in "/".
    static inline std::string AUTH_SERVER;
    static inline std::string APNS_SERVER;
    static inline std::string WEB_SERVER;
    // The salt the client and the server share, from the settings.
    static inline std::string SALT;
    // The built-in account that opens a session without the server; its hash is a setting and is
    // the session's hash before any log-in.
    static inline const std::string ANONYMOUS_USERNAME = "Nameless Wonder";
    static inline std::string ANONYMOUS_PASSWORD;

    static inline const std::string LOGIN_SCRIPT = "login.php";
    static inline const std::string MP_STATUS_SCRIPT = "mpStatus.php";
    static inline const std::string APNS_SCRIPT = "apnsSubscribe.php";
    static inline const std::string GAME_LOAD_SCRIPT = "getGames.php";
    static inline const std::string GAME_NEW_SCRIPT = "newGame.php";
    static inline const std::string CHECK_CHALLENGE = "checkChallenge.php";
    static inline const std::string MP_BLOCK_USER_SCRIPT = "block.php";
    static inline const std::string MP_DECLINE_GAME_SCRIPT = "decline.php";
    static inline const std::string SCORING_SCRIPT = "record.php";
    static inline const std::string LEADERBOARD_SCRIPT = "leaderboard.php";
    static inline const std::string DICTIONARY_SCRIPT = "define.php";
    static inline const std::string INFO_SCRIPT = "info.php";
    static inline const std::string LEGAL_SCRIPT = "legalFormatted.html";
    static inline const std::string CLOUD_SAVE_SCRIPT = "cloudSave.php";
    static inline const std::string CREDITS_SCRIPT = "credits.php";
    static inline const std::string TRANSACTION_SCRIPT = "transaction.php";
    static inline const std::string PROCESS_CC_SCRIPT = "purchaseCredits.html";
    static inline const std::string LOOT_SCRIPT = "claimLoot.php";
    static inline const std::string LOOT_LOAD_SCRIPT = "lootDetails.php";
    static inline const std::string TAPJOY_CALLBACK = "tapjoy.php";
    static inline const std::string WORD_QUERY_SCRIPT = "wordQuery.php";
    static inline const std::string FRIEND_INFO_SCRIPT = "fb/php/getFriendInfo.php";
    static inline const std::string FORGOT_PASSWORD_PAGE = "forgotPassword.html";

    using Parameters = std::vector<std::pair<std::string, std::string>>;
    // A GET of the script on the base (the data server's unless told), its parameters in order.
    static platform::URLRequest scriptRequest(const std::string& script,
                                              const Parameters& parameters,
                                              const std::string& base = AUTH_SERVER);
    // The same parameters as a form POST.
    static platform::URLRequest scriptPost(const std::string& script, const Parameters& parameters);

    static const std::string& magicWord() { return SALT; }
    // 40 lower-case hex digits of SHA-1 over the text followed by the salt, one byte per UTF-16
    // unit of the text.
    static std::string hashPassword(const std::string& text);

    // Puts this class's shared state back as it starts.
    static void resetShared();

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
