#pragma once

#include "platform/display_object.hpp"
#include "platform/runtime.hpp"
#include "platform/sprite.hpp"
#include "platform/stage.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vz::test {

namespace pf = vz::platform;

// Records events by type (and optionally a label) in the order they arrive.
class EventLog : public pf::Lifetime {
public:
    void listen(pf::EventDispatcher& source, const std::string& type,
                const std::string& label = {});
    void note(const std::string& entry) { entries.push_back(entry); }
    std::vector<std::string> entries;
};

// A sprite far larger than any window, to lie beneath a screen under test: it counts every press
// and click that reaches it in `heard`, which must outlive it.
std::shared_ptr<pf::Sprite> tapCounter(int& heard);

// A folder of the running test's own under the temporary folder, named from the prefix, the
// process and the test (a parameterised test's "/" becomes "_", so that the folder is one level).
std::filesystem::path testFolder(const std::string& prefix);

// Waits (a minute at most) until every art compile started ahead on a worker has finished.
void awaitPreparedArt();

// A headless runtime with a virtual clock. Errors that reach the runtime's handler are collected
// and fail the test unless it takes them with takeErrors(). The game's class-wide state is put
// back at the end of every test, so a fixture tears down only what it set up outside the game.
class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture();
    void TearDown() override;

    pf::Stage& stage() { return rt.stage(); }
    // Art compiling ahead on workers finishes before the clock moves, as on an idle machine, so
    // that what a test sees after some frames does not hang on how fast the compile runs.
    void advance(double ms);
    void runFrames(int frames);

    // An object by a dotted path of child names from the stage ("menu.startButton").
    pf::DisplayObject* find(const std::string& path);
    pf::DisplayObject& get(const std::string& path);

    // Pointer input at the centre of an object, or at a point in design units.
    void press(const std::string& path);
    void release(const std::string& path);
    void click(const std::string& path);
    void pressAt(double x, double y) { stage().pointerDown(x, y); }
    void releaseAt(double x, double y) { stage().pointerUp(x, y); }
    void clickAt(double x, double y);
    void moveTo(double x, double y) { stage().pointerMove(x, y); }

    std::vector<std::string> takeErrors();

    pf::Runtime rt;

private:
    pf::Point centreOf(const std::string& path);
    std::vector<std::string> errors_;
};

} // namespace vz::test
