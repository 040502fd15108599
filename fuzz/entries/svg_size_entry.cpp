// SVG sprite sizing: the natural size read from the root tag, and the raster size drawn from it
// at any scale, which must stay within the cap.
#include <cmath>
#include <limits>

#include "fuzz/entries/checks.h"
#include "platform/log.h"
#include "platform/render.h"

namespace fuzz {

Outcome svgSize(std::string_view input) {
    Outcome out;
    eng::log::clearHistory();
    const eng::Vec2 size = eng::svgNaturalSize(input, "fuzz-input.svg");
    const bool none = size.x == 0 && size.y == 0;
    const bool fits =
        size.x > 0 && size.y > 0 && size.x <= eng::kMaxSpriteSide && size.y <= eng::kMaxSpriteSide;
    if (!none && !fits) out.problem = "a size past the cap or not a size";
    out.accepted = fits;
    const float inf = std::numeric_limits<float>::infinity();
    const float longSide = std::max(size.x, size.y);
    for (float scale : {0.f, 1e-30f, 0.37f, 1.f, 3.f, 1e6f, 1e30f, inf, -1.f, std::nanf("")})
        for (bool exact : {false, true}) {
            int side = eng::spriteRasterSide(longSide * scale, exact);
            if (side < 1 || side > eng::kMaxSpriteSide) out.problem = "raster size past the cap";
        }
    return out;
}

}  // namespace fuzz
