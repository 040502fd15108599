// The address check shared by the desktop's HTTP client and the browser's.
#include "platform/net.h"

namespace eng::net {

bool isWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("http://") && !starts("https://")) return false;
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return url.find("://") + 3 < url.size();
}

}  // namespace eng::net
