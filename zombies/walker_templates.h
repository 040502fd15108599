#pragma once
// Every walker template directly under "Prefabs/Zombies", sorted by key, as the spawner and the
// previews load them.
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Template;
}

namespace walker_templates {
inline constexpr const char* kFolder = "Prefabs/Zombies";
std::vector<std::shared_ptr<const eng::Template>> loadAll();

// The same templates by root name, each built the first time it is asked for: a battle spawns a
// few kinds of the folder's, and building all of them was most of a battle's start.
class Catalogue {
  public:
    // Lists the folder again, reading each file's own name (the whole template only for a file
    // that takes its name from the template it includes).
    void list();
    size_t size() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    const std::vector<std::string>& names() const { return names_; }
    // Null when the template cannot be built (logged by the loader).
    std::shared_ptr<const eng::Template> at(size_t i);

  private:
    std::vector<std::string> keys_, names_;
    std::vector<std::shared_ptr<const eng::Template>> built_;
};
}  // namespace walker_templates
