/*
 * Keeps recent log lines in memory and echoes those at or above a threshold to stderr. write()
 * stores a line whatever its level, so history() and contains() also see lines that were not
 * printed. The threshold is read from LAWN_LOG on first use, and setPrintLevel() replaces it.
 */
#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {
constexpr size_t kHistoryLimit = 4000;

LogLevel initialPrintLevel() {
    const char* env = std::getenv("LAWN_LOG");
    if (!env) return LogLevel::Info;
    if (!std::strcmp(env, "debug")) return LogLevel::Debug;
    if (!std::strcmp(env, "warn")) return LogLevel::Warning;
    if (!std::strcmp(env, "error")) return LogLevel::Error;
    if (!std::strcmp(env, "none")) return static_cast<LogLevel>(9);
    return LogLevel::Info;
}

LogLevel& printLevel() {
    static LogLevel level = initialPrintLevel();
    return level;
}

std::vector<LogLine>& lines() {
    static std::vector<LogLine> v;
    return v;
}

const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warn] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

namespace log {
void write(LogLevel level, std::string_view text) {
    auto& v = lines();
    // Drops the older half in one go, so the costly shift of the vector is rare: at 4000 lines the
    // first 2000 go, and the new line makes 2001.
    if (v.size() >= kHistoryLimit) v.erase(v.begin(), v.begin() + kHistoryLimit / 2);
    v.push_back({level, std::string(text)});
    if (level >= printLevel()) {
        // A string_view need not end in a zero byte, so its length is passed along.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
}
void setPrintLevel(LogLevel level) { printLevel() = level; }
const std::vector<LogLine>& history() { return lines(); }
void clearHistory() { lines().clear(); }
bool contains(std::string_view needle, LogLevel atLeast) {
    for (auto& l : lines())
        if (l.level >= atLeast && l.text.find(needle) != std::string::npos) return true;
    return false;
}
}  // namespace log

}  // namespace eng
