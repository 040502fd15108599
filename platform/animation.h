#pragma once
// Animation state machines from data: an Animator plays the states of a controller, writes its
// clips' curves onto named rig parts and calls key-frame operations on its object.
//
// Controller ("Animations/..."):
//   { "parameters": [ { "name": "Attack", "type": "bool", "default": false },
//                     { "name": "Hit", "type": "trigger" },
//                     { "name": "Rage", "type": "float", "default": 0 },
//                     { "name": "Stage", "type": "int", "default": 0 } ],
//     "clips": { "Walk": { ...clip... } },             // optional, local to this controller
//     "states": [ { "name": "Walk", "clip": "Walk", "speed": 1, "loop": true },
//                 { "name": "Eat", "clip": "Animations/Clips/Zombie/Eat" },  // clip file
//                 { "name": "Pop", "clip": { ...clip... } } ],              // inline clip
//     "default": "Walk",                               // else the first state
//     "transitions": [
//       { "from": "Walk", "to": "Eat", "conditions": [ { "param": "Attack", "is": true } ] },
//       { "from": "any", "to": "Pop", "conditions": [ { "param": "Hit" } ], "toSelf": false },
//       { "from": "Eat", "to": "Walk", "conditions": [ { "param": "Rage", "greater": 0.5 } ] },
//       { "from": "Pop", "to": "Walk", "hasExitTime": true, "exitTime": 1 } ] }
// Conditions: bool {"is": true|false}; trigger: just the param; float and int: one of
// "greater", "less", "equals", "notEquals". A transition needs conditions or an exit time.
// A state's "loop" defaults to its clip's; its "speed" multiplies the Animator's speed.
//
// Clip (inline, local or "Animations/Clips/..."):
//   { "name": "Walk", "length": 1.2, "loop": true,        // length: else the last key time
//     "curves": [ { "path": "", "property": "scale.y", "interpolation": "smooth",
//                   "relative": true, "keys": [[0, 1], [0.6, 1.03], [1.2, 1]] },
//                 { "path": "Zombie_outerarm_upper/hand", "property": "position",
//                   "keys": [[0, [0, 0]], [0.5, [0.1, 0]]] },
//                 { "path": "ZOMBIE_HEAD", "property": "color", "keys": [[0, "#ffffff"]] } ],
//     "sprites": [ { "path": "ZOMBIE_HEAD", "keys": [[0, "Sprites/Zombies/Head"]] } ],
//     "active": [ { "path": "Zombie_hand", "keys": [[0, true], [0.8, false]] } ],
//     "events": [ { "time": 0.5, "operation": "attack" } ] }
// Properties: position(.x/.y), rotation, scale(.x/.y), color(.r/.g/.b/.a) of the part's renderer.
// Interpolation: "linear" (default), "step", "smooth" (ease in and out between keys).
// "relative": the value is added to (position, rotation) or multiplies (scale, colour) what the
// part had when this animator first moved it, so one idle clip fits objects of any size.
// Paths are child paths under the Animator's object ("" is the object itself); a bare name that
// is not a direct child is looked up among all descendants. Sprite and active keys are written
// when the playing key changes (entering a state counts), so game code may override between keys.
//
// Timing: each frame an enabled Animator on an active object advances by the frame time (scaled,
// or unscaled when `unscaledTime`) x `speed` x the state's speed; a frozen clock freezes it.
// Key-frame events fire once per pass of the clip when the played time reaches them: across the
// loop point, several times in one long frame, at 0 on entering and on every loop, at the end. A
// clip that does not loop holds its last pose and fires its end events once. After advancing,
// transitions are checked in order (any-state ones first); the first that holds switches states at
// once and uses up its triggers. Re-enabling an Animator starts its default state again; its
// parameters keep their values.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json.h"
#include "platform/objects.h"
#include "platform/world.h"

namespace eng {

namespace anim {

enum class ParamKind { Bool, Trigger, Float, Int };
const char* kindName(ParamKind k);

struct Parameter {
    std::string name;
    ParamKind kind = ParamKind::Bool;
    double defaultValue = 0;
};

enum class Property {
    PositionX,
    PositionY,
    Rotation,
    ScaleX,
    ScaleY,
    ColorR,
    ColorG,
    ColorB,
    ColorA
};
enum class Interpolation { Linear, Step, Smooth };

struct Curve {
    std::string path;
    Property property = Property::PositionX;
    Interpolation interpolation = Interpolation::Linear;
    bool relative = false;
    std::vector<std::pair<float, float>> keys;  // (time, value), by time
    float sample(float t) const;
    // The same answer, looked for first in the pair of keys of the last call (`hint`) and the
    // pair after it, where a playing clip mostly is.
    float sample(float t, uint32_t& hint) const;

  private:
    float between(size_t lo, float t) const;  // within keys lo and lo + 1
};

template <class V>
struct DiscreteTrack {
    std::string path;
    std::vector<std::pair<float, V>> keys;  // by time
    // The key playing at t: the last one at or before t, the first before any.
    int indexAt(float t) const {
        int i = 0;
        while (i + 1 < static_cast<int>(keys.size()) && keys[i + 1].first <= t) ++i;
        return i;
    }
};

struct ClipEvent {
    float time = 0;
    std::string operation;
};

struct Clip {
    std::string name;
    float length = 0;
    bool loop = true;
    std::vector<Curve> curves;
    std::vector<DiscreteTrack<std::string>> sprites;
    std::vector<DiscreteTrack<bool>> actives;
    std::vector<ClipEvent> events;  // by time
};

struct Condition {
    enum class Op { IsTrue, IsFalse, Trigger, Greater, Less, Equals, NotEquals };
    int param = 0;
    Op op = Op::IsTrue;
    double value = 0;
};

struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalized
    bool toSelf = false;  // any-state transitions may restart the state they lead to
};

struct State {
    std::string name;
    std::shared_ptr<const Clip> clip;  // null: an empty state
    float speed = 1;
    bool loop = true;
    float length() const { return clip ? clip->length : 0; }
};

struct Controller {
    std::string source;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    int defaultState = 0;
    std::vector<Transition> transitions;  // any-state ones first, then in file order
    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;
};

// Problems are logged as "<source>: <json path>: <what was expected>"; broken entries are left
// out and the rest is kept.
std::shared_ptr<const Controller> parseController(const Json& j, std::string source);
std::shared_ptr<const Clip> parseClip(const Json& j, std::string source, std::string name);
// By resource key, parsed once. Null when missing or unreadable (logged once).
std::shared_ptr<const Controller> loadController(std::string_view key);
std::shared_ptr<const Clip> loadClip(std::string_view key);
// Forgets loaded controllers and clips and the warnings already given (tests, reloads).
void clearCache();

}  // namespace anim

class Animator : public Component {
  public:
    std::string controller;  // resource key "Animations/..."
    float speed = 1;         // playback rate; below 0 counts as 0
    bool unscaledTime = false;

    template <class B>
    static void describe(B& b) {
        b.field("controller", &Animator::controller)
            .field("speed", &Animator::speed)
            .field("unscaledTime", &Animator::unscaledTime);
    }

    // Uses a controller built in code (tests, tools) instead of the `controller` key.
    void setController(std::shared_ptr<const anim::Controller> c);
    const anim::Controller* controllerData();

    // Unknown names or wrong kinds log a warning once per controller and name, and do nothing.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name);
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name);
    bool hasParameter(std::string_view name);
    bool hasParameter(std::string_view name, anim::ParamKind kind);

    bool hasState(std::string_view name);
    // Switches to a state by name, or to the first state playing a clip of that name, at a
    // normalized time; false (and a warning) when there is none.
    bool play(std::string_view stateOrClip, float normalizedTime = 0);
    const std::string& currentStateName();
    // The current state's own speed factor (1 without a state).
    float currentStateSpeed() const;
    const std::string& currentClipName();
    // Time in the state over the clip's length; it keeps counting past 1 (loops, held ends).
    double normalizedTime();
    // A clip of the controller by clip name, else the clip of the state of that name.
    const anim::Clip* clip(std::string_view name);

    // One step of `dt` seconds of frame time; the animation system calls it every frame.
    void advance(double dt);

    void onEnable() override;
    // Puts relative parts back at their rest values, so a reused object (a pooled effect placed
    // somewhere new) takes its new placement as the rest when it is switched on again.
    void onDisable() override;

  private:
    struct BaseValue {
        Ref<GameObject> part;
        anim::Property property;
        float value;
    };
    int param(std::string_view name, anim::ParamKind kind, const char* use);
    void restart();
    void enterState();
    void applyPose();
    void fireEvents(double from, double to, bool includeFrom, uint64_t generation);
    bool conditionsHold(const anim::Transition& t, double prevNorm, double norm) const;
    double normalizedAt(double t) const;
    GameObject* part(const std::string& path);
    struct CurveBinding;
    float baseOf(CurveBinding& b, GameObject* obj, anim::Property p, float current);
    void forgetBases();
    void warnOnce(const std::string& key, const std::string& text);
    const anim::State* state() const;

    std::shared_ptr<const anim::Controller> ctrl_;
    std::string loadedKey_;
    bool loaded_ = false;
    std::vector<double> values_;
    int state_ = -1;
    double time_ = 0;  // seconds of clip time in the state, not wrapped
    bool entered_ = false;
    uint64_t generation_ = 0;  // changes whenever the state is (re)entered
    std::vector<int> spriteKey_, activeKey_;
    std::vector<std::pair<std::string, Ref<GameObject>>> parts_;
    // The parts of the playing clip's curves, one per curve, found by name once per clip; the
    // controller is held so that its clips stay where they are.
    std::shared_ptr<const anim::Controller> curveCtrl_;
    const anim::Clip* curveClip_ = nullptr;
    struct CurveBinding {
        // While nothing below this object was freed or moved away (`boundLosses_`), a part
        // found under it is still there: it is used without asking its handle.
        GameObject* part = nullptr;
        bool under = false;  // `part` was this object or below it when bound
        int base = -1;       // where its rest value sits in bases_; -1: not looked up
        const GameObject* baseFor = nullptr;  // the part `base` was found for
        uint32_t key = 0;                     // the pair of keys it sampled last
        Ref<GameObject> ref;
    };
    std::vector<CurveBinding> curves_;
    uint32_t boundLosses_ = 0;
    bool bound_ = false;
    std::vector<BaseValue> bases_;
    bool registered_ = false;
};

// Runs every Animator of a world once a frame, after update and routines.
class AnimationSystem : public WorldSystem {
  public:
    void add(Animator* a) { animators_.emplace_back(a); }
    void afterUpdate(World& w) override;

  private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace eng
