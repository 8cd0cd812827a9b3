/*
 * Holds the login session in static members and builds the requests for the data server.
 * PreloadAuthentication() opens a session from the user name in the device copy and the remembered
 * hash, which it moves from that copy to the secret store if it still lies there; logout() clears
 * the session and both places. The base addresses and SALT must be filled from the settings before
 * a request or a hash is made, and resetShared() empties them again.
 */
#include "online/UserAuthentication.hpp"

#include "platform/application.hpp"
#include "platform/crypto.hpp"
#include "platform/secret_store.hpp"
#include "shell/DataManager.hpp"
#include "shell/Startup.hpp"

namespace vz {

namespace {

platform::URLVariables variablesOf(const UserAuthentication::Parameters& parameters) {
    platform::URLVariables variables;
    for (const auto& [name, value] : parameters)
        variables.set(name, value);
    return variables;
}

} // namespace

platform::URLRequest UserAuthentication::scriptRequest(const std::string& script,
                                                       const Parameters& parameters,
                                                       const std::string& base) {
    // Base and script are joined as they stand, so a base without its closing slash would give a
    // wrong address.
    return platform::URLRequest(base + script, platform::URLRequestMethod::GET,
                                variablesOf(parameters));
}

platform::URLRequest UserAuthentication::scriptPost(const std::string& script,
                                                    const Parameters& parameters) {
    // Unlike scriptRequest(), this takes no base: a POST goes to AUTH_SERVER.
    return platform::URLRequest(AUTH_SERVER + script, platform::URLRequestMethod::POST,
                                variablesOf(parameters));
}

std::string UserAuthentication::hashPassword(const std::string& text) {
    return platform::sha1Hex(text + SALT);
}

void UserAuthentication::multiplayerActive() {
    // The status poll comes with the online services; until then nothing polls.
}

namespace {

const std::string REMEMBERED_HASH = "persistPasswordHash";

// The remembered hash lives in the secret store. One still kept plainly in the device copy (as
// older versions did) is moved there and erased from the copy.
std::string rememberedPasswordHash(DataManager& data) {
    const std::string plain = data.loadData(REMEMBERED_HASH, true).asString();
    if (plain.empty()) return platform::SecretStore::load(REMEMBERED_HASH).value_or("");
    // The plain copy is blanked only once the secret store has taken the hash. If storing fails,
    // the copy stays and the next call tries again; the caller gets the hash either way.
    if (platform::SecretStore::store(REMEMBERED_HASH, plain))
        data.saveData(REMEMBERED_HASH, platform::Value(), true);
    return plain;
}

} // namespace

bool UserAuthentication::logout() {
    username.clear();
    passwordHash.clear();
    hasAuthenticated = false;
    // There may be no data yet, in which case only the session fields, the secret store and the
    // loot count are cleared.
    if (auto& data = Startup::CURRENT_DATA) {
        data->purgeCloudData();
        data->initialCloudLoadComplete = false;
        data->deleteData("persistUsername", true);
        // The hash can be in either place, in the device copy if it was never moved, so it is
        // deleted here and erased from the secret store below.
        data->deleteData(REMEMBERED_HASH, true);
    }
    platform::SecretStore::erase(REMEMBERED_HASH);
    Startup::CURRENT_LOOT_AVAILABLE = -1;
    // Must follow the deletions, so that the stage reads the data without the old account's
    // entries.
    if (Startup::ACTIVE_STAGE && Startup::CURRENT_DATA) Startup::ACTIVE_STAGE->refreshLoadedData();
    return true;
}

bool UserAuthentication::PreloadAuthentication() {
    // CURRENT_DATA must be set before this is called; unlike logout(), it is used without a check.
    auto& data = *Startup::CURRENT_DATA;
    std::string user = data.loadData("persistUsername", true).asString();
    if (!user.empty()) {
        username = user;
        passwordHash = rememberedPasswordHash(data);
        hasAuthenticated = true;
        platform::Application::current().pushNotifications().subscribe();
    }
    // With no remembered name nothing is changed, so a session that is already open still gives
    // true.
    return hasAuthenticated;
}

void UserAuthentication::resetShared() {
    username.clear();
    passwordHash.clear();
    hasAuthenticated = false;
    emailAddress.clear();
    emailNotify.clear();
    multiplayerEnabled.clear();
    MP_TOTAL_ACTIVE = 0;
    MP_TOTAL_REGISTERED = 0;
    AUTH_SERVER.clear();
    APNS_SERVER.clear();
    WEB_SERVER.clear();
    SALT.clear();
    ANONYMOUS_PASSWORD.clear();
}

} // namespace vz
