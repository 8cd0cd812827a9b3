#pragma once

#include "art/ClipClass.hpp"
#include "art/ClipDesign.hpp"
#include "art/Palette.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vz::art {

using Describe = std::function<ClipDesign()>;

// Registers a clip class: its art is described on first use, compiled once and shared by every
// instance; Library::create(className) makes a plain TimelineClip of it. A code class of the same
// name (a robot, a banner) registers its own factory afterwards and takes this art by name.
void defineClip(const std::string& className, Describe describe);

// Registers a colour variant: the design of another class in another palette. It shares that
// class's timeline and pose table; only its drawings are recorded anew.
void defineVariant(const std::string& className, const std::string& baseClassName,
                   const Palette& palette);

// The compiled art of a class, built on first use; none for an unknown name. Throws
// std::invalid_argument when the description is faulty.
std::shared_ptr<const ClipClass> findClipClass(const std::string& className);

// Starts compiling a class's own design on a worker thread; its first use then takes the result
// (waiting for it if need be, and rethrowing its error). Only for a description that reads nothing
// shared but its own captures. A variant prepares its base. Does nothing for an unknown class or
// one compiled already.
void prepareClipClass(const std::string& className);

// Whether every compile started ahead has finished, so that no first use waits for a worker.
bool preparedClassesReady();

// Prepares a light design whose parts nest heavy classes (a movie holding robots): describes it
// here, compiles it on a worker and starts compiling, each on a worker, the classes its parts name
// or create. A faulty description is left for its first use to report.
void prepareClipTree(const std::string& className);

// Whether a class prepared as a tree, and every class it started compiling, has finished; true
// as well for a class that was never prepared (there is nothing to wait for).
bool clipTreeReady(const std::string& className);

// Registers every clip family of the game. Called once at start-up (and by tests); later families
// add their registration here.
void registerAll();

} // namespace vz::art
