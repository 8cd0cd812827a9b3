#pragma once

#include "platform/event_dispatcher.hpp"
#include "platform/http.hpp"
#include "platform/timer.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vz::platform {
class PushNotifications;
}

namespace vz {

// The login session and the data server's addresses and scripts (all static), and, as an
// instance, a request object that carries the account requests and reports them by events.
//
// Every request to the data server is built by `scriptRequest`: the base, the script name and the
// parameters in the caller's order, each value percent-encoded. Hashes and signatures are taken
// over the values as they are, before encoding.
class UserAuthentication : public platform::EventDispatcher {
public:
    static inline std::string username;
    // The credential sent with requests: the built-in account's until a session opens, empty
    // after a log-out.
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

    // What the status poll and the log-in reply know of the account: online matches awaiting the
    // player, and the news flag. MP_STATUS_ALERT is raised on MP_STATUS_DISPATCHER when they call
    // for the player's attention.
    static inline bool MP_STATUS_FLAG = false;
    static inline std::int32_t MP_STATUS_COUNT = 0;
    static inline bool MP_NEWS_FLAG = false;
    static inline const std::string MP_STATUS_ALERT = "MP_STATUS_ALERT";
    static inline std::shared_ptr<platform::EventDispatcher> MP_STATUS_DISPATCHER =
        std::make_shared<platform::EventDispatcher>();

    // The status poll (StatusPoll): the one-shot timer that arms its next request, and the wait
    // that the next reply of counts arms. Each such reply lengthens the wait by the increment up
    // to the cap; the player's activity sets it back to the minimum.
    static inline std::shared_ptr<platform::Timer> MP_STATUS_LOAD_TIMER =
        std::make_shared<platform::Timer>(5000, 1);
    static constexpr std::int32_t MP_STATUS_MIN_INTERVAL = 5000;
    static constexpr std::int32_t MP_STATUS_INCREMENT = 5000;
    static constexpr std::int32_t MP_STATUS_MAX_INTERVAL = 120000;
    static inline std::int32_t MP_STATUS_DELAY = MP_STATUS_MIN_INTERVAL;

    // The device's push notifications: the subscription, its token and what arrives.
    static platform::PushNotifications& apnsInterface();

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

    // The generic refusal of a name and hash that do not match.
    static inline const std::string INVALID_CREDENTIALS_REPLY = "invalid credentials";
    // The generic refusal of an out-of-date client, and the message that answers it.
    static inline const std::string BAD_VERSION_REPLY = "badVersion";
    static inline const std::string OUT_OF_DATE_MESSAGE =
        "Your version of Vocabrazor is out of date!\rYou need the latest version to play "
        "multiplayer games.\rPlease download the updated version from your device's app store.";

    // Events of a request object; none bubbles.
    static inline const std::string USER_AUTHENTICATED = "USER_AUTHENTICATED";
    static inline const std::string USER_NOT_AUTHENTICATED = "USER_NOT_AUTHENTICATED";
    static inline const std::string BAD_VERSION = "BAD_VERSION";
    static inline const std::string USER_CREATED = "USER_CREATED";
    static inline const std::string USER_EXISTS = "USER_EXISTS";
    static inline const std::string USER_UPDATED = "USER_UPDATED";
    static inline const std::string USER_UPDATE_FAILED = "USER_UPDATE_FAILED";
    static inline const std::string CONNECTION_ERROR = "CONNECTION_ERROR";
    // A create request answered as a log-in ("validLogin..."): the account exists with that
    // password. Nothing else is done with it; the form only has to close its waiting message.
    static inline const std::string CREATE_ANSWERED_AS_LOGIN = "CREATE_ANSWERED_AS_LOGIN";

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

    // The player is active: starts the account status poll when none exists, or else sets its
    // next interval back to the minimum (a stopped poll stays stopped). Nothing while no user
    // name is set.
    static void multiplayerActive();
    // Subscribes the device to push notifications; the token that comes is reported to the data
    // server for the session's account. Errors of the service are ignored.
    static void apnsSubscribe();
    // Ends the session on this device: the account copy, the wallet, the remembered login and the
    // loot go, and the settings are read again from the device copy. Asks nothing of the data
    // server; always true.
    static bool logout();
    // Restores a remembered login without asking the data server; answers hasAuthenticated.
    static bool PreloadAuthentication();

    // The remembered login, kept in protected storage; "" when none.
    static std::string rememberedUsername();
    static std::string rememberedPasswordHash();
    // Answers whether both reached lasting storage.
    static bool rememberLogin(const std::string& name, const std::string& hash);
    static void forgetLogin();

    UserAuthentication();
    ~UserAuthentication() override;

    // Log in; with isHash the password given is already a password hash.
    void authenticateUser(const std::string& name, const std::string& password,
                          bool isHash = false);
    void createUser(const std::string& name, const std::string& password, const std::string& email);
    // Changes the session's account. The e-mail is the new address or "NOCHANGE", an empty new
    // password keeps the old one, notify is "0" or "1", mode "0", "1" or "2".
    void updateUser(const std::string& oldPassword, const std::string& email,
                    const std::string& newPassword, const std::string& notify,
                    const std::string& mode);
    // The text of the last transport failure.
    const std::string& lastError() const { return lastError_; }

private:
    enum class Request { LogIn, Create, Update };

    void send(Request kind, const Parameters& parameters);
    void eventReply();
    void eventIoError(platform::IOErrorEvent& event);
    void eventFailure(const std::string& text);
    void fail(const std::string& text);
    void handleLogIn(const std::string& reply);
    void handleCreate(const std::string& reply);
    void handleUpdate(const std::string& reply);
    void raise(const std::string& type);

    std::shared_ptr<platform::URLLoader> loader_;
    Request request_ = Request::LogIn;
    // Counts the requests made, so that a failure raised later belongs to the latest.
    unsigned attempt_ = 0;
    std::string pendingName_;
    std::string pendingHash_;
    std::string lastError_;
};

} // namespace vz
