// A libFuzzer target for one entry point, named by LAWN_FUZZ_ENTRY at build time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries.h"

namespace {
const fuzz::Entry& entry() {
    static const fuzz::Entry* e = fuzz::find(LAWN_FUZZ_ENTRY);
    if (!e) {
        std::fprintf(stderr, "no fuzz entry \"%s\"\n", LAWN_FUZZ_ENTRY);
        std::abort();
    }
    return *e;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    // Looks the name up before the first input, so an unknown one aborts at once; later calls
    // reuse the static result.
    entry();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Outcome o = entry().run({reinterpret_cast<const char*>(data), size});
    // Refused input alone is no failure; a set problem aborts, which libFuzzer reports as a crash.
    if (!o.problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", entry().name, o.problem.c_str());
        std::abort();
    }
    return 0;
}
