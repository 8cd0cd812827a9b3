/*
 * Loads a movie descriptor, waits for its art, plays the clip inside a masked layer and finishes
 * in endCutscene. The normal path runs from startCutsceneFromURL through eventLoadComplete, and
 * eventArtFrame if the art is not ready, to showMovie; the movie's frame handler then calls
 * closeCutscene, which fades out and ends. A load, descriptor or clip that fails goes straight to
 * endCutscene. A skip raises the completion event first and then fades or ends, depending on
 * whether a movie is up. The flags completionRaised_, closing_ and ended_ keep the event, the fade
 * and the ending from happening twice.
 */
#include "ui/Cutscene.hpp"

#include "art/ArtLibrary.hpp"
#include "core/DataManager.hpp"
#include "core/NumberRules.hpp"
#include "core/SoundManager.hpp"
#include "core/Startup.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/tween.hpp"
#include "platform/xml_element.hpp"
#include "ui/CursorClass.hpp"
#include "ui/cutsceneCloseButton.hpp"
#include "ui/cutsceneRotateButton.hpp"

#include <fstream>
#include <sstream>

namespace vz {

namespace pf = vz::platform;

namespace {

const std::string ROTATE_KEY = "forceRotate";
const std::string APP_DATA_PREFIX = "data/";
constexpr double BACKDROP_MARGIN = 100;
// After a quarter turn the picture's height runs left from TURNED_X: 540 * 32 / 27 = 640, so it
// spans x 0 to 640. Its width runs down: 720 * 32 / 27 is about 853, from y 53 to about 906.
constexpr double TURNED_SCALE = 32.0 / 27.0;
// Upright, the width 720 * 64 / 72 = 640 spans the same x 0 to 640, and the height becomes 480,
// from y 210 to 690.
constexpr double UPRIGHT_SCALE = 64.0 / 72.0;
constexpr double TURNED_X = 640, TURNED_Y = 53;
constexpr double UPRIGHT_X = 0, UPRIGHT_Y = 210;
// How long the cover waits for the movie's art to compile: three seconds at the game's rate.
constexpr int ART_WAIT_FRAMES = 90;

// Shown cutscenes; the shared flag is set while any is shown, so one ending under another that
// has started keeps it set.
int shownCutscenes = 0;

// A path relative to the application's folder, as the data folder's loader takes it.
std::string inDataFolder(const std::string& path) {
    // "data/mobileCutscenes/gameIntro.movie" becomes "mobileCutscenes/gameIntro.movie"; a path
    // without the prefix passes unchanged.
    bool inData = path.compare(0, APP_DATA_PREFIX.size(), APP_DATA_PREFIX) == 0;
    return inData ? path.substr(APP_DATA_PREFIX.size()) : path;
}

// The clip class a movie descriptor names, or "" with the fault in `error`.
std::string descriptorClip(const pf::XmlParseResult& parsed, std::string& error) {
    if (!parsed.error.empty()) {
        error = parsed.error;
        return "";
    }
    std::string clipClass = parsed.root.attribute("clip").value_or("");
    if (parsed.root.name() != "movie" || clipClass.empty()) {
        error = "not a movie descriptor";
        return "";
    }
    // Success leaves `error` untouched, so a caller that tests it must pass it in empty.
    return clipClass;
}

std::shared_ptr<pf::Sprite> blackRect(const std::string& name, double x, double y, double w,
                                      double h) {
    auto rect = std::make_shared<pf::Sprite>();
    rect->setName(name);
    rect->graphics().beginFill(0x000000);
    rect->graphics().drawRect(x, y, w, h);
    rect->graphics().endFill();
    return rect;
}

} // namespace

Cutscene::Cutscene() {
    stop();
    drawBackdrop();
    pf::runtime().stage().addEventListener(Startup::VISIBLE_AREA_CHANGED, this,
                                           &Cutscene::drawBackdrop);
    rotateSettings = ROTATE_CW;
    if (Startup::CURRENT_DATA) {
        // A stored choice replaces the ROTATE_CW default; without game data or a stored value the
        // default stands.
        pf::Value stored = Startup::CURRENT_DATA->loadData(ROTATE_KEY);
        if (!stored.isNull()) rotateSettings = stored.asBool(ROTATE_CW);
    }
    closeButton_ = std::make_shared<cutsceneCloseButton>();
    closeButton_->setName("closeButton");
    rotateButton_ = std::make_shared<cutsceneRotateButton>();
    rotateButton_->setName("rotateButton");
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &Cutscene::eventShow);
}

Cutscene::~Cutscene() {
    // Takes a cutscene dropped before its end out of the shared count; one that has already left
    // it is not subtracted again.
    setPlaying(false);
    // A cutscene let go of while fading (its caller dropped it at the skip) gives the sound back.
    if (muted_) SoundManager::unmuteAll();
}

void Cutscene::drawBackdrop() {
    const auto& r = Startup::DEVICE_RECT;
    graphics().clear();
    graphics().beginFill(0x000000);
    // The margin is added on every side: a visible area of 640 x 960 at the origin gets a
    // rectangle of 840 x 1160 from (-100, -100).
    graphics().drawRect(r.x - BACKDROP_MARGIN, r.y - BACKDROP_MARGIN, r.width + 2 * BACKDROP_MARGIN,
                        r.height + 2 * BACKDROP_MARGIN);
    graphics().endFill();
    if (loadingCover_) {
        // The cover starts at 0,0 rather than at the area's corner, so reaching the right edge
        // takes x plus width, and the bottom edge y plus height.
        loadingCover_->setWidth(r.x + r.width);
        loadingCover_->setHeight(r.y + r.height);
    }
}

void Cutscene::setPlaying(bool playing) {
    // counted_ lets each cutscene add itself once and leave once, however often this is called.
    // With two shown the count is 2; the first one ending calls this more than once but lowers it
    // only to 1, and CUTSCENE_PLAYING stays set.
    if (playing != counted_) {
        counted_ = playing;
        shownCutscenes += playing ? 1 : -1;
    }
    CUTSCENE_PLAYING = shownCutscenes > 0;
}

// The two tests are independent: "topRight" matches neither and so gets the top and right edges.
void Cutscene::placeAt(pf::DisplayObject& control, const std::string& corner) {
    // Placed at the edges of the visible area, so that a resized window takes them along.
    Startup::positionToEdge(control, corner == "bottomRight" ? "bottom" : "top", CONTROL_INSET);
    Startup::positionToEdge(control, corner == "topLeft" ? "left" : "right", CONTROL_INSET);
}

// Runs once on arrival on the stage and again from showMovie, which has removed all children and
// needs the controls back.
void Cutscene::eventShow() {
    if (ended_) return;
    if (!loadSuccessful && !loadingCover_) {
        const auto& r = Startup::DEVICE_RECT;
        loadingCover_ = blackRect("loadingCover", 0, 0, r.x + r.width, r.y + r.height);
        addChild(loadingCover_);
    }
    SoundManager::playMusicByName("");
    setPlaying(true);
    // muted_ records that this cutscene did the muting, so that the second run does not mute again
    // and the ending knows it has sound to give back.
    if (SoundManager::masterMusicTransform.volume == 0 && !muted_) {
        SoundManager::muteAll();
        muted_ = true;
    }
    removeEventListener(pf::Event::ADDED_TO_STAGE, this, &Cutscene::eventShow);
    placeAt(*closeButton_, "topLeft");
    closeButton_->setAlpha(CONTROL_ALPHA);
    addChild(closeButton_);
    closeButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, &Cutscene::eventSkip);
    placeAt(*rotateButton_, "bottomRight");
    rotateButton_->setAlpha(CONTROL_ALPHA);
    addChild(rotateButton_);
    rotateButton_->addEventListener(ButtonClass::BUTTON_CLICK, this, &Cutscene::eventRotate);
}

std::string Cutscene::moviePath(const std::string& link) {
    return "data/mobileCutscenes/" + link + ".movie";
}

void Cutscene::startCutsceneFromURL(const std::string& path) {
    loader_ = std::make_unique<pf::FileLoader>();
    setAlpha(1);
    loader_->addEventListener(pf::Event::COMPLETE, this, &Cutscene::eventLoadComplete);
    loader_->addEventListener(pf::IOErrorEvent::IO_ERROR, this, &Cutscene::eventLoadFailed);
    if (rotateSettings) placeAt(*closeButton_, "topRight");
    loader_->load(inDataFolder(path));
}

void Cutscene::prepareMovie(const std::string& path) {
    // Reads the file directly instead of waiting for loader events. A path that does not resolve,
    // or a descriptor without a usable clip class, ends the preparation silently.
    auto file = pf::FileLoader::resolve(inDataFolder(path));
    if (!file) return;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    std::string clipClass = descriptorClip(platform::parseXml(text.str()), error);
    if (!clipClass.empty()) art::prepareClipTree(clipClass);
}

std::shared_ptr<pf::MovieClip> Cutscene::buildMovie(std::string& error) const {
    auto movie = pf::Library::create<pf::MovieClip>(movieClass_);
    if (!movie) {
        error = "unknown movie clip " + movieClass_;
        return nullptr;
    }
    // The descriptor and the registered art must agree on the length: frames="300" with a clip of
    // 299 frames gives no movie, and showMovie then ends the cutscene.
    if (movieFrames_ != movie->totalFrames()) {
        error = "the movie has " + std::to_string(movie->totalFrames()) + " frames, not " +
                std::to_string(movieFrames_);
        return nullptr;
    }
    return movie;
}

void Cutscene::eventLoadComplete() {
    // A skip drops the loader, and so does whichever load handler runs first; an empty loader_
    // therefore means the outcome is already settled.
    if (ended_ || !loader_) return;
    auto parsed = platform::parseXml(loader_->data());
    loader_.reset();
    std::string error;
    movieClass_ = descriptorClip(parsed, error);
    if (!error.empty()) {
        // A broken movie file ends the cutscene like a missing one.
        endCutscene();
        return;
    }
    movieFrames_ = toInt32(parseNumber(parsed.root.attribute("frames").value_or("")));
    // The movie's robots compile on workers while the black cover stays up, rather than in the
    // frame that shows them.
    art::prepareClipTree(movieClass_);
    if (art::clipTreeReady(movieClass_)) {
        showMovie();
        return;
    }
    addEventListener(pf::Event::ENTER_FRAME, this, &Cutscene::eventArtFrame);
}

void Cutscene::eventArtFrame() {
    // Readiness is tested first, so only frames still waiting are counted: the first 89 return,
    // the 90th goes on to show the movie even if its art is not ready.
    if (!art::clipTreeReady(movieClass_) && ++artWaitFrames_ < ART_WAIT_FRAMES) return;
    removeEventListener(pf::Event::ENTER_FRAME, this, &Cutscene::eventArtFrame);
    if (!ended_) showMovie();
}

void Cutscene::showMovie() {
    std::string error;
    auto movie = buildMovie(error);
    if (!movie) {
        endCutscene();
        return;
    }
    // Takes away the cover and both controls; eventShow below puts the controls back above the
    // movie.
    removeChildren();
    loadingCover_.reset();
    CursorClass::sinkCursor();
    movie_ = movie;
    movieLayer_ = std::make_shared<pf::Sprite>();
    movieLayer_->setName("movieLayer");
    auto area = std::make_shared<pf::Shape>();
    area->graphics().beginFill(0xFFFFFF);
    area->graphics().drawRect(0, 0, AREA_WIDTH, AREA_HEIGHT);
    area->graphics().endFill();
    movieLayer_->addChild(movie_);
    movieLayer_->addChild(area);
    // The mask is a child of the layer, so it turns and scales with the movie and keeps clipping
    // to the same 720 x 540 picture.
    movieLayer_->setMask(area);
    layoutMovie();
    movie_->addEventListener(pf::Event::ENTER_FRAME, this, &Cutscene::eventMovieFrame);
    addChild(movieLayer_);
    movie_->gotoAndPlay(1);
    // Must be set before eventShow, which would otherwise lay a new black cover over the movie.
    loadSuccessful = true;
    eventShow();
    addChild(closeButton_);
    // eventShow has just placed the close control at the top left. In the turned layout the
    // picture's own top left lies at the screen's top right.
    if (rotateSettings) placeAt(*closeButton_, "topRight");
}

void Cutscene::eventLoadFailed() {
    if (ended_ || !loader_) return;
    loader_.reset();
    endCutscene();
}

void Cutscene::layoutMovie() {
    if (!movieLayer_) return;
    if (rotateSettings) {
        movieLayer_->setRotation(90);
        movieLayer_->setScale(TURNED_SCALE);
        movieLayer_->setPosition(TURNED_X, TURNED_Y);
    } else {
        movieLayer_->setRotation(0);
        movieLayer_->setScale(UPRIGHT_SCALE);
        movieLayer_->setPosition(UPRIGHT_X, UPRIGHT_Y);
    }
}

void Cutscene::eventMovieFrame() {
    // The fade starts one frame before the last: a movie of 300 frames begins it at frame 299.
    if (movie_ && movie_->currentFrame() >= movie_->totalFrames() - 1) closeCutscene();
}

void Cutscene::closeCutscene() {
    // The shared flag is updated before the fade, so CUTSCENE_PLAYING may already be false while
    // the picture is still fading.
    setPlaying(false);
    if (movie_)
        movie_->removeEventListener(pf::Event::ENTER_FRAME, this, &Cutscene::eventMovieFrame);
    if (closing_) return;
    closing_ = true;
    setAlpha(1);
    pf::TweenOptions fade;
    fade.seconds = FADE_SECONDS;
    fade.ease = pf::Ease::Linear;
    fade.onComplete = [this] { endCutscene(); };
    pf::runtime().tweens().to(self<Cutscene>(), {{pf::TweenProperty::Alpha, 0}}, fade);
}

void Cutscene::raiseComplete() {
    if (completionRaised_) return;
    completionRaised_ = true;
    dispatchEvent(pf::Event(CUTSCENE_COMPLETE));
}

void Cutscene::endCutscene() {
    if (ended_) return;
    ended_ = true;
    // Keeps the object alive to the end of the method: a completion listener or the removal from
    // the parent may let go of the last other reference.
    auto held = self<Cutscene>();
    removeEventListener(pf::Event::ENTER_FRAME, this, &Cutscene::eventArtFrame);
    pf::runtime().tweens().killTweensOf(static_cast<pf::DisplayObject*>(this));
    CursorClass::resurfaceCursor();
    setPlaying(false);
    if (movie_) movie_->stop();
    if (muted_) {
        muted_ = false;
        SoundManager::unmuteAll();
    }
    // Raised only after the pointer, the count and the sound are settled, so that a listener
    // starting another cutscene does not have that one's changes undone here.
    raiseComplete();
    if (auto* p = parent()) p->removeChild(this);
}

void Cutscene::eventSkip() {
    auto held = self<Cutscene>();
    closeButton_->removeEventListener(ButtonClass::BUTTON_CLICK, this, &Cutscene::eventSkip);
    // On a skip the completion comes before the fade, so the owner can go on at once; endCutscene
    // calls raiseComplete again later, to no effect.
    raiseComplete();
    setPlaying(false);
    CursorClass::resurfaceCursor();
    // Without its loader, a movie still on its way can no longer start after the skip.
    if (loader_) loader_.reset();
    if (ended_) return;
    // Without a movie, as during loading or the wait for art, there is nothing to fade and the
    // cutscene ends at once.
    if (movie_) {
        closeCutscene();
    } else {
        endCutscene();
    }
}

void Cutscene::eventRotate() {
    rotateSettings = !rotateSettings;
    // Saved before the loaded check: a tap during loading moves nothing yet, but showMovie lays
    // the movie out by the new choice.
    if (Startup::CURRENT_DATA) Startup::CURRENT_DATA->saveData(ROTATE_KEY, rotateSettings);
    if (!loadSuccessful) return;
    layoutMovie();
    // In both layouts the controls keep to the picture's own upper corners: when it is turned, its
    // top left is the screen's top right and its top right is the screen's bottom right.
    placeAt(*closeButton_, rotateSettings ? "topRight" : "topLeft");
    placeAt(*rotateButton_, rotateSettings ? "bottomRight" : "topRight");
}

void Cutscene::resetShared() {
    CUTSCENE_PLAYING = false;
    ROTATE_CW = true;
}

} // namespace vz
