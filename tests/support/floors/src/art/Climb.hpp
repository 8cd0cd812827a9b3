#pragma once

// A drawing that reaches up to the shell: the floor check must name this line.
#include "shell/Startup.hpp"
#include "platform/display_object.hpp"
