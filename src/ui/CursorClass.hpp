#pragma once

#include "art/MenuArt.hpp"
#include "art/TimelineClip.hpp"
#include "platform/event.hpp"

#include <memory>
#include <string>

namespace vz {

// The game's own pointer: one clip that follows the pointer over the root container, plays its
// press animation at every press and fades out after every release, while the system pointer
// stays hidden. Screens push it under their content (sinkCursor) or bring it back on top
// (resurfaceCursor). Every press also tells the account status poll that the player is active.
// It hears the pointer on the stage, so presses where no screen is drawn count as well.
//
// Pointers are made with make(), which makes the new one activeCursor; the static keeps it for
// the whole run, across screens that clear the root container, and lets go of it when the
// platform runtime that made it shuts down.
class CursorClass : public art::TimelineClip {
protected:
    // Only make() constructs pointers, so that every new one becomes activeCursor.
    class Key {
        Key() = default;
        friend class CursorClass;
    };

public:
    static inline std::shared_ptr<CursorClass> activeCursor;
    // While set, every pointer move brings the pointer back on top.
    static inline bool refloatOnMove = false;
    // Puts this class's shared state back as it starts.
    static void resetShared();
    // The label of the resting look.
    static inline const std::string END_ANIMATION{art::POINTER_END_LABEL};
    static constexpr double FADE_SECONDS = 0.5;

    template <class T> static std::shared_ptr<T> make() {
        auto made = std::make_shared<T>(Key{});
        becomeActive(made);
        return made;
    }

    // A pointer drawn by the art registered under a clip class name.
    CursorClass(Key key, const std::string& className);
    ~CursorClass() override;

    // Moves the pointer beneath every screen, transparent and at rest; with refloat the next
    // moves bring it back on top.
    static void sinkCursor(bool refloat = false);
    // Moves the pointer on top, at rest, and hides the system pointer; the opacity and
    // refloatOnMove stay as they are.
    static void resurfaceCursor();

    // Asks for one of the pointer's looks ("toRed", "fromGreen", ...): each replays the pointer
    // from its first frame.
    void changeCursor(const std::string& name);

protected:
    // Tells the account status poll that the player is active.
    virtual void notifyPlayerActive();

private:
    static void becomeActive(const std::shared_ptr<CursorClass>& cursor);
    void eventAddedToStage();
    void eventPointerMove(platform::MouseEvent& event);
    void eventPointerDown(platform::MouseEvent& event);
    void eventPointerUp();
    void eventPointerLeave();
    void placeAt(double stageX, double stageY);

    // Set while the pointer is outside the window.
    bool outsideWindow_ = false;
};

} // namespace vz
