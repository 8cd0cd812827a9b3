/*
 * Keeps one drawn image per display object and lets a new object start from the image of one that
 * has died. entryFor stamps an entry with the current frame; endFrame moves dead objects' entries
 * to departed_, where adoptDeparted looks, and then advances the frame. Ages count from the last
 * use, not from the object's end.
 */
#include "platform/render_cache.hpp"

#include "platform/display_object.hpp"

namespace vz::platform {

RasterCache::Entry& RasterCache::entryFor(const DisplayObject& o) {
    Entry& e = entries_[&o];
    if (e.owner.lock().get() != &o) e = Entry{o.weak_from_this()};
    e.lastUsed = frame_;
    return e;
}

std::uint64_t RasterCache::departedKey(std::uint64_t key, const void* parent) {
    RenderKey k;
    k.mix(key);
    k.mix(parent);
    return k.value();
}

void RasterCache::adoptDeparted(Entry& entry, std::uint64_t key, const void* parent) {
    auto found = departed_.find(departedKey(key, parent));
    if (found == departed_.end()) return;
    // The copy below brings the dead object's owner along; left in place, it would make the next
    // entryFor empty the entry again.
    auto owner = std::move(entry.owner);
    entry = found->second;
    entry.owner = std::move(owner);
    entry.lastUsed = frame_;
}

void RasterCache::endFrame() {
    std::erase_if(entries_, [&](const auto& e) {
        const Entry& entry = e.second;
        if (entry.owner.expired()) {
            if (entry.parent) departed_[departedKey(entry.key, entry.parent)] = entry;
            return true;
        }
        return frame_ - entry.lastUsed > KEEP_FRAMES;
    });
    std::erase_if(departed_,
                  [&](const auto& e) { return frame_ - e.second.lastUsed > KEEP_DEPARTED_FRAMES; });
    ++frame_;
}

} // namespace vz::platform
