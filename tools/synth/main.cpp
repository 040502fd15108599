// lawn-synth RECIPE.json OUT.wav: renders one sound or piece of music.
#include <cstdio>
#include <exception>

#include "tools/synth/recipe.h"
#include "tools/synth/wav.h"

// Takes one recipe path and one output path, renders the recipe and encodes it as WAV; wrong usage
// exits with 2, an exception from any step with 1, success with 0.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lawn-synth RECIPE.json OUT.wav\n");
        return 2;
    }
    try {
        const auto r = synth::renderRecipe(synth::loadRecipe(argv[1]));
        synth::writeFile(argv[2], synth::encodeWav(r.samples, r.rate));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lawn-synth: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
