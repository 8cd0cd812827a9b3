#pragma once

namespace vz {

// Context help. For now only the question that the power banners wait on.
class HelpSystem {
public:
    // Whether a help card is showing.
    static bool isActive() { return cardShowing; }

    static inline bool cardShowing = false;
};

} // namespace vz
