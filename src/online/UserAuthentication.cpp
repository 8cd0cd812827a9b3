#include "online/UserAuthentication.hpp"

#include "platform/application.hpp"
#include "shell/DataManager.hpp"
#include "shell/Startup.hpp"

namespace vz {

void UserAuthentication::multiplayerActive() {
    // The status poll comes with the online services; until then nothing polls.
}

bool UserAuthentication::logout() {
    username.clear();
    passwordHash.clear();
    hasAuthenticated = false;
    if (auto& data = Startup::CURRENT_DATA) {
        data->purgeCloudData();
        data->initialCloudLoadComplete = false;
        data->deleteData("persistUsername", true);
        data->deleteData("persistPasswordHash", true);
    }
    Startup::CURRENT_LOOT_AVAILABLE = -1;
    if (Startup::ACTIVE_STAGE && Startup::CURRENT_DATA) Startup::ACTIVE_STAGE->refreshLoadedData();
    return true;
}

bool UserAuthentication::PreloadAuthentication() {
    auto& data = *Startup::CURRENT_DATA;
    std::string user = data.loadData("persistUsername", true).asString();
    if (!user.empty()) {
        username = user;
        passwordHash = data.loadData("persistPasswordHash", true).asString();
        hasAuthenticated = true;
        platform::Application::current().pushNotifications().subscribe();
    }
    return hasAuthenticated;
}

void UserAuthentication::resetShared() {
    username.clear();
    passwordHash.clear();
    hasAuthenticated = false;
    AUTH_SERVER.clear();
    WEB_SERVER.clear();
}

} // namespace vz
