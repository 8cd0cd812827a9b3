#pragma once

#include "ui/CursorClass.hpp"

namespace vz {

// The pointer's pre-drawn symbol: frames 1 to 20 are the press animation, "endAnimation" its
// resting look, and five further looks follow. It never takes a tap meant for what lies beneath.
class reticleCursor : public CursorClass {
public:
    explicit reticleCursor(Key key);

private:
    void makeDeaf();
};

} // namespace vz
