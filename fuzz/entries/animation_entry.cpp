// Animation controllers and clips: the reader, then the controller played by an Animator for a
// few frames with its parameters changing, as the game plays it.
#include <cmath>

#include "fuzz/entries/checks.h"
#include "platform/animation.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace fuzz {
namespace {

// What the Animator indexes with: every index a controller holds must be in range.
std::string brokenIndex(const eng::anim::Controller& c) {
    // Sizes become int so that the signed indices, where -1 has a meaning, compare as signed
    // numbers.
    const int states = static_cast<int>(c.states.size());
    const int params = static_cast<int>(c.parameters.size());
    // A controller without states passes here whatever its default state. animation() wants a
    // logged message for it and does not play it.
    if (states > 0 && (c.defaultState < 0 || c.defaultState >= states))
        return "default state out of range";
    for (auto& t : c.transitions) {
        // `from` may be -1, meaning no particular source state, but `to` must name a real one.
        // With 3 states, `from` runs from -1 to 2 and `to` from 0 to 2.
        if (t.from < -1 || t.from >= states || t.to < 0 || t.to >= states)
            return "transition state out of range";
        for (auto& cond : t.conditions)
            if (cond.param < 0 || cond.param >= params) return "condition parameter out of range";
    }
    return {};
}

std::string brokenClip(const eng::anim::Clip& clip) {
    // The negated comparison also catches NaN, which fails every comparison; isfinite() then rules
    // out infinity.
    if (!(clip.length >= 0) || !std::isfinite(clip.length)) return "clip length not a time";
    for (auto& e : clip.events)
        if (!(e.time >= 0 && e.time <= clip.length)) return "event outside its clip was kept";
    return {};
}

// Returns no verdict, so the caller must have run brokenIndex() and brokenClip() first.
void play(const std::shared_ptr<const eng::anim::Controller>& ctrl) {
    // Built by the first call and shared by all later ones, so each call must remove what it
    // added.
    static eng::World* world = [] {
        auto* w = new eng::World();  // one for the whole run: making worlds is the slow part
        return w;
    }();
    world->makeCurrent();
    auto* obj = world->createObject("Rig");
    auto* animator = obj->addComponent<eng::Animator>();
    animator->setController(ctrl);
    for (int frame = 0; frame < 12; ++frame) {
        for (auto& p : ctrl->parameters) {
            // Bools flip every frame, triggers fire on frames 0, 3, 6 and 9, floats climb from -2
            // to 3.5 and ints from -4 to 7, so numbers pass through both signs and zero.
            switch (p.kind) {
                case eng::anim::ParamKind::Bool:
                    animator->setBool(p.name, frame % 2 == 0);
                    break;
                case eng::anim::ParamKind::Trigger:
                    if (frame % 3 == 0) animator->setTrigger(p.name);
                    break;
                case eng::anim::ParamKind::Float:
                    animator->setFloat(p.name, frame * 0.5f - 2);
                    break;
                case eng::anim::ParamKind::Int:
                    animator->setInteger(p.name, frame - 4);
                    break;
            }
        }
        // Six short frames cover 0.1 s, then six long ones cover 1.5 s, so both small steps and
        // big jumps in time are played.
        world->tick(frame < 6 ? 1.0 / 60 : 0.25);
    }
    world->destroy(obj);
    world->tick(0);
}

}  // namespace

Outcome animation(std::string_view input) {
    Outcome out;
    // Every input is read under the same source name, so an older message left in the history
    // would satisfy reported().
    eng::log::clearHistory();
    eng::resources::clearCache();  // clip files named by key are cached per key
    auto json = eng::parseJson(input, kSource);
    if (!json) {
        if (!reported(kSource)) out.problem = "JSON refused without a message naming the file";
        return out;
    }
    // The same JSON is tried as a clip and as a controller. Not being a clip is no problem in
    // itself.
    if (auto clip = eng::anim::parseClip(*json, std::string(kSource), "fuzz"))
        out.problem = brokenClip(*clip);
    auto ctrl = eng::anim::parseController(*json, std::string(kSource));
    if (!ctrl) return out;
    if (out.problem.empty()) out.problem = brokenIndex(*ctrl);
    for (auto& s : ctrl->states)
        if (s.clip && out.problem.empty()) out.problem = brokenClip(*s.clip);
    if (ctrl->states.empty() && !reported(kSource))
        out.problem = "controller without states and no message";
    if (!out.problem.empty() || ctrl->states.empty()) return out;
    out.accepted = true;
    play(ctrl);
    return out;
}

}  // namespace fuzz
