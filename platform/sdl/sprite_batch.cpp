#include "platform/sdl/sprite_batch.h"

#include <cmath>
#include <numbers>

namespace eng::sdl {

void SpriteBatch::add(SDL_Texture* t, const SDL_FRect& part, const SDL_FRect& d, double angleDeg,
                      bool flipX, bool flipY, SDL_Color c) {
    if (t != tex_) {
        flush();
        tex_ = t;
    }
    // Mirroring the whole sprite moves its part to the other side, mirrored itself.
    float px0 = part.x, px1 = part.x + part.w, py0 = part.y, py1 = part.y + part.h;
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (flipX) px0 = 1 - px0, px1 = 1 - px1;
    if (flipY) py0 = 1 - py0, py1 = 1 - py1;
    const float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    const float x0 = (px0 - 0.5f) * d.w, x1 = (px1 - 0.5f) * d.w;
    const float y0 = (py0 - 0.5f) * d.h, y1 = (py1 - 0.5f) * d.h;
    // As SDL turns a copy: about the centre, in double like its own sine and cosine.
    const double rad = angleDeg * std::numbers::pi / 180.0;
    const float s = angleDeg == 0 ? 0.f : float(std::sin(rad));
    const float k = angleDeg == 0 ? 1.f : float(std::cos(rad));
    auto corner = [&](float x, float y, float u, float v) {
        verts_.push_back({{cx + k * x - s * y, cy + s * x + k * y}, c, {u, v}});
    };
    const int first = int(verts_.size());
    corner(x0, y0, u0, v0);
    corner(x1, y0, u1, v0);
    corner(x1, y1, u1, v1);
    corner(x0, y1, u0, v1);
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
}

void SpriteBatch::flush() {
    if (!indices_.empty())
        SDL_RenderGeometry(r_, tex_, verts_.data(), int(verts_.size()), indices_.data(),
                           int(indices_.size()));
    verts_.clear();
    indices_.clear();
    tex_ = nullptr;
}

}  // namespace eng::sdl
