#pragma once

#include "platform/bitmap.hpp"
#include "platform/http.hpp"
#include "platform/movie_clip.hpp"

#include <memory>
#include <string>

namespace vz::platform {
class TextField;
}

namespace vz {

// One friend in the friend picker: the name beside the friend's picture. The picture is asked
// for only once the row has been scrolled into view; until it arrives the icon shows flickering
// noise, and when it fails the noise stops where it is.
class FriendLineItem : public platform::MovieClip {
public:
    static inline const std::string BASIC_LINE_ITEM = "BASIC_LINE_ITEM";
    static inline const std::string DETAILED_LINE_ITEM = "DETAILED_LINE_ITEM";
    static inline const std::string NAME_FONT = "Lithos Pro";
    static constexpr int ICON_SIZE = 50;
    static constexpr int NOISE_SIZE = 500;
    static constexpr double ROW_HEIGHT = 60;

    // The social network's picture service, from the settings: a friend's picture is this
    // followed by the friend's id and "/picture". Empty when not configured.
    static inline std::string PICTURE_SERVER;
    // Puts this class's shared state back as it starts; the noise template stays for the run.
    static void resetShared();

    // Waiting: not yet seen on the screen, nothing requested. Static: picture requested, noise
    // flickering while on the stage. Shown: picture arrived. Frozen: picture failed.
    enum class State { Waiting, Static, Shown, Frozen };

    FriendLineItem();

    void addFriendData(const std::string& id, const std::string& name, double width);

    std::string friendID;
    std::string friendName;
    // None until the picture has arrived.
    std::shared_ptr<platform::Bitmap> friendImage;
    std::string displayMode = BASIC_LINE_ITEM;

    // The name the picker filters on, held as the row's "searchFilter" property.
    const std::string& searchFilter() const { return property("searchFilter"); }
    State state() const { return state_; }
    bool pictureRequested() const { return state_ != State::Waiting; }
    const std::shared_ptr<platform::Bitmap>& staticIcon() const { return staticIcon_; }
    const std::shared_ptr<platform::TextField>& diagnostic() const { return diagnostic_; }

private:
    void draw(double width);
    bool onScreen() const;
    void checkVisibility();
    void stopCheck();
    void startStatic();
    void stopStatic();
    void copyNoise();
    void requestPicture();
    void pictureFailed(const std::string& description);
    void eventAddedToStage();
    void eventRemovedFromStage();
    void eventPictureStatus(platform::HTTPStatusEvent& event);
    void eventPictureLoaded(platform::Event& event);
    void eventPictureError(platform::IOErrorEvent& event);

    std::shared_ptr<platform::Bitmap> staticIcon_;
    std::shared_ptr<platform::Sprite> imageHolder_;
    std::shared_ptr<platform::URLLoader> imageLoader_;
    std::shared_ptr<platform::TextField> diagnostic_;
    // The width addFriendData gave; 0 until then.
    double width_ = 0;
    State state_ = State::Waiting;
};

} // namespace vz
