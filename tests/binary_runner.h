#pragma once
// Runs the real game binary and reads its one-line JSON report.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/json.h"

namespace testing_support {

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs a shell command line and keeps its standard output.
inline RunResult runCommand(const std::string& cmd) {
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

inline RunResult run(const std::string& args) {
    return runCommand(std::string(LAWN_BINARY) + " " + args + " 2>/dev/null");
}

// The last line of the output as JSON (discarded when it is not JSON).
inline eng::Json lastLine(const std::string& out) {
    auto end = out.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    auto start = out.rfind('\n', end);
    return eng::Json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1),
                            nullptr, false);
}

// Levels with a dialogue wait for it: it opens when the pan to the walkers and back is over
// (4.5 s in, on a level that offers no card choice), each click anywhere performs one step, and
// the click after the script's last step sends the neighbour away and starts the battle. The
// clicks go to the window's top-left corner, over the house, where nothing else takes them.
inline constexpr double kDialogueOpens = 4.5;
inline constexpr double kDialogueFirstClick = 0.1;  // after it opens
inline constexpr double kDialogueClickEvery = 0.05;

// Clicks the level's dialogue takes (its steps and the closing one); 0 for a level without one.
inline int dialogueClicks(int level) {
    std::ifstream in(std::string(LAWN_SOURCE_ASSETS) + "/Json/Dialog/LevelDialogs.json");
    auto table = eng::Json::parse(in, nullptr, false);
    auto it = table.find("LevelDialog" + std::to_string(level));
    if (it == table.end()) return 0;
    return static_cast<int>((*it)["steps"].size()) + 1;
}

// How much later the battle starts than it would without the dialogue.
inline double dialogueDelay(int level) {
    const int n = dialogueClicks(level);
    return n == 0 ? 0 : kDialogueFirstClick + kDialogueClickEvery * (n - 1) + 0.01;
}

// An input script for a level: its dialogue clicked through once it opens at `opens` seconds,
// and `script` with every event from then on moved later by the dialogue's delay, so that it
// meets the battle as it did before the level had a dialogue.
inline std::string throughDialogue(int level, const std::string& script = "",
                                   double opens = kDialogueOpens) {
    const int n = dialogueClicks(level);
    const double shift = dialogueDelay(level);
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::to_string(opens + kDialogueFirstClick + kDialogueClickEvery * i) +
               " click-px 4 4\n";
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        double t = 0;
        size_t used = 0;
        bool timed = !line.empty() && line[0] != '#';
        if (timed) {
            try {
                t = std::stod(line, &used);
            } catch (...) {
                timed = false;
            }
        }
        if (timed && t >= opens)
            out += std::to_string(t + shift) + line.substr(used) + "\n";
        else
            out += line + "\n";
    }
    return out;
}

}  // namespace testing_support
