#pragma once
// Process-wide state that must start fresh: a class with static members gives itself a
// `static void resetStatics()` and registers it in its own file,
//   LAWN_STATICS(ZombieManagement)     // in zombie_management.cpp, or below a header-only class
// and one call resets every registered class (the tests do it around each case). The order of
// the resets is not fixed, so a reset touches only its own class.
namespace eng::statics {

// Registers `reset` under `name`; a name registered twice keeps its first reset.
bool add(const char* name, void (*reset)());
// Calls every registered reset.
void resetAll();

}  // namespace eng::statics

// `inline` keeps one registration per program even when the line stands in a header.
#define LAWN_STATICS(Type)                                  \
    [[maybe_unused]] inline const bool lawnStatics_##Type = \
        ::eng::statics::add(#Type, &Type::resetStatics);
