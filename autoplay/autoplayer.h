#pragma once
// The built-in player. Each frame it looks at the battle as a person would and answers with
// pointer presses and keys, which the app feeds through the same input path as a script; it
// never calls into the battle's objects.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "autoplay/board.h"
#include "autoplay/forest.h"
#include "autoplay/steering.h"
#include "autoplay/strategy.h"
#include "autoplay/tunables.h"
#include "platform/input.h"
#include "platform/math.h"

class ChooseCardManager;
namespace eng {
class World;
}

namespace autoplay {

// One input event; pointer events at a world point.
struct Press {
    eng::InputEvent::Kind kind = eng::InputEvent::Kind::PointerMove;
    eng::Vec2 world{};
    eng::PointerButton button = eng::PointerButton::Left;
    eng::Key key = eng::Key::Unknown;
};

class Autoplayer {
  public:
    explicit Autoplayer(Tunables t = Tunables::shipped(),
                        SteerTunables s = SteerTunables::shipped(),
                        ForestTunables f = ForestTunables::shipped());

    // This frame's input, decided from what the world shows now.
    std::vector<Press> frame(eng::World& world);
    // The battle has been decided (or left): nothing more to play.
    bool over() const { return over_; }

    // The battle as it looks now; empty cells and cards before the lawn is built.
    static Board read(eng::World& world);

  private:
    using Step = std::function<void(eng::World&, std::vector<Press>&)>;
    void think(eng::World& world);
    bool chooseCards(eng::World& world);
    std::optional<eng::Vec2> nextChoice(eng::World& world, ChooseCardManager& chooser);
    bool readDialogue(eng::World& world);
    bool collectSun(eng::World& world);
    void click(eng::Vec2 at, eng::PointerButton button = eng::PointerButton::Left);
    void key(eng::Key k);
    bool steerUnits(eng::World& world, const Board& board);
    void steerBetween(eng::World& world);
    void plant(const Board& board, const Decision& d);
    void dig(const Board& board, const Decision& d);
    void move(const Board& board, const Decision& d);
    void trace(const Board& board);
    void readPreview(eng::World& world);
    void remember(const std::string& walkerName);
    void readSchedule(eng::World& world, Board& board);

    Tunables t_;
    SteerTunables s_;
    ForestTunables f_;
    std::deque<Step> steps_;  // one a frame
    double nextThink_ = 0;
    double nextSteer_ = 0;
    double wokeAt_ = -1;
    bool sawBattle_ = false;
    bool over_ = false;
    int pagesTurned_ = 0;
    double nextTrace_ = 0;
    std::vector<std::string> seen_;                  // walker kinds met this battle
    int producerSun_ = 25;                           // what the last producer's sun was worth
    std::map<std::pair<int, int>, double> refused_;  // cell -> until when it is left alone
    int nodeIndex_ = -1;                             // the level's node counted from nodeSince_
    double nodeSince_ = 0;
};

}  // namespace autoplay
