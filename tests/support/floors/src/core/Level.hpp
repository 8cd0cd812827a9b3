#pragma once

// Includes of its own floor and of lower ones pass.
#include "art/Climb.hpp"
#include "core/Level.hpp"
#include "platform/display_object.hpp"
