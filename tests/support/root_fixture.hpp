#pragma once

#include "core/Startup.hpp"
#include "support/harness.hpp"

namespace vz::test {

// A runtime whose stage holds the game's root object, as the screens expect to find it.
class RootFixture : public RuntimeFixture {
protected:
    void SetUp() override {
        Startup::ACTIVE_STAGE = std::make_shared<Startup>();
        stage().addChild(Startup::ACTIVE_STAGE);
    }
    void TearDown() override {
        stage().removeChildren();
        RuntimeFixture::TearDown();
    }
    static Startup& root() { return *Startup::ACTIVE_STAGE; }
};

} // namespace vz::test
