#pragma once
// 16-bit PCM mono WAV, the format the game's mixer loads.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int rate);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
};
// Reads what encodeWav writes (and plain PCM16 files in general); throws on anything else.
WavData readWav(const std::string& path);

}  // namespace synth
