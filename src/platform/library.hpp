#pragma once

#include "platform/display_object.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vz::platform {

// Creates clips by class name: art, or code classes registered under a name (a robot, a tile).
// Registration is explicit (a static library drops unused static initialisers).
class Library {
public:
    using Factory = std::function<DisplayObjectPtr()>;

    static void define(const std::string& className, Factory factory);
    static bool has(const std::string& className);
    // A new instance, or none for an unknown name.
    static DisplayObjectPtr create(const std::string& className);
    template <class T> static std::shared_ptr<T> create(const std::string& className) {
        return std::dynamic_pointer_cast<T>(create(className));
    }
};

} // namespace vz::platform
