#pragma once
// A walker's yes/no state that counts its changes, so that a list of walkers (a plant's sight)
// can tell that none of them may have dropped out since it last looked without visiting each.
#include <cstdint>

namespace walker_flags {
inline uint64_t changes = 0;
}  // namespace walker_flags

class WalkerFlag {
  public:
    WalkerFlag(bool on = false) : on_(on) {}
    WalkerFlag(const WalkerFlag&) = default;
    WalkerFlag& operator=(const WalkerFlag& o) { return *this = o.on_; }
    WalkerFlag& operator=(bool on) {
        if (on != on_) ++walker_flags::changes;
        on_ = on;
        return *this;
    }
    operator bool() const { return on_; }

  private:
    bool on_;
};
