#include "art/ArtLibrary.hpp"
#include "art/TimelineClip.hpp"
#include "platform/library.hpp"
#include "support/harness.hpp"
#include "support/test_clip_art.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

// Counts heap allocations while a test asks for it. Replaces the global allocation functions of
// this test binary only.
namespace {
bool counting = false;
long allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vz::test {
namespace {

class PosingTest : public RuntimeFixture {};

// Posing is a table lookup and a few setters: entering frames whose parts are all in place must
// not touch the heap, or every robot on screen would allocate every frame.
TEST_F(PosingTest, EnteringPosedFramesAllocatesNothing) {
    art::registerAll();
    art::registerTestClipArt();
    auto clip = pf::Library::create<art::TimelineClip>("artTestClip");
    ASSERT_NE(clip, nullptr);
    stage().addChild(clip);
    struct Run {
        const char* segment;
        int first, last; // no span part comes or goes inside
    };
    for (const Run& run : {Run{"idle", 2, 11}, Run{"hit", 26, 31}}) {
        clip->gotoAndStop(run.segment);
        allocations = 0;
        counting = true;
        for (int frame = run.first; frame <= run.last; ++frame)
            clip->gotoAndStop(frame);
        counting = false;
        EXPECT_EQ(allocations, 0) << run.segment;
        EXPECT_EQ(clip->currentFrame(), run.last);
    }
}

} // namespace
} // namespace vz::test
