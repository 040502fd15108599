// The main menu's update check against pages served on the loopback interface.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "frontend_fixture.h"
#include "loopback_server.h"
#include "progress/self_updata.h"
#include "progress/update_page.h"

namespace {
using frontend_testing::MenuTest;
using testing_support::LoopbackServer;
namespace text = progress::update_text;

TEST(CompareVersionsTest, ComparesPartByPartAsNumbers) {
    struct Case {
        const char *a, *b;
        int result;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"1.3.0", "1.2.9", 1}, {"1.2.9", "1.3.0", -1}, {"1.3.0", "1.3", 0}, {"1.2", "1.2.0", 0},
        {"1.10", "1.9", 1},    {"2", "1.99.99", 1},    {"0.1.0", "0.1.0.1", -1},
        {" 1.2", "1.2", 0},    {"-1", "0", -1},        {"2147483647", "2147483646", 1},
        {"1.0.0.0.0", "1", 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(progress::CompareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
    // 2147483648 is one more than a 32-bit signed integer holds, and 4294967296 would wrap round
    // to 0. "2.x" must throw although its first part already settles the comparison with "1.0", so
    // a bad part counts even where it could not change the result.
    for (const char* bad :
         {"1.3a", "1..2", "", "1.2147483648", "1.-2147483649", "1.0x10", "0.4294967296", "2.x"})
        EXPECT_THROW(progress::CompareVersions(bad, "1.0"), progress::VersionError) << bad;
}

// A test sets up a loopback server, calls ask to load the menu and start a check, then calls
// result to step frames until the check is over and read the label. The version page, our version
// and the shown-before flag are static, so they are set before the menu loads; the time-out
// belongs to the component and can only be set after.
class UpdateCheckTest : public MenuTest {
  protected:
    // Looked up on each call, so it finds the component of the menu loaded last.
    SelfUpdata* check() { return world->findObjectOfType<SelfUpdata>(); }
    // Opens the menu of a build whose version page is `url`, then the check from its button
    // (the check opening by itself is tested on its own).
    void ask(const std::string& url, const std::string& ours = "1.2.9", double timeout = 1) {
        SelfUpdata::configuredUrl = url;
        SelfUpdata::appVersion = ours;
        SelfUpdata::是否显示过 = true;
        ASSERT_TRUE(load("Login"));
        ASSERT_NE(check(), nullptr);
        EXPECT_FALSE(shown("Canvas/UpdateCheck/Panel"));
        // Has to come before the click, which starts the request.
        check()->timeoutSeconds = timeout;
        clickUi("Canvas/BottomBar/Update");
    }
    // Steps frames until the panel shows a result (at most `limit` seconds of wall time).
    std::string result(double limit = 8) {
        // The server answers in real time while frames advance the game's clock, so the limit is
        // in wall time and each frame is followed by a short sleep. When the limit passes, the
        // label is returned as it stands and the caller's comparison fails instead of the test
        // hanging.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(int(limit * 1000));
        while (check()->isConnecting && std::chrono::steady_clock::now() < until) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return labelText("Canvas/UpdateCheck/Panel/Box/Text");
    }
};

TEST_F(UpdateCheckTest, EveryPageGivesItsResult) {
    // What comes before π is ignored. The text after the first $ is the version, here 1.3.0, and
    // the text after the second is the notice; the rest is not shown.
    const std::string page = "萤火π$1.3.0$新增了雪地关卡$旧内容π尾巴";
    const std::string redirect =
        "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n";
    struct Case {
        std::string name;
        LoopbackServer::Reply reply;
        std::string ours, shown;
    };
    // A page with a single $ after π is a bad format, while "π$9.4294967296$公告" has two and gets
    // as far as the version error. An empty body, a 404, silence, 5 MiB of data and a redirect all
    // end in the same time-out message. The 404 carries a well-formed page, so the status has to
    // be looked at before the body.
    const std::vector<Case> cases{
        {"newer", {LoopbackServer::ok(page)}, "1.2.9", std::string(text::kNewer) + "1.3.0"},
        {"same",
         {LoopbackServer::ok(page)},
         "1.3",
         "当前已是最新版本: 1.3.0\n公告: 新增了雪地关卡"},
        {"ours newer", {LoopbackServer::ok(page)}, "1.4", text::kOurNewer},
        {"letters",
         {LoopbackServer::ok("π$1.3b.0$公告$")},
         "1.2.9",
         std::string(text::kParseFailed) + "版本号中的“3b”不是整数"},
        {"beyond 32 bits",
         {LoopbackServer::ok("π$9.4294967296$公告")},
         "1.2.9",
         std::string(text::kParseFailed) + "版本号中的“4294967296”超出了 32 位整数的范围"},
        {"no pi", {LoopbackServer::ok("$1.3.0$公告$")}, "1.2.9", text::kBadFormat},
        {"two dollars", {LoopbackServer::ok("π$1.3.0")}, "1.2.9", text::kBadFormat},
        {"empty body", {LoopbackServer::ok("")}, "1.2.9", text::kTimedOut},
        {"not found",
         {"HTTP/1.1 404 Not Found\r\nContent-Length: 7\r\n\r\nπ$9$x$"},
         "1.2.9",
         text::kTimedOut},
        {"never answers", {"", 0, true}, "1.2.9", text::kTimedOut},
        {"5 MiB",
         {LoopbackServer::ok("π$9.9$" + std::string(5 << 20, 'x'))},
         "1.2.9",
         text::kTimedOut},
        {"redirect to a file", {redirect}, "1.2.9", text::kTimedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One server for each case, so requests() starts from zero and the check for 1 below shows
        // that a failed page is not asked for again.
        LoopbackServer server(c.reply);
        ask(server.url(), c.ours);
        EXPECT_TRUE(shown("Canvas/UpdateCheck/Panel"));
        EXPECT_TRUE(StaticThingsManagement::打开二级界面);
        EXPECT_EQ(result(), c.shown);
        EXPECT_EQ(server.requests(), 1);
        EXPECT_TRUE(shown("Canvas/UpdateCheck/Panel"));  // the panel stays open
    }
    eng::log::clearHistory();
}

TEST_F(UpdateCheckTest, WithoutANetworkItSaysSo) {
    LoopbackServer server(LoopbackServer::ok("π$1.3.0$公告$"));
    // The server is up and would report a newer version, so the message can come only from this
    // hook.
    SelfUpdata::networkReachable = [](const std::string&) { return false; };
    ask(server.url());
    EXPECT_EQ(result(), text::kNoNetwork);
}

TEST_F(UpdateCheckTest, ConnectingAnimatesUntilTheAnswer) {
    // The answer is held back for long enough that the label can be watched through several steps
    // first.
    LoopbackServer server(LoopbackServer::Reply{LoopbackServer::ok("π$1.3.0$公告$"), 3000});
    ask(server.url(), "1.2.9", 10);
    const std::string box = "Canvas/UpdateCheck/Panel/Box/Text";
    // 0.3 s a step; sampled in the middle of each step.
    frames(9);
    EXPECT_EQ(labelText(box), "正在连接到服务器.");
    for (const char* next :
         {"正在连接到服务器..", "正在连接到服务器...", "正在连接到服务器.", "正在连接到服务器.."}) {
        // 18 frames make one step of 0.3 s. After the first 9 frames the samples fall at 0.15,
        // 0.45, 0.75, 1.05 and 1.35 s, and the dots run 1, 2, 3, 1, 2.
        frames(18);
        EXPECT_EQ(labelText(box), next);
    }
    EXPECT_EQ(result(), std::string(text::kNewer) + "1.3.0");
}

TEST_F(UpdateCheckTest, OpensOncePerRunAndRetryAlwaysWorks) {
    // Replies are handed out in order and the last one repeats: the third request below gets the
    // second reply again.
    LoopbackServer server(LoopbackServer::Replies{{LoopbackServer::ok("π$1.3.0$一$")},
                                                  {LoopbackServer::ok("π$1.2.9$二$")}});
    // Set by hand and not through ask, which marks the check as already shown and would keep it
    // from opening by itself.
    SelfUpdata::configuredUrl = server.url();
    SelfUpdata::appVersion = "1.2.9";
    ASSERT_TRUE(load("Login"));  // the first visit opens the check by itself
    EXPECT_TRUE(shown("Canvas/UpdateCheck/Panel"));
    EXPECT_EQ(result(), std::string(text::kNewer) + "1.3.0");
    clickUi("Canvas/UpdateCheck/Panel/Box/Cancel");
    EXPECT_FALSE(shown("Canvas/UpdateCheck/Panel"));
    EXPECT_FALSE(StaticThingsManagement::打开二级界面);

    ASSERT_TRUE(load("Login"));  // back on the menu later in the run: it stays closed
    // The menu has been loaded again, so the time-out is set on the component found now.
    check()->timeoutSeconds = 1;
    EXPECT_FALSE(shown("Canvas/UpdateCheck/Panel"));
    EXPECT_EQ(server.requests(), 1);
    clickUi("Canvas/BottomBar/Update");
    EXPECT_TRUE(shown("Canvas/UpdateCheck/Panel"));
    EXPECT_EQ(result(), "当前已是最新版本: 1.2.9\n公告: 二");
    clickUi("Canvas/UpdateCheck/Panel/Box/Reload");
    // The second and third answers read the same, so the text alone could not show that the retry
    // ran. This line and the count of 3 requests do.
    EXPECT_EQ(labelText("Canvas/UpdateCheck/Panel/Box/Text"), "正在连接到服务器.");
    EXPECT_EQ(result(), "当前已是最新版本: 1.2.9\n公告: 二");
    EXPECT_EQ(server.requests(), 3);
}

TEST_F(UpdateCheckTest, ARetryMakesTheOlderAnswerStale) {
    LoopbackServer server(LoopbackServer::Replies{{LoopbackServer::ok("π$9.0$旧的回答$"), 600},
                                                  {LoopbackServer::ok("π$1.2.9$新的回答$")}});
    ask(server.url());
    // Waits up to 3 s for the first request to reach the server, so the slow reply is the one it
    // takes. No frames are stepped meanwhile.
    for (int i = 0; i < 300 && server.requests() < 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.requests(), 1);  // the slow answer belongs to the first check
    const auto first = check()->generation();
    clickUi("Canvas/UpdateCheck/Panel/Box/Reload");
    // Each check gets a higher number, by which an answer to an earlier one can be told apart.
    EXPECT_GT(check()->generation(), first);
    EXPECT_EQ(result(), "当前已是最新版本: 1.2.9\n公告: 新的回答");
    seconds(1.2);  // long after the first answer was due
    // The first answer is held back 600 ms, so by now it has had time to arrive, and the frames
    // after this give the check a chance to handle it. It names version 9.0, so the label would
    // change if it got through.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    frames(2);
    EXPECT_EQ(labelText("Canvas/UpdateCheck/Panel/Box/Text"),
              "当前已是最新版本: 1.2.9\n公告: 新的回答");
}

TEST_F(UpdateCheckTest, CancelStopsTheRequestAndItsResultNeverShows) {
    LoopbackServer server(LoopbackServer::silent());
    // With a time-out of 60 s, a connection closed within the 5 s waited below can only be the
    // work of the cancel.
    ask(server.url(), "1.2.9", 60);
    for (int i = 0; i < 300 && server.requests() < 1; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(server.requests(), 1);
    clickUi("Canvas/UpdateCheck/Panel/Box/Cancel");
    EXPECT_FALSE(shown("Canvas/UpdateCheck/Panel"));
    EXPECT_FALSE(check()->isConnecting);
    for (int i = 0; i < 500 && server.closedByClient() < 1; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(server.closedByClient(), 1);  // the worker hung up long before its time-out
    EXPECT_FALSE(shown("Canvas/UpdateCheck/Panel"));
    clickUi("Canvas/BottomBar/Update");  // and a new check starts afresh
    // This server never answers, so the label stays on its first step and cannot have been
    // replaced by a result.
    EXPECT_EQ(labelText("Canvas/UpdateCheck/Panel/Box/Text"), "正在连接到服务器.");
}

TEST_F(UpdateCheckTest, ABuildWithoutAVersionPageNeverAsks) {
    SelfUpdata::configuredUrl = "";
    ASSERT_TRUE(load("Login"));
    EXPECT_FALSE(shown("Canvas/UpdateCheck/Panel"));
    clickUi("Canvas/BottomBar/Update");
    EXPECT_FALSE(shown("Canvas/UpdateCheck/Panel"));
    EXPECT_EQ(labelText("Persistent/Note/Text"), SelfUpdata::kNoCheck);
    // Both ways in have been tried by now: loading the menu, which can open the check by itself,
    // and the button. The player gets a note and the panel stays closed.
    EXPECT_EQ(check()->generation(), 0u);  // no request was ever started
    EXPECT_FALSE(StaticThingsManagement::打开二级界面);
}

TEST_F(UpdateCheckTest, TheUpdateButtonOpensTheUpdatePageOnlyWhenThereIsOne) {
    LoopbackServer server(LoopbackServer::ok("π$1.3.0$公告$"));
    ask(server.url());
    // Called only to wait. The refusal below is written to the same label as the result, so the
    // check has to be over first.
    result();
    check()->makerUrl = "";
    clickUi("Canvas/UpdateCheck/Panel/Box/Update");
    EXPECT_EQ(labelText("Canvas/UpdateCheck/Panel/Box/Text"), SelfUpdata::kNoUpdatePage);
}

}  // namespace
