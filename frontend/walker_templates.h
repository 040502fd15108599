#pragma once
// Every walker template directly under "Prefabs/Zombies", sorted by key, as the spawner and the
// previews load them.
#include <memory>
#include <vector>

namespace eng {
class Template;
}

namespace walker_templates {
inline constexpr const char* kFolder = "Prefabs/Zombies";
std::vector<std::shared_ptr<const eng::Template>> loadAll();
}  // namespace walker_templates
