#include "art/ClipClass.hpp"

namespace vz::art {

ClipClass::ClipClass(std::string className, std::shared_ptr<const Timeline> timeline,
                     const Palette& palette)
    : className_(std::move(className)), timeline_(std::move(timeline)), palette_(palette) {
    const auto& parts = timeline_->parts();
    drawings_.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].drawing) continue;
        parts[i].drawing(drawings_[i], palette_);
        // Copies carry the cached bounds, so no instance flattens the drawing again for them.
        (void)drawings_[i].bounds();
    }
}

} // namespace vz::art
