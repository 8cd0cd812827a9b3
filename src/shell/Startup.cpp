#include "core/Startup.hpp"

#include "content/Character.hpp"
#include "core/GameScreen.hpp"
#include "effects/Particle.hpp"
#include "platform/library.hpp"
#include "platform/runtime.hpp"
#include "platform/stage.hpp"
#include "platform/text_field.hpp"

#include <cmath>

namespace vz {

namespace pf = vz::platform;

namespace {

constexpr double SHAKE_DECAY = 0.74;
constexpr double SHAKE_END = 0.5;

double currentShake = 0;
bool shakeRunning = false;

// Owns the shake's per-frame listener.
pf::Lifetime& shakeOwner() {
    static pf::Lifetime owner;
    return owner;
}

// What positionToEdge placed, so that a new visible area can move it with the edge it keeps to.
struct EdgePlacement {
    std::weak_ptr<pf::EventDispatcher> object;
    std::string edge;
};

std::vector<EdgePlacement>& edgePlacements() {
    static std::vector<EdgePlacement> placements;
    return placements;
}

// The axes an edge places along: 1 for x, 2 for y.
int edgeAxes(const std::string& edge) {
    if (edge == "left" || edge == "right") return 1;
    if (edge == "top" || edge == "bottom") return 2;
    return 3;
}

// A later placement along the same axis replaces the earlier one.
void rememberPlacement(pf::DisplayObject& object, const std::string& edge) {
    auto& placements = edgePlacements();
    std::erase_if(placements, [&](const EdgePlacement& p) {
        return p.object.expired() ||
               ((edgeAxes(p.edge) & edgeAxes(edge)) && p.object.lock().get() == &object);
    });
    placements.push_back({object.weak_from_this(), edge});
}

// The coordinate an edge keeps an object at, along x and along y (0 for the other axis).
pf::Point edgeAnchor(const pf::Rectangle& r, const std::string& edge) {
    if (edge == "top") return {0, r.y};
    if (edge == "left") return {r.x, 0};
    if (edge == "bottom") return {0, r.y + r.height};
    if (edge == "right") return {r.x + r.width, 0};
    if (edge == "center") return {(r.x + r.width) / 2, (r.y + r.height) / 2};
    return {0, 0};
}

void setBannerText(pf::DisplayObjectContainer& banner, const std::string& part,
                   const std::string& text) {
    auto holder = banner.child<pf::DisplayObjectContainer>(part);
    if (!holder) return;
    if (auto field = holder->child<pf::TextField>("coreText")) field->setText(text);
}

} // namespace

void Startup::positionToEdge(pf::DisplayObject& object, const std::string& edge, double margin) {
    const auto& r = DEVICE_RECT;
    double w = object.width(), h = object.height();
    if (edge == "top") {
        object.setY(margin + r.y);
    } else if (edge == "left") {
        object.setX(margin + r.x);
    } else if (edge == "bottom") {
        object.setY(r.height + r.y - margin - h);
    } else if (edge == "right") {
        object.setX(r.width + r.x - margin - w);
    } else if (edge == "center") {
        // Half of the right and bottom positions, as the layouts were made with it.
        object.setX((r.width + r.x - margin - w) / 2);
        object.setY((r.height + r.y - margin - h) / 2);
    } else {
        return;
    }
    rememberPlacement(object, edge);
}

void Startup::setVisibleArea(const pf::Rectangle& area) {
    const pf::Rectangle before = DEVICE_RECT;
    DEVICE_RECT = area;
    auto placements = edgePlacements();
    for (const auto& placement : placements) {
        auto held = std::dynamic_pointer_cast<pf::DisplayObject>(placement.object.lock());
        if (!held) continue;
        // By the edge's move, so that an offset given to the object since is kept.
        pf::Point from = edgeAnchor(before, placement.edge);
        pf::Point to = edgeAnchor(area, placement.edge);
        held->setPosition(held->x() + to.x - from.x, held->y() + to.y - from.y);
    }
    std::erase_if(edgePlacements(), [](const EdgePlacement& p) { return p.object.expired(); });
    pf::Event changed(VISIBLE_AREA_CHANGED, false);
    pf::runtime().stage().dispatchEvent(changed);
}

void Startup::addShake(double amount) {
    if (DEVICE_QUALITY == "low" || !ACTIVE_STAGE) return;
    currentShake += amount;
    if (shakeRunning) return;
    shakeRunning = true;
    ACTIVE_STAGE->addEventListener(pf::Event::ENTER_FRAME, &shakeOwner(),
                                   [](pf::Event&) { eventShakeFrame(); });
}

void Startup::stopShake() {
    currentShake = 0;
    shakeRunning = false;
    if (!ACTIVE_STAGE) return;
    ACTIVE_STAGE->removeEventListeners(pf::Event::ENTER_FRAME, &shakeOwner());
    ACTIVE_STAGE->setPosition(0, 0);
}

void Startup::eventShakeFrame() {
    auto& root = *ACTIVE_STAGE;
    auto& rt = pf::runtime();
    double s = currentShake;
    root.setX(rt.random() * 2 * s - s);
    root.setY(rt.random() * 2 * s - s);
    if (std::abs(s) < SHAKE_END) {
        stopShake();
    } else {
        currentShake = s * SHAKE_DECAY;
    }
}

void Startup::addFlash(double, double, double, double, const std::string& colour, double opacity) {
    if (DEVICE_QUALITY == "low" || !ACTIVE_STAGE) return;
    auto flash = pf::Library::create("flash" + colour);
    if (!flash) return;
    flash->setAlpha(std::min(opacity, 1.0));
    flash->setMouseEnabled(false);
    if (auto* container = dynamic_cast<pf::DisplayObjectContainer*>(flash.get())) {
        container->setMouseChildren(false);
    }
    ACTIVE_STAGE->addChild(flash);
}

void Startup::displayNotifier(const std::string& title, const std::string& description,
                              const std::string& kind, double y, bool hidden) {
    if (!GameScreen::CURRENT_GAME) return;
    const char* className = kind == "full"     ? "abilityNotifier"
                            : kind == "damage" ? "damageNotifier"
                                               : "abilityNotifierFast";
    auto banner = pf::Library::create<pf::DisplayObjectContainer>(className);
    if (!banner) return;
    banner->setPosition(0, y);
    setBannerText(*banner, "titleText", title);
    if (!description.empty()) setBannerText(*banner, "descriptionText", description);
    banner->setVisible(!hidden);
    GameScreen::CURRENT_GAME->addChild(banner);
}

bool Startup::moveUpDisplayList(pf::DisplayObject& clip, pf::DisplayObjectContainer* ancestor,
                                bool below) {
    struct Shifting {
        Shifting() { Particle::shiftingParticles = true; }
        ~Shifting() { Particle::shiftingParticles = false; }
    } shifting;
    if (!ancestor) ancestor = clip.parent();
    if (!ancestor) return false;
    if (!ancestor->contains(&clip) || ancestor == &clip) return false;
    auto held = clip.weak_from_this().lock();
    double sx = 1, sy = 1;
    while (clip.parent() != ancestor) {
        pf::DisplayObjectContainer* p = clip.parent();
        // The parent's rotation is taken off, not composed, and not applied to the position.
        clip.setRotation(clip.rotation() - p->rotation());
        clip.setScaleX(clip.scaleX() * p->scaleX());
        clip.setScaleY(clip.scaleY() * p->scaleY());
        clip.setX(p->x() + clip.x() * (clip.scaleX() / sx));
        clip.setY(p->y() + clip.y() * (clip.scaleY() / sy));
        sx = clip.scaleX();
        sy = clip.scaleY();
        auto grand = p->parentPtr();
        int index = grand->getChildIndex(p);
        grand->addChildAt(std::static_pointer_cast<pf::DisplayObject>(held),
                          below ? index : index + 1);
    }
    return true;
}

// Child clips of a clip without "checkChildren" would, on a phone, get an identity cache matrix
// so that their cached image is reused when scaled or rotated ("ignoreImageCache" opts out). Our
// renderer keys a cached image by its full transform and draws it again at the new scale, which
// is sharp and costs only when the transform changes: there is no such matrix to set, so that
// branch does nothing here.
void Startup::setUpCaching(pf::DisplayObjectContainer& clip) {
    for (const auto& child : clip.children()) {
        child->setCacheAsBitmap(true);
        if (CURRENT_COMPILE != "iOS") continue;
        auto* childClip = dynamic_cast<pf::MovieClip*>(child.get());
        if (childClip && clip.flag("checkChildren")) setUpCaching(*childClip);
    }
}

std::shared_ptr<Character> Startup::getCharacter(const std::string& id) {
    for (const auto& c : CHARACTER_DATA) {
        if (c->id == id) return c;
    }
    return nullptr;
}

std::string Startup::getCharacterName(const std::string& id) {
    auto character = getCharacter(id);
    return character && !character->name.empty() ? character->name : id;
}

std::shared_ptr<Character> Startup::getCurrentCharacter() {
    return getCharacter(CURRENT_CHARACTER);
}

std::shared_ptr<Character> Startup::getCurrentOpponent() {
    if (IS_QUICK_GAME) return getCharacter(SKIRMISH_OPPONENT);
    auto current = getCurrentCharacter();
    if (!current) return nullptr;
    auto mission = current->getMissionByIndex(CURRENT_LEVEL);
    if (!mission || !mission->opponent) return nullptr;
    return getCharacter(*mission->opponent);
}

} // namespace vz
