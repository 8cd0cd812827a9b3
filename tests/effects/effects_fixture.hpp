#pragma once

#include "art/ArtLibrary.hpp"
#include "battle/BattleScreen.hpp"
#include "core/Startup.hpp"
#include "effects/EffectClasses.hpp"
#include "effects/Particle.hpp"
#include "platform/library.hpp"
#include "support/root_fixture.hpp"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace vz::test {

// The root on the stage with a battle-like holder in it, the effects registered, an empty
// particle registry and a uniform source the test can script: queued draws come first, then
// `fallback`.
class EffectsFixture : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        art::registerAll();
        registerEffectClasses();
        Particle::resetShared();
        holder = std::make_shared<pf::Sprite>();
        holder->setName("holder");
        root().addChild(holder);
        rt.setRandomSource([this] {
            if (draws.empty()) return fallback;
            double r = draws.front();
            draws.pop_front();
            return r;
        });
    }
    void TearDown() override {
        holder.reset();
        BattleScreen::CURRENT_GAME.reset();
        BattleScreen::CURRENT_PLAYER.reset();
        Startup::DEVICE_QUALITY = "high";
        RootFixture::TearDown();
        Particle::resetShared();
    }

    // Made by name inside one callback, the way game code makes it.
    template <class T = Particle> std::shared_ptr<T> make(const std::string& className) {
        auto made = pf::Library::create<T>(className);
        if (!made) throw std::runtime_error("no class " + className);
        return made;
    }
    // Runs `fn` as one top-level callback (deferred first-frame scripts run at its end).
    void inCallback(const std::function<void()>& fn) { rt.runCallback(fn); }

    // Every particle under a container.
    static int countParticles(const pf::DisplayObjectContainer& container,
                              const std::string& className = {}) {
        int count = 0;
        for (const auto& child : container.children()) {
            if (auto* p = dynamic_cast<const Particle*>(child.get())) {
                if (className.empty() || p->art().className() == className) ++count;
            }
            if (auto* c = dynamic_cast<const pf::DisplayObjectContainer*>(child.get()))
                count += countParticles(*c, className);
        }
        return count;
    }

    std::shared_ptr<pf::Sprite> holder;
    std::deque<double> draws;
    double fallback = 0.5;
};

} // namespace vz::test
