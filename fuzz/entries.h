#pragma once
// Fuzz entry points: one per parser of outside data. Each takes the bytes as the game would read
// them from a file, runs the parser and what uses its result, and checks what callers rely on.
// The libFuzzer targets (driver.cpp) and the regression test (tests/fuzz_regression_test.cpp)
// call the same functions, so every case found by the fuzzer is replayed by the normal tests.
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Outcome {
    bool accepted = false;  // the parser took the input (maybe with reported problems)
    std::string problem;    // a broken promise to callers; empty when all held
};

struct Entry {
    const char* name;  // also the folder name under fuzz/regressions and fuzz/dict
    Outcome (*run)(std::string_view input);
};

// Every entry point, in the order scripts/fuzz.sh runs them.
const std::vector<Entry>& entries();
const Entry* find(std::string_view name);

// Quietens the log for long runs (the history that the checks read is still kept).
void quietLog();

}  // namespace fuzz
