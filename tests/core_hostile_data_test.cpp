// Hostile data files: every one is refused with its file and JSON path, and the game goes on.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

#include "platform/files.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/templates.h"
#include "test_support.h"

using namespace eng;

namespace {
// Points the resource loader at an assets folder below the test's own data directory, so a test
// can plant any file there and load it by its usual relative path.
class HostileDataTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        assets = dataDir / "assets";
        resources::setRoots({assets});
    }
    // Takes a path relative to assets, extension included, and replaces the whole file. The stream
    // is a temporary that closes at the end of its statement, so the text is complete on disk when
    // write returns.
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((assets / rel).parent_path());
        std::ofstream(assets / rel) << text;
    }
    std::filesystem::path assets;
};

// Repeats open, then puts inner, then repeats close: nested(2, "[", "1", "]") gives "[[1]]". The
// caller picks an open and a close that match.
std::string nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}
}  // namespace

TEST_F(HostileDataTest, JsonErrorsOfEveryKindNameTheFileAndPath) {
    struct Case {
        std::string text, expect;
    };
    // 1e400 does not fit a double, while 3e39 does and is only past the largest float, about
    // 3.4e38, hence the two different messages. In the third case one array element was already
    // read, so the fault is at index 1. The text of 300 brackets appears twice, once for the path
    // and once for the reason.
    const Case cases[] = {
        {R"({"MusicVolume": 1e400})", "in.json: /MusicVolume: not valid JSON"},
        {R"({"a": [1, 2, 3e39]})", "in.json: /a/2: number 3e39 is out of range"},
        {R"({"a": {"b": [true, }})", "in.json: /a/b/1: not valid JSON"},
        {R"({"a": 1} trailing)", "in.json: /: not valid JSON"},
        {nested(300, "[", "1", "]"), "in.json: /0/0/0/"},
        {nested(300, "[", "1", "]"), "nested deeper than 256 levels"},
        {nested(20000, "{\"a\":", "1", "}"), "nested deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        // Without this, a message logged by an earlier case could satisfy the check of a later
        // one.
        log::clearHistory();
        // The deepest text is over 100,000 characters long, so a failure prints just its start.
        EXPECT_FALSE(parseJson(c.text, "in.json").has_value()) << c.text.substr(0, 40);
        EXPECT_TRUE(log::contains(c.expect, LogLevel::Error)) << c.expect;
    }
    // The limits themselves still read.
    EXPECT_TRUE(parseJson(nested(256, "[", "1", "]"), "in.json").has_value());
    // 3.4e38 lies just under the largest float, and 18446744073709551615 is the largest unsigned
    // 64-bit integer.
    EXPECT_TRUE(parseJson(R"([3.4e38, -3.4e38, 18446744073709551615])", "in.json").has_value());
}

TEST(JsonReading, GivesWhatAPlainReadingGivesOrFailsWhereItFails) {
    // Spacing, escapes, UTF-8 at the edges of what is valid, numbers at the edges of their
    // kinds, repeated keys: each reads to the same document (number kinds included) as a plain
    // reading of the same text, or fails as it does.
    const std::string cases[] = {
        "{\n  \"a\" : [ 1 ,\n\t2 ],\r\n  \"b\": \"x  y\t z\"\n}",
        R"(["say \"hi  there\"  ", "ends in \\", " \\\"  ", "\/\b\f\n\r\t"])",
        R"(["\u00e9\u4e2d", "\ud83d\ude00", "\ud83d"])",
        "\xEF\xBB\xBF  {\"bom\": true}",
        "[\"草坪保卫战\", "
        "\"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"]",
        "[\"\xC0\x80\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xE4\xB8\"]",
        "[\"\xFF\"]",
        "[0, -0, 7, -7, 1.5, -2.5e-3, 1E+3, 18446744073709551615, 18446744073709551616]",
        "[-9223372036854775808, -9223372036854775809, 1e-400, 3.4e38]",
        "[01]",
        "[1.]",
        "[.5]",
        "[1e]",
        "[+1]",
        "[-]",
        R"({"a": 1, "a": [2], "b": {"c": {}}, "d": []})",
        "[1\n2]",
        "[true\tfalse]",
        "[tru]",
        "[nul]",
        "{\"a\" \"b\"}",
        "{\"a\": 1,}",
        "[1,]",
        "[\"unterminated  ]",
        "[\"new\nline\"]",
        "[\"bad \\x escape\"]",
        "",
        "   ",
        "{} {}",
        "\"just a string\"",
    };
    for (const auto& text : cases) {
        // With exceptions turned off, bad text gives a discarded value instead of a throw. That is
        // the counterpart of the empty optional from parseJson.
        const Json plain = Json::parse(text, nullptr, false);
        const auto ours = parseJson(text, "in.json");
        EXPECT_EQ(ours.has_value(), !plain.is_discarded()) << text;
        // The expectation above does not stop the loop, so this guard keeps dump() away from an
        // empty optional when the two readings disagree.
        if (ours && !plain.is_discarded()) {
            // Dumped text tells 1 from 1.0, so a number that changed its kind is noticed although
            // the values compare equal.
            EXPECT_EQ(ours->dump(), plain.dump()) << text;
        }
    }
    // A fault is placed where it stands in the file.
    log::clearHistory();
    // The blank line and the double space before the 2 both count: the 2 is the twelfth character
    // of the third line. A reader that squeezed whitespace first would report another place.
    EXPECT_FALSE(parseJson("{\n\n  \"a\": [1  2]\n}", "in.json").has_value());
    EXPECT_TRUE(log::contains("at line 3, column 12", LogLevel::Error));
}

TEST_F(HostileDataTest, ASharedDocumentIsReadAgainOnceItsFileChanges) {
    write("Json/Table.json", R"({"v": 1})");
    auto first = resources::loadSharedJson("Json/Table");
    ASSERT_TRUE(first);
    EXPECT_EQ(resources::loadSharedJson("Json/Table"), first);  // parsed once, then shared
    // This text is one byte longer than the first, so the two files differ in size even if both
    // writes fall within one timestamp tick.
    write("Json/Table.json", R"({"v": 22})");
    auto changed = resources::loadSharedJson("Json/Table");
    ASSERT_TRUE(changed);
    EXPECT_EQ((*changed)["v"], 22);
    EXPECT_EQ((*first)["v"], 1);  // a holder of the old one keeps it whole
    write("Json/Table.json", R"({"v": )");
    EXPECT_FALSE(resources::loadSharedJson("Json/Table"));  // broken now: not the old copy
    // A file that is gone gives an empty result too, not the last good copy.
    std::filesystem::remove(assets / "Json/Table.json");
    EXPECT_FALSE(resources::loadSharedJson("Json/Table"));
}

TEST_F(HostileDataTest, OutOfRangeFieldValuesAreTypeErrorsWithTheirPath) {
    struct Case {
        std::string object, expect;
    };
    // Left open on purpose: each case appends the number and the closing brackets.
    const std::string sprite = R"({"type": "SpriteRenderer", "sortingOrder": )";
    // 2147483648 is one more than the largest 32-bit int. 4294967296 is 2 to the power 32, which
    // would wrap to layer 0, a valid one, if it were narrowed before the range check. The deep
    // children case expects only the beginning of its path.
    const Case cases[] = {
        {R"("components": [)" + sprite + "1e400}]",
         "A.json: /components/0/sortingOrder: not valid"},
        {R"("components": [)" + sprite + "-1e32}]",
         "A.json: /components/0/sortingOrder: expected integer, got number"},
        {R"("components": [)" + sprite + "3e9}]", "/components/0/sortingOrder: expected integer"},
        {R"("components": [)" + sprite + "2147483648}]", "/sortingOrder: expected integer"},
        {R"("components": [)" + sprite + "1.5}]", "/sortingOrder: expected integer"},
        {R"("layer": 1e20)", "A.json: /layer: expected layer name or 0..31"},
        {R"("layer": 4294967296)", "A.json: /layer: expected layer name or 0..31"},
        {R"("children": )" + nested(20000, R"([{"children": )", "[]", "}]"),
         "A.json: /children/0/children/0/children/0"},
    };
    for (const auto& c : cases) {
        log::clearHistory();
        // Every case reuses the name Prefabs/A, so a template kept from an earlier case must not
        // answer for the file written next.
        resources::clearCache();
        write("Prefabs/A.json", R"({"name": "A", )" + c.object + "}");
        EXPECT_EQ(world->spawn("Prefabs/A"), nullptr) << c.expect;
        EXPECT_TRUE(log::contains(c.expect, LogLevel::Error)) << c.expect;
    }
    // The extremes that fit are kept.
    resources::clearCache();
    // The lowest 32-bit int, the opposite end from the 2147483648 refused above.
    write("Prefabs/A.json", R"({"name": "A", "components": [)" + sprite + "-2147483648}]}");
    EXPECT_NE(world->spawn("Prefabs/A"), nullptr);
}

TEST_F(HostileDataTest, ObjectsNestedPastTheCapAreLeftOut) {
    // Built in memory, past the JSON reader's own cap, to reach the template reader's.
    Json deep = Json::object({{"name", "Leaf"}});
    // Wraps from the leaf outwards: each turn makes the object so far the only child of a new one,
    // so 240 turns give 241 levels.
    for (int i = 0; i < 240; ++i) deep = Json::object({{"name", "Level"}, {"children", {deep}}});
    auto t = Template::parse(deep, "Deep.json", false);
    ASSERT_EQ(t->roots.size(), 1u);
    int depth = 0;
    // Counts steps down, not objects: a root and 199 steps make the 200 levels that are kept. The
    // surplus is dropped while the rest of the document still loads.
    for (const TemplateNode* n = &t->roots[0]; !n->children.empty(); n = &n->children[0]) ++depth;
    EXPECT_EQ(depth, 199);
    EXPECT_TRUE(log::contains("Deep.json: /children/0/children/0", LogLevel::Error));
    EXPECT_TRUE(log::contains("objects nested deeper than 200 levels", LogLevel::Error));
}

namespace {
// The environment the data folder is chosen from, put back after each case.
class DataFolderTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Only variables that were set are saved, so a name missing from the map means it was
        // unset before the test.
        for (const char* k : {"HOME", "XDG_DATA_HOME", "TMPDIR"})
            if (const char* v = std::getenv(k)) saved[k] = v;
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        tmp = dataDir / "tmp";
        std::filesystem::create_directories(tmp);
        ::setenv("TMPDIR", tmp.c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so later tests would otherwise see the
        // changed values. A name without a saved value is unset again rather than set to an empty
        // string.
        for (const char* k : {"HOME", "XDG_DATA_HOME", "TMPDIR"}) {
            auto it = saved.find(k);
            if (it != saved.end())
                ::setenv(k, it->second.c_str(), 1);
            else
                ::unsetenv(k);
        }
        WorldTest::TearDown();
    }
    // The path expected from the code under test, worked out independently: for user id 1000 it is
    // lawn-defence-1000 inside TMPDIR.
    std::filesystem::path fallback() const {
        return tmp / ("lawn-defence-" + std::to_string(::getuid()));
    }
    std::map<std::string, std::string> saved;
    std::filesystem::path tmp;
};
}  // namespace

TEST_F(DataFolderTest, WithoutHomeAPrivateFolderOfOursOrNoSaving) {
    namespace fs = std::filesystem;
    // Made 0700 when missing, and used again the next time.
    EXPECT_EQ(files::defaultDataDir(), fallback());
    // The mask drops the set-id and sticky bits, so only the nine access bits are compared with
    // 0700.
    EXPECT_EQ(fs::status(fallback()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(files::defaultDataDir(), fallback());

    // Prepared by someone else: refused, with the reason.
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"is a symbolic link",
         [&] {
             // The link leads to a real folder, so the refusal comes from the link itself and not
             // from a missing target.
             fs::create_directories(tmp / "elsewhere");
             fs::create_directory_symlink(tmp / "elsewhere", fallback());
         }},
        {"is open to other users",
         [&] {
             // The mode is set after creation because the umask limits what a new folder gets.
             // Owner 0700 with others 0007 gives 0707.
             fs::create_directory(fallback());
             fs::permissions(fallback(), fs::perms::owner_all | fs::perms::others_all);
         }},
        {"is not a folder", [&] { std::ofstream(fallback()) << "x"; }},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left, and on the first turn the folder made by the calls
        // above. For a link it removes the link, not its target.
        fs::remove_all(fallback());
        c.prepare();
        log::clearHistory();
        // An empty path is the signal that there is no folder to save in.
        EXPECT_EQ(files::defaultDataDir(), fs::path()) << c.what;
        EXPECT_TRUE(log::contains(c.what, LogLevel::Warning)) << c.what;
        EXPECT_TRUE(log::contains("playing without saving", LogLevel::Warning)) << c.what;
    }

    // Playing without saving: nothing is written anywhere, and nothing fails hard.
    files::setDataDir({});
    // With no data folder there is nothing to read, so the getter below falls back on the default
    // its caller passes.
    prefs::reload();
    EXPECT_FLOAT_EQ(prefs::getFloat("MusicVolume", 0.6f), 0.6f);
    prefs::setFloat("MusicVolume", 0.2f);
    EXPECT_FALSE(files::writeText("prefs.json", "{}"));
    EXPECT_TRUE(log::contains("Not saved (no data folder): prefs.json", LogLevel::Warning));
    EXPECT_FALSE(files::readText("prefs.json").has_value());
}

TEST_F(HostileDataTest, DataFilesThatAreNotFilesAreSetAsideWithTheReason) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file has
    // to be known before reading, or the test would hang instead of failing. An ASSERT inside one
    // of these lambdas leaves only the lambda, not the test.
    const Case cases[] = {
        {"prefs.json: is not a regular file",
         [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"prefs.json: is not a regular file", [](const fs::path& p) { fs::create_directory(p); }},
        {"prefs.json: is larger than",
         [](const fs::path& p) {
             // The padding stands between the value and the closing brace, where JSON allows
             // spaces. Only the size is wrong, and the 0.5 must not come through.
             std::ofstream(p) << "{\"MusicVolume\": 0.5" << std::string(files::kMaxReadBytes, ' ')
                              << "}";
         }},
        {"prefs.json: /MusicVolume: not valid JSON",
         [](const fs::path& p) { std::ofstream(p) << R"({"MusicVolume": 1e400})"; }},
    };
    for (const auto& c : cases) {
        fs::remove_all(dataDir / "prefs.json");
        // A copy set aside by the previous case would otherwise satisfy the check for broken-1
        // below.
        fs::remove_all(dataDir / "prefs.json.broken-1");
        c.make(dataDir / "prefs.json");
        log::clearHistory();
        prefs::reload();
        EXPECT_FLOAT_EQ(prefs::getFloat("MusicVolume", 0.6f), 0.6f) << c.what;
        EXPECT_TRUE(log::contains(c.what, LogLevel::Error)) << c.what;
        EXPECT_TRUE(fs::exists(fs::symlink_status(dataDir / "prefs.json.broken-1"))) << c.what;
        // The next start reads the defaults and saves again.
        prefs::setFloat("MusicVolume", 0.3f);
        // Reading again stands in for a restart: getting 0.3 and not the default 0.6 shows that
        // the value reached a fresh prefs.json.
        prefs::reload();
        EXPECT_FLOAT_EQ(prefs::getFloat("MusicVolume", 0.6f), 0.3f) << c.what;
    }
}

TEST_F(HostileDataTest, FailedWritesSayWhy) {
    // A regular file now holds the name Archive, so no folder can be made there and the deeper
    // write must fail with the system's reason.
    ASSERT_TRUE(files::writeText("Archive", "a file where a folder should be"));
    log::clearHistory();
    EXPECT_FALSE(files::writeText("Archive/Player/levelStatus.json", "{}"));
    EXPECT_TRUE(log::contains("Cannot write", LogLevel::Error));
    EXPECT_TRUE(log::contains("levelStatus.json: Not a directory", LogLevel::Error));
}

TEST(SpriteSize, HugeSpritesAreRefusedAndEveryRasterisationIsCapped) {
    log::clearHistory();
    // A zero size is how a refusal is returned.
    EXPECT_EQ(svgNaturalSize(R"(<svg width="100000" height="100000">)", "Sprites/Huge"), Vec2{});
    EXPECT_TRUE(
        log::contains("Sprites/Huge is 100000 x 100000, larger than 4096 x 4096", LogLevel::Error));
    // Without width and height the size comes from the last two viewBox numbers, and a side of
    // exactly 4096 is still allowed.
    EXPECT_EQ(svgNaturalSize(R"(<svg viewBox="0 0 4096 20">)", "Sprites/Wide"), (Vec2{4096, 20}));
    struct Case {
        float px;
        bool exact;
        int side;
    };
    // Exact sides come out as whole pixels, at least 1; the others come out here as multiples of
    // four, at least 4, so 100.4 gives 100 or 104. NaN and infinity need an answer before any
    // conversion, because turning them into an int is undefined in C++.
    const Case cases[] = {
        {100.4f, true, 100}, {100.4f, false, 104},
        {0.2f, true, 1},     {0.2f, false, 4},
        {1e30f, true, 4096}, {1e30f, false, 4096},
        {5000, true, 4096},  {std::nanf(""), true, 1},
        {-3, false, 4},      {std::numeric_limits<float>::infinity(), true, 4096},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spriteRasterSide(c.px, c.exact), c.side) << c.px << (c.exact ? " exact" : "");
}
