/*
 * Carries the parsed command line from parseCommandLine to the game session. An unset optional
 * means the option was not given, so the session can tell that from a value of zero.
 */
#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    std::optional<std::string> dataDir;
    std::optional<std::string> scene;
    std::optional<int> level;
    // Means something only when seedGiven is true; otherwise the session takes a seed from the
    // clock.
    uint64_t seed = 0;
    bool seedGiven = false;
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    double speed = 1.0;
    bool fast = false;
    std::optional<std::string> inputFile;
    std::optional<std::string> screenshot;
    bool report = false;
    bool autoplay = false;
    std::optional<float> difficulty;
    std::optional<std::string> recordFile;
    bool version = false;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was understood
};

ParseResult parseCommandLine(int argc, const char* const* argv);
std::string usageText();

}  // namespace app
