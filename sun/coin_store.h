#pragma once
// The player's coins, kept in "coins.json" in the data folder: {"coins": n}. Written atomically
// at every change; a damaged file is kept aside as ".broken-N" and the count restarts from the
// new player's grant.
#include <optional>
#include <string>
#include <string_view>

#include "platform/statics.h"

namespace coins {

inline constexpr const char* kFile = "coins.json";

// Nothing when the text is not a coin file; `why` then says what was wrong.
std::optional<int> parse(std::string_view text, std::string* why);
std::string write(int coins);

}  // namespace coins

class CoinStore {
  public:
    // The stored count; a player without a file (or with a damaged one) starts from `grant`.
    static int Load(int grant);
    static void Save(int coins);
    static void resetStatics() { protectFile_ = false; }

  private:
    static inline bool protectFile_ = false;  // damaged and not movable: never overwrite it
};

LAWN_STATICS(CoinStore)
