// cloudSave.php: the account copy of the game's storage (form POST of u, p, d, s, o).
//
// The server keeps one copy per account and the device that wrote it last. An upload from that
// device, or one asking to overwrite (o = "y"), replaces the copy and is answered "ok". An upload
// from another device is answered "update:" with the kept copy, which that device takes and sends
// back with o = "y". A forced load (d = "FORCE_LOAD!") is answered with the kept copy, or, for an
// account that has none yet, keeps the copy sent and answers "ok".

#include "Router.hpp"

#include <nlohmann/json.hpp>

namespace vz::server {

namespace {

const std::string FORCE_LOAD = "FORCE_LOAD!";
const std::string INVALID_DATA = "invalid data";

// Decides and writes under one hold of the database, so that two uploads at once cannot both
// take the copy as it was.
std::string upload(Services& services, const std::string& name, const std::string& data,
                   const std::string& device, bool overwrite) {
    Database::Lock lock(services.db);
    std::optional<std::string> keptData;
    std::string keptDevice;
    {
        auto row = lock.prepare("SELECT data, device FROM cloud_saves WHERE name = ?1");
        row.bind(1, name);
        if (row.step()) {
            keptData = row.text(0);
            keptDevice = row.text(1);
        }
    }
    const bool forced = device == FORCE_LOAD;
    const bool otherDevice = !keptDevice.empty() && keptDevice != device;
    if (keptData && (forced || (!overwrite && otherDevice && *keptData != data)))
        return "update:" + *keptData;
    lock.prepare("INSERT INTO cloud_saves (name, data, device) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(name) DO UPDATE SET data = excluded.data, device = excluded.device")
        .bind(1, name)
        .bind(2, data)
        .bind(3, forced ? std::string() : device)
        .step();
    return "ok";
}

bool jsonObject(const std::string& text) {
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object();
}

} // namespace

void addCloudSaveScript(Router& router, Services& services) {
    {
        Database::Lock lock(services.db);
        lock.execute("CREATE TABLE IF NOT EXISTS cloud_saves ("
                     " name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                     " data TEXT NOT NULL,"
                     " device TEXT NOT NULL)");
    }
    router.add("cloudSave.php", [&services](const ScriptRequest& request) -> std::string {
        auto account = services.accounts.authenticate(request.get("u"), request.get("p"));
        if (!account) return Router::INVALID_CREDENTIALS;
        const std::string data = request.get("s");
        if (!jsonObject(data)) return INVALID_DATA;
        return upload(services, account->name, data, request.get("d"), request.get("o") == "y");
    });
}

} // namespace vz::server
