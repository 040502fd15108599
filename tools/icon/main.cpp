// lawn-icon IN.svg SIZE OUT.png: renders the desktop icon at one size with the SVG rasteriser the
// game draws its sprites with, so the PNG icons match the scalable one.
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: lawn-icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    int size = 0;
    const char* end = argv[2] + std::strlen(argv[2]);
    auto [rest, ec] = std::from_chars(argv[2], end, size);
    if (ec != std::errc() || rest != end || size < 1 || size > 4096) {
        std::fprintf(stderr, "lawn-icon: bad size %s\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "lawn-icon: cannot open %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!icon) {
        std::fprintf(stderr, "lawn-icon: cannot render %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    int rc = 0;
    if (icon->w != size || icon->h != size) {
        std::fprintf(stderr, "lawn-icon: %s is not square (%dx%d at size %d)\n", argv[1], icon->w,
                     icon->h, size);
        rc = 1;
    } else if (IMG_SavePNG(icon, argv[3]) != 0) {
        std::fprintf(stderr, "lawn-icon: cannot write %s: %s\n", argv[3], IMG_GetError());
        rc = 1;
    }
    SDL_FreeSurface(icon);
    return rc;
}
