/*
 * Runs one session of the game from parsed options to an exit status. start() checks the input,
 * opens a backend, builds the State and loads the first scene or battle; frame() then feeds input,
 * ticks the world, draws and tests the limits; finish() writes the screenshot, the recording and
 * the report. The State is shared by these steps, so frame() and finish() may only follow a
 * start() that returned kRunning. Input is fed before the tick and stamped with the game time of
 * that moment, which is what lets a recording replay on the same frames.
 */
#include "app/game.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "app/input_recorder.h"
#include "app/input_script.h"
#include "app/report.h"
#include "autoplay/autoplayer.h"
#include "battle/game_management.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/world.h"

namespace app {
namespace {
// A function-local static is built on first use. The battle module registers its launcher from a
// static initialiser, which may run before the statics of this file, so a plain global might not
// exist yet.
LevelLauncher& launcher() {
    static LevelLauncher l;
    return l;
}
constexpr const char* kFirstScene = "Title";
constexpr double kFixedFrame = 1.0 / 60.0;
// A script is a few hundred lines; a larger one is a mistake, and would take memory by the GB.
constexpr size_t kMaxScriptBytes = 2u << 20;

// Counts the object itself and all its descendants, active or not, so a childless object gives 1.
size_t objectCount(const eng::GameObject& o) {
    size_t n = 1;
    for (size_t i = 0; i < o.childCount(); ++i) n += objectCount(*o.child(i));
    return n;
}

// The frame-time overlay (F3): times of the last half second, and what the frame holds.
class Overlay {
  public:
    // Clearing the text matters when switching on as well as off: frame() takes an empty overlay
    // as the sign to show figures at once. The sums are dropped so that a new showing starts with
    // fresh averages.
    void toggle(eng::Backend& b) {
        shown_ = !shown_;
        b.setOverlay({});
        sum_ = {};
    }
    void frame(eng::Backend& b, eng::World& w, double frame, double logic, double draw) {
        if (!shown_) return;
        sum_.frame += frame;
        sum_.logic += logic;
        sum_.draw += draw;
        sum_.worst = std::max(sum_.worst, frame);
        // The first frame after switching on finds the overlay empty and is shown alone, with n =
        // 1. After that the text changes once every 30 frames, which keeps it readable and n above
        // zero.
        if (++sum_.frames < 30 && !b.overlay().empty()) return;
        const double n = double(sum_.frames);
        size_t objects = 0;
        for (auto& r : w.roots()) objects += objectCount(*r);
        char l0[96], l1[96], l2[96];
        std::snprintf(l0, sizeof l0, "帧 %.2f ms  最长 %.2f ms", sum_.frame / n * 1e3,
                      sum_.worst * 1e3);
        std::snprintf(l1, sizeof l1, "逻辑 %.2f ms  绘制 %.2f ms", sum_.logic / n * 1e3,
                      sum_.draw / n * 1e3);
        std::snprintf(l2, sizeof l2, "物体 %zu  精灵 %zu", objects, eng::lastDrawnCount());
        b.setOverlay({l0, l1, l2});
        sum_ = {};
    }

  private:
    struct Sum {
        double frame = 0, logic = 0, draw = 0, worst = 0;
        int frames = 0;
    };
    bool shown_ = false;
    Sum sum_;
};

// The reason a failed write gave, from the log line that named the file.
std::string lastErrorAbout(const std::string& path) {
    // Searches from the newest line back, so an older failure on the same path does not hide the
    // latest one.
    const auto& lines = eng::log::history();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->level >= eng::LogLevel::Error && it->text.find(path) != std::string::npos)
            return it->text;
    return "the backend gave no reason";
}

// The recording goes beside its final name first, so a failed write leaves no half script.
bool writeScript(const std::string& path, const std::string& text, std::string& why) {
    // For "run.txt" the text goes to "run.txt.part" and is then renamed over the old file, which
    // stays whole until that moment.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        // Stream output is buffered, so a full disk may show only at the flush. Without it the
        // failure would pass unnoticed in the destructor and a short file would be renamed into
        // place.
        if (!out || !(out << text) || !out.flush()) {
            why = std::strerror(errno);
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The block above has ended, so the stream is closed before the rename; some platforms refuse
    // to rename an open file.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is taken first because remove() overwrites ec.
        why = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// Builds the recording's first line, which the script parser skips as a comment. Level 3 with seed
// 7 and 600 frames gives "# replay: lawn-defence --level 3 --seed 7 --frames 600 --input FILE".
// The seed is the one really used, even when it came from the clock, and a speed of 1 is left out
// as the default.
std::string replayLine(const Options& o, uint64_t seed, long long frames) {
    std::string line = "# replay: lawn-defence";
    if (o.level) line += " --level " + std::to_string(*o.level);
    if (o.scene) line += " --scene " + *o.scene;
    line += " --seed " + std::to_string(seed);
    if (o.difficulty) line += fmt::format(" --difficulty {}", *o.difficulty);
    if (o.speed != 1.0) line += fmt::format(" --speed {}", o.speed);
    line += " --frames " + std::to_string(frames) + " --input FILE\n";
    return line;
}
}  // namespace

void setLevelLauncher(LevelLauncher fn) { launcher() = std::move(fn); }

// Members are destroyed in reverse order, so the world goes before the backend declared above it.
// Keep that order when adding fields.
struct GameSession::State {
    using Clock = std::chrono::steady_clock;
    Options o;
    Clock::time_point wallStart = Clock::now();
    std::optional<InputScript> script;
    std::optional<autoplay::Autoplayer> player;
    std::optional<InputRecorder> recorder;
    uint64_t seed = 0;
    std::unique_ptr<eng::Backend> backend;
    eng::World world;
    bool fixedStep = false;
    bool throttle = false;
    RunStats stats;
    Overlay overlay;
    Clock::time_point last;
};

GameSession::GameSession() = default;
// Defaulted here and not in the header because unique_ptr needs the complete State to delete it.
GameSession::~GameSession() = default;

// Returns kRunning, 2 for bad input or 1 when the platform fails. The script and the scene name
// are checked before the backend is created, so a mistake in them ends the run without opening a
// window. A level is checked later, since its launcher needs the world.
int GameSession::start(const Options& o) {
    using Clock = State::Clock;
    const auto wallStart = Clock::now();

    if (o.dataDir) eng::files::setDataDir(*o.dataDir);
    const uint64_t seed =
        o.seedGiven ? o.seed : static_cast<uint64_t>(wallStart.time_since_epoch().count());
    eng::rng().reseed(seed);
    if (o.difficulty) GameManagement::GameDifficult = *o.difficulty;

    std::optional<InputScript> script;
    if (o.inputFile) {
        std::string why;
        auto text = eng::files::readRegularFile(*o.inputFile, kMaxScriptBytes, &why);
        if (!text) {
            // An empty reason from the reader stands for a missing file; any other failure brings
            // its own words.
            std::fprintf(stderr, "lawn-defence: input script %s %s\n", o.inputFile->c_str(),
                         why.empty() ? "does not exist" : why.c_str());
            return 2;
        }
        std::string err;
        script = InputScript::parse(*text, err);
        if (!script) {
            std::fprintf(stderr, "%s: %s\n", o.inputFile->c_str(), err.c_str());
            return 2;
        }
    }
    if (o.scene && !eng::World::sceneExists(*o.scene)) {
        std::fprintf(stderr, "unknown scene \"%s\"\n", o.scene->c_str());
        return 2;
    }

    eng::BackendOptions bo;
    bo.title = "草坪保卫战";
    bo.vsync = !o.fast;
    bo.audio = !o.headless;
    std::unique_ptr<eng::Backend> backend =
        o.headless ? eng::createHeadlessBackend(bo) : eng::createSdlBackend(bo);
    if (!backend) {
        std::fprintf(stderr, "could not open the game window (try --headless)\n");
        return 1;
    }

    // The world lives on the heap with the rest of the run, so a frame loop that is driven
    // from outside (a browser's) finds it after start() has returned.
    state_ = std::make_unique<State>();
    auto& st = *state_;
    st.o = o;
    st.wallStart = wallStart;
    st.script = std::move(script);
    st.seed = seed;
    st.stats.seed = seed;
    if (o.autoplay) st.player.emplace();
    if (o.recordFile) st.recorder.emplace();
    st.backend = std::move(backend);
    auto& world = st.world;
    world.makeCurrent();
    world.input().setScreenSize(st.backend->screenSize());

    if (o.level) {
        // Calling an empty std::function throws, so the case where nothing has registered a
        // launcher is answered first.
        if (!launcher()) {
            std::fprintf(stderr, "this build cannot start battles yet (--level %d)\n", *o.level);
            return 2;
        }
        if (!launcher()(*o.level, world)) {
            std::fprintf(stderr, "unknown level %d\n", *o.level);
            return 2;
        }
    } else if (!world.loadSceneNow(o.scene.value_or(kFirstScene))) {
        std::fprintf(stderr, "cannot load the first scene\n");
        return 1;
    }

    // Limited, scripted, recorded or self-played runs use a fixed frame so that they replay
    // exactly.
    st.fixedStep =
        o.headless || o.fast || o.frames || o.seconds || st.script || st.recorder || st.player;
    // A fast run does not wait, nor does a headless one that has a limit to end it. A headless run
    // without a limit does, or it would spin at full speed.
    st.throttle = !o.fast && !(o.headless && (o.frames || o.seconds));
    // Set after loading, so the time the first scene took does not become part of the first
    // frame's step.
    st.last = Clock::now();
    return kRunning;
}

// Returns false once the run is over. The caller should then go on to finish(), since the
// recording and the report are written there.
bool GameSession::frame(bool mayThrottle, bool draw) {
    using Clock = State::Clock;
    auto& st = *state_;
    const auto& o = st.o;
    auto& world = st.world;
    auto& input = world.input();
    const auto frameStart = Clock::now();
    bool running = st.backend->pumpEvents(input);
    input.setScreenSize(st.backend->screenSize());
    // Read before the tick and used for feeding and for recording alike, so a recorded event comes
    // due on the same frame when it is replayed.
    const double gameNow = world.clock().unscaledTime();
    if (st.script) st.script->feedDue(gameNow, world);
    // Runs before the built-in player adds its presses. Those are captured one by one below, and
    // would be written twice if this call came after them.
    if (st.recorder) st.recorder->captureFed(gameNow, input.events(), world);
    if (st.player) {
        auto presses = st.player->frame(world);
        // Leaves before the tick, so this last call is neither simulated nor counted in the frame
        // statistics.
        if (st.player->over()) return false;  // decided: the run ends with the battle
        eng::Camera* cam = eng::Camera::main();
        const eng::View v = cam ? cam->view(input.screenSize())
                                : eng::View::forScreen({0, 0}, 3, input.screenSize());
        for (const auto& p : presses) {
            eng::InputEvent e;
            e.kind = p.kind;
            e.button = p.button;
            e.key = p.key;
            e.screen = v.worldToScreen(p.world);
            input.feed(e);
            // The recorder gets the world position directly and so avoids the rounding of a trip
            // through pixels.
            if (st.recorder) st.recorder->capture(gameNow, e, p.world);
        }
    }

    if (input.keyDown(eng::Key::F3)) st.overlay.toggle(*st.backend);

    auto now = Clock::now();
    double real = std::chrono::duration<double>(now - st.last).count();
    st.last = now;
    // At --speed 2 a fixed-step run advances 2/60 of a second per frame, however long the frame
    // really took. Otherwise the step is the real time since the previous tick.
    double dt = (st.fixedStep ? kFixedFrame : real) * o.speed;
    world.tick(dt);
    const auto logicEnd = Clock::now();
    eng::audio().update(world.clock().unscaledDeltaTime());
    if (draw) st.backend->present(world);
    if (st.stats.frames == 0)
        st.stats.firstFrameSeconds =
            std::chrono::duration<double>(Clock::now() - st.wallStart).count();
    ++st.stats.frames;
    // Taken before the sleep below, so the figures show work and not waiting.
    const double frameSeconds = std::chrono::duration<double>(Clock::now() - frameStart).count();
    st.stats.frameTimes.add(frameSeconds);
    st.overlay.frame(*st.backend, world, frameSeconds,
                     std::chrono::duration<double>(logicEnd - now).count(),
                     st.backend->lastDrawSeconds());

    if (world.quitRequested()) running = false;
    if (o.frames && st.stats.frames >= *o.frames) running = false;
    // Sums of 1/60 may end a hair below the limit; without the slack such a run would take one
    // frame too many.
    if (o.seconds && world.clock().unscaledTime() >= *o.seconds - 1e-9) running = false;
    // The target is counted from the start of this tick, so the work already done is part of the
    // 1/60 second. A frame that overran does not sleep at all.
    if (mayThrottle && st.throttle && st.fixedStep) {
        // Keep real time in a throttled fixed-step run (headless without a limit).
        auto target = st.last + std::chrono::duration<double>(kFixedFrame);
        std::this_thread::sleep_until(target);
    }
    return running;
}

// A failed screenshot or recording sets the status to 1 but does not stop the steps after it, so
// the report is still printed. Failures go to stderr and leave stdout to the report.
int GameSession::finish() {
    using Clock = State::Clock;
    auto& st = *state_;
    const auto& o = st.o;
    int status = 0;
    if (o.screenshot && !st.backend->screenshot(st.world, *o.screenshot)) {
        std::fprintf(stderr, "lawn-defence: could not write the screenshot %s (%s)\n",
                     o.screenshot->c_str(), lastErrorAbout(*o.screenshot).c_str());
        status = 1;
    }
    if (st.recorder) {
        std::string why;
        const std::string text = st.recorder->text(replayLine(o, st.seed, st.stats.frames));
        // recordFile is surely set here, because start() creates a recorder only when it is.
        if (!writeScript(*o.recordFile, text, why)) {
            std::fprintf(stderr, "lawn-defence: could not write the recording %s (%s)\n",
                         o.recordFile->c_str(), why.c_str());
            status = 1;
        }
    }
    st.stats.wallSeconds = std::chrono::duration<double>(Clock::now() - st.wallStart).count();
    if (o.report) {
        std::printf("%s\n", buildReport(st.world, st.stats).dump().c_str());
        std::fflush(stdout);
    }
    return status;
}

const Options& GameSession::options() const { return state_->o; }

// A start that fails returns its status at once, without finish() and so without a report.
int runGame(const Options& o) {
    GameSession session;
    if (int status = session.start(o); status != GameSession::kRunning) return status;
    while (session.frame()) {
    }
    return session.finish();
}

}  // namespace app
