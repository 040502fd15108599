/*
 * Loads a recipe file as JSON and renders it to samples: the type field decides which parser and
 * renderer run, and the rate handed back is the recipe's own, cast to int.
 */
#include "tools/synth/recipe.h"

#include <fstream>
#include <stdexcept>

#include "tools/synth/effect.h"
#include "tools/synth/music.h"

namespace synth {

Rendered renderRecipe(const nlohmann::json& recipe) {
    const std::string type = recipe.at("type").get<std::string>();
    if (type == "effect") {
        const Effect e = effectFromJson(recipe);
        return {static_cast<int>(e.rate), renderEffect(e)};
    }
    if (type == "music") {
        const Music m = musicFromJson(recipe);
        return {static_cast<int>(m.rate), renderMusic(m)};
    }
    // A recipe without a type has already thrown in at().
    throw std::runtime_error("unknown recipe type \"" + type + "\"");
}

nlohmann::json loadRecipe(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    return nlohmann::json::parse(in);
}

}  // namespace synth
