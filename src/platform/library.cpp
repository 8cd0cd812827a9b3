/*
 * Maps class names to factories in one process-wide table, built on first use so that define() may
 * run during static initialisation. Defining a name again replaces its factory for later create()
 * calls.
 */
#include "platform/library.hpp"

#include <unordered_map>

namespace vz::platform {

namespace {

std::unordered_map<std::string, Library::Factory>& registry() {
    static std::unordered_map<std::string, Library::Factory> classes;
    return classes;
}

} // namespace

void Library::define(const std::string& className, Factory factory) {
    registry()[className] = std::move(factory);
}

bool Library::has(const std::string& className) {
    return registry().contains(className);
}

DisplayObjectPtr Library::create(const std::string& className) {
    auto found = registry().find(className);
    if (found == registry().end()) return nullptr;
    return found->second();
}

} // namespace vz::platform
