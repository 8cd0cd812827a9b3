#pragma once

#include "platform/display_object.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vz::platform {

enum class Ease { Linear, EaseOutQuad, EaseInOutQuad, EaseOutQuint, EaseInOutQuint };

double easeValue(Ease ease, double t);

enum class TweenProperty { X, Y, ScaleX, ScaleY, Rotation, Alpha, Width, Height };

struct TweenOptions {
    double seconds = 0;
    Ease ease = Ease::Linear;
    double delaySeconds = 0;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

// Property tweens timed in seconds on the virtual clock, updated once a tick. A new tween of a
// property of an object replaces the running one of that property and starts from the current
// value. A tween whose properties have all been taken over ends without its onComplete.
class Tweens {
public:
    void to(const std::shared_ptr<DisplayObject>& target,
            std::vector<std::pair<TweenProperty, double>> properties, TweenOptions options);
    // A tween of any value, keyed by (owner, key) for replacement and killing.
    void value(const Lifetime* owner, const std::string& key, double from, double to,
               std::function<void(double)> apply, TweenOptions options);

    void killTweensOf(const void* target);
    bool isTweening(const void* target) const;
    void update(double nowMs);

private:
    struct Channel {
        std::string key;
        double from;
        double to;
        std::function<double()> read;
        std::function<void(double)> write;
        bool started = false;
    };
    struct Tween {
        const void* target;
        std::weak_ptr<void> alive;
        std::vector<Channel> channels;
        double startMs;
        double durationMs;
        Ease ease;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    void add(Tween tween);

    std::vector<std::shared_ptr<Tween>> tweens_;
};

} // namespace vz::platform
