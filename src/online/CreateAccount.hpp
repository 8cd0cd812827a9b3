#pragma once

#include "online/AccountForm.hpp"

#include <string>

namespace vz {

// The new-account form (art createAccountScreen), opened on the log-in screen. It checks what
// was typed before anything is sent, creates the account, and on success leaves the log-in
// screen with its fields as typed and raises ACCOUNT_CREATE_SUCCESS on itself.
class CreateAccount : public AccountForm {
public:
    static inline const std::string ACCOUNT_CREATE_SUCCESS = "ACCOUNT_CREATE_SUCCESS";
    // What a user name may not hold: each separates fields in the server's replies or in the
    // match record.
    static inline const std::string FORBIDDEN_NAME_CHARACTERS = ":;,`|~";

    CreateAccount();
    ~CreateAccount() override;

    // The create step, as a tap on CREATE runs it.
    void keyboardCreate();
    // The back step: behind the transition the fields are emptied and the form leaves.
    void keyboardCancel();

private:
    void eventCreated();
    void eventExists();
    void eventAnsweredAsLogin();
    void eventConnectionError();
    void eventReadyForBack();
};

} // namespace vz
