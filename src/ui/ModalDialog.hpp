#pragma once

#include "platform/movie_clip.hpp"
#include "platform/text_field.hpp"
#include "platform/text_format.hpp"

#include <memory>
#include <string>

namespace vz {

// The full-screen message: white text over a dark backdrop that covers the visible area, so that
// nothing beneath it can be tapped. At most one is shown at a time: showing one dismisses the one
// shown before. Every dismissal (a tap, clearDialog, or the showing of any dialog while this one
// is shown) raises MODAL_DISMISSED on the dialog; it does not bubble.
class ModalDialog : public platform::MovieClip {
public:
    static inline const std::string MODAL_DISMISSED = "MODAL_DISMISSED";

    ModalDialog();

    // Shows the text on this dialog and answers it; the caller adds it to a container. With
    // tapToDismiss a tap on the dialog dismisses it; with removeAfterResponse false a dismissal
    // leaves it on the screen for its owner to remove.
    std::shared_ptr<ModalDialog> displayDialog(const std::string& text, bool tapToDismiss,
                                               bool removeAfterResponse = true);
    // Shows the text on a new dialog on top of the root container.
    static void displayMessage(const std::string& text, bool tapToDismiss);
    // Dismisses the dialog.
    void clearDialog();
    // Puts this class's shared state back as it starts.
    static void resetShared();

    // Whether a dismissal also takes the dialog off the screen.
    bool dismissAfterResponse = true;

    const std::shared_ptr<platform::TextField>& messageText() const { return messageText_; }

private:
    void eventTap();
    void drawBackdrop();
    // The backdrop covers the visible area and the message is centred in it, also after the
    // area changes.
    void fitToVisibleArea();

    bool displayed_ = false;

    // The dialog now shown, or none.
    static inline std::weak_ptr<platform::EventDispatcher> shownDialog;

    std::shared_ptr<platform::TextField> messageText_;
    platform::TextFormat messageFormat_;
};

} // namespace vz
