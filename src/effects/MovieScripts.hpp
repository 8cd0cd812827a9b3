#pragma once

#include "art/TimelineClip.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vz {

// A mouth that chatters: while started it shows a new shape every 3 to 12 ticks, drawn from its
// shapes by their odds. Starting it twice chatters at the one rate.
class MouthClip : public art::TimelineClip {
public:
    using Shapes = std::vector<std::pair<const char*, double>>; // shape label and its odds
    MouthClip(const std::string& className, Shapes shapes);

    void startChatter();
    void endChatter();

    std::int32_t chatterCount = 0;

private:
    void eventChatter();
    Shapes shapes_;
};

// A smoke generator: once started it adds a smoke ball at its origin on about two ticks in
// five, and drifts and swells every ball it holds.
class SmokeGenerator : public art::TimelineClip {
public:
    SmokeGenerator();

    void startSmoke();

    double dx = 0;
    double dy = 0;

private:
    void eventSmoke();
};

// The victory of Duruvu: it waits on its choice until the heart or the cube is tapped, tells
// that object's ending and flickers its rune rings in the cube's.
class DuruvuVictoryMovie : public art::TimelineClip {
public:
    DuruvuVictoryMovie();

    void eventUseHeart();
    void eventUseCube();

    double runeRingAlphaFactor = 0;

private:
    void hookChoice();
    void flickerRunes();
};

// Registers the scripted movies and the clips they place under their clip class names. Their art
// must be registered first.
void registerMovieClasses();
// The part of it for the clips that pick their own loops: Duruvu's flak and fighters, Dizadevi's
// blocks and spark lines, Zanwu's rising sparks.
void registerMovieLoopClasses();

} // namespace vz
