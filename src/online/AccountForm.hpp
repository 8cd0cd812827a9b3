#pragma once

#include "art/TimelineClip.hpp"
#include "core/UserAuthentication.hpp"
#include "ui/SquareButton.hpp"
#include "ui/TitleBar.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

class ModalDialog;

namespace platform {
class TextField;
}

// What the account screens share: their title bar with its back button, their one request
// object, and their one message dialog, where each message replaces the one shown before.
class AccountForm : public art::TimelineClip {
public:
    static inline const std::string CONNECTING_MESSAGE = "Connecting to vocabrazor...";
    static inline const std::string CONNECTION_ERROR_MESSAGE =
        "There was an error connecting to Vocabrazor.  Please make sure the Internet still exists "
        "and try again.\rIf you get this message repeatedly, Vocabrazor may be experiencing "
        "technical issues at the moment.";
    static constexpr std::uint32_t TITLE_TINT = 0xFF99FF;

    AccountForm(const std::string& className, const std::string& title);
    ~AccountForm() override;

    platform::TextField& field(const std::string& name) const;
    SquareButton& button(const std::string& name) const;
    TitleBar& titleBar() const;
    const std::shared_ptr<UserAuthentication>& request() const { return request_; }
    const std::shared_ptr<ModalDialog>& dialog() const { return dialog_; }

protected:
    // A message a tap dismisses, on this screen or on the container given.
    void showMessage(const std::string& text, platform::DisplayObjectContainer* on = nullptr);
    // The message that stands while a request is out; no tap dismisses it.
    void showWaiting();
    void setTitle(const std::string& title);
    // Runs the member on every BUTTON_CLICK of the named button.
    template <class T> void onClick(void (T::*handler)(), const std::string& name) {
        button(name).addEventListener(ButtonClass::BUTTON_CLICK, static_cast<T*>(this), handler);
    }
    template <class T> void onBack(void (T::*handler)()) {
        titleBar().addEventListener(TitleBar::TITLE_BAR_BUTTON_CLICK, static_cast<T*>(this),
                                    handler);
    }
    template <class T> void onReply(const std::string& type, void (T::*handler)()) {
        request_->addEventListener(type, static_cast<T*>(this), handler);
    }
    // Takes the screen off its parent; the parent at the moment of the call is answered.
    platform::DisplayObjectContainer* removeSelf();
    // A tap on the art's legalNotice opens the legal page on top of the screen.
    void wireLegalNotice();
    // Empties the named text fields.
    void clearFields(std::initializer_list<const char*> names);

private:
    std::shared_ptr<UserAuthentication> request_;
    std::shared_ptr<ModalDialog> dialog_;
};

} // namespace vz
