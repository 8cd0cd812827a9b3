#pragma once

#include "Accounts.hpp"
#include "Database.hpp"

#include <functional>
#include <httplib.h>
#include <string>

namespace vz::server {

// The values of one request, decoded: the query of a GET or the form of a POST.
class ScriptRequest {
public:
    explicit ScriptRequest(const httplib::Request& request) : request_(request) {}
    // The first value given under the name; "" when none.
    std::string get(const std::string& name) const;
    bool has(const std::string& name) const { return request_.has_param(name.c_str()); }
    bool isPost() const { return request_.method == "POST"; }

private:
    const httplib::Request& request_;
};

// What every script may use.
struct Services {
    Database& db;
    Accounts& accounts;
    // The salt that the client and the server share.
    const std::string& salt;
};

// Serves each script at the version folder, as GET and as form POST, with its reply as plain
// text exactly as the script gives it. A script that fails answers 500 and is reported.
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

    // Whether a request's v names this protocol version or a later one.
    static bool versionAccepted(const std::string& text);

    explicit Router(httplib::Server& server) : server_(server) {}
    void add(const std::string& script, Script handler, const std::string& type = PLAIN_TEXT);

private:
    httplib::Server& server_;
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
