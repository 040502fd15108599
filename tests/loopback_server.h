/*
 * Serves canned replies from real sockets, so a client under test goes through its whole network
 * path. The constructor leaves the server listening before it returns; an acceptor thread then
 * numbers the connections and gives each one a thread and its own copy of a reply, so a held
 * connection does not block the next. The counters and the stop flag are atomics shared by those
 * threads and the test. The destructor raises the flag and joins them all.
 */
#pragma once
// A small HTTP server on 127.0.0.1 (an ephemeral port) for the network tests. Connection i gets
// replies[i] (the last one again when there are fewer): raw bytes after an optional delay, or
// nothing at all for a reply that holds the connection open until the server is destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackServer {
  public:
    struct Reply {
        std::string bytes;
        int delayMs = 0;
        bool hold = false;  // never answer
    };

    static std::string ok(const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    using Replies = std::vector<Reply>;
    static Reply silent() { return {"", 0, true}; }

    explicit LoopbackServer(std::string reply) : LoopbackServer(Replies{Reply{std::move(reply)}}) {}
    explicit LoopbackServer(Reply reply) : LoopbackServer(Replies{std::move(reply)}) {}
    explicit LoopbackServer(Replies replies) : replies_(std::move(replies)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, so getsockname has to read the real one back
        // after bind.
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 8);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() {
        // The flag comes first so that the serving loops end. The acceptor is joined before the
        // list is walked, since it is the one that adds threads to it.
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& t : connections_) t.join();
    }
    std::string url(const std::string& path = "/version") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_.load(); }
    // Connections the client closed while the server still held them.
    int closedByClient() const { return closedByClient_.load(); }

  private:
    void acceptLoop() {
        while (!stop_) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            const int i = requests_++;
            // With two replies, connection 0 gets the first, connections 1 and 5 the second. The
            // list must not be empty, as size() - 1 would wrap round.
            const Reply r = replies_[std::min<size_t>(i, replies_.size() - 1)];
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, c, r] { serve(c, r); });
        }
    }
    void serve(int c, Reply r) {
        char buf[4096];
        (void)!read(c, buf, sizeof buf);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(r.delayMs);
        while (!stop_ && (r.hold || std::chrono::steady_clock::now() < until)) {
            pollfd p{c, POLLIN, 0};
            // Waiting in slices of 20 ms lets the loop notice the stop flag. Readable with nothing
            // to read means the client hung up; further request bytes are dropped.
            if (poll(&p, 1, 20) > 0 && read(c, buf, sizeof buf) <= 0) {
                ++closedByClient_;
                close(c);
                return;
            }
        }
        size_t off = 0;
        while (!stop_ && off < r.bytes.size()) {
            // MSG_NOSIGNAL turns a hung-up client into an error instead of a SIGPIPE that would
            // end the test process. A send may take only part of the bytes, hence the offset.
            ssize_t n = send(c, r.bytes.data() + off, r.bytes.size() - off, MSG_NOSIGNAL);
            if (n <= 0) break;
            off += static_cast<size_t>(n);
        }
        close(c);
    }

    std::vector<Reply> replies_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0}, closedByClient_{0};
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace testing_support
