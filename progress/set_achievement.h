#pragma once
// Reporting achievements: any part of the game reports a name; reports are queued and handled
// one every 1.1 s, so pop-ups never stack. Each newly completed achievement shows the pop-up
// "Prefabs/UI/ShowAchievement" (which removes itself) and is saved at once.
#include <deque>
#include <string>
#include <vector>

#include "platform/objects.h"
#include "platform/time.h"

namespace eng {
class GameObject;
}

// Runs the queue; lives on "AchievementCoroutineHandler", kept across scenes.
class AchievementRunner : public eng::Component {
  public:
    void onDestroy() override;
    eng::Routine processQueue();
    template <class B>
    static void describe(B&) {}
};

class SetAchievement {
  public:
    // Seconds between two handled reports.
    static constexpr double kInterval = 1.1;

    // Safe to call any number of times, from anywhere.
    static void SetAchievementCompleted(const std::string& achievementName);
    // One report: completes, shows and saves an achievement that was still open.
    static void CompleteAchievement(const std::string& achievementName);
    static void ShowAchievementDescription(const std::string& achievementName);
    // Depth-first search of the descendants (inactive ones included).
    static eng::GameObject* FindChildByName(eng::GameObject* parent, const std::string& name);

    static inline std::deque<std::string> achievementQueue;
    static inline bool isProcessing = false;
    static inline eng::Ref<AchievementRunner> _instance;

    // Every name reported in this run, in order (diagnostics, and what tests read).
    static const std::vector<std::string>& reported() { return reported_; }

    static void resetStatics();

  private:
    static inline std::vector<std::string> reported_;
};
