// The Animator: plays controller states, writes clip curves onto rig parts, fires key frames.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/templates.h"

namespace eng {

namespace anim {
namespace {
// Shared by all animators: a hundred walkers missing the same part say so once.
std::set<std::string, std::less<>> g_warned;
}  // namespace
// clearCache() calls this too, so that after a reload a fault still present is reported again.
void clearWarnings() { g_warned.clear(); }
}  // namespace anim

using anim::ParamKind;
using anim::Property;

namespace {
// Guards against a zero-length loop or a huge frame turning into an endless event loop.
constexpr double kMaxPassesPerStep = 10000;
// Returned by reference when there is no state or clip name to give, so it has to outlive the
// call.
const std::string kNoName;
}  // namespace

// The key starts with the controller's source, so animators sharing a controller share the
// warning, while another controller with the same fault still gets its own. The text is not part
// of the key: the object it names is the first one that ran into the fault.
void Animator::warnOnce(const std::string& key, const std::string& text) {
    std::string k = (ctrl_ ? ctrl_->source : controller) + "|" + key;
    if (!anim::g_warned.insert(k).second) return;
    log::warn(text);
}

// Takes a controller that is already loaded, or null for none, and drops everything tied to the
// previous one. Base values are forgotten here without being written back to the parts;
// onDisable() is what restores them.
void Animator::setController(std::shared_ptr<const anim::Controller> c) {
    ctrl_ = std::move(c);
    controller = ctrl_ ? ctrl_->source : std::string();
    // With both keys equal and loaded_ set, the next controllerData() finds nothing to do and does
    // not load over the controller given here.
    loadedKey_ = controller;
    loaded_ = true;
    // values_ runs parallel to ctrl_->parameters, so one index from findParameter() serves both
    // lists.
    values_.clear();
    if (ctrl_)
        for (auto& p : ctrl_->parameters) values_.push_back(p.defaultValue);
    parts_.clear();
    forgetBases();
    restart();
}

namespace {
// Asked on every parameter and state call: compared in place, from the end, where keys of one
// folder differ.
bool sameKey(const std::string& a, const std::string& b) {
    // Two 19-character keys are compared as bytes 11 to 18, then 3 to 10, then 2, 1 and 0 one at a
    // time. memcpy is used because these blocks need not be aligned for a 64-bit read.
    size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    for (; n >= 8; n -= 8) {
        uint64_t x, y;
        std::memcpy(&x, p + n - 8, 8);
        std::memcpy(&y, q + n - 8, 8);
        if (x != y) return false;
    }
    for (; n > 0; --n)
        if (p[n - 1] != q[n - 1]) return false;
    return true;
}
}  // namespace

// Loads on demand: assigning another key to `controller` takes effect at the next call that comes
// through here. The methods that must see the current controller therefore call this before they
// touch state_, values_ or ctrl_.
const anim::Controller* Animator::controllerData() {
    if (!loaded_ || !sameKey(loadedKey_, controller)) {
        // A copy is needed because setController() overwrites `controller`.
        std::string key = controller;
        setController(key.empty() ? nullptr : anim::loadController(key));
        // Storing the key in both fields even after a failed load also stops a new load attempt on
        // every call.
        controller = loadedKey_ = key;  // a missing controller keeps its key, for messages
    }
    return ctrl_.get();
}

// Goes back to the default state, or to -1 when there are no states. Parameter values stay as they
// are. The raised generation_ tells an advance(), applyPose() or fireEvents() still running
// further up the stack that its state is gone.
void Animator::restart() {
    state_ = ctrl_ && !ctrl_->states.empty() ? ctrl_->defaultState : -1;
    time_ = 0;
    entered_ = false;
    ++generation_;
}

// Registers with the system on the first enable only. Every enable starts again from the default
// state at time 0, but keeps the parameter values unless the controller key has changed.
void Animator::onEnable() {
    if (!registered_) {
        world().system<AnimationSystem>().add(this);
        registered_ = true;
    }
    controllerData();
    restart();
}

// Points into the controller's own list, so the result must not be kept past a change of
// controller.
const anim::State* Animator::state() const {
    return ctrl_ && state_ >= 0 ? &ctrl_->states[state_] : nullptr;
}

// ---- parameters ---------------------------------------------------------------------------

int Animator::param(std::string_view name, ParamKind kind, const char* use) {
    // Gives an index into values_, or -1 when the controller or parameter is missing or the kind
    // differs; the setters then do nothing and the getters return false or 0. Looking up the
    // controller comes first because loading one rebuilds values_.
    const anim::Controller* c = controllerData();
    if (!c) return -1;  // the missing controller was reported when it was looked up
    int i = c->findParameter(name);
    if (i >= 0 && c->parameters[i].kind == kind) return i;
    std::string what =
        i < 0 ? "no parameter"
              : fmt::format("a {0} parameter, not a {1} one,",
                            anim::kindName(c->parameters[i].kind), anim::kindName(kind));
    // The key holds the kind asked for but not the method, so setFloat and getFloat on the same
    // missing name give one message between them, while setBool gives its own.
    warnOnce(fmt::format("param:{0}:{1}", name, anim::kindName(kind)),
             fmt::format("Animator on '{0}': {1} has {2} '{3}' ({4} ignored)", gameObject().name(),
                         c->source, what, name, use));
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = param(name, ParamKind::Bool, "setBool"); i >= 0) values_[i] = value ? 1 : 0;
}
bool Animator::getBool(std::string_view name) {
    int i = param(name, ParamKind::Bool, "getBool");
    return i >= 0 && values_[i] != 0;
}
// The value stays 1 over any number of frames until a transition that tests it is taken in
// advance(), or resetTrigger() clears it.
void Animator::setTrigger(std::string_view name) {
    if (int i = param(name, ParamKind::Trigger, "setTrigger"); i >= 0) values_[i] = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = param(name, ParamKind::Trigger, "resetTrigger"); i >= 0) values_[i] = 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = param(name, ParamKind::Float, "setFloat"); i >= 0) values_[i] = value;
}
float Animator::getFloat(std::string_view name) {
    int i = param(name, ParamKind::Float, "getFloat");
    return i >= 0 ? static_cast<float>(values_[i]) : 0.f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int i = param(name, ParamKind::Int, "setInteger"); i >= 0) values_[i] = value;
}
int Animator::getInteger(std::string_view name) {
    int i = param(name, ParamKind::Int, "getInteger");
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
// Unlike the getters, this asks without logging, so it suits parameters that a controller may
// lack.
bool Animator::hasParameter(std::string_view name) {
    const anim::Controller* c = controllerData();
    return c && c->findParameter(name) >= 0;
}
bool Animator::hasParameter(std::string_view name, ParamKind kind) {
    const anim::Controller* c = controllerData();
    int i = c ? c->findParameter(name) : -1;
    return i >= 0 && c->parameters[i].kind == kind;
}

// ---- states and clips ---------------------------------------------------------------------

bool Animator::hasState(std::string_view name) {
    const anim::Controller* c = controllerData();
    return c && c->findState(name) >= 0;
}

// A state name wins over a clip name; failing that, the first state whose clip has the name is
// used. The start is a share of the state's length: 0.5 in a 2 s state starts at 1 s, and a
// negative value counts as 0. The parts do not move until the next advance().
bool Animator::play(std::string_view name, float normalizedTime) {
    const anim::Controller* c = controllerData();
    if (!c) return false;
    int s = c->findState(name);
    for (size_t i = 0; s < 0 && i < c->states.size(); ++i)
        if (c->states[i].clip && c->states[i].clip->name == name) s = static_cast<int>(i);
    if (s < 0) {
        warnOnce(fmt::format("play:{0}", name),
                 fmt::format("Animator on '{0}': {1} has no state or clip '{2}'",
                             gameObject().name(), c->source, name));
        return false;
    }
    state_ = s;
    time_ = std::max(0.f, normalizedTime) * c->states[s].length();
    // Makes the next advance() enter the state afresh, even if it is the one already playing:
    // discrete tracks are written again and events at the start time fire.
    entered_ = false;
    ++generation_;
    return true;
}

// Being const, this does not load the controller and reports on the one already held.
float Animator::currentStateSpeed() const {
    const anim::State* s = state();
    return s ? s->speed : 1.f;
}

const std::string& Animator::currentStateName() {
    controllerData();
    const anim::State* s = state();
    return s ? s->name : kNoName;
}

const std::string& Animator::currentClipName() {
    controllerData();
    const anim::State* s = state();
    return s && s->clip ? s->clip->name : kNoName;
}

// Not wrapped on loops: 3 s into a 2 s state gives 1.5. conditionsHold() needs the whole passes to
// tell one round from the next.
double Animator::normalizedAt(double t) const {
    const anim::State* s = state();
    if (!s) return 0;
    double len = s->length();
    return len > 0 ? t / len : 1.0;  // an empty state has finished at once
}

double Animator::normalizedTime() {
    controllerData();
    return normalizedAt(time_);
}

// Searches the other way round from play(): clip names first, then state names. The controller
// owns the result, which is null when the state found has no clip.
const anim::Clip* Animator::clip(std::string_view name) {
    const anim::Controller* c = controllerData();
    if (!c) return nullptr;
    for (auto& s : c->states)
        if (s.clip && s.clip->name == name) return s.clip.get();
    int s = c->findState(name);
    return s >= 0 ? c->states[s].clip.get() : nullptr;
}

// ---- rig parts and pose -------------------------------------------------------------------

GameObject* Animator::part(const std::string& path) {
    // An empty path means the animator's own object. Other paths are tried in the parts_ cache,
    // then with find(), and a name without a slash also with findDescendant(). A failure is not
    // cached, so a part added later is found, though the warning comes once.
    if (path.empty()) return &gameObject();
    for (auto& [p, ref] : parts_)
        if (p == path) {
            if (ref && !ref->destroyed()) return ref.get();
            // The remembered part is gone; leave the loop and search again.
            break;
        }
    GameObject* found = gameObject().find(path);
    if (!found && path.find('/') == std::string::npos) found = gameObject().findDescendant(path);
    if (!found) {
        warnOnce("part:" + path,
                 fmt::format("Animator on '{0}': {1}: no part '{2}' under the object",
                             gameObject().name(), ctrl_ ? ctrl_->source : controller, path));
        return nullptr;
    }
    // Reuses the stale entry, which keeps parts_ at one entry per path.
    auto it = std::find_if(parts_.begin(), parts_.end(), [&](auto& e) { return e.first == path; });
    if (it != parts_.end())
        it->second = Ref<GameObject>(found);
    else
        parts_.emplace_back(path, Ref<GameObject>(found));
    return found;
}

// Puts back the values that relative curves started from; absolute curves have no entry and leave
// their last value. Without this, the next enable would record the animated value as the base: a
// base of 10 with an offset of 5 would leave 15, and then be moved to 20.
void Animator::onDisable() {
    for (auto& b : bases_) {
        GameObject* o = b.part.get();
        if (!o) continue;
        // Read again for each entry, because X and Y are separate entries and the second must keep
        // what the first has just restored.
        Vec2 pos = o->localPosition(), scale = o->localScale();
        Drawable* d = b.property >= Property::ColorR ? o->getComponent<Drawable>() : nullptr;
        switch (b.property) {
            case Property::PositionX:
                o->setLocalPosition({b.value, pos.y});
                break;
            case Property::PositionY:
                o->setLocalPosition({pos.x, b.value});
                break;
            case Property::Rotation:
                o->setLocalRotation(b.value);
                break;
            case Property::ScaleX:
                o->setLocalScale({b.value, scale.y});
                break;
            case Property::ScaleY:
                o->setLocalScale({scale.x, b.value});
                break;
            case Property::ColorR:
                if (d) d->color.r = b.value;
                break;
            case Property::ColorG:
                if (d) d->color.g = b.value;
                break;
            case Property::ColorB:
                if (d) d->color.b = b.value;
                break;
            case Property::ColorA:
                if (d) d->color.a = b.value;
                break;
        }
    }
    forgetBases();
}

// Gives the value a relative curve builds on, recording `current` the first time this part and
// property are met. Entries are appended or cleared all together, so an index stays put until
// forgetBases(). Two curves on the same property share one entry.
float Animator::baseOf(CurveBinding& b, GameObject* obj, Property p, float current) {
    // The entry found for this very part last time, with nothing below freed since.
    if (b.base >= 0 && b.baseFor == obj && static_cast<size_t>(b.base) < bases_.size())
        return bases_[static_cast<size_t>(b.base)].value;
    // A live part has at most one entry, so the remembered one is the one a search would find.
    if (b.base >= 0 && static_cast<size_t>(b.base) < bases_.size()) {
        // After forgetBases() the remembered index may point at another part's entry, so both part
        // and property are compared before it is used.
        const BaseValue& e = bases_[static_cast<size_t>(b.base)];
        if (e.part == obj && e.property == p) {
            b.baseFor = b.under ? obj : nullptr;
            return e.value;
        }
    }
    // The bare pointer is remembered only for a part under the root, where subtreeLosses() shows
    // when it may no longer be compared.
    b.baseFor = b.under ? obj : nullptr;
    for (size_t i = 0; i < bases_.size(); ++i)
        if (bases_[i].part == obj && bases_[i].property == p) {
            b.base = static_cast<int>(i);
            return bases_[i].value;
        }
    b.base = static_cast<int>(bases_.size());
    bases_.push_back({Ref<GameObject>(obj), p, current});
    return current;
}

// Clearing baseFor shuts the shortcut at the top of baseOf(). The old index may stay, since the
// second test there checks it against the entry.
void Animator::forgetBases() {
    bases_.clear();
    for (auto& b : curves_) b.baseFor = nullptr;
}

// Writes the pose for time_: curves on every call, sprites and active switches only when their key
// changes. Hooks run by setActive() may restart or remove this animator, so callers must check
// their Ref and generation_ afterwards.
void Animator::applyPose() {
    const anim::State* s = state();
    if (!s || !s->clip) return;
    const anim::Clip& c = *s->clip;
    float t = static_cast<float>(time_);
    // A loop wraps, so 5.5 s in a 2 s clip samples at 1.5 s; otherwise the pose holds at the
    // clip's end. The wrapping is done in double before narrowing, which keeps long-running loops
    // precise.
    if (c.length > 0)
        t = s->loop ? static_cast<float>(std::fmod(time_, c.length)) : std::min(t, c.length);

    // curves_ matches c.curves index by index, so another clip needs a new list. Holding the
    // controller as well keeps the old clip alive, so a new clip cannot turn up at the same
    // address and pass for it.
    if (curveCtrl_ != ctrl_ || curveClip_ != &c) {
        curveCtrl_ = ctrl_;
        curveClip_ = &c;
        curves_.assign(c.curves.size(), {});
        bound_ = false;
    }
    GameObject& root = gameObject();
    auto below = [&root](const GameObject* o) { return o && (o == &root || o->isChildOf(&root)); };
    // Plain part pointers are refreshed from their Refs only for new bindings or after the root's
    // loss count has changed. That spares a Ref lookup per curve on ordinary frames.
    if (!bound_ || boundLosses_ != root.subtreeLosses()) {
        for (auto& b : curves_) {
            b.part = b.ref.get();
            b.under = below(b.part);
            b.baseFor = nullptr;
        }
        boundLosses_ = root.subtreeLosses();
        bound_ = true;
    }
    for (size_t ci = 0; ci < c.curves.size(); ++ci) {
        const auto& curve = c.curves[ci];
        CurveBinding& b = curves_[ci];
        // A part that has moved out from under the root is not covered by the loss count, so it is
        // read through its Ref each time.
        GameObject* o = b.under ? b.part : b.ref.get();
        if (!o || o->destroyed()) {
            o = part(curve.path);
            b.ref = Ref<GameObject>(o);
            b.part = o;
            b.under = below(o);
            b.baseFor = nullptr;
        }
        if (!o) continue;
        float v = curve.sample(t, b.key);
        bool colour = curve.property >= Property::ColorR;
        Drawable* d = colour ? o->getComponent<Drawable>() : nullptr;
        if (colour && !d) {
            warnOnce("renderer:" + curve.path,
                     fmt::format("Animator on '{0}': {1}: part '{2}' has no renderer to colour",
                                 gameObject().name(), ctrl_->source, curve.path));
            continue;
        }
        // Position and rotation offsets are added to the base, scale and colour are multiplied: a
        // base x of 10 with -3 gives 7, a base scale of 2 with 1.5 gives 3. `current` matters only
        // when baseOf() has no entry yet.
        auto set = [&](float current, auto write) {
            if (!curve.relative) return write(v);
            float base = baseOf(b, o, curve.property, current);
            bool additive = curve.property == Property::PositionX ||
                            curve.property == Property::PositionY ||
                            curve.property == Property::Rotation;
            write(additive ? base + v : base * v);
        };
        // Read for each curve, so that a Y curve keeps the X an earlier curve has just written.
        Vec2 pos = o->localPosition(), scale = o->localScale();
        switch (curve.property) {
            case Property::PositionX:
                set(pos.x, [&](float x) { o->setLocalPosition({x, pos.y}); });
                break;
            case Property::PositionY:
                set(pos.y, [&](float y) { o->setLocalPosition({pos.x, y}); });
                break;
            case Property::Rotation:
                set(o->localRotation(), [&](float r) { o->setLocalRotation(r); });
                break;
            case Property::ScaleX:
                set(scale.x, [&](float x) { o->setLocalScale({x, scale.y}); });
                break;
            case Property::ScaleY:
                set(scale.y, [&](float y) { o->setLocalScale({scale.x, y}); });
                break;
            case Property::ColorR:
                set(d->color.r, [&](float x) { d->color.r = x; });
                break;
            case Property::ColorG:
                set(d->color.g, [&](float x) { d->color.g = x; });
                break;
            case Property::ColorB:
                set(d->color.b, [&](float x) { d->color.b = x; });
                break;
            case Property::ColorA:
                set(d->color.a, [&](float x) { d->color.a = x; });
                break;
        }
    }

    for (size_t i = 0; i < c.sprites.size(); ++i) {
        int k = c.sprites[i].indexAt(t);
        // Nothing is written between keys, so a sprite set by other code stays until the track
        // reaches another key.
        if (k == spriteKey_[i]) continue;
        GameObject* o = part(c.sprites[i].path);
        if (!o) continue;
        auto* r = o->getComponent<SpriteRenderer>();
        if (!r) {
            warnOnce("sprite:" + c.sprites[i].path,
                     fmt::format("Animator on '{0}': {1}: part '{2}' has no sprite renderer",
                                 gameObject().name(), ctrl_->source, c.sprites[i].path));
            continue;
        }
        // Stored only once the renderer is found; until then every call tries again.
        spriteKey_[i] = k;
        r->sprite = c.sprites[i].keys[k].second;
    }

    // These let the loop notice that a hook has removed this animator or moved it to another
    // state.
    Ref<Animator> self(this);
    uint64_t gen = generation_;
    for (size_t i = 0; i < c.actives.size(); ++i) {
        int k = c.actives[i].indexAt(t);
        if (k == activeKey_[i]) continue;
        GameObject* o = part(c.actives[i].path);
        if (!o) continue;
        // Stored before setActive(), because afterwards this animator may no longer exist.
        activeKey_[i] = k;
        o->setActive(c.actives[i].keys[k].second);  // may run hooks that change this animator
        if (!self || generation_ != gen) return;
    }
}

// Must run before applyPose() in a new state, which indexes these arrays by track; -1 stands for
// no key written yet. It raises generation_, so callers take their copy after this call.
void Animator::enterState() {
    entered_ = true;
    ++generation_;
    const anim::State* s = state();
    size_t sprites = s && s->clip ? s->clip->sprites.size() : 0;
    size_t actives = s && s->clip ? s->clip->actives.size() : 0;
    spriteKey_.assign(sprites, -1);
    activeKey_.assign(actives, -1);
}

// Events of every pass of the clip whose time lies in (from, to], or [from, to] on entering.
void Animator::fireEvents(double from, double to, bool includeFrom, uint64_t gen) {
    const anim::State* s = state();
    if (!s || !s->clip || s->clip->events.empty()) return;
    const anim::Clip& c = *s->clip;
    double len = c.length;
    bool loop = s->loop && len > 0;
    // On a 2 s loop, a step from 1.5 to 4.5 covers passes 0 to 2, and an event at 0.5 fires for
    // 2.5 and 4.5. Without a loop there is just pass 0.
    double firstPass = loop ? std::floor(from / len) : 0;
    double lastPass = loop ? std::floor(to / len) : 0;
    // When a step spans too many passes the earliest are dropped and the latest kept.
    if (lastPass - firstPass > kMaxPassesPerStep) firstPass = lastPass - kMaxPassesPerStep;
    Ref<Animator> self(this);
    Ref<GameObject> obj(&gameObject());
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        for (auto& e : c.events) {
            double at = pass * len + e.time;
            // Events are sorted by time, so the rest of this pass lies later still.
            if (at > to) break;
            // An event exactly at `from` was fired by the previous step, whose `to` it was; on
            // entering there was no such step.
            if (at < from || (at == from && !includeFrom)) continue;
            obj->sendMessage(e.operation);
            // The operation may have switched states, stopped us or removed the object.
            if (!self || !obj || generation_ != gen || obj->destroyed() || !isActiveAndEnabled())
                return;
        }
    }
}

bool Animator::conditionsHold(const anim::Transition& t, double prevNorm, double norm) const {
    if (t.hasExitTime) {
        const anim::State* s = state();
        if (s && s->loop && s->length() > 0 && t.exitTime < 1) {
            // On a loop a short exit time comes round once per pass.
            double k = std::floor(norm - t.exitTime);
            // With an exit time of 0.75, a step from 1.6 to 1.8 gives k = 1 and crosses 1.75, so
            // it passes. A step from 1.8 to 1.9 also gives k = 1 but began past 1.75. A negative k
            // means that the first pass has not got there yet.
            if (k < 0 || k + t.exitTime <= prevNorm) return false;
        } else if (norm < t.exitTime) {
            // Here an exit time once reached stays reached, so conditions that come true later can
            // still end the state.
            return false;
        }
    }
    // All conditions must hold. A trigger is only read here; advance() clears it once the whole
    // transition is taken, so a transition that fails on another condition does not use it up.
    for (auto& c : t.conditions) {
        double v = values_[c.param];
        bool ok = false;
        switch (c.op) {
            case anim::Condition::Op::IsTrue:
            case anim::Condition::Op::Trigger:
                ok = v != 0;
                break;
            case anim::Condition::Op::IsFalse:
                ok = v == 0;
                break;
            case anim::Condition::Op::Greater:
                ok = v > c.value;
                break;
            case anim::Condition::Op::Less:
                ok = v < c.value;
                break;
            case anim::Condition::Op::Equals:
                ok = v == c.value;
                break;
            case anim::Condition::Op::NotEquals:
                ok = v != c.value;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// One step: enter the state if it is new, move time, write the pose, fire the events passed, then
// take at most one transition. Hooks and event operations can change or remove this animator, so
// self is tested after each of them, and before generation_, which cannot be read once the
// animator is gone.
void Animator::advance(double dt) {
    const anim::Controller* c = controllerData();
    if (!c || state_ < 0 || dt <= 0) return;  // a frozen clock freezes the animation too
    Ref<Animator> self(this);
    if (!entered_) {
        enterState();
        uint64_t gen = generation_;
        applyPose();
        if (!self || generation_ != gen) return;
        // An empty span that includes its start fires just the events at the very start time, such
        // as one at 1 s after play() at half of a 2 s state.
        fireEvents(time_, time_, true, gen);
        if (!self || generation_ != gen) return;
    }
    uint64_t gen = generation_;
    const anim::State& s = c->states[state_];
    double prev = time_;
    // The two speeds multiply, and a negative one counts as 0, so time does not run backwards.
    time_ += dt * std::max(0.f, speed) * std::max(0.f, s.speed);
    applyPose();
    if (!self || generation_ != gen) return;
    // Comes after the pose, so an operation finds the parts where this moment puts them.
    fireEvents(prev, time_, false, gen);
    if (!self || generation_ != gen || !isActiveAndEnabled()) return;

    double prevNorm = normalizedAt(prev), norm = normalizedAt(time_);
    for (auto& t : c->transitions) {
        // A negative `from` matches any state, but such a transition does not restart its own
        // target unless toSelf is set. The first transition in the list that holds wins.
        if (t.from >= 0 ? t.from != state_ : (t.to == state_ && !t.toSelf)) continue;
        if (!conditionsHold(t, prevNorm, norm)) continue;
        // Only the triggers this transition tested are cleared; others stay set for later.
        for (auto& cond : t.conditions)
            if (cond.op == anim::Condition::Op::Trigger) values_[cond.param] = 0;
        state_ = t.to;
        // Time left over from the old state is not carried into the new one.
        time_ = 0;
        enterState();
        gen = generation_;
        applyPose();
        if (!self || generation_ != gen) return;
        fireEvents(0, 0, true, gen);
        return;
    }
}

void AnimationSystem::afterUpdate(World& w) {
    const double scaled = w.clock().deltaTime(), unscaled = w.clock().unscaledDeltaTime();
    // Animators added by key-frame operations start next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled() || a->gameObject().destroyed()) continue;
        a->advance(a->unscaledTime ? unscaled : scaled);
    }
    // Done after the loop, so no index shifts while animators run. Disabled animators keep their
    // place; only those that no longer exist are dropped.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

LAWN_COMPONENT(Animator)

}  // namespace eng
