#include "battle/BattleScreen.hpp"
#include "battle/PowerButton.hpp"
#include "content/TileBoard.hpp"
#include "core/Startup.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"

#include <algorithm>
#include <cmath>

namespace vz {

namespace pf = vz::platform;

void BattleScreen::eventVisibleAreaChanged() {
    // Nothing is placed before the set-up, and nothing shown after the teardown.
    if (!playerCharacter || !enemyCharacter || hasBeenEnded) return;
    const auto& area = Startup::DEVICE_RECT;
    auto& tweens = pf::runtime().tweens();

    for (const bool player : {true, false}) {
        placeRobot(player);
        const auto& robot = player ? playerMecha : enemyMecha;
        const auto& layer = player ? playerEffectLayer : enemyEffectLayer;
        if (!robot || !layer) continue;
        layer->setPosition(robot->x(), robot->y());
        layer->setScaleX(robot->scaleX());
        layer->setScaleY(robot->scaleY());
    }

    // A board still sliding in ends where it was going (the layout's place), and the opening
    // cards come at its end; every other slide is replaced by the new place.
    const bool boardSliding = currentTileboard && tweens.isTweening(currentTileboard.get());
    for (const auto& entry : widgetPlaces()) {
        if (!entry.object || (boardSliding && entry.object == currentTileboard)) continue;
        tweens.killTweensOf(entry.object.get());
        layOut(entry);
    }

    const bool ended = !outcome_.empty();
    if (currentTileboard && !boardSliding) {
        if (ended) {
            currentTileboard->setY(area.height + 10);
        } else if (currentTileboard->visible()) {
            tileBoardYTarget = currentTileboard->y();
        }
    }
    for (const auto& button : {pauseButton, helpButton}) {
        if (button && ended) button->setY(area.height - area.y + 10);
    }
    for (const auto& power :
         {playerPower1, playerPower2, playerPower3, enemyPower1, enemyPower2, enemyPower3}) {
        auto button = std::dynamic_pointer_cast<PowerButton>(power);
        if (button && ended) button->setX(button->offScreenX());
    }

    if (wordCheckButton) {
        tweens.killTweensOf(wordCheckButton.get());
        wordCheckButton->setY(50);
        setObjectAttributesFromXML("wordCheckButton");
    }
    const bool bursts = !Startup::IS_MULTIPLAYER_GAME;
    for (const auto& [button, shown] :
         {std::pair{reloadButton, reloadButtonActive_},
          std::pair{wordCheckButton, reloadButtonActive_},
          std::pair{healBurstButton, reloadButtonActive_ && bursts},
          std::pair{energyBurstButton, reloadButtonActive_ && bursts}}) {
        if (!button) continue;
        button->setX(shown ? area.x : area.x - button->width() - PANEL_PARK_GAP);
    }
    // A reload button parked for good leaves the screen, as its slide-out would have.
    if (!reloadButtonActive_) dismissReloadTweenComplete();

    if (darkenLayer) {
        darkenLayer->setPosition(area.x - 1, area.y - 1);
        darkenLayer->setWidth(area.width + 2);
        darkenLayer->setHeight(area.height + 2);
    }
    wordChargeEffect->setX(area.x);
    fitArenaToArea();
}

void BattleScreen::fitArenaToArea() {
    if (!backgroundContainer) return;
    auto& arena = *backgroundContainer;
    const double scale = std::abs(arena.scaleY());
    if (!(scale > 0)) return;
    const pf::Rectangle art = arena.getBounds(&arena);
    const auto& area = Startup::DEVICE_RECT;
    // The least scale at which each edge of the art reaches past the area's, about the origin.
    double needed = scale;
    auto reach = [&needed](double artEdge, double gap) {
        if (artEdge != 0 && gap / artEdge > needed) needed = gap / artEdge;
    };
    reach(art.x, area.x - arena.x());
    reach(art.right(), area.right() - arena.x());
    reach(art.y, area.y - arena.y());
    reach(art.bottom(), area.bottom() - arena.y());
    if (needed <= scale) return;
    arena.setScaleX(std::copysign(needed, arena.scaleX()));
    arena.setScaleY(needed);
}

} // namespace vz
