#pragma once
// A recipe file is either an effect or a piece of music; this picks the renderer.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace synth {

struct Rendered {
    int rate = 22050;
    std::vector<float> samples;
};

Rendered renderRecipe(const nlohmann::json& recipe);
nlohmann::json loadRecipe(const std::string& path);

}  // namespace synth
