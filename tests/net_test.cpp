#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "loopback_server.h"
#include "platform/net.h"

namespace {
using testing_support::LoopbackServer;

// Waits at most 500 times 10 ms, about 5 s, so a getter that hangs fails the test instead of
// blocking it. The getter must stay alive while the result is used.
const eng::net::HttpResult& waitFor(const eng::net::HttpGet& get) {
    for (int i = 0; i < 500 && !get.done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(get.done());
    return get.result();
}
}  // namespace

TEST(HttpGetTest, ReadsABodyOnAWorkerThread) {
    // The text is not plain ASCII, so size() counts more bytes than characters, and bytes are what
    // Content-Length needs.
    const std::string page = "π1.3.0$公告$";
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(page.size()) +
                          "\r\nConnection: close\r\n\r\n" + page);
    eng::net::HttpGet get(server.url(), 5);
    auto& r = waitFor(get);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, page);
}

TEST(HttpGetTest, FailuresAreReportedNotPassedOffAsSuccess) {
    {
        LoopbackServer server(
            "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\nConnection: close\r\n\r\nnope");
        eng::net::HttpGet get(server.url(), 5);
        auto& r = waitFor(get);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 404);
    }
    {
        // Ten bytes over the limit: the request must fail with an empty body, not succeed with one
        // cut short.
        std::string big(eng::net::HttpGet::kMaxBody + 10, 'x');
        LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(big.size()) +
                              "\r\nConnection: close\r\n\r\n" + big);
        eng::net::HttpGet get(server.url(), 5);
        auto& r = waitFor(get);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.body.empty());
    }
    for (const char* bad : {"file:///etc/passwd", "ftp://example.invalid/x", "http://a b", ""}) {
        eng::net::HttpGet get(bad, 1);
        // A refused address is finished as soon as the constructor returns, so there is nothing to
        // wait for.
        EXPECT_TRUE(get.done()) << bad;
        EXPECT_FALSE(get.result().ok) << bad;
    }
}

TEST(HttpGetTest, EndsWithinItsTimeOutAndFollowsRedirectsOnlyToTheWeb) {
    {
        LoopbackServer silent(LoopbackServer::silent());
        eng::net::HttpGet get(silent.url(), 1);
        auto& r = waitFor(get);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
    LoopbackServer target(LoopbackServer::ok("π$2.0$$"));
    const std::vector<std::pair<std::string, bool>> redirects{
        {target.url(), true},
        {"file:///etc/passwd", false},
        {"ftp://127.0.0.1/x", false},
    };
    // The target would answer any request, so the outcome depends only on the scheme in the
    // Location header. A refused redirect must leave the body empty.
    for (const auto& [to, followed] : redirects) {
        LoopbackServer server("HTTP/1.1 302 Found\r\nLocation: " + to +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        eng::net::HttpGet get(server.url(), 5);
        auto& r = waitFor(get);
        EXPECT_EQ(r.ok, followed) << to << ": " << r.error;
        EXPECT_EQ(r.body, followed ? "π$2.0$$" : "") << to;
    }
}

TEST(HttpGetTest, ADroppedRequestStopsItsWorker) {
    LoopbackServer silent(LoopbackServer::silent());
    {
        eng::net::HttpGet get(silent.url(), 60);
        // The getter may only be dropped once its request has reached the server; otherwise there
        // would be no open connection to see closed.
        for (int i = 0; i < 500 && silent.requests() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(silent.requests(), 1);
    }
    // Long before its 60 s time-out the worker hangs up.
    for (int i = 0; i < 500 && silent.closedByClient() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(silent.closedByClient(), 1);
}

TEST(OpenInBrowserTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    auto dir = std::filesystem::temp_directory_path() / ("lawn-open-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto out = dir / "args.txt";
    {
        std::ofstream s(dir / "xdg-open");
        // The script writes the number of its arguments and then the first one, each on its own
        // line.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Placed in front of the old path so that this xdg-open is found before an installed one.
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    // A shell would split this address at & and ; and run the part in $( ), so it arrives whole
    // only if no shell reads it.
    const std::string url = "https://example.invalid/update?a=1&b=$(touch%20x);c";
    EXPECT_TRUE(eng::net::openInBrowser(url));
    EXPECT_FALSE(eng::net::openInBrowser("javascript:alert(1)"));
    EXPECT_FALSE(eng::net::openInBrowser("/usr/bin/xterm"));
    setenv("PATH", oldPath.c_str(), 1);
    std::string count, arg;
    // The opener may return before the script has written its file, so the file is read again for
    // up to 2 s.
    for (int i = 0; i < 200 && count.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::getline(in, count);
        std::getline(in, arg);
    }
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    std::filesystem::remove_all(dir);
}
