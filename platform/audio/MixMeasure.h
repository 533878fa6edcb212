#pragma once
// What a person hears of a captured mix, measured: the float WAV file the player's mix capture writes (interleaved
// 32-bit floats, any channel count), read back whole or in part, and a stretch's level (peak and RMS in dBFS), its
// longest run of digital silence and its samples at or past full scale (what a converter clips).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace AudioKit {

// Writes a float WAV file as samples arrive; the header's sizes are set when it closes (or is destroyed).
class MixWavWriter {
  public:
    MixWavWriter() = default;
    ~MixWavWriter();
    MixWavWriter(const MixWavWriter&) = delete;
    MixWavWriter& operator=(const MixWavWriter&) = delete;

    bool Open(const std::string& path, int sampleRate, int channels);
    bool IsOpen() const { return m_File != nullptr; }
    // Interleaved frames x channels; false once a write fails (the frames written before stay in the file).
    bool Append(const float* samples, size_t frames);
    uint64_t FramesWritten() const { return m_Frames; }
    bool Close();

  private:
    std::FILE* m_File = nullptr;
    int m_SampleRate = 0;
    int m_Channels = 0;
    uint64_t m_Frames = 0;
    bool m_Failed = false;
};

struct MixSamples {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// A 32-bit float or 16-bit integer PCM WAV file; false with why for anything else, a chunk past the file's end or a
// file larger than maxBytes.
bool ReadMixWav(const std::string& path, MixSamples& out, std::string& why, uint64_t maxBytes = 4ull << 30);

struct MixStats {
    double seconds = 0;
    double peakDbfs = -200;            // the largest sample's magnitude; -200 for silence
    double rmsDbfs = -200;             // over every channel's samples
    double longestSilenceSeconds = 0;  // frames whose every sample is exactly 0, in a row
    double longestSilenceAt = 0;       // where that run starts, seconds from the file's start
    uint64_t clippedSamples = 0;       // samples with a magnitude of 1.0 or more
};

// The frames from fromSeconds up to toSeconds (clamped to the samples; toSeconds < 0: to the end).
MixStats MeasureMix(const MixSamples& mix, double fromSeconds, double toSeconds);

}  // namespace AudioKit
