/*
 * Keeps the table that pairs each entry's name with its function, and the log helpers around it.
 * find() returns a pointer into that table, a function-local static, so it stays valid for the
 * whole run, and null for an unknown name. reported() searches the log history, so an entry has to
 * clear it before reading.
 */
#include "fuzz/entries.h"

#include "fuzz/entries/checks.h"
#include "platform/log.h"

namespace fuzz {

const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = {
        {"templates", &templates},
        {"animation", &animation},
        {"schedule", &schedule},
        {"input_script", &inputScript},
        {"prefs", &prefs},
        {"svg_size", &svgSize},
        {"level_status", &levelStatus},
        {"update_page", &updatePage},
        {"achievements", &achievements},
        {"coins", &coinFile},
        {"dialogue", &dialogue},
        {"json", &json},
    };
    return all;
}

const Entry* find(std::string_view name) {
    for (auto& e : entries())
        if (name == e.name) return &e;
    return nullptr;
}

void quietLog() { eng::log::setPrintLevel(static_cast<eng::LogLevel>(9)); }

bool reported(std::string_view source) {
    for (auto& line : eng::log::history())
        if (line.level >= eng::LogLevel::Warning && line.text.find(source) != std::string::npos)
            return true;
    return false;
}

}  // namespace fuzz
