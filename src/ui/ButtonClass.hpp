#pragma once

#include "art/TimelineClip.hpp"
#include "platform/color.hpp"
#include "platform/event.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace vz {

// The base of every control the player taps. It turns pointer input into six button events of its
// own, raised on the control only (they never bubble): owners listen on the control itself. It
// glows while the pointer is over it, can be a two-state toggle and plays a click sound.
//
// A control is live from its addition to the stage (or setIsActive(true)) until its removal (or
// setIsActive(false)). Between a press and its release it holds two release hooks, one on itself
// and one on the stage; the release, over the control or elsewhere, drops both, and so does the
// control's removal from the stage.
class ButtonClass : public art::TimelineClip {
public:
    static inline const std::string BUTTON_CLICK = "BUTTON_CLICK";
    static inline const std::string BUTTON_DOWN = "BUTTON_DOWN";
    static inline const std::string BUTTON_UP = "BUTTON_UP";
    static inline const std::string BUTTON_OVER = "BUTTON_OVER";
    static inline const std::string BUTTON_OUT = "BUTTON_OUT";
    static inline const std::string BUTTON_CANCEL = "BUTTON_CANCEL";

    // A plain clickable container: one empty frame, drawn by whatever the owner adds to it.
    ButtonClass();
    // A control drawn by the art registered under a clip class name (throws std::invalid_argument
    // for an unknown one).
    explicit ButtonClass(const std::string& className);
    explicit ButtonClass(std::shared_ptr<const art::ClipClass> art);
    ~ButtonClass() override;

    // Free texts: owners tell controls apart by actionID, lists filter them by filterString. The
    // click sound is played as a sound effect on every click; the empty name plays nothing.
    std::string actionID;
    std::string clickSound;
    std::string filterString;
    bool isToggle = false;
    bool toggleValue = false;

    // The last value set; true hooks the pointer handlers at once, false unhooks them until the
    // next setIsActive(true) or the next addition to the stage.
    bool isActive() const { return isActive_; }
    void setIsActive(bool active);

    bool isRolledOver() const { return isRolledOver_; }

    // Whether the glow is drawn inside the control's outline; setting it rebuilds the glow.
    bool internalHighlight() const { return internalHighlight_; }
    void setInternalHighlight(bool inside);

    // The roll-over glow: the colour at full opacity, blurred `size` across and down.
    void setRollover(std::uint32_t colour = 0xFFFFFF, double strength = 10, int size = 4);
    std::uint32_t rolloverColor() const { return rolloverColor_; }
    double rolloverStrength() const { return rolloverStrength_; }
    int rolloverSize() const { return rolloverSize_; }
    const platform::GlowFilter& rolloverGlow() const { return glow_; }

    // Makes the control a toggle if it is not one yet, sets toggleValue and plays the control's
    // timeline from the frame labelled "true" or "false" (a control without it keeps its picture).
    void setToggleState(bool value);

    double hoverStrength() const { return hoverStrength_; }

protected:
    // Eases the hover strength a step towards 1 while rolled over, towards 0 otherwise.
    virtual void eventDrawHoverState();
    virtual void eventMouseDown(platform::MouseEvent& event);
    virtual void eventMouseOver(platform::MouseEvent& event);
    virtual void eventMouseOut(platform::MouseEvent& event);
    virtual void eventMouseUp(platform::MouseEvent& event);
    virtual void eventStageMouseUp(platform::MouseEvent& event);
    virtual void eventAddToStage();
    virtual void eventRemoveFromStage();

private:
    void hookPointer();
    void unhookPointer();
    void unhookReleases();
    void raise(const std::string& type);

    platform::GlowFilter glow_;
    std::uint32_t rolloverColor_ = 0xFFFFFF;
    double rolloverStrength_ = 10;
    int rolloverSize_ = 4;
    bool isActive_ = false;
    bool isRolledOver_ = false;
    bool internalHighlight_ = true;
    double hoverStrength_ = 0;
    // The stage that holds the release hook of the press in progress, if any.
    std::weak_ptr<platform::EventDispatcher> releaseStage_;
};

} // namespace vz
