// Inputs the fuzzers found are replayed through the same entry points as the fuzz targets, so a
// mended fault stays mended in the normal (and the sanitizer) test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/entries.h"
#include "platform/log.h"

namespace fs = std::filesystem;

TEST(FuzzRegression, EveryKeptInputKeepsTheParsersPromises) {
    for (const auto& entry : fuzz::entries()) {
        const fs::path dir = fs::path(LAWN_FUZZ_DIR) / "regressions" / entry.name;
        ASSERT_TRUE(fs::is_directory(dir)) << "each fuzz target keeps its cases in " << dir;
        std::vector<fs::path> cases;
        for (auto& f : fs::directory_iterator(dir))
            if (f.is_regular_file()) cases.push_back(f.path());
        std::sort(cases.begin(), cases.end());
        for (const auto& file : cases) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            fuzz::Outcome o = entry.run(text.str());
            EXPECT_EQ(o.problem, "") << file;
        }
    }
    eng::log::clearHistory();
}
