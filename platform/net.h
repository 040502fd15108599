#pragma once
// One HTTP GET on a worker thread, and opening a web page in the system browser.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace eng::net {

struct HttpResult {
    bool ok = false;    // a 2xx answer was read whole
    long status = 0;    // HTTP status, 0 when none arrived
    std::string body;   // at most kMaxBody bytes
    std::string error;  // why it failed, for the log
};

// Starts at construction; poll done() from the game thread, then read result().
// Only http and https addresses are fetched; redirects stay on those schemes.
class HttpGet {
  public:
    static constexpr size_t kMaxBody = 1 << 20;
    explicit HttpGet(std::string url, double timeoutSeconds = 10);
    ~HttpGet();  // waits for the worker
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    bool done() const { return done_.load(std::memory_order_acquire); }
    const HttpResult& result() const { return result_; }  // only once done()
    const std::string& url() const { return url_; }

  private:
    void run(double timeoutSeconds);
    std::string url_;
    HttpResult result_;
    std::atomic<bool> done_{false};
    std::thread worker_;
};

// True for an absolute http(s) address without spaces or control characters.
bool isWebAddress(const std::string& url);
// Hands the address to the desktop's opener (xdg-open) directly, without a shell.
bool openInBrowser(const std::string& url);

}  // namespace eng::net
