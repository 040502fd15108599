#pragma once
// Stand-in for the background's music player until sound and music are built: it remembers and
// logs which music was asked for and plays nothing. The sound work replaces this file.
#include <string>

#include "platform/objects.h"

class BGMusicControl : public eng::Component {
  public:
    // Switches at once.
    void changeMusic(const std::string& name);
    // Switches one frame later, without a volume ramp.
    void changeMusicSmoothly(const std::string& name);
    const std::string& currentMusic() const { return current_; }

  private:
    eng::Routine switchNextFrame(std::string name);
    std::string current_;
};
