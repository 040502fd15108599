#pragma once
// Runs the real game binary and reads its one-line JSON report.
#include <sys/wait.h>

#include <array>
#include <cstdio>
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

}  // namespace testing_support
