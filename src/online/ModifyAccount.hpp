#pragma once

#include "online/AccountForm.hpp"

#include <string>

namespace vz {

// The account settings screen (art modifyAccountScreen). Each time it is shown it logs in anew to
// bring the account's settings up to date; its sections (e-mail, password, notifications and
// challenge mode) open on demand and SAVE sends the change. It raises USER_AUTHENTICATED of
// AccountLogin on itself after every log-out it performs, so that the menu re-captions itself.
class ModifyAccount : public AccountForm {
public:
    ModifyAccount();
    ~ModifyAccount() override;

    // The challenge mode the screen works with: "0", "1", "2", or whatever the session held.
    const std::string& challengeMode() const { return mode_; }

private:
    void eventShown();
    void eventOpenPassword();
    void eventOpenMultiplayer();
    void eventOpenEmail();
    void eventNotifyToggle();
    void eventChallengeMode();
    void eventRememberToggle();
    void eventSave();
    void eventLogOut();
    void eventBack();
    void eventReadyForClose();

    void eventAuthenticated();
    void eventNotAuthenticated();
    void eventBadVersion();
    void eventUpdated();
    void eventUpdateFailed();
    void eventConnectionError();

    void openSection(const char* sectionButton, std::initializer_list<const char*> parts);
    void showNotify(bool on);
    void showMode();
    void showRemembered(bool stored);
    void show(const char* name, bool visible);
    bool visible(const char* name) const;

    std::string mode_;
};

} // namespace vz
