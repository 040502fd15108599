#pragma once
// Shared fixture: a fresh world, an empty log, a fixed seed, a private data folder and every
// registered static holder reset, per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/statics.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace testing_support {

inline std::filesystem::path freshTempDir(const std::string& tag) {
    auto base = std::filesystem::temp_directory_path() /
                ("lawn-test-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}

// A stand-in sprite-alpha sampler for one test; the one before it comes back however the test ends.
class ScopedAlphaSampler {
  public:
    explicit ScopedAlphaSampler(eng::SpriteAlphaSampler s)
        : saved_(eng::setSpriteAlphaSampler(s)) {}
    ~ScopedAlphaSampler() { eng::setSpriteAlphaSampler(saved_); }
    ScopedAlphaSampler(const ScopedAlphaSampler&) = delete;
    ScopedAlphaSampler& operator=(const ScopedAlphaSampler&) = delete;

  private:
    eng::SpriteAlphaSampler saved_;
};

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::log::clearHistory();
        eng::rng().reseed(1);
        savedRoots = eng::resources::roots();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = freshTempDir(std::string(info->test_suite_name()) + "-" + info->name());
        eng::files::setDataDir(dataDir);
        eng::prefs::reload();
        world = std::make_unique<eng::World>();
        world->makeCurrent();
        eng::statics::resetAll();
    }
    void TearDown() override {
        world.reset();
        eng::statics::resetAll();
        // A test that points the resources elsewhere must not leave the next test without assets.
        eng::resources::setRoots(savedRoots);
        std::filesystem::remove_all(dataDir);
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) world->tick(dt);
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void seconds(double s, double dt = 1.0 / 60) { frames(static_cast<int>(s / dt + 0.5), dt); }

    std::filesystem::path dataDir;
    std::vector<std::filesystem::path> savedRoots;
    std::unique_ptr<eng::World> world;
};

}  // namespace testing_support
