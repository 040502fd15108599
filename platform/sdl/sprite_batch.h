#pragma once
// Sprites for an accelerated renderer, queued as triangles and handed over as one geometry call
// per run of the same texture: a GL driver pays for each call (state checks, a draw, a matrix
// for each turned copy), and a crowd's rigs are some two thousand of them a frame.
#include <SDL.h>

#include <vector>

namespace eng::sdl {

class SpriteBatch {
  public:
    explicit SpriteBatch(SDL_Renderer* r) : r_(r) {}
    // Texture t, which holds part (in 0..1) of a sprite drawn whole into d, turned by angleDeg
    // about d's centre (clockwise, as SDL_RenderCopyEx turns) and mirrored as SDL mirrors it;
    // c multiplies the texels.
    void add(SDL_Texture* t, const SDL_FRect& part, const SDL_FRect& d, double angleDeg, bool flipX,
             bool flipY, SDL_Color c);
    // Sends what is queued; before anything else is drawn, the clip changes, a texture goes or
    // the frame is read.
    void flush();
    bool empty() const { return indices_.empty(); }
    SDL_Texture* texture() const { return tex_; }

  private:
    SDL_Renderer* r_;
    SDL_Texture* tex_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace eng::sdl
