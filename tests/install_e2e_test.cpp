// The installed game: `cmake --install` into a fresh prefix lays out the binary, every asset, the
// desktop entry and the icons, and the binary started from another folder plays a level from its
// installed assets alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "binary_runner.h"
#include "test_support.h"

namespace {
namespace fs = std::filesystem;
using testing_support::lastLine;
using testing_support::runCommand;

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = testing_support::freshTempDir(std::string("install-") + info->name());
        prefix = root / "prefix";
        elsewhere = root / "elsewhere";
        fs::create_directories(elsewhere);
        auto r = runCommand(std::string(LAWN_CMAKE) + " --install " + LAWN_BUILD_DIR +
                            " --prefix " + prefix.string() + " 2>&1");
        ASSERT_EQ(r.status, 0) << r.out;
        assets = prefix / "share/lawn-defence/assets";
    }
    void TearDown() override { fs::remove_all(root); }

    // The installed binary, started in `elsewhere` with no asset override.
    testing_support::RunResult play(const std::string& args) {
        return runCommand("cd " + elsewhere.string() + " && env -u LAWN_ASSETS " +
                          (prefix / "bin/lawn-defence").string() + " --data-dir " +
                          (root / "data").string() + " " + args + " 2>/dev/null");
    }

    fs::path root, prefix, elsewhere, assets;
};

// Every file under `from` (but the skipped subfolder) has its copy under `to`.
void expectAllCopied(const fs::path& from, const fs::path& to, const fs::path& skip = {}) {
    int files = 0;
    for (auto it = fs::recursive_directory_iterator(from); it != fs::end(it); ++it) {
        auto rel = fs::relative(it->path(), from);
        if (!skip.empty() && rel == skip) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        ++files;
        EXPECT_TRUE(fs::is_regular_file(to / rel)) << rel;
    }
    EXPECT_GT(files, 0) << from;
}

// Width and height from a PNG's header chunk (0, 0 when it is no PNG).
std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(sig, sig + 8, h) || std::string(h + 12, h + 16) != "IHDR") return {};
    auto be = [&](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 |
               uint32_t(h[at + 3]);
    };
    return {be(16), be(20)};
}

TEST_F(InstallTest, PlaysALevelFromAnotherFolderOnItsInstalledAssets) {
    auto r = play("--level 1 --headless --seconds 5 --report");
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = lastLine(r.out);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["scene"], "GameScene");
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["outcome"], "running");
    EXPECT_NEAR(report["game_time"].get<double>(), 5, 0.05);

    // The installed copy is what it reads, not the build tree's: without it the level is gone.
    fs::remove(assets / "Scenes/GameScene.json");
    auto without = play("--level 1 --headless --seconds 1 --report");
    EXPECT_EQ(without.status, 2) << without.out;
    EXPECT_EQ(without.out.find("GameScene"), std::string::npos) << without.out;
}

TEST_F(InstallTest, LaysOutAssetsDesktopEntryAndIcons) {
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin/lawn-defence"));
    expectAllCopied(LAWN_SOURCE_ASSETS, assets, "Sounds/recipes");
    expectAllCopied(LAWN_GENERATED_ASSETS, assets);  // the rendered sounds
    EXPECT_FALSE(fs::exists(assets / "Sounds/recipes"));

    std::ifstream desktop(prefix / "share/applications/lawn-defence.desktop");
    std::string text((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u) << text;
    for (const char* line : {"\nType=Application\n", "\nExec=lawn-defence\n",
                             "\nIcon=lawn-defence\n", "\nCategories=Game;StrategyGame;\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    auto icons = prefix / "share/icons/hicolor";
    EXPECT_TRUE(fs::is_regular_file(icons / "scalable/apps/lawn-defence.svg"));
    for (uint32_t size : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        auto png = icons / (std::to_string(size) + "x" + std::to_string(size)) / "apps" /
                   "lawn-defence.png";
        EXPECT_EQ(pngSize(png), std::make_pair(size, size)) << png;
    }
}

}  // namespace
