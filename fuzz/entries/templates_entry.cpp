// Templates and scenes: the JSON reader, the template reader (including shipped templates by
// key) and the field conversions that spawning runs on every value.
#include <vector>

#include "fuzz/entries/checks.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/templates.h"

namespace fuzz {
namespace {

// The deepest object in the tree, counting the root as 1; walked without recursion.
int depthOf(const eng::TemplateNode& root) {
    std::vector<std::pair<const eng::TemplateNode*, int>> todo{{&root, 1}};
    int deepest = 0;
    while (!todo.empty()) {
        auto [n, d] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, d);
        for (auto& c : n->children) todo.push_back({&c, d + 1});
    }
    return deepest;
}

// Sets every checked value on a fresh component, as spawning does.
void applyValues(const eng::TemplateNode& root) {
    std::vector<const eng::TemplateNode*> todo{&root};
    while (!todo.empty()) {
        const eng::TemplateNode* n = todo.back();
        todo.pop_back();
        for (auto& comp : n->components) {
            auto c = comp.type->create();
            for (auto& [field, value] : comp.values) field->apply(*c, value, {});
        }
        for (auto& c : n->children) todo.push_back(&c);
    }
}

}  // namespace

Outcome templates(std::string_view input) {
    Outcome out;
    eng::log::clearHistory();
    auto json = eng::parseJson(input, kSource);
    if (!json) {
        if (!reported(kSource)) out.problem = "JSON refused without a message naming the file";
        return out;
    }
    const std::string source(kSource);
    for (bool scene : {false, true}) {
        const int errorsBefore = eng::Template::errorCount(source);
        auto t = eng::Template::parse(*json, source, scene);
        if (!scene && t->roots.empty() && eng::Template::errorCount(source) == errorsBefore)
            out.problem = "template refused without a message";
        for (auto& root : t->roots) {
            if (depthOf(root) > 200) out.problem = "objects nested past the cap were kept";
            applyValues(root);
        }
        out.accepted = out.accepted || !t->roots.empty();
    }
    return out;
}

}  // namespace fuzz
