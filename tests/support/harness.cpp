/*
 * Drives a headless runtime for the tests: it moves the virtual clock, finds display objects by
 * path, sends pointer input at them and collects errors. Every clock move goes through the same
 * wait for prepared art, so what a frame shows does not depend on worker speed. Errors that reach
 * the runtime's handler gather in one list, which a test may take and which the teardown otherwise
 * reports as a failure.
 */
#include "support/harness.hpp"

#include "art/ArtLibrary.hpp"
#include "platform/event.hpp"
#include "platform/secret_store.hpp"
#include "shell/GameState.hpp"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace vz::test {

std::shared_ptr<pf::Sprite> tapCounter(int& heard) {
    auto beneath = std::make_shared<pf::Sprite>();
    beneath->graphics().beginFill(0x336699);
    beneath->graphics().drawRect(-1000, -1000, 3000, 3000);
    beneath->graphics().endFill();
    // Each type has its own listener, so a press and the click that follows it are counted
    // separately.
    for (const auto& type : {pf::MouseEvent::MOUSE_DOWN, pf::MouseEvent::CLICK})
        beneath->addEventListener(type, beneath.get(), [&heard](pf::Event&) { ++heard; });
    return beneath;
}

void EventLog::listen(pf::EventDispatcher& source, const std::string& type,
                      const std::string& label) {
    // Captured by value below, since the listener runs after this call has returned. Label "a" and
    // type "b" give "a:b"; an empty label gives plain "b".
    std::string entry = label.empty() ? type : label + ":" + type;
    source.addEventListener(type, this, [this, entry](pf::Event&) { entries.push_back(entry); });
}

std::filesystem::path testFolder(const std::string& prefix) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    return std::filesystem::temp_directory_path() /
           (prefix + "-" + std::to_string(::getpid()) + "-" + test);
}

void awaitPreparedArt() {
    // When the minute is up the wait ends without an error, and the caller goes on with the art as
    // it is.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!art::preparedClassesReady() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RuntimeFixture::RuntimeFixture() {
    // Tests never touch the desktop's keyring.
    pf::SecretStore::setBackend(pf::SecretStore::Backend::File);
    rt.setErrorHandler([this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors_.push_back(e.what());
        } catch (...) {
            errors_.push_back("unknown error");
        }
    });
}

void RuntimeFixture::TearDown() {
    resetGameState();
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list. The reset comes first, so errors it sends to the handler are
    // checked too.
    EXPECT_TRUE(errors_.empty()) << "uncaught errors, first: " << errors_.front();
}

void RuntimeFixture::advance(double ms) {
    // Steps from tick to tick so that the art wait comes before each one. From 0 with ticks due at
    // 40 and 80, advance(100) moves to 40, then 80, then the remaining 20. A tick due exactly at
    // the target still runs.
    const double target = rt.now() + ms;
    while (rt.nextTickTime() <= target) {
        awaitPreparedArt();
        rt.advance(rt.nextTickTime() - rt.now());
    }
    rt.advance(std::max(0.0, target - rt.now()));
}

void RuntimeFixture::runFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        awaitPreparedArt();
        rt.runFrames(1);
    }
}

std::vector<std::string> RuntimeFixture::takeErrors() {
    // Leaves the list empty, so errors taken here no longer fail the test in TearDown, while later
    // ones do.
    return std::exchange(errors_, {});
}

pf::DisplayObject* RuntimeFixture::find(const std::string& path) {
    pf::DisplayObject* node = &stage();
    std::istringstream parts(path);
    std::string part;
    // An empty path yields no parts and so answers the stage itself. A missing child, or a step
    // below an object that is no container, answers null. The raw pointer does not keep the object
    // alive.
    while (std::getline(parts, part, '.')) {
        auto* container = dynamic_cast<pf::DisplayObjectContainer*>(node);
        if (!container) return nullptr;
        auto next = container->getChildByName(part);
        if (!next) return nullptr;
        node = next.get();
    }
    return node;
}

pf::DisplayObject& RuntimeFixture::get(const std::string& path) {
    auto* found = find(path);
    if (!found) throw std::runtime_error("no display object at " + path);
    return *found;
}

pf::Point RuntimeFixture::centreOf(const std::string& path) {
    pf::Rectangle b = get(path).getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

void RuntimeFixture::press(const std::string& path) {
    auto p = centreOf(path);
    pressAt(p.x, p.y);
}

void RuntimeFixture::release(const std::string& path) {
    auto p = centreOf(path);
    releaseAt(p.x, p.y);
}

void RuntimeFixture::click(const std::string& path) {
    auto p = centreOf(path);
    clickAt(p.x, p.y);
}

void RuntimeFixture::clickAt(double x, double y) {
    moveTo(x, y);
    pressAt(x, y);
    releaseAt(x, y);
}

} // namespace vz::test
