#pragma once

#include "core/CutsceneState.hpp"
#include "platform/file_loader.hpp"
#include "platform/movie_clip.hpp"

#include <memory>
#include <string>

namespace vz {

class cutsceneCloseButton;
class cutsceneRotateButton;

// Plays one cutscene movie full screen over the screen that added it, turned sideways or upright
// as the player last chose, with a close control (skip) and a rotate control. It stops the music,
// mutes all sound while the music is switched off, fades out at the end and raises
// CUTSCENE_COMPLETE once. One cutscene plays one movie; callers make a new one per movie.
//
// A movie file is a descriptor <movie name=".." frames=".." clip=".."/>: the clip class drawn by
// the art, of that many frames, whose picture is the 720 x 540 rectangle at its origin.
// CUTSCENE_PLAYING (from CutsceneState) is set while any cutscene is being shown.
class Cutscene : public platform::MovieClip, public CutsceneState {
public:
    static inline const std::string CUTSCENE_COMPLETE = "CUTSCENE_COMPLETE";
    // The orientation used when none is stored: turned sideways.
    static inline bool ROTATE_CW = true;
    // Puts this class's shared state back as it starts.
    static void resetShared();

    static constexpr double AREA_WIDTH = 720, AREA_HEIGHT = 540;
    static constexpr double CONTROL_ALPHA = 0.3;
    static constexpr double CONTROL_INSET = 4;
    static constexpr double FADE_SECONDS = 0.5;

    Cutscene();
    ~Cutscene() override;

    // Loads the movie at the path (relative to the application's folder: "data/...") and plays
    // it when loaded and its art has compiled (three seconds at most; black until then).
    void startCutsceneFromURL(const std::string& path);
    // The path of a movie of the game's own by its link name ("gameIntro").
    static std::string moviePath(const std::string& link);
    // Starts compiling the art of the movie at the path on workers, so that a cutscene playing it
    // later starts without a long frame. A missing or broken movie file is left to the player.
    static void prepareMovie(const std::string& path);

    bool loadSuccessful = false;
    bool rotateSettings = true;

    const std::shared_ptr<cutsceneCloseButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<cutsceneRotateButton>& rotateButton() const { return rotateButton_; }
    // The loaded movie, or none.
    const std::shared_ptr<platform::MovieClip>& movie() const { return movie_; }
    // The layer that lays the movie out and clips it to its picture area.
    const std::shared_ptr<platform::Sprite>& movieLayer() const { return movieLayer_; }
    bool closing() const { return closing_; }

private:
    // Black over the whole visible area, also after the area changes.
    void drawBackdrop();
    void eventShow();
    void eventLoadComplete();
    void eventLoadFailed();
    void eventArtFrame();
    void showMovie();
    void eventMovieFrame();
    void eventSkip();
    void eventRotate();
    void closeCutscene();
    void endCutscene();
    void raiseComplete();
    void setPlaying(bool playing);
    void layoutMovie();
    void placeAt(platform::DisplayObject& control, const std::string& corner);
    std::shared_ptr<platform::MovieClip> buildMovie(std::string& error) const;

    // From the loaded descriptor.
    std::string movieClass_;
    int movieFrames_ = 0;
    int artWaitFrames_ = 0;
    std::shared_ptr<platform::Sprite> loadingCover_;
    std::unique_ptr<platform::FileLoader> loader_;
    std::shared_ptr<platform::MovieClip> movie_;
    std::shared_ptr<platform::Sprite> movieLayer_;
    std::shared_ptr<cutsceneCloseButton> closeButton_;
    std::shared_ptr<cutsceneRotateButton> rotateButton_;
    bool completionRaised_ = false;
    bool muted_ = false;
    bool counted_ = false;
    bool closing_ = false;
    bool ended_ = false;
};

} // namespace vz
