#include "platform/statics.h"

#include <string>
#include <utility>
#include <vector>

namespace eng::statics {
namespace {
// Built on first use, so registrations from any file's static initialisers find it ready.
std::vector<std::pair<std::string, void (*)()>>& entries() {
    static std::vector<std::pair<std::string, void (*)()>> list;
    return list;
}
}  // namespace

bool add(const char* name, void (*reset)()) {
    auto& list = entries();
    for (const auto& e : list)
        if (e.first == name) return false;
    list.emplace_back(name, reset);
    return true;
}

void resetAll() {
    for (const auto& e : entries()) e.second();
}

}  // namespace eng::statics
