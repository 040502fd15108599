// The browser's entry: the same game, stepped by the page's frame loop, with the data folder
// kept in the browser's own storage (IndexedDB) and copied there after every change.
#include <emscripten.h>

#include <chrono>
#include <cstdio>

#include "app/command_line.h"
#include "app/game.h"
#include "build_settings.h"
#include "platform/files.h"

namespace {
constexpr const char* kSaveFolder = "/save";
// A fast run steps frames for this long per browser frame and draws only the last of them.
constexpr std::chrono::milliseconds kFastSlice{12};

app::Options gOptions;
app::GameSession* gSession = nullptr;
bool gSyncing = false;
bool gSyncAgain = false;

// One copy to IndexedDB at a time; a change during a copy asks for one more afterwards. Each
// copy is one transaction, taken after the atomic rename, so a reload mid-write keeps the old
// file or the new one, never half of either.
void persist() {
    if (gSyncing) {
        gSyncAgain = true;
        return;
    }
    gSyncing = true;
    EM_ASM({
        FS.syncfs(
            false, function(err) {
                if (err) console.warn("lawn-defence: saving in the browser failed", err);
                Module.ccall("lawnWebSynced", null, [], []);
            });
    });
}

void end(int status) {
    emscripten_cancel_main_loop();
    std::printf("lawn-defence: finished with status %d\n", status);
    std::fflush(stdout);
    EM_ASM(
        {
            if (Module.lawnFinished) Module.lawnFinished($0);
        },
        status);
}

void step() {
    using Clock = std::chrono::steady_clock;
    static int steps = 0;
    if (++steps == 2) {
        // The first frame is on the canvas: the time since the page was asked for.
        EM_ASM({
            console.log("lawn-defence: first frame at " + Math.round(performance.now()) + " ms");
        });
    }
    if (gOptions.fast) {
        const auto start = Clock::now();
        bool more = true;
        while (more && Clock::now() - start < kFastSlice) more = gSession->frame(false, false);
        if (more) more = gSession->frame(false, true);
        if (!more) end(gSession->finish());
        return;
    }
    if (!gSession->frame(false)) end(gSession->finish());
}
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void lawnWebSynced() {
    gSyncing = false;
    if (gSyncAgain) {
        gSyncAgain = false;
        persist();
    }
}

// Runs once the saved data folder has been read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void lawnWebStart() {
    gSession = new app::GameSession();
    int status = gSession->start(gOptions);
    if (status != app::GameSession::kRunning) {
        end(status);
        return;
    }
    emscripten_set_main_loop(step, 0, 0);
}
}

int main(int argc, char** argv) {
    auto parsed = app::parseCommandLine(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "lawn-defence: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help || parsed.options.version) {
        std::printf("lawn-defence %s\n%s", build_settings::kVersion, app::usageText().c_str());
        return 0;
    }
    gOptions = parsed.options;
    gOptions.dataDir = kSaveFolder;
    eng::files::setChangeHook(persist);
    EM_ASM(
        {
            var dir = UTF8ToString($0);
            FS.mkdir(dir);
            FS.mount(IDBFS, {}, dir);
            FS.syncfs(
                true, function(err) {
                    if (err) console.warn("lawn-defence: the saved games could not be read", err);
                    Module.ccall("lawnWebStart", null, [], []);
                });
        },
        kSaveFolder);
    return 0;
}
