// Hostile data files: every one is refused with its file and JSON path, and the game goes on.
#include <fstream>

#include "platform/json.h"
#include "platform/templates.h"
#include "test_support.h"

using namespace eng;

namespace {
class HostileDataTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        assets = dataDir / "assets";
        resources::setRoots({assets});
    }
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((assets / rel).parent_path());
        std::ofstream(assets / rel) << text;
    }
    std::filesystem::path assets;
};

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
        log::clearHistory();
        EXPECT_FALSE(parseJson(c.text, "in.json").has_value()) << c.text.substr(0, 40);
        EXPECT_TRUE(log::contains(c.expect, LogLevel::Error)) << c.expect;
    }
    // The limits themselves still read.
    EXPECT_TRUE(parseJson(nested(256, "[", "1", "]"), "in.json").has_value());
    EXPECT_TRUE(parseJson(R"([3.4e38, -3.4e38, 18446744073709551615])", "in.json").has_value());
}

TEST_F(HostileDataTest, OutOfRangeFieldValuesAreTypeErrorsWithTheirPath) {
    struct Case {
        std::string object, expect;
    };
    const std::string sprite = R"({"type": "SpriteRenderer", "sortingOrder": )";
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
        resources::clearCache();
        write("Prefabs/A.json", R"({"name": "A", )" + c.object + "}");
        EXPECT_EQ(world->spawn("Prefabs/A"), nullptr) << c.expect;
        EXPECT_TRUE(log::contains(c.expect, LogLevel::Error)) << c.expect;
    }
    // The extremes that fit are kept.
    resources::clearCache();
    write("Prefabs/A.json", R"({"name": "A", "components": [)" + sprite + "-2147483648}]}");
    EXPECT_NE(world->spawn("Prefabs/A"), nullptr);
}

TEST_F(HostileDataTest, ObjectsNestedPastTheCapAreLeftOut) {
    // Built in memory, past the JSON reader's own cap, to reach the template reader's.
    Json deep = Json::object({{"name", "Leaf"}});
    for (int i = 0; i < 240; ++i) deep = Json::object({{"name", "Level"}, {"children", {deep}}});
    auto t = Template::parse(deep, "Deep.json", false);
    ASSERT_EQ(t->roots.size(), 1u);
    int depth = 0;
    for (const TemplateNode* n = &t->roots[0]; !n->children.empty(); n = &n->children[0]) ++depth;
    EXPECT_EQ(depth, 199);
    EXPECT_TRUE(log::contains("Deep.json: /children/0/children/0", LogLevel::Error));
    EXPECT_TRUE(log::contains("objects nested deeper than 200 levels", LogLevel::Error));
}
