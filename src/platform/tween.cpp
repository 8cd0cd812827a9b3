/*
 * Animates numbers over time by writing eased values through callbacks. Both to and value build a
 * tween of one or more channels and pass it to add, which takes those channels away from older
 * tweens of the same target. update then advances them on each call. An empty channel list is the
 * common sign that a tween is over, whether finished, replaced or killed.
 */
#include "platform/tween.hpp"

#include "platform/runtime.hpp"

#include <algorithm>
#include <cmath>

namespace vz::platform {

double easeValue(Ease ease, double t) {
    // Progress beyond the end, as on a late tick, counts as 1.
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::EaseOutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOutQuad:
        // The two halves meet at 0.5: both give 0.5 there.
        return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::EaseOutQuint:
        return 1 - std::pow(1 - t, 5);
    case Ease::EaseInOutQuint:
        return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
    }
    return t;
}

namespace {

const char* keyOf(TweenProperty p) {
    // The order must match TweenProperty, whose value is the index.
    static const char* const names[] = {"x",        "y",     "scaleX", "scaleY",
                                        "rotation", "alpha", "width",  "height"};
    return names[static_cast<int>(p)];
}

// The returned function holds a bare pointer; update checks that the object is alive before it
// calls any channel.
std::function<double()> reader(DisplayObject* o, TweenProperty p) {
    switch (p) {
    case TweenProperty::X:
        return [o] { return o->x(); };
    case TweenProperty::Y:
        return [o] { return o->y(); };
    case TweenProperty::ScaleX:
        return [o] { return o->scaleX(); };
    case TweenProperty::ScaleY:
        return [o] { return o->scaleY(); };
    case TweenProperty::Rotation:
        return [o] { return o->rotation(); };
    case TweenProperty::Alpha:
        return [o] { return o->alpha(); };
    case TweenProperty::Width:
        return [o] { return o->width(); };
    case TweenProperty::Height:
        return [o] { return o->height(); };
    }
    return [] { return 0.0; };
}

std::function<void(double)> writer(DisplayObject* o, TweenProperty p) {
    switch (p) {
    case TweenProperty::X:
        return [o](double v) { o->setX(v); };
    case TweenProperty::Y:
        return [o](double v) { o->setY(v); };
    case TweenProperty::ScaleX:
        return [o](double v) { o->setScaleX(v); };
    case TweenProperty::ScaleY:
        return [o](double v) { o->setScaleY(v); };
    case TweenProperty::Rotation:
        return [o](double v) { o->setRotation(v); };
    case TweenProperty::Alpha:
        return [o](double v) { o->setAlpha(v); };
    case TweenProperty::Width:
        return [o](double v) { o->setWidth(v); };
    case TweenProperty::Height:
        return [o](double v) { o->setHeight(v); };
    }
    return [](double) {};
}

} // namespace

// The target must not be null. The tween keeps only a lifetime token, so it does not keep the
// object alive.
void Tweens::to(const std::shared_ptr<DisplayObject>& target,
                std::vector<std::pair<TweenProperty, double>> properties, TweenOptions options) {
    Tween tween{target.get(),
                target->lifetimeToken(),
                {},
                0,
                0,
                options.ease,
                std::move(options.onUpdate),
                std::move(options.onComplete)};
    tween.startMs = Runtime::current().now() + options.delaySeconds * 1000;
    tween.durationMs = options.seconds * 1000;
    DisplayObject* o = target.get();
    for (auto [property, end] : properties) {
        tween.channels.push_back(
            {keyOf(property), 0, end, reader(o, property), writer(o, property)});
    }
    add(std::move(tween));
}

// With a null owner there is no lifetime to watch, and the tween runs until it ends, is replaced
// or is killed.
void Tweens::value(const Lifetime* owner, const std::string& key, double from, double to,
                   std::function<void(double)> apply, TweenOptions options) {
    Tween tween{owner,
                owner ? owner->lifetimeToken() : std::weak_ptr<void>{},
                {},
                0,
                0,
                options.ease,
                std::move(options.onUpdate),
                std::move(options.onComplete)};
    tween.startMs = Runtime::current().now() + options.delaySeconds * 1000;
    tween.durationMs = options.seconds * 1000;
    // Reading back the given start lets update treat this channel like a property.
    tween.channels.push_back({key, from, to, [from] { return from; }, std::move(apply)});
    add(std::move(tween));
}

void Tweens::add(Tween tween) {
    for (auto& running : tweens_) {
        if (running->target != tween.target) continue;
        // Only channels with the same key are taken over: a new tween of "x" leaves the "y" of an
        // older one running.
        std::erase_if(running->channels, [&](const Channel& c) {
            return std::any_of(tween.channels.begin(), tween.channels.end(),
                               [&](const Channel& n) { return n.key == c.key; });
        });
    }
    std::erase_if(tweens_, [](const auto& t) { return t->channels.empty(); });
    tweens_.push_back(std::make_shared<Tween>(std::move(tween)));
}

void Tweens::killTweensOf(const void* target) {
    for (auto& t : tweens_) {
        // Clearing the channels, and not just removing the tween, also stops it in a snapshot that
        // update is walking.
        if (t->target == target) t->channels.clear();
    }
    std::erase_if(tweens_, [](const auto& t) { return t->channels.empty(); });
}

bool Tweens::isTweening(const void* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->target == target && !t->channels.empty(); });
}

void Tweens::update(double nowMs) {
    // Callbacks may add or kill tweens, so the loop walks a copy of the list that shares the
    // tweens. One added meanwhile waits for the next update.
    auto snapshot = tweens_;
    for (auto& t : snapshot) {
        if (t->channels.empty() || (t->target && t->alive.expired())) {
            t->channels.clear();
            continue;
        }
        if (nowMs < t->startMs) continue;
        // A duration of 0 finishes at once and avoids the division.
        double progress = t->durationMs <= 0 ? 1 : (nowMs - t->startMs) / t->durationMs;
        double k = easeValue(t->ease, progress);
        for (auto& c : t->channels) {
            if (!c.started) {
                c.from = c.read();
                c.started = true;
            }
            // The last step writes the exact end value, free of rounding.
            c.write(progress >= 1 ? c.to : c.from + (c.to - c.from) * k);
        }
        auto onUpdate = t->onUpdate;
        if (onUpdate) Runtime::current().runCallback(onUpdate);
        // onUpdate may have killed or replaced the tween, and then onComplete must not run.
        if (progress >= 1 && !t->channels.empty()) {
            // Cleared before onComplete, so that isTweening no longer counts this tween inside the
            // callback.
            t->channels.clear();
            auto onComplete = t->onComplete;
            if (onComplete) Runtime::current().runCallback(onComplete);
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->channels.empty(); });
}

} // namespace vz::platform
