#pragma once
// The level dialogue scripts, read from one data file: a script per level number, named
// "LevelDialog" + number, each a list of steps and each step what one click does.
//
//   { "LevelDialog6": { "steps": [ ["show", {"talk": "..."}],
//                                  [{"plant": "Wood"}, {"talk": "..."}], ... ] }, ... }
//
// Actions: "show" (the neighbour appears), {"talk"|"smallTalk"|"crazy": line} (the neighbour),
// {"pea": line} (the pea's bubble), {"plant": name} (a plant on the first lawn cell) and
// {"replace": name} (that cell's plant swapped for another). The closing step (the neighbour
// leaves and the battle starts) is the same for every script and is not listed.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

struct DialogAction {
    enum class Kind { Show, Talk, SmallTalk, Crazy, Pea, Plant, Replace };
    Kind kind = Kind::Show;
    std::string text;  // the line, or the plant's catalogue name
};

using DialogStep = std::vector<DialogAction>;

struct DialogScript {
    std::vector<DialogStep> steps;
};

class DialogScripts {
  public:
    static constexpr const char* kKey = "Json/Dialog/LevelDialogs";
    // Longer lines would not fit any bubble; they are cut, whole characters kept.
    static constexpr size_t kMaxLineChars = 300;
    static constexpr size_t kMaxPlantName = 64;

    using Table = std::map<std::string, DialogScript, std::less<>>;

    // Reads the table. Each problem is reported as "<source>: <json path>: what". A broken
    // action is left out of its step and a broken step stays as a click that does nothing, so
    // the other steps keep their places; a broken script is left out, so its level simply
    // starts without dialogue.
    static Table read(const eng::Json& j, std::string_view source,
                      std::vector<std::string>& problems);

    // The script of that name from the shipped file (loaded once), or null.
    static const DialogScript* find(std::string_view name);
    static std::string nameFor(int level) { return "LevelDialog" + std::to_string(level); }

    static void resetStatics();
};
