/*
 * Checks command line parsing, input scripts and frame time percentiles by calling them directly,
 * without running a battle. Command lines go through a small local helper, and the error string of
 * the result decides each case: empty means accepted, anything else is the reason for the refusal.
 * Scripts instead return an empty result and fill the error string passed in. Range tables often
 * put a limit beside the first value past it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"
#include "app/input_script.h"
#include "app/report.h"

namespace {
app::ParseResult parse(std::vector<const char*> args) {
    // The parser receives arguments as main would, so a program name has to fill slot 0; without
    // it the first flag would sit in that slot. The list is taken by value, so the insert leaves
    // the caller's copy alone.
    args.insert(args.begin(), "lawn-defence");
    return app::parseCommandLine(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(CommandLineTest, AcceptsTheDocumentedFlags) {
    auto r = parse(
        {"--data-dir", "/tmp/x",     "--level",      "3",   "--seed",   "9",        "--headless",
         "--seconds",  "2.5",        "--speed",      "4",   "--fast",   "--report", "--screenshot",
         "a.png",      "--autoplay", "--difficulty", "4.5", "--record", "run.txt"});
    // Ends the test on an error, because the lines below dereference optionals that a refused
    // command line may leave empty.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_FLOAT_EQ(*r.options.difficulty, 4.5f);
    EXPECT_EQ(*r.options.recordFile, "run.txt");
    EXPECT_EQ(*r.options.level, 3);
    EXPECT_EQ(r.options.seed, 9u);
    EXPECT_TRUE(r.options.headless && r.options.fast && r.options.report);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_DOUBLE_EQ(r.options.speed, 4);
}

TEST(CommandLineTest, RejectsBadFlagsAndValues) {
    // Besides unknown flags, missing values and malformed ones, two entries combine flags that
    // exclude each other: a scene with a level, and autoplay with an input script.
    std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--level"},
        {"--level", "x"},
        {"--level", "-1"},
        {"--seed", "-3"},
        {"--frames", "1.5"},
        {"--seconds", "soon"},
        {"--speed", "0"},
        {"--scene", "../x"},
        {"--scene", "A", "--level", "1"},
        {"--data-dir", ""},
        {"--record", ""},
        {"--autoplay", "--input", "a.txt"},
    };
    for (auto& args : bad) EXPECT_NE(parse(args).error, "") << args[0];
}

TEST(CommandLineTest, EveryNumberIsReadStrictlyAndWithinItsRange) {
    // One grammar for all: no hex, no spaces on either side, no infinity, no sign on counts.
    const char* notNumbers[] = {"0x10", " 5", "5 ", "+5", "inf", "nan", "", "1e999"};
    for (const char* flag :
         {"--level", "--seed", "--frames", "--seconds", "--speed", "--difficulty"})
        for (const char* v : notNumbers)
            EXPECT_NE(parse({flag, v}).error, "") << flag << " \"" << v << "\"";
    struct Case {
        const char* flag;
        const char* value;
        bool ok;
    };
    // The larger seed limit is 2^64 - 1; one more must be refused rather than wrap round to 0.
    const Case ranges[] = {
        {"--seconds", "86400", true},
        {"--seconds", "86400.5", false},
        {"--seconds", "1e308", false},
        {"--speed", "0.05", true},
        {"--speed", "1e-300", false},
        {"--speed", "1000", true},
        {"--speed", "1001", false},
        {"--frames", "10000000", true},
        {"--frames", "10000001", false},
        {"--level", "100001", false},
        {"--seed", "18446744073709551615", true},
        {"--seed", "18446744073709551616", false},
        {"--difficulty", "1", true},
        {"--difficulty", "0.99", false},
        {"--difficulty", "5", true},
        {"--difficulty", "5.01", false},
    };
    for (const auto& c : ranges) {
        auto r = parse({c.flag, c.value});
        EXPECT_EQ(r.error.empty(), c.ok) << c.flag << " " << c.value << ": " << r.error;
        // A refusal must quote the value as typed, so 86400.5 has to appear unrounded in the
        // message.
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.value), std::string::npos) << r.error;
        }
    }
}

TEST(InputScriptTest, ParsesEventsInTimeOrderAndNamesTheBadLine) {
    std::string err;
    // The lines are out of order on purpose. Sorted by time, the click at 0.5 fills events 0 to 2,
    // the text at 1 is event 3, and the key at 2.0 gives events 4 and 5; the comment and the blank
    // line add nothing.
    auto s =
        app::InputScript::parse("# opening\n2.0 key 1\n0.5 click 1.5 -0.5\n\n1 text 你好\n", err);
    ASSERT_TRUE(s) << err;
    ASSERT_EQ(s->events.size(), 6u);  // click = move, down, up; key = down, up
    EXPECT_DOUBLE_EQ(s->events[0].time, 0.5);
    EXPECT_EQ(s->events[3].event.text, "你好");
    EXPECT_EQ(s->events[4].event.key, eng::Key::Num1);
    auto named = app::InputScript::parse("3 click-on ExitButton\n4 move-on Card\n", err);
    ASSERT_TRUE(named) << err;
    ASSERT_EQ(named->events.size(), 4u);
    EXPECT_EQ(named->events[0].target, "ExitButton");
    EXPECT_EQ(named->events[2].event.kind, eng::InputEvent::Kind::PointerUp);
    EXPECT_EQ(named->events[3].space, app::ScriptEvent::Space::Object);
    // A valid first line precedes each bad one, so the error must count lines and say 2.
    for (const char* text : {"1 click 2\n", "1 jump 1 1\n", "1 key nope\n", "x click 1 1\n",
                             "1 click-on\n", "1 jump-on A\n"}) {
        EXPECT_FALSE(app::InputScript::parse(std::string("0 key a\n") + text, err)) << text;
        EXPECT_NE(err.find("line 2"), std::string::npos) << text << err;
    }
}

TEST(FrameTimesTest, PercentilesComeWithinABucketOfTheSortedFrames) {
    app::FrameTimes none;
    EXPECT_EQ(none.percentileMs(0.5), 0);

    app::FrameTimes t;
    for (int ms = 1; ms <= 100; ++ms) t.add(ms * 1e-3);
    t.add(20.0);  // a 20 s stall lands in the top bucket
    struct Case {
        double q, ms;
    };
    // With 101 samples the median is the 51st, 51 ms, and 0.99 falls on the 100th, 100 ms. The
    // maximum reads about 10000 ms although the stall took 20000, since the top bucket has no
    // upper end.
    for (Case c : {Case{0.5, 51}, Case{0.99, 100}, Case{0.01, 2}, Case{1.0, 10000}})
        EXPECT_NEAR(t.percentileMs(c.q), c.ms, c.ms * 0.03) << c.q;
    EXPECT_EQ(t.count(), 101);
}
