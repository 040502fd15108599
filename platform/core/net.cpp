#include "platform/net.h"

#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <mutex>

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
    if (body->size() + n > HttpGet::kMaxBody) return 0;  // too big: abort the transfer
    body->append(data, n);
    return n;
}
}  // namespace

bool isWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("http://") && !starts("https://")) return false;
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return url.find("://") + 3 < url.size();
}

HttpGet::HttpGet(std::string url, double timeoutSeconds) : url_(std::move(url)) {
    if (!isWebAddress(url_)) {
        result_.error = "not a web address";
        done_.store(true, std::memory_order_release);
        return;
    }
    initCurlOnce();
    worker_ = std::thread([this, timeoutSeconds] { run(timeoutSeconds); });
}

HttpGet::~HttpGet() {
    if (worker_.joinable()) worker_.join();
}

void HttpGet::run(double timeoutSeconds) {
    HttpResult r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "no HTTP client";
    } else {
        curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "lawn-defence");
        CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        if (code != CURLE_OK) {
            r.error = curl_easy_strerror(code);
            r.body.clear();
        } else if (r.status < 200 || r.status >= 300) {
            r.error = "HTTP status " + std::to_string(r.status);
        } else {
            r.ok = true;
        }
        curl_easy_cleanup(curl);
    }
    result_ = std::move(r);
    done_.store(true, std::memory_order_release);
}

bool openInBrowser(const std::string& url) {
    if (!isWebAddress(url)) {
        log::warn(fmt::format("Refused to open \"{0}\": not a web address", url));
        return false;
    }
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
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
