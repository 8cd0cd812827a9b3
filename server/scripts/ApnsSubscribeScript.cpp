// apnsSubscribe.php: the device's push-notification token (p, a, t), kept per account.
//
// A report without a token (the device's subscription failed) keeps what is kept: the token may
// be another device's. The client reads no reply; it is "ok", "fail" for credentials that do not
// match, or "invalid request" for a token that cannot be one.

#include "Router.hpp"

#include <algorithm>

namespace vz::server {

namespace {

constexpr std::size_t MAX_TOKEN = 512;

bool validToken(const std::string& token) {
    return !token.empty() && token.size() <= MAX_TOKEN &&
           std::all_of(token.begin(), token.end(),
                       [](unsigned char c) { return c > 0x20 && c < 0x7F; });
}

} // namespace

void addApnsSubscribeScript(Router& router, Services& services) {
    {
        Database::Lock lock(services.db);
        lock.execute("CREATE TABLE IF NOT EXISTS push_tokens ("
                     " name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                     " token TEXT NOT NULL)");
    }
    router.add("apnsSubscribe.php", [&services](const ScriptRequest& request) -> std::string {
        auto account = services.accounts.authenticate(request.get("p"), request.get("a"));
        if (!account) return "fail";
        if (!request.has("t")) return "ok";
        const std::string token = request.get("t");
        if (!validToken(token)) return "invalid request";
        Database::Lock lock(services.db);
        lock.prepare("INSERT INTO push_tokens (name, token) VALUES (?1, ?2) "
                     "ON CONFLICT(name) DO UPDATE SET token = excluded.token")
            .bind(1, account->name)
            .bind(2, token)
            .step();
        return "ok";
    });
}

} // namespace vz::server
