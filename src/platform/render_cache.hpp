#pragma once

#include "platform/color.hpp"
#include "platform/event_dispatcher.hpp"
#include "platform/render_cairo.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace vz::platform {

class DisplayObject;

// A digest of what a cached image was drawn from.
class RenderKey {
public:
    void mix(std::uint64_t v) { h_ ^= v + 0x9E3779B97F4A7C15ULL + (h_ << 6) + (h_ >> 2); }
    void mix(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        mix(bits);
    }
    void mix(const void* p) {
        mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
    }
    void mix(const ColorTransform& t) {
        for (double v : {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier,
                         t.redOffset, t.greenOffset, t.blueOffset, t.alphaOffset}) {
            mix(v);
        }
    }
    void mix(const GlowFilter& f) {
        for (double v : {double(f.color), f.alpha, f.blurX, f.blurY, f.strength, double(f.inner),
                         double(f.knockout)}) {
            mix(v);
        }
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0;
};

// Images of display objects kept across frames, one per object, with the key they were drawn
// for. Entries of objects that are gone or unused for a while are dropped.
class RasterCache {
public:
    struct Entry {
        std::weak_ptr<const EventDispatcher> owner;
        std::uint64_t key = 0;
        // None while the key has been seen once only.
        SurfacePtr image;
        // Placement relative to the whole-pixel part of the object's translation; for a shape,
        // the image's top-left pixel when it was drawn at `drawnAt`.
        int dx = 0, dy = 0;
        Matrix drawnAt;
        // A shape's image holds only the part of it that was on the target.
        bool cut = false;
        std::uint64_t lastUsed = 0;
        // The container a shape was drawn in, which an image handed on must share.
        const void* parent = nullptr;
    };

    // The object's entry, made empty when it is new (or its address was reused).
    Entry& entryFor(const DisplayObject& o);
    // Fills a new object's empty entry from the image of an object gone lately that was drawn
    // for the same key in the same container, if any: a drawing made anew with the same look (a
    // timeline part whose span comes round again, one drawing a frame of a sway) starts from it.
    void adoptDeparted(Entry& entry, std::uint64_t key, const void* parent);
    void endFrame();

private:
    static constexpr std::uint64_t KEEP_FRAMES = 120;
    // Long enough for a loop of one drawing a frame to come round.
    static constexpr std::uint64_t KEEP_DEPARTED_FRAMES = 60;
    static std::uint64_t departedKey(std::uint64_t key, const void* parent);

    std::unordered_map<const DisplayObject*, Entry> entries_;
    std::unordered_map<std::uint64_t, Entry> departed_;
    std::uint64_t frame_ = 0;
};

} // namespace vz::platform
