/*
 * Ties each sign type to an object and reads those pairs from JSON into signEntries, from which
 * the controller builds its lookup map on awake. Other components reach the controller through
 * Instance.
 */
#pragma once
// The steel lawn's warning signs: one scene object per sign type, replayed from the start each
// time its type is raised.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/objects.h"
#include "platform/statics.h"
#include "platform/templates.h"

// The codec casts the stored integer straight to this type, so renumbering would make existing
// data point to other signs.
enum class SteelSign : int32_t {
    LargeBombing = 0,
    SmallBombing = 1,
    KillZombies = 2,
    UsingCore_0 = 3,
    UsingCore_1 = 4,
    UsingCore_2 = 5,
    UsingCore_3 = 6,
};
const char* steelSignName(SteelSign s);

struct SteelSignEntry {
    SteelSign type = SteelSign::SmallBombing;
    eng::Ref<eng::GameObject> signObject;
};

// {"type": 1, "signObject": "path/to/sign"}
template <>
struct eng::fields::Codec<SteelSignEntry> {
    static std::string name() { return "{\"type\": integer, \"signObject\": object path}"; }
    // get reads the type without checking it, so this test has to pass first. It asks for an
    // integer but not for a known one; signObject may be missing, null or a string.
    static bool fits(const Json& j) {
        return j.is_object() && j.contains("type") && j["type"].is_number_integer() &&
               (!j.contains("signObject") || j["signObject"].is_null() ||
                j["signObject"].is_string());
    }
    static SteelSignEntry get(const Json& j, const RefResolver& r) {
        SteelSignEntry e;
        e.type = static_cast<SteelSign>(j["type"].get<int>());
        // Without the key the reference stays empty, and raising that type logs an error.
        if (j.contains("signObject"))
            e.signObject = Codec<Ref<GameObject>>::get(j["signObject"], r);
        return e;
    }
};

class SteelSignController : public eng::Component {
  public:
    static inline SteelSignController* Instance = nullptr;
    std::vector<SteelSignEntry> signEntries;

    void awake() override;
    void onDestroy() override;

    void ActivateSteelSign(SteelSign steelSign);
    eng::GameObject* GetSignObject(SteelSign type) const;

    static void resetStatics() { Instance = nullptr; }

    template <class B>
    static void describe(B& b) {
        b.field("signEntries", &SteelSignController::signEntries);
    }

  private:
    // Filled in awake; entries added to signEntries later do not reach it.
    std::map<SteelSign, eng::Ref<eng::GameObject>> _signMap;
};

LAWN_STATICS(SteelSignController)
