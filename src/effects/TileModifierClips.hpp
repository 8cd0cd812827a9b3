#pragma once

#include "art/TimelineClip.hpp"
#include "platform/display_object.hpp"

#include <cstdint>

namespace vz {

// The modifier overlay of a tile, `tileModifiers_9`: one stretch per modifier id, played by the
// tile from the id's label. Its exploding stretch jumps to one of five frames so that overlays
// reaching it together burst out of step, then lays three explosions that it lifts into the root
// container, where they outlive the tile's stretch.
class TileModifierOverlay : public art::TimelineClip {
public:
    TileModifierOverlay();

    platform::DisplayObjectPtr workingExplosion;
    std::int32_t i = 0;

private:
    void explode();
};

// The virus look: mirrors itself on nearly every tick and shows on about one tick in six, partly
// transparent.
class modifierVirus_11 : public art::TimelineClip {
public:
    modifierVirus_11();

    double curXScale = 1;
    double curYScale = -1;

private:
    void eventEnterFrame();
};

// The broken tile's backlight: mostly dim, lit on about one tick in ten.
class tileModifierBrokenBacklight_12 : public art::TimelineClip {
public:
    tileModifierBrokenBacklight_12();

private:
    void eventEnterFrame();
};

// The pattern in a character icon's background: a faint shimmer, every tick.
class iconBackgroundPattern_196 : public art::TimelineClip {
public:
    iconBackgroundPattern_196();

private:
    void eventEnterFrame();
};

// Registers the overlay, its self-running looks, the particles' inner loops and the icon pattern
// under their clip class names. Their art must be registered first.
void registerTileModifierClasses();

} // namespace vz
