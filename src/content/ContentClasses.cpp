/*
 * Ties two clip names to factories, so that creating those clips through the library yields the
 * game's own Tile and TileBoard objects.
 */
#include "content/ContentClasses.hpp"

#include "art/ArtLibrary.hpp"
#include "content/Tile.hpp"
#include "content/TileBoard.hpp"
#include "platform/library.hpp"

namespace vz {

namespace pf = vz::platform;

void registerContentClasses() {
    pf::Library::define("tileTemplate", [] {
        auto tile = std::make_shared<Tile>(art::findClipClass("tileTemplate"));
        // Both children are optional in the art, so each is hidden only when found.
        if (auto shader = tile->getChildByName("achievementShader")) shader->setVisible(false);
        if (auto overlay = tile->getChildByName("modifierOverlay")) overlay->setVisible(false);
        tile->SetFrame();
        return tile;
    });
    pf::Library::define("tileboardClass", [] { return std::make_shared<TileBoard>(); });
}

} // namespace vz
