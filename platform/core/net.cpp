/*
 * Runs HTTP GET requests on worker threads whose owners poll for the outcome. The HttpGet
 * constructor checks the address and starts a worker; runRequest() drives curl, stores the result
 * and sets done, after which the owner may read it. Owner and worker share one Shared block, so
 * either may let go first. A request dropped midway is told to abort and its thread goes to the
 * Reaper, so the destructor need not wait for it. Two helpers judge whether a network is up and
 * open a page in the browser.
 */
#include "platform/net.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log.h"

extern char** environ;

namespace eng::net {
namespace {
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    size_t n = size * count;
    // Returning fewer bytes than were offered makes curl fail the transfer. This also covers
    // replies that announce no length, which CURLOPT_MAXFILESIZE_LARGE cannot refuse up front.
    if (body->size() + n > HttpGet::kMaxBody) return 0;  // too big: abort the transfer
    body->append(data, n);
    return n;
}

// Dropped workers are joined here, off the frame: finished ones when the next request starts,
// the rest at exit (they were told to stop, so that is quick).
class Reaper {
  public:
    void keep(std::thread t, std::shared_ptr<HttpGet::Shared> s);
    void joinFinished();
    ~Reaper();

  private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<HttpGet::Shared> shared;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
};

Reaper& reaper() {
    static Reaper r;
    return r;
}
}  // namespace

// The worker's lambda holds a reference too, so this block can outlive its HttpGet. The thread
// must be moved out or joined before the last reference goes, since destroying a joinable
// std::thread ends the program.
struct HttpGet::Shared {
    std::string url;
    HttpResult result;
    std::atomic<bool> done{false};
    std::atomic<bool> abort{false};
    std::thread worker;
};

namespace {
void Reaper::keep(std::thread t, std::shared_ptr<HttpGet::Shared> s) {
    std::lock_guard lock(mutex_);
    entries_.push_back({std::move(t), std::move(s)});
}

void Reaper::joinFinished() {
    // Finished entries are moved out under the lock and joined after it is released, so keep() is
    // not held up by a join.
    std::vector<Entry> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->shared->done.load(std::memory_order_acquire)) {
                finished.push_back(std::move(*it));
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& e : finished) e.thread.join();  // done was set last: the join is immediate
}

Reaper::~Reaper() {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_) e.thread.join();
}

// Curl calls this during the transfer, and a non-zero return cancels it. That is how the abort
// flag set by ~HttpGet() reaches a running request.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<HttpGet::Shared*>(user)->abort.load(std::memory_order_relaxed) ? 1 : 0;
}

void runRequest(HttpGet::Shared& s, double timeoutSeconds) {
    HttpResult r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "no HTTP client";
    } else {
        const long ms = static_cast<long>(timeoutSeconds * 1000);
        curl_easy_setopt(curl, CURLOPT_URL, s.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without this curl may use signals for its timeouts, which does not suit a process with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // The limit covers the whole transfer, connecting included: 1.5 seconds becomes 1500 ms.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(HttpGet::kMaxBody));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "lawn-defence");
        CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        if (code != CURLE_OK) {
            r.error = curl_easy_strerror(code);
            // A broken transfer may have left part of a body, which must not pass for a reply.
            // With a bad HTTP status the body is complete and is kept beside the error.
            r.body.clear();
        } else if (r.status < 200 || r.status >= 300) {
            r.error = "HTTP status " + std::to_string(r.status);
        } else {
            r.ok = true;
        }
        curl_easy_cleanup(curl);
    }
    s.result = std::move(r);
    // Must stay the last step: the release store publishes the result written just before it to a
    // thread that sees done as true.
    s.done.store(true, std::memory_order_release);
}
}  // namespace

HttpGet::HttpGet(std::string url, double timeoutSeconds) : shared_(std::make_shared<Shared>()) {
    shared_->url = std::move(url);
    if (!isWebAddress(shared_->url)) {
        // No worker runs for a refused address, so the request is born finished and polling code
        // needs no special case.
        shared_->result.error = "not a web address";
        shared_->done.store(true, std::memory_order_release);
        return;
    }
    initCurlOnce();
    reaper().joinFinished();
    shared_->worker =
        std::thread([s = shared_, timeoutSeconds] { runRequest(*s, timeoutSeconds); });
}

HttpGet::~HttpGet() {
    // No thread was started when the address was refused.
    if (!shared_->worker.joinable()) return;
    if (done()) {
        shared_->worker.join();  // finished: nothing to wait for
        return;
    }
    shared_->abort.store(true, std::memory_order_relaxed);
    std::thread t = std::move(shared_->worker);
    reaper().keep(std::move(t), shared_);
}

bool HttpGet::done() const { return shared_->done.load(std::memory_order_acquire); }
// Read this once done() has returned true; until then the worker may be writing the result, and no
// lock guards it.
const HttpResult& HttpGet::result() const { return shared_->result; }
const std::string& HttpGet::url() const { return shared_->url; }

bool networkReachable(const std::string& url) {
    const size_t from = url.find("://");
    if (from != std::string::npos) {
        std::string host = url.substr(from + 3);
        host = host.substr(0, host.find_first_of("/?#"));
        if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
        // Tested before the port is cut off, because cutting at the first colon would leave just
        // "[" of an IPv6 address.
        if (host.rfind("[::1]", 0) == 0) return true;
        host = host.substr(0, host.find(':'));
        if (host == "localhost" || host.rfind("127.", 0) == 0) return true;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // cannot tell: let the request decide
    bool any = false;
    for (ifaddrs* i = list; i && !any; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
        const int family = i->ifa_addr->sa_family;
        // One interface that is up, is not loopback and has an IPv4 or IPv6 address is enough. It
        // does not prove that the host itself answers.
        any = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return any;
}

bool openInBrowser(const std::string& url) {
    if (!isWebAddress(url)) {
        log::warn(fmt::format("Refused to open \"{0}\": not a web address", url));
        return false;
    }
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
    // The program and its argument are passed directly, with no shell to interpret characters in
    // the address. True from this function means the opener started, not that a page appeared.
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log::warn("Cannot open the web browser (xdg-open is missing)");
        return false;
    }
    // Reap the opener off the game thread: some openers wait for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace eng::net
