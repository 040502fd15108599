#pragma once
// The music box: while it stands its own tune replaces the battle music, and the crowd-driven
// climax music leaves the music alone.
#include "plants/plant.h"

class Phonograph : public Plant {
  public:
    static constexpr const char* kMusic = "Music_WWR";
    static constexpr const char* kAchievement = "如听仙乐耳暂明";

    void start() override;
    void AfterDestroy() override;

    template <class B>
    static void describe(B& b) {
        Plant::describe(b);
    }

  private:
    void play(const std::string& music, bool lock);
};
