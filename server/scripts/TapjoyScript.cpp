// tapjoy.php: the video reward balance kept for the anonymous id g of a player who is not logged
// in (the advertising service reports rewards under that id). No credentials: the id is a
// digest made anew in every run. Answered in decimal, "0" for an id with none or not well formed.

#include "Router.hpp"

#include <algorithm>

namespace vz::server {

namespace {

constexpr std::size_t ID_LENGTH = 40;

bool wellFormed(const std::string& id) {
    return id.size() == ID_LENGTH && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

void addTapjoyScript(Router& router, Services& services) {
    {
        Database::Lock lock(services.db);
        lock.execute("CREATE TABLE IF NOT EXISTS video_rewards ("
                     " id TEXT NOT NULL PRIMARY KEY,"
                     " balance INTEGER NOT NULL)");
    }
    router.add("tapjoy.php", [&services](const ScriptRequest& request) -> std::string {
        const std::string id = request.get("g");
        if (!wellFormed(id)) return "0";
        Database::Lock lock(services.db);
        auto row = lock.prepare("SELECT balance FROM video_rewards WHERE id = ?1");
        row.bind(1, id);
        return row.step() ? std::to_string(row.integer(0)) : "0";
    });
}

} // namespace vz::server
