/*
 * Boots the whole game to its main menu for tests that start from there. Sound, data and storage
 * folders and the stored launch state are put in place before boot, and TearDown releases the game
 * before it deletes the files.
 */
#pragma once

#include "core/Startup.hpp"
#include "platform/file_loader.hpp"
#include "platform/shared_object.hpp"
#include "platform/sound_silent.hpp"
#include "shell/GameClasses.hpp"
#include "support/first_launch.hpp"
#include "support/harness.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace vz::test {

// The game booted to its main menu over the build's data, with storage of its own that goes
// with the test.
class BootedGameFixture : public RuntimeFixture {
protected:
    void SetUp() override {
        folder = testFolder("vz-booted");
        pf::setSoundEngine(std::make_unique<pf::SilentSoundEngine>());
        pf::FileLoader::setDataFolder(VZ_TEST_DATA_DIR);
        pf::SharedObject::setStorageFolder((folder / "storage").string());
        storeLaunchedBefore();
        registerGameClasses();
        root = std::make_shared<Startup>();
        stage().addChild(root);
        root->boot();
        advance(4000);
        // A fatal failure here keeps the test body from running without a menu.
        ASSERT_TRUE(root->mainMenu() && root->mainMenu()->parent() == root.get());
    }
    void TearDown() override {
        root.reset();
        stage().removeChildren();
        // Shared objects are closed while their folder still exists, and only then are the files
        // removed.
        pf::SharedObject::closeAll();
        pf::SharedObject::setStorageFolder("");
        std::filesystem::remove_all(folder);
        RuntimeFixture::TearDown();
    }

    std::filesystem::path folder;
    std::shared_ptr<Startup> root;
};

} // namespace vz::test
