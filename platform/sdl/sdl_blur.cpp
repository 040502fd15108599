// The painter's blur of what is already drawn. On the software canvas the target's pixels are
// blurred where they are; through a renderer (a window, accelerated or not) the region is read
// back, blurred on a reduced copy and drawn back up scaled with linear filtering.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/blur.h"
#include "platform/log.h"
#include "platform/sdl/sdl_painter.h"

namespace eng::sdl {

void SdlPainter::blurRegion(Rect px, float sigmaPx) {
    if (!(sigmaPx > 0.3f) || !(px.w > 0) || !(px.h > 0)) return;
    const Vec2 out = size();
    float x0 = std::max(px.x, 0.f), y0 = std::max(px.y, 0.f);
    float x1 = std::min(px.x + px.w, out.x), y1 = std::min(px.y + px.h, out.y);
    if (!clips_.empty()) {
        const SDL_Rect& c = clips_.back();
        x0 = std::max(x0, float(c.x));
        y0 = std::max(y0, float(c.y));
        x1 = std::min(x1, float(c.x + c.w));
        y1 = std::min(y1, float(c.y + c.h));
    }
    if (!(x1 > x0) || !(y1 > y0)) return;
    SDL_Rect r{int(std::floor(x0)), int(std::floor(y0)), 0, 0};
    r.w = int(std::ceil(x1)) - r.x;
    r.h = int(std::ceil(y1)) - r.y;
    if (r.w <= 0 || r.h <= 0) return;

    flush();  // everything queued so far is what gets blurred
    if (target_) {
        r.w = std::min(r.w, target_->w - r.x);
        r.h = std::min(r.h, target_->h - r.y);
        if (r.w <= 0 || r.h <= 0) return;
        auto* pixels = static_cast<uint32_t*>(target_->pixels);
        const int pitch = target_->pitch / 4;
        uint32_t* at = pixels + size_t(r.y) * size_t(pitch) + size_t(r.x);
        const int factor = blur::reductionFor(sigmaPx);
        if (factor == 1) return blur::gaussian(at, r.w, r.h, pitch, sigmaPx);
        blur::Reduced small = blur::reducedBlur(at, r.w, r.h, pitch, sigmaPx, factor);
        // SDL's linear stretch scales the reduced copy back up far faster than a plain loop; it
        // wants both in the target's format (a window's may be XRGB).
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
            small.pixels.data(), small.w, small.h, 32, small.w * 4, target_->format->format);
        if (!from || SDL_SoftStretchLinear(from, nullptr, target_, &r) != 0)
            blur::expandInto(small, at, r.w, r.h, pitch);
        if (from) SDL_FreeSurface(from);
        return;
    }

    // Reading a frame back stalls the graphics pipeline; a blurred backdrop holds no detail
    // worth that every frame, so the same region is read again only after kBlurRefreshMs.
    const Uint64 nowMs = SDL_GetTicks64();
    const bool same = blurTex_ && blurLast_.x == r.x && blurLast_.y == r.y && blurLast_.w == r.w &&
                      blurLast_.h == r.h && blurLastSigma_ == sigmaPx;
    if (same && nowMs - blurLastMs_ < kBlurRefreshMs) {
        SDL_RenderCopy(r_, blurTex_.get(), &blurPart_, &r);
        return;
    }
    std::vector<uint32_t> read(size_t(r.w) * size_t(r.h));
    if (SDL_RenderReadPixels(r_, &r, SDL_PIXELFORMAT_ARGB8888, read.data(), r.w * 4) != 0) {
        if (reported_.emplace("blur:read").second)
            log::warn(fmt::format("Blur unavailable: {0}", SDL_GetError()));
        return;
    }
    // A reduction of at least 2 keeps the read-back copy small to upload; the linear filter of
    // the scaled copy does the smoothing between its pixels.
    const int factor = std::max(2, blur::reductionFor(sigmaPx));
    blur::Reduced small = blur::reducedBlur(read.data(), r.w, r.h, r.w, sigmaPx, factor);
    if (!blurTex_ || blurTexW_ < small.w || blurTexH_ < small.h) {
        blurTexW_ = std::max(small.w, blurTexW_);
        blurTexH_ = std::max(small.h, blurTexH_);
        blurTex_.reset(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         blurTexW_, blurTexH_));
        if (!blurTex_) {
            if (reported_.emplace("blur:texture").second)
                log::warn(fmt::format("Blur unavailable: {0}", SDL_GetError()));
            return;
        }
        SDL_SetTextureScaleMode(blurTex_.get(), SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(blurTex_.get(), SDL_BLENDMODE_NONE);
    }
    SDL_Rect part{0, 0, small.w, small.h};
    blurPart_ = part;
    blurLast_ = r;
    blurLastSigma_ = sigmaPx;
    blurLastMs_ = nowMs;
    SDL_UpdateTexture(blurTex_.get(), &part, small.pixels.data(), small.w * 4);
    SDL_SetTextureColorMod(blurTex_.get(), 255, 255, 255);
    SDL_SetTextureAlphaMod(blurTex_.get(), 255);
    SDL_Rect dst = r;
    SDL_RenderCopy(r_, blurTex_.get(), &part, &dst);
}

}  // namespace eng::sdl
