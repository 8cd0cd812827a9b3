#pragma once

#include "Accounts.hpp"
#include "Database.hpp"

#include <functional>
#include <httplib.h>
#include <string>

namespace vz::server {

// The values of one request, decoded: the query of a GET or the query and form of a POST.
class ScriptRequest {
public:
    ScriptRequest(httplib::Params values, bool post) : values_(std::move(values)), post_(post) {}
    // The first value given under the name; "" when none.
    std::string get(const std::string& name) const;
    bool has(const std::string& name) const { return values_.count(name) > 0; }
    bool isPost() const { return post_; }

private:
    httplib::Params values_;
    bool post_;
};

// What every script may use.
struct Services {
    Database& db;
    Accounts& accounts;
    // The salt that the client and the server share.
    const std::string& salt;
};

// Serves each script at the version folder, as GET and as form POST, with its reply as plain
// text exactly as the script gives it. A script that fails answers 500 and is reported. A form
// is taken up to `MAX_REQUEST` bytes, after inflating when it comes compressed.
//
// Each request runs in one database session: a read first, and again as one write transaction
// when it turns out to write, so that a script's writes are kept all together or not at all.
class Router {
public:
    using Script = std::function<std::string(const ScriptRequest&)>;

    static inline const std::string FOLDER = "/1.0.0/";
    static inline const std::string INVALID_CREDENTIALS = "invalid credentials";
    static inline const std::string PLAIN_TEXT = "text/plain; charset=utf-8";
    static inline const std::string HTML = "text/html; charset=utf-8";
    static inline const std::string BAD_VERSION = "badVersion";
    // A signed request whose signature does not match: the client's salt differs from ours.
    static inline const std::string BAD_SIGNATURE = "invalid signature";
    static constexpr int PROTOCOL_VERSION = 15;
    // The largest request is the account copy of a player's storage.
    static constexpr std::size_t MAX_REQUEST = 8 * 1024 * 1024;

    // Whether a request's v names this protocol version or a later one.
    static bool versionAccepted(const std::string& text);

    Router(httplib::Server& server, Database& db) : server_(server), db_(db) {}
    void add(const std::string& script, Script handler, const std::string& type = PLAIN_TEXT);

private:
    std::string run(const Script& handler, const ScriptRequest& request);

    httplib::Server& server_;
    Database& db_;
};

// The scripts, one file each; every one makes the tables it keeps.
void addLoginScript(Router& router, Services& services);
void addCloudSaveScript(Router& router, Services& services);
// credits.php keeps the balances that the purchase adds to, so it comes before transaction.php.
void addCreditsScript(Router& router, Services& services);
// transaction.php and the payment page purchaseCredits.html.
void addTransactionScript(Router& router, Services& services);
void addTapjoyScript(Router& router, Services& services);
void addGetGamesScript(Router& router, Services& services);
void addCheckChallengeScript(Router& router, Services& services);
void addLeaderboardScript(Router& router, Services& services);
void addMpStatusScript(Router& router, Services& services);
void addApnsSubscribeScript(Router& router, Services& services);
void addNewGameScript(Router& router, Services& services);
void addRecordScript(Router& router, Services& services);
void addBlockScript(Router& router, Services& services);
void addDeclineScript(Router& router, Services& services);
void addPagesScript(Router& router, Services& services);
void addClaimLootScript(Router& router, Services& services);
void addLootDetailsScript(Router& router, Services& services);
void addWordQueryScript(Router& router, Services& services);

} // namespace vz::server
