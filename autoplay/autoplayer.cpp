#include "autoplay/autoplayer.h"

#include <algorithm>
#include <charconv>

#include "autoplay/forest.h"
#include "autoplay/steering.h"
#include "autoplay/strategy.h"
#include "battle/game_management.h"
#include "battle/ui_management.h"
#include "dialogue/dialog_level.h"
#include "environments/bushes.h"
#include "frontend/show_zombie_manager.h"
#include "lawn/card.h"
#include "lawn/card_click_listener.h"
#include "lawn/choose_card_manager.h"
#include "lawn/conveyor_manager.h"
#include "lawn/glove.h"
#include "lawn/glove_ui_countdown.h"
#include "lawn/plant_grid.h"
#include "lawn/planting_management.h"
#include "lawn/to_be_planted.h"
#include "plants/explosives/potato_mine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "sun/flower_sun.h"
#include "sun/sun_base.h"
#include "sun/sun_number.h"
#include "zombies/zombie.h"
#include "zombies/zombie_management.h"

namespace autoplay {
namespace {

// The bank slides in after the battle wakes; cards are pressed once it is in place.
constexpr double kBankSettles = 3.0;
// A level's dialogue takes a press anywhere per line; over the house nothing else takes it.
constexpr eng::Vec2 kAsidePoint{-5.0f, 2.6f};
// Seconds a cell that refused a plant is left alone.
constexpr double kRefusedFor = 5.0;

eng::View viewOf(eng::World& world) {
    const eng::Vec2 screen = world.input().screenSize();
    eng::Camera* cam = eng::Camera::main();
    return cam ? cam->view(screen) : eng::View::forScreen({0, 0}, 3, screen);
}

// Where a person would press a widget: the middle of its rectangle, in world units.
std::optional<eng::Vec2> widgetPoint(eng::World& world, const eng::GameObject* obj) {
    if (!obj || obj->destroyed() || !obj->activeInHierarchy()) return std::nullopt;
    auto* rect = obj->getComponent<eng::RectTransform>();
    eng::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return std::nullopt;
    const eng::Rect px = canvas->canvasToScreen(rect->rect());
    return viewOf(world).screenToWorld({px.x + px.w / 2, px.y + px.h / 2});
}

// "Plant-<column>-<row>"
bool cellPlace(const std::string& name, int& column, int& row) {
    const std::string prefix = "Plant-";
    if (name.rfind(prefix, 0) != 0) return false;
    const char* p = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    auto [q, ec] = std::from_chars(p, end, column);
    if (ec != std::errc() || q == end || *q != '-') return false;
    auto [r, ec2] = std::from_chars(q + 1, end, row);
    return ec2 == std::errc() && r == end;
}

bool inHand() {
    auto* ghost = ToBePlanted::instance.get();
    return ghost && ghost->gameObject().activeInHierarchy();
}

}  // namespace

Autoplayer::Autoplayer(Tunables t, SteerTunables s, ForestTunables f)
    : t_(std::move(t)), s_(std::move(s)), f_(std::move(f)) {}

Board Autoplayer::read(eng::World& world) {
    Board b;
    b.time = world.clock().time();
    if (auto* counter = SunNumber::current()) b.sun = counter->GetSunNum();
    const auto& data = GameManagement::levelData;
    b.wholeColumn = data && data->LevelType == levelType::FaithHill;

    if (auto* planting = PlantingManagement::instance.get())
        for (const auto& ref : planting->plantgrids) {
            PlantGrid* grid = ref.get();
            if (!grid || !grid->gameObject().activeInHierarchy()) continue;
            Cell c;
            if (!cellPlace(grid->gameObject().name(), c.column, c.row)) continue;
            c.row = grid->row;
            c.at = grid->gameObject().position();
            c.free = !grid->havePlanted && !grid->hasCrater;
            if (grid->havePlanted)
                if (Plant* p = grid->nowPlant.get()) {
                    c.plant = p->plantStruct.plantName;
                    if (auto* mine = p->as<PotatoMine>()) c.armed = mine->rise && !mine->explode;
                    if (p->最大血量 > 0)
                        c.health = static_cast<float>(p->血量) / static_cast<float>(p->最大血量);
                }
            b.rows = std::max(b.rows, c.row + 1);
            b.columns = std::max(b.columns, c.column + 1);
            b.cells.push_back(std::move(c));
        }

    for (const auto& ref : ZombieManagement::场上僵尸) {
        if (!ref) continue;
        auto* z = ref->getComponent<Zombie>();
        if (!z || !z->alive || z->dying || z->debuff.魅惑 || z->as<Bushes>()) continue;
        b.walkers.push_back({z->pos_row, ref->position().x,
                             std::max(0, z->血量) + std::max(0, z->level1ArmorHealth) +
                                 std::max(0, z->level2ArmorHealth),
                             z->buff.隐匿, ref->name().substr(0, ref->name().find("(Clone)"))});
    }

    // Bushes stand outside the head count; a person sees them on the lawn all the same.
    if (data && data->levelEnviornment == "Forest")
        for (Bushes* bush : world.findObjectsOfType<Bushes>())
            if (bush->alive && !bush->gameObject().destroyed())
                b.bushes.push_back(
                    {bush->pos_row, bush->gameObject().position().x, std::max(0, bush->血量)});

    if (GameManagement* gm = GameManagement::instance.get()) {
        auto* glove = gm->Glove ? gm->Glove->getComponent<Glove>() : nullptr;
        auto* cd = glove ? glove->cooldown() : nullptr;
        const eng::GameObject* slot = glove ? glove->gloveUI.get() : nullptr;
        b.glove = slot && slot->activeInHierarchy() && !(cd && cd->冷却中);
    }

    std::vector<Card*> cards;
    if (data && data->ConveyorGame) {
        if (auto* belt = ConveyorManager::instance.get())
            for (const auto& obj : belt->activeCards)
                if (auto* card = obj ? obj->getComponent<Card>() : nullptr) cards.push_back(card);
    } else if (GameManagement* gm = GameManagement::instance.get()) {
        if (auto* ui = gm->uiManagement ? gm->uiManagement->getComponent<UIManagement>() : nullptr)
            for (const auto& card : ui->cards())
                if (card) cards.push_back(card.get());
    }
    for (Card* card : cards) {
        Offer o;
        o.plant = card->PlantStruct.plantName;
        o.cost = card->ConveyorCard ? 0 : card->PlantStruct.Cost;
        if (card->PlantStruct.IsPurpleCard) o.base = card->PlantStruct.BasePlantName;
        auto at = widgetPoint(world, &card->gameObject());
        o.ready = at && card->clickable();
        o.cooling = !card->ConveyorCard && card->coolingState;
        if (at) o.at = *at;
        b.cards.push_back(std::move(o));
    }
    return b;
}

void Autoplayer::key(eng::Key k) {
    using K = eng::InputEvent::Kind;
    steps_.push_back([k](eng::World&, std::vector<Press>& out) {
        out.push_back({K::KeyDown, {}, eng::PointerButton::Left, k});
    });
    steps_.push_back([k](eng::World&, std::vector<Press>& out) {
        out.push_back({K::KeyUp, {}, eng::PointerButton::Left, k});
    });
}

// The mini-games' unit, steered by its keys (see steering.h). True while it has a unit to mind,
// which leaves the cards alone for that think.
bool Autoplayer::steerUnits(eng::World& world, const Board& board) {
    SteerBoard view = readSteering(world, board);
    if (view.unit == SteerBoard::Unit::None) return false;
    SteerMove m = steer(view, s_);
    for (eng::Key k : m.keys) key(k);
    if (m.any()) eng::log::debug(fmt::format("autoplay {0:.2f} s: {1}", board.time, m.why));
    return m.any() || view.moving;
}

void Autoplayer::click(eng::Vec2 at, eng::PointerButton button) {
    using K = eng::InputEvent::Kind;
    steps_.push_back([at, button](eng::World&, std::vector<Press>& out) {
        out.push_back({K::PointerMove, at, button});
        out.push_back({K::PointerDown, at, button});
    });
    // The release a frame later, as a hand would.
    steps_.push_back([at, button](eng::World&, std::vector<Press>& out) {
        out.push_back({K::PointerUp, at, button});
    });
}

std::vector<Press> Autoplayer::frame(eng::World& world) {
    std::vector<Press> out;
    GameManagement* gm = GameManagement::instance.get();
    if (gm) sawBattle_ = true;
    if (over_ || (sawBattle_ && !gm)) {
        over_ = true;
        return out;
    }
    if (gm && gm->outcome() != GameManagement::Outcome::Running) {
        over_ = true;
        return out;
    }
    if (!steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(world, out);
        return out;
    }
    if (world.clock().time() + 1e-9 < nextThink_) {
        // A steered unit answers faster than the cards: a pea is met within a fraction of a second.
        if (world.clock().time() + 1e-9 >= nextSteer_) {
            nextSteer_ = world.clock().time() + s_.thinkEvery;
            steerBetween(world);
        }
        return out;
    }
    nextThink_ = world.clock().time() + t_.thinkEvery;
    think(world);
    return out;
}

bool Autoplayer::chooseCards(eng::World& world) {
    ChooseCardManager* chooser = ChooseCardManager::instance.get();
    if (!chooser || !chooser->choosing()) return false;
    if (chooser->selectedCards.size() < ChooseCardManager::kSlots)
        if (auto at = nextChoice(world, *chooser)) {
            click(*at);
            return true;
        }
    if (auto at = widgetPoint(world, chooser->ExitButton.get())) click(*at);
    return true;
}

// The card to pick next: by the priority list, a role at a time up to its quota, then the list
// alone for the slots left; a card on another page turns the page.
std::optional<eng::Vec2> Autoplayer::nextChoice(eng::World& world, ChooseCardManager& chooser) {
    auto chosen = [&](const eng::GameObject* obj) {
        return std::any_of(chooser.selectedCards.begin(), chooser.selectedCards.end(),
                           [&](const auto& s) { return s.get() == obj; });
    };
    std::map<Role, int> taken;
    for (const auto& s : chooser.selectedCards)
        if (s)
            if (auto* l = s->getComponent<CardClickListener>())
                if (const PlantPlan* p = t_.plan(l->plant_Struct.plantName)) ++taken[p->role];
    bool elsewhere = false;
    const auto& level = GameManagement::levelData;
    const std::vector<std::string> order = t_.chooserOrder(!level || level->isDay);
    for (bool quotas : {true, false})
        for (const auto& name : order) {
            const PlantPlan* plan = t_.plan(name);
            if (quotas && plan) {
                auto q = t_.chooserQuota.find(plan->role);
                if (q == t_.chooserQuota.end() || taken[plan->role] >= q->second) continue;
            }
            for (const auto& ref : chooser.allCards()) {
                eng::GameObject* obj = ref.get();
                if (!obj || obj->name() != "ChooserCard-" + name || chosen(obj)) continue;
                if (auto at = widgetPoint(world, obj)) return at;
                elsewhere = true;
            }
            if (elsewhere) break;
        }
    if (elsewhere && pagesTurned_++ < 20) return widgetPoint(world, chooser.nextPageButton.get());
    return std::nullopt;
}

bool Autoplayer::collectSun(eng::World& world) {
    if (GameManagement::CollectSun) return false;  // the lawn collects it by itself
    for (SunBase* sun : world.findObjectsOfType<SunBase>()) {
        if (sun->pickState || sun->arriving() || sun->sunNumber <= 0) continue;
        const eng::Vec2 at = sun->gameObject().position();
        if (std::abs(at.x) > 8 || std::abs(at.y) > 3) continue;  // not on screen yet
        // What a producer's sun is worth, as the counter shows when it is picked up.
        if (dynamic_cast<FlowerSun*>(sun)) producerSun_ = sun->sunNumber;
        click(at);
        return true;
    }
    return false;
}

// The shovel by its hot key, then a press on the plant.
void Autoplayer::dig(const Board& board, const Decision& d) {
    const Cell* cell = board.cell(d.column, d.row);
    if (!cell) return;
    eng::log::info(fmt::format("autoplay {0:.1f} s, {1} sun: shovel {2} at {3},{4}: {5}",
                               board.time, board.sun, cell->plant, d.column, d.row, d.why));
    key(eng::Key::Num1);
    click(cell->at);
}

// The glove by its hot key, a press on the plant, then one on the cell it goes to.
void Autoplayer::move(const Board& board, const Decision& d) {
    const Cell* from = board.cell(d.column, d.row);
    const Cell* to = board.cell(d.toColumn, d.toRow);
    if (!from || !to) return;
    eng::log::info(fmt::format(
        "autoplay {0:.1f} s, {1} sun: glove {2} from {3},{4} to {5},{6}: {7}", board.time,
        board.sun, from->plant, d.column, d.row, d.toColumn, d.toRow, d.why));
    key(eng::Key::Num2);
    click(from->at);
    click(to->at);
}

void Autoplayer::plant(const Board& board, const Decision& d) {
    const Cell* cell = board.cell(d.column, d.row);
    if (!cell) return;
    const eng::Vec2 card = board.cards[d.card].at, at = cell->at;
    eng::log::info(fmt::format("autoplay {0:.1f} s, {1} sun: {2} at {3},{4}: {5}", board.time,
                               board.sun, board.cards[d.card].plant, d.column, d.row, d.why));
    click(card);
    steps_.push_back([this, at](eng::World&, std::vector<Press>& out) {
        if (!inHand()) return;  // the card did not light up after all
        out.push_back({eng::InputEvent::Kind::PointerMove, at});
        out.push_back({eng::InputEvent::Kind::PointerDown, at});
        steps_.push_front([at](eng::World&, std::vector<Press>& o) {
            o.push_back({eng::InputEvent::Kind::PointerUp, at});
        });
    });
    // A plant still in hand was refused by the cell: put it back, and leave that cell alone for
    // a while (something stands over it), or the same press would be tried five times a second.
    const std::pair<int, int> place{d.column, d.row};
    steps_.push_back([this, at, place](eng::World& world, std::vector<Press>& out) {
        if (!inHand()) return;
        refused_[place] = world.clock().time() + kRefusedFor;
        out.push_back({eng::InputEvent::Kind::PointerDown, at, eng::PointerButton::Right});
        steps_.push_front([at](eng::World&, std::vector<Press>& o) {
            o.push_back({eng::InputEvent::Kind::PointerUp, at, eng::PointerButton::Right});
        });
    });
}

// One line a row: what grows on each cell ("." for free, "x" for a crater) and the walkers on
// it, so a lost battle can be read back from the log.
void Autoplayer::trace(const Board& board) {
    eng::log::info(fmt::format("autoplay board {0:.0f} s, {1} sun", board.time, board.sun));
    for (int row = board.rows - 1; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < board.columns; ++col) {
            const Cell* c = board.cell(col, row);
            line += !c ? "?" : c->plant.empty() ? (c->free ? "." : "x") : c->plant.substr(0, 6);
            line += ' ';
        }
        line += "|";
        for (const auto& w : board.walkers)
            if (w.row == row) line += fmt::format(" {0}@{1:.1f}:{2}", w.kind, w.x, w.hp);
        eng::log::info(fmt::format("autoplay row {0}: {1}", row, line));
    }
}

// The neighbour's lines are clicked through, one press a think.
bool Autoplayer::readDialogue(eng::World& world) {
    auto* dialogue = world.findObjectOfType<DialogLevel>();
    if (!dialogue || dialogue->ended()) return false;
    click(kAsidePoint);
    return true;
}

// Before the battle the level's walkers stand on the street, each kind once: a person sees
// what is coming.
void Autoplayer::readPreview(eng::World& world) {
    auto* preview = world.findObjectOfType<ShowZombieManager>();
    if (!preview) return;
    for (const auto& ref : preview->spawnedZombies)
        if (const eng::GameObject* obj = ref.get()) remember(obj->name());
}

void Autoplayer::remember(const std::string& name) {
    const std::string kind = name.substr(0, name.find("(Clone)"));
    if (std::find(seen_.begin(), seen_.end(), kind) == seen_.end()) seen_.push_back(kind);
}

// The nodes still to come, as the level's meter and flags show them; times count from when the
// last node came.
void Autoplayer::readSchedule(eng::World& world, Board& board) {
    ZombieManagement* zm = ZombieManagement::instance.get();
    if (!zm || zm->nodeCount <= 0) return;
    board.scheduled = true;
    const double now = world.clock().time();
    if (zm->nowNode_index != nodeIndex_) {
        nodeIndex_ = zm->nowNode_index;
        nodeSince_ = now;
    }
    const auto& info = zm->timeNodes.info;
    double in = -(now - nodeSince_);
    for (int k = zm->nowNode_index; k < zm->nodeCount && k < static_cast<int>(info.size()); ++k) {
        in += info[k].deltaTime;
        board.coming.push_back({std::max(in, 0.0)});
    }
}

void Autoplayer::steerBetween(eng::World& world) {
    GameManagement* gm = GameManagement::instance.get();
    if (!gm || !gm->游戏进行 || wokeAt_ < 0 || !steps_.empty()) return;
    if (world.clock().time() - wokeAt_ < kBankSettles) return;
    if (!hasSteeredUnit(world)) return;  // most battles: no board to read between thinks
    Board board = read(world);
    board.time = world.clock().time() - wokeAt_;
    steerUnits(world, board);
}

void Autoplayer::think(eng::World& world) {
    if (wokeAt_ < 0) readPreview(world);
    if (chooseCards(world)) return;
    if (readDialogue(world)) return;
    GameManagement* gm = GameManagement::instance.get();
    if (!gm || !gm->游戏进行) return;
    if (wokeAt_ < 0) wokeAt_ = world.clock().time();
    if (collectSun(world)) return;
    if (world.clock().time() - wokeAt_ < kBankSettles) return;
    Board board = read(world);
    board.time = world.clock().time() - wokeAt_;
    const double now = world.clock().time();
    std::erase_if(refused_, [now](const auto& r) { return r.second <= now; });
    for (auto& c : board.cells)
        if (refused_.count({c.column, c.row})) c.free = false;
    for (const auto& w : board.walkers) remember(w.kind);
    board.seen = seen_;
    board.producerSun = producerSun_;
    readSchedule(world, board);
    if (t_.traceEvery > 0 && board.time >= nextTrace_) {
        nextTrace_ = board.time + t_.traceEvery;
        trace(board);
    }
    if (steerUnits(world, board)) return;
    Decision d = clearBushes(board, t_, f_);
    if (!d.any()) d = decide(board, t_);
    if (d.move)
        move(board, d);
    else if (d.dig)
        dig(board, d);
    else if (d.any())
        plant(board, d);
}

}  // namespace autoplay
