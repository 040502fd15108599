#pragma once
// The engine log: levels, UTF-8 text, a short in-memory history that tests read. Texts are
// built with fmt::format; the game's texts number their places, "Undefined level: {0}".
#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void write(LogLevel level, std::string_view text);
inline void debug(std::string_view t) { write(LogLevel::Debug, t); }
inline void info(std::string_view t) { write(LogLevel::Info, t); }
inline void warn(std::string_view t) { write(LogLevel::Warning, t); }
inline void error(std::string_view t) { write(LogLevel::Error, t); }

// Lines below this level are not printed (they are still kept in the history).
void setPrintLevel(LogLevel level);
const std::vector<LogLine>& history();
void clearHistory();
// True when a kept line contains `needle` (at `level` or above).
bool contains(std::string_view needle, LogLevel atLeast = LogLevel::Debug);
}  // namespace log

}  // namespace eng
