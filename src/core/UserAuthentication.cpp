/*
 * Builds the requests to the server scripts, hashes passwords, and opens, ends and remembers the
 * login session. The session lives in static fields shared by the whole program, while the
 * remembered login lives in the secret store under two keys. PreloadAuthentication copies the
 * remembered login into the session fields, and logout clears both. The server addresses and the
 * salt must be set before a request is built or a password is hashed.
 */
#include "core/UserAuthentication.hpp"

#include "core/AccountServices.hpp"
#include "core/DataManager.hpp"
#include "core/Startup.hpp"
#include "core/StatusPoll.hpp"
#include "platform/crypto.hpp"
#include "platform/secret_store.hpp"

namespace vz {

namespace pf = vz::platform;

namespace {

// The same keys serve the secret store and the device copy; changing one would leave logins
// already kept under it unfound.
const std::string REMEMBERED_NAME = "persistUsername";
const std::string REMEMBERED_HASH = "persistPasswordHash";

pf::URLVariables variablesOf(const UserAuthentication::Parameters& parameters) {
    pf::URLVariables variables;
    for (const auto& [name, value] : parameters)
        variables.set(name, value);
    return variables;
}

// A remembered value lives in the secret store. One still kept plainly in the device copy (as
// older versions did) is moved there and erased from the copy; while the move fails it stays
// where it is, so nothing is lost.
std::string remembered(const std::string& key) {
    if (auto& data = Startup::CURRENT_DATA) {
        // A non-empty value in the device copy wins over the one in the secret store.
        const std::string plain = data->loadData(key, true).asString();
        if (!plain.empty()) {
            if (pf::SecretStore::store(key, plain)) data->saveData(key, pf::Value(), true);
            return plain;
        }
    }
    return pf::SecretStore::load(key).value_or("");
}

} // namespace

pf::URLRequest UserAuthentication::scriptRequest(const std::string& script,
                                                 const Parameters& parameters,
                                                 const std::string& base) {
    return pf::URLRequest(base + script, pf::URLRequestMethod::GET, variablesOf(parameters));
}

pf::URLRequest UserAuthentication::scriptPost(const std::string& script,
                                              const Parameters& parameters) {
    return pf::URLRequest(AUTH_SERVER + script, pf::URLRequestMethod::POST,
                          variablesOf(parameters));
}

std::string UserAuthentication::hashPassword(const std::string& text) {
    return pf::sha1Hex(text + SALT);
}

std::string UserAuthentication::rememberedUsername() {
    return remembered(REMEMBERED_NAME);
}

std::string UserAuthentication::rememberedPasswordHash() {
    return remembered(REMEMBERED_HASH);
}

bool UserAuthentication::rememberLogin(const std::string& name, const std::string& hash) {
    const bool nameKept = pf::SecretStore::store(REMEMBERED_NAME, name);
    // The hash is stored before nameKept is tested, so a failure with the name does not skip it.
    return pf::SecretStore::store(REMEMBERED_HASH, hash) && nameKept;
}

void UserAuthentication::forgetLogin() {
    // Both places have to be cleared, because remembered() looks in each and would bring back a
    // login left in either.
    for (const std::string& key : {REMEMBERED_NAME, REMEMBERED_HASH}) {
        if (auto& data = Startup::CURRENT_DATA; data && !data->loadData(key, true).isNull())
            data->saveData(key, pf::Value(), true);
        pf::SecretStore::erase(key);
    }
}

bool UserAuthentication::logout() {
    // The session fields go first, so whatever the calls below set off already finds nobody logged
    // in.
    username.clear();
    passwordHash.clear();
    hasAuthenticated = false;
    MP_NEWS_FLAG = false;
    MP_STATUS_FLAG = false;
    MP_STATUS_COUNT = 0;
    account::dropStatusPoll();
    if (auto& data = Startup::CURRENT_DATA) {
        data->purgeCloudData();
        data->initialCloudLoadComplete = false;
    }
    account::replaceWallet();
    forgetLogin();
    account::forgetLoot();
    // Comes after the purge and forgetLogin, so that the settings are not read again from data
    // still holding the account.
    if (Startup::ACTIVE_STAGE && Startup::CURRENT_DATA) Startup::ACTIVE_STAGE->refreshLoadedData();
    account::stopStatusPoll();
    account::refreshCredits();
    return true;
}

bool UserAuthentication::PreloadAuthentication() {
    // With no session open, requests carry the built-in account's hash, so ANONYMOUS_PASSWORD must
    // already be set.
    if (!hasAuthenticated) passwordHash = ANONYMOUS_PASSWORD;
    if (!Startup::CURRENT_DATA) return false;
    const std::string name = rememberedUsername();
    // With no name remembered the session stays as it was, so one that is already open still
    // answers true.
    if (!name.empty()) {
        username = name;
        passwordHash = rememberedPasswordHash();
        hasAuthenticated = true;
        // Follows the assignments above because the push token is reported for the session's
        // account.
        apnsSubscribe();
    }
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
    MP_STATUS_FLAG = false;
    MP_STATUS_COUNT = 0;
    MP_NEWS_FLAG = false;
    // A new dispatcher drops every listener of the old one; whoever needs MP_STATUS_ALERT has to
    // register again.
    MP_STATUS_DISPATCHER = std::make_shared<pf::EventDispatcher>();
    StatusPoll::resetShared();
    AUTH_SERVER.clear();
    APNS_SERVER.clear();
    WEB_SERVER.clear();
    SALT.clear();
    ANONYMOUS_PASSWORD.clear();
}

} // namespace vz
