/*
 * Converts float samples to 16-bit PCM WAV bytes, saves byte buffers to disk, and parses such
 * files back. The put helpers write numbers low byte first and the get helpers undo that, so the
 * layout does not depend on the host's byte order. encodeWav only builds the buffer; writeFile
 * stores it, and readWav walks the chunks of a file held wholly in memory.
 */
#include "tools/synth/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace synth {

namespace {
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Byte by byte: GCC 12 warns falsely on a range insert here.
void putTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
// The cast keeps a high top byte from being shifted into the sign bit of an int.
uint32_t get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int rate) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the data. 100 samples give 200 data bytes, 236 here and a 244-byte file.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * 2));
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (float s : samples) {
        // Clamping comes first, since a value past full scale would not fit int16_t. 0.5 becomes
        // 16384 and -1 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return b;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Write beside and rename, so an interrupted build never leaves a truncated file behind.
    const std::string tmp = path + ".part";
    {
        // The enclosing block closes the stream, and so flushes it, before the rename.
        std::ofstream out(tmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot rename " + tmp + " to " + path);
}

WavData readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::vector<uint8_t> b(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        throw std::runtime_error(path + ": not a WAV file");
    WavData w;
    size_t p = 12;
    while (p + 8 <= b.size()) {
        const uint32_t size = get32(&b[p + 4]);
        const uint8_t* body = &b[p + 8];
        if (p + 8 + size > b.size()) throw std::runtime_error(path + ": truncated chunk");
        if (!std::memcmp(&b[p], "fmt ", 4)) {
            if (get16(body) != 1 || get16(body + 14) != 16)
                throw std::runtime_error(path + ": not 16-bit PCM");
            w.channels = get16(body + 2);
            w.rate = static_cast<int>(get32(body + 4));
        } else if (!std::memcmp(&b[p], "data", 4)) {
            // The size counts bytes over all channels: 400 bytes of stereo give 200 samples, 100
            // per channel.
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i)
                w.samples[i] = static_cast<int16_t>(get16(body + 2 * i));
        }
        // Chunks are padded to an even length that size leaves out: a 5-byte body moves p on by
        // 14. Chunks of other kinds are skipped by the same step.
        p += 8 + size + (size & 1);
    }
    if (w.channels == 0) throw std::runtime_error(path + ": no format chunk");
    return w;
}

}  // namespace synth
