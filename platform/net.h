#pragma once
// One HTTP GET on a worker thread, and opening a web page in the system browser.
#include <memory>
#include <string>

namespace eng::net {

struct HttpResult {
    bool ok = false;    // a 2xx answer was read whole
    long status = 0;    // HTTP status, 0 when none arrived
    std::string body;   // at most kMaxBody bytes
    std::string error;  // why it failed, for the log
};

// Starts at construction; poll done() from the game thread, then read result().
// Only http and https addresses are fetched; redirects stay on those schemes; TLS peers and
// host names are verified; the whole request ends within the time-out.
class HttpGet {
  public:
    static constexpr size_t kMaxBody = 1 << 20;
    explicit HttpGet(std::string url, double timeoutSeconds = 10);
    // Asks the worker to stop and returns at once: a dropped request never holds up a frame.
    // The worker ends within about a second and is joined later, at the latest at exit.
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    bool done() const;
    const HttpResult& result() const;  // only once done()
    const std::string& url() const;

    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

// True for an absolute http(s) address without spaces or control characters.
bool isWebAddress(const std::string& url);
// Whether a request to `url` can reach anything: a loopback host always can, any other needs a
// network interface (not the loopback one) that is up and has an address.
bool networkReachable(const std::string& url);
// Hands the address to the desktop's opener (xdg-open) directly, without a shell.
bool openInBrowser(const std::string& url);

}  // namespace eng::net
