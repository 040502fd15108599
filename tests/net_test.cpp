#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/net.h"

namespace {
// A one-shot HTTP server on loopback that answers every request with `reply`.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[2048];
            (void)!read(c, buf, sizeof buf);
            size_t off = 0;
            while (off < reply_.size()) {
                ssize_t n = write(c, reply_.data() + off, reply_.size() - off);
                if (n <= 0) break;
                off += static_cast<size_t>(n);
            }
            close(c);
        });
    }
    ~LoopbackServer() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/version"; }

  private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

const eng::net::HttpResult& waitFor(const eng::net::HttpGet& get) {
    for (int i = 0; i < 500 && !get.done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(get.done());
    return get.result();
}
}  // namespace

TEST(HttpGetTest, ReadsABodyOnAWorkerThread) {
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
        EXPECT_TRUE(get.done()) << bad;
        EXPECT_FALSE(get.result().ok) << bad;
    }
}

TEST(OpenInBrowserTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    auto dir = std::filesystem::temp_directory_path() / ("lawn-open-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto out = dir / "args.txt";
    {
        std::ofstream s(dir / "xdg-open");
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    const std::string url = "https://example.invalid/update?a=1&b=$(touch%20x);c";
    EXPECT_TRUE(eng::net::openInBrowser(url));
    EXPECT_FALSE(eng::net::openInBrowser("javascript:alert(1)"));
    EXPECT_FALSE(eng::net::openInBrowser("/usr/bin/xterm"));
    setenv("PATH", oldPath.c_str(), 1);
    std::string count, arg;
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
