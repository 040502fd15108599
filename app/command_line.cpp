/*
 * Turns the argument list into an Options value in one left-to-right pass that stops at the first
 * error. Flags set a bool; an option with a value pulls in the next argument, and the numeric ones
 * go through one strict parser and, where limits are defined, a range check. Clashes between
 * options are looked for after the pass, so their order on the line does not matter. Nothing is
 * printed or acted on here: the caller gets either an empty error or a sentence to show.
 */
#include "app/command_line.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace app {
namespace {
// One grammar for every number: plain decimal digits, a sign only in front, for reals a fraction
// and an exponent; no spaces, no hex, no infinity. Out of range is refused, never clamped.
// Reals are checked against that grammar by hand and then read by strtod: the browser build's
// library has no floating-point from_chars.
bool realGrammar(std::string_view s) {
    // digits counts the digits before any exponent, on both sides of the point together, so "5."
    // and ".5" pass while "." and "-" do not.
    size_t i = 0, digits = 0;
    auto run = [&] {
        size_t n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++n;
        return n;
    };
    if (i < s.size() && s[i] == '-') ++i;
    digits += run();
    if (i < s.size() && s[i] == '.') ++i, digits += run();
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent letter must bring at least one digit of its own: "1e3" and "1e-3" pass, "1e"
        // and "1e+" do not.
        if (run() == 0) return false;
    }
    // Anything left over spoils the whole text: "1.5x" stops with i at 3 of 4 characters.
    return i == s.size();
}

// Returns true only when the whole text is one number that fits N. On false the caller must not
// use out: the integer branch may already have stored leading digits, as it does for "12x".
template <class N>
bool parseNumber(std::string_view s, N& out) {
    if constexpr (std::is_floating_point_v<N>) {
        if (!realGrammar(s)) return false;
        // strtod needs a terminated string, which a string_view does not promise, hence the copy.
        const std::string text(s);
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE
        // would make a good number fail. "1e999" fits the grammar and is refused by this check.
        errno = 0;
        const double v = std::strtod(text.c_str(), &end);
        if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
        out = static_cast<N>(v);
        return true;
    } else {
        // from_chars takes a minus only for signed types, so "-1" fails for the unsigned seed. It
        // also stops quietly at the first foreign character, so p has to be compared with the end.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

// The level is narrowed to int after its check, so this limit must stay within the range of int.
constexpr long long kMaxLevel = 100000;
constexpr long long kMaxFrames = 10'000'000;  // about two days at 60 frames a second
constexpr double kMaxSeconds = 86400;         // a day of game time
// The speed multiplies the time step of each frame, so the lower bound has to stay above zero or a
// fixed-step run would be handed steps of no length.
constexpr double kMinSpeed = 0.05, kMaxSpeed = 1000;
constexpr double kMinDifficulty = 1, kMaxDifficulty = 5;  // the settings slider's range
}  // namespace

// The difficulty range is spelled out here and again in the parser's error text, so a change to
// the constants has to be repeated in both.
std::string usageText() {
    return "用法 / usage: lawn-defence [options]\n"
           "  --data-dir DIR     keep saves and settings in DIR\n"
           "  --scene NAME       start on scene NAME\n"
           "  --level N          start a battle of level N as a player who has got there:\n"
           "                     what the levels below N unlock can be chosen too (never\n"
           "                     written into the save; a win marks level N won)\n"
           "  --seed S           seed the random source (same seed and input, same battle)\n"
           "  --headless         no window and no sound\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --speed X          run X game seconds per real second\n"
           "  --fast             run unthrottled\n"
           "  --input FILE       play a script of timed pointer and key events\n"
           "  --screenshot FILE  write the last frame as PNG\n"
           "  --report           print one JSON line about the run at exit\n"
           "  --autoplay         a built-in player plays the battle; the run ends with it\n"
           "  --difficulty D     difficulty of the run, 1 to 5 (default 2)\n"
           "  --record FILE      write this run's input as an --input script\n"
           "  --version          print the version\n"
           "  --help             print this text\n";
}

// For an option given twice the later value wins, since each one simply overwrites its field.
// After an error the options hold whatever was read before it and should not be used.
ParseResult parseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    // Moves the loop's own index forward, so the value is not read again as an option. The next
    // argument is taken whatever it looks like, which is how "--level -1" gets as far as the range
    // check. At the end of the line it sets the error and returns null, and the caller's if then
    // skips its body.
    auto need = [&](int& i, const char* flag) -> const char* {
        if (i + 1 >= argc) {
            r.error = std::string(flag) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    // argv[0] is the program's name, so reading starts at 1. Testing the error here keeps the
    // first message from being overwritten by a later one.
    for (int i = 1; i < argc && r.error.empty(); ++i) {
        std::string_view a = argv[i];
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--difficulty") {
            double d;
            if ((v = need(i, "--difficulty"))) {
                // d is read only after parseNumber has set it, because || stops at the first true
                // test. The other ranged numbers rely on the same order.
                if (!parseNumber(std::string_view(v), d) || d < kMinDifficulty ||
                    d > kMaxDifficulty)
                    r.error =
                        "--difficulty needs a number from 1 to 5, got \"" + std::string(v) + "\"";
                else
                    o.difficulty = static_cast<float>(d);
            }
        } else if (a == "--record") {
            if ((v = need(i, "--record"))) {
                if (!*v)
                    r.error = "--record needs a file";
                else
                    o.recordFile = v;
            }
        } else if (a == "--data-dir") {
            if ((v = need(i, "--data-dir"))) {
                if (!*v)
                    r.error = "--data-dir needs a folder";
                else
                    o.dataDir = v;
            }
        } else if (a == "--scene") {
            if ((v = need(i, "--scene"))) {
                std::string_view s = v;
                // Separators and ".." are refused so that the value can only be a plain name, not
                // a path to somewhere else.
                if (s.empty() || s.find('/') != s.npos || s.find("..") != s.npos ||
                    s.find('\\') != s.npos)
                    r.error = "--scene needs a scene name, got \"" + std::string(s) + "\"";
                else
                    o.scene = v;
            }
        } else if (a == "--level") {
            long long n;
            if ((v = need(i, "--level"))) {
                if (!parseNumber(std::string_view(v), n) || n < 0 || n > kMaxLevel)
                    r.error = "--level needs a level number from 0 to " +
                              std::to_string(kMaxLevel) + ", got \"" + std::string(v) + "\"";
                else
                    o.level = static_cast<int>(n);
            }
        } else if (a == "--seed") {
            if ((v = need(i, "--seed"))) {
                // Parsed straight into the option, as any 64-bit value is a valid seed. Zero is
                // valid too, so seedGiven is what tells a chosen 0 from no seed at all.
                if (!parseNumber(std::string_view(v), o.seed))
                    r.error =
                        "--seed needs a whole number of 0 or more, got \"" + std::string(v) + "\"";
                else
                    o.seedGiven = true;
            }
        } else if (a == "--frames") {
            long long n;
            if ((v = need(i, "--frames"))) {
                // Zero is accepted, but the session tests its limit after a frame has run, so
                // "--frames 0" still plays one frame.
                if (!parseNumber(std::string_view(v), n) || n < 0 || n > kMaxFrames)
                    r.error = "--frames needs a frame count from 0 to " +
                              std::to_string(kMaxFrames) + ", got \"" + std::string(v) + "\"";
                else
                    o.frames = n;
            }
        } else if (a == "--seconds") {
            double s;
            if ((v = need(i, "--seconds"))) {
                if (!parseNumber(std::string_view(v), s) || s < 0 || s > kMaxSeconds)
                    r.error = "--seconds needs a number of seconds from 0 to 86400, got \"" +
                              std::string(v) + "\"";
                else
                    o.seconds = s;
            }
        } else if (a == "--speed") {
            double s;
            if ((v = need(i, "--speed"))) {
                if (!parseNumber(std::string_view(v), s) || s < kMinSpeed || s > kMaxSpeed)
                    r.error =
                        "--speed needs a number from 0.05 to 1000, got \"" + std::string(v) + "\"";
                else
                    o.speed = s;
            }
        } else if (a == "--input") {
            if ((v = need(i, "--input"))) o.inputFile = v;
        } else if (a == "--screenshot") {
            if ((v = need(i, "--screenshot"))) o.screenshot = v;
        } else {
            r.error = "unknown option \"" + std::string(a) + "\"";
        }
    }
    // These test whether the optionals are set, not their values, so "--level 0" also clashes with
    // a scene.
    if (r.error.empty() && o.scene && o.level)
        r.error = "--scene and --level cannot be used together";
    if (r.error.empty() && o.autoplay && o.inputFile)
        r.error = "--autoplay and --input cannot be used together";
    return r;
}

}  // namespace app
