#pragma once
// Stand-in for SetAchievement until achievements are built: it logs and remembers the names
// reported in this run; nothing is stored or shown. The achievements work replaces this file.
#include <string>
#include <vector>

#include "platform/statics.h"

class SetAchievement {
  public:
    static void SetAchievementCompleted(const std::string& name);
    static const std::vector<std::string>& reported() { return reported_; }
    static void resetStatics() { reported_.clear(); }

  private:
    static inline std::vector<std::string> reported_;
};

LAWN_STATICS(SetAchievement)
