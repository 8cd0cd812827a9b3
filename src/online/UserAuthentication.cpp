#include "online/UserAuthentication.hpp"

#include "platform/application.hpp"
#include "shell/DataManager.hpp"
#include "shell/Startup.hpp"

namespace vz {

void UserAuthentication::multiplayerActive() {
    // The status poll comes with the online services; until then nothing polls.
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
