#include "platform/render_cache.hpp"

#include "platform/display_object.hpp"

namespace vz::platform {

RasterCache::Entry& RasterCache::entryFor(const DisplayObject& o) {
    Entry& e = entries_[&o];
    if (e.owner.lock().get() != &o) e = Entry{o.weak_from_this()};
    e.lastUsed = frame_;
    return e;
}

void RasterCache::endFrame() {
    std::erase_if(entries_, [&](const auto& e) {
        return e.second.owner.expired() || frame_ - e.second.lastUsed > KEEP_FRAMES;
    });
    ++frame_;
}

} // namespace vz::platform
