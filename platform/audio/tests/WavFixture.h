#pragma once
// Test fixtures: WAV files written at test time.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace AudioKitTest {

inline void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
inline void PutLE16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// A 16-bit PCM WAV file of the given interleaved samples (-1..1).
inline std::vector<uint8_t> MakeWav16(const std::vector<float>& samples, int channels, int rate) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLE32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE32(out, 16);
    PutLE16(out, 1);
    PutLE16(out, uint16_t(channels));
    PutLE32(out, uint32_t(rate));
    PutLE32(out, uint32_t(rate * channels * 2));
    PutLE16(out, uint16_t(channels * 2));
    PutLE16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE32(out, dataBytes);
    for (float s : samples) {
        float c = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
        PutLE16(out, uint16_t(int16_t(std::lround(c * 32767.0f))));
    }
    return out;
}

// A mono sine tone of the given frequency and amplitude.
inline std::vector<float> Sine(float frequency, int rate, int frames, float amplitude = 1.0f) {
    std::vector<float> out(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) out[size_t(i)] = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
    return out;
}

// Root mean square of one channel of an interleaved block.
inline double ChannelRms(const std::vector<float>& block, int channels, int channel, size_t firstFrame = 0) {
    double sum = 0;
    size_t n = 0;
    for (size_t f = firstFrame; f * size_t(channels) + size_t(channel) < block.size(); ++f, ++n) {
        double v = block[f * size_t(channels) + size_t(channel)];
        sum += v * v;
    }
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

}  // namespace AudioKitTest
