// The browser's HTTP client and page opener: the page's own fetch does the request (the browser
// keeps to http(s), verifies TLS and follows redirects itself), and its callbacks come on the
// game's thread, so there is no worker to wait for.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <atomic>
#include <cstring>

#include "platform/log.h"
#include "platform/net.h"

namespace eng::net {

struct HttpGet::Shared {
    std::string url;
    HttpResult result;
    std::atomic<bool> done{false};
    emscripten_fetch_t* fetch = nullptr;
};

namespace {
void finish(emscripten_fetch_t* f, bool ok) {
    auto* s = static_cast<HttpGet::Shared*>(f->userData);
    HttpResult r;
    r.status = f->status;
    if (!ok) {
        r.error = r.status ? "HTTP status " + std::to_string(r.status) : "no answer";
    } else if (f->numBytes > HttpGet::kMaxBody) {
        r.error = "the answer is too large";
    } else if (r.status < 200 || r.status >= 300) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.body.assign(f->data, static_cast<size_t>(f->numBytes));
        r.ok = true;
    }
    s->fetch = nullptr;
    emscripten_fetch_close(f);
    s->result = std::move(r);
    s->done.store(true, std::memory_order_release);
}
}  // namespace

HttpGet::HttpGet(std::string url, double timeoutSeconds) : shared_(std::make_shared<Shared>()) {
    shared_->url = std::move(url);
    if (!isWebAddress(shared_->url)) {
        shared_->result.error = "not a web address";
        shared_->done.store(true, std::memory_order_release);
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds * 1000);
    attr.userData = shared_.get();
    attr.onsuccess = [](emscripten_fetch_t* f) { finish(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { finish(f, false); };
    shared_->fetch = emscripten_fetch(&attr, shared_->url.c_str());
}

// Closing a request in flight cancels it, and no callback follows.
HttpGet::~HttpGet() {
    if (shared_->fetch) emscripten_fetch_close(shared_->fetch);
}

bool HttpGet::done() const { return shared_->done.load(std::memory_order_acquire); }
const HttpResult& HttpGet::result() const { return shared_->result; }
const std::string& HttpGet::url() const { return shared_->url; }

bool networkReachable(const std::string&) {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

bool openInBrowser(const std::string& url) {
    if (!isWebAddress(url)) {
        log::warn(fmt::format("Refused to open \"{0}\": not a web address", url));
        return false;
    }
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

}  // namespace eng::net
