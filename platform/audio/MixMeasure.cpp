/*
 * Streams interleaved float samples into a WAV file, reads such a file back and measures its level
 * and silence. The writer puts down a header for zero frames, appends samples behind it and on
 * closing seeks back to write the header again with the real frame count; Header builds both. The
 * reader loads a file whole, walks its chunks and turns the samples into floats in a MixSamples,
 * which MeasureMix then scans in one pass. Append takes samples only after a successful Open, and
 * a new Open first closes the file before it.
 */
#include "platform/audio/MixMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit {
namespace {

void Put16(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}
void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}
uint32_t Get16(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8; }
uint32_t Get32(const uint8_t* at) { return Get16(at) | Get16(at + 2) << 16; }

constexpr size_t kHeaderBytes = 58;  // RIFF, fmt (18 bytes), fact, data headers
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;

// The header for frames of 32-bit floats; a size past the format's 4 GiB is written at its most.
void Header(uint8_t* h, int sampleRate, int channels, uint64_t frames) {
    // The cap leaves room for the header, so the RIFF size below, 50 plus the data size, still
    // fits 32 bits. Two stereo frames give 2 * 2 * 4 = 16 data bytes and a RIFF size of 66.
    const uint64_t data = std::min<uint64_t>(frames * uint64_t(channels) * 4, 0xFFFFFFFFull - kHeaderBytes);
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, uint32_t(kHeaderBytes - 8 + data));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 18);
    Put16(h + 20, kFormatFloat);
    Put16(h + 22, uint32_t(channels));
    Put32(h + 24, uint32_t(sampleRate));
    Put32(h + 28, uint32_t(sampleRate * channels * 4));
    Put16(h + 32, uint32_t(channels * 4));
    Put16(h + 34, 32);
    Put16(h + 36, 0);
    std::memcpy(h + 38, "fact", 4);
    Put32(h + 42, 4);
    Put32(h + 46, uint32_t(std::min<uint64_t>(frames, 0xFFFFFFFFull)));
    std::memcpy(h + 50, "data", 4);
    Put32(h + 54, uint32_t(data));
}

// Full scale, 1.0, gives 0 dB and 0.5 about -6.02 dB; zero has no logarithm and gets -200.
double Dbfs(double magnitude) { return magnitude > 0 ? 20.0 * std::log10(magnitude) : -200.0; }

}  // namespace

MixWavWriter::~MixWavWriter() { Close(); }

bool MixWavWriter::Open(const std::string& path, int sampleRate, int channels) {
    // This comes before the argument check, so even a refused Open finishes and closes the earlier
    // file.
    Close();
    if (sampleRate <= 0 || channels <= 0 || channels > 8) return false;
    m_File = std::fopen(path.c_str(), "wb");
    if (m_File == nullptr) return false;
    m_SampleRate = sampleRate;
    m_Channels = channels;
    m_Frames = 0;
    m_Failed = false;
    uint8_t header[kHeaderBytes];
    // The zero-frame header holds the first 58 bytes, so the samples start where they stay and
    // Close can overwrite the header in place.
    Header(header, sampleRate, channels, 0);
    // Close writes the sizes over it.
    if (std::fwrite(header, 1, sizeof(header), m_File) != sizeof(header)) {
        std::fclose(m_File);
        m_File = nullptr;
        return false;
    }
    return true;
}

bool MixWavWriter::Append(const float* samples, size_t frames) {
    if (m_File == nullptr || m_Failed) return false;
    // Little-endian floats, as the machine keeps them here.
    const size_t count = frames * size_t(m_Channels);
    const size_t written = std::fwrite(samples, sizeof(float), count, m_File);
    // A short write (a full disk) keeps the whole frames it wrote; the header names only those, so the file stays
    // readable, and nothing is appended after the gap.
    m_Frames += written / size_t(m_Channels);
    if (written != count) m_Failed = true;
    return !m_Failed;
}

// Returns true when nothing is open, so a second call and the destructor do no harm. The frame
// count is kept, and FramesWritten still answers until the next successful Open.
bool MixWavWriter::Close() {
    if (m_File == nullptr) return true;
    uint8_t header[kHeaderBytes];
    Header(header, m_SampleRate, m_Channels, m_Frames);
    bool ok = std::fseek(m_File, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof(header), m_File) == sizeof(header);
    // fclose stands first so that the file is closed even when the header write failed. Its result
    // counts because buffered bytes may reach the disk only here.
    ok = std::fclose(m_File) == 0 && ok;
    m_File = nullptr;
    return ok;
}

bool ReadMixWav(const std::string& path, MixSamples& out, std::string& why, uint64_t maxBytes) {
    out = MixSamples();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        why = "cannot be opened";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;) {
        // Checked before the insert, so the buffer never grows past maxBytes; a file of exactly
        // that size is accepted.
        if (bytes.size() + n > maxBytes) {
            std::fclose(file);
            why = "is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    std::fclose(file);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        why = "is not a WAV file";
        return false;
    }
    uint32_t format = 0, channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Get32(&bytes[at + 4]);
        const size_t body = at + 8;
        // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap.
        // Comparing this way also avoids adding an untrusted size to an offset.
        if (size > bytes.size() - body) {
            why = "has a chunk past its end";
            return false;
        }
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16) {
            format = Get16(&bytes[body]);
            channels = Get16(&bytes[body + 2]);
            rate = Get32(&bytes[body + 4]);
            bits = Get16(&bytes[body + 14]);
            haveFormat = true;
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // The format chunk must come before the data chunk, since the samples are decoded as
            // soon as the data is met.
            if (!haveFormat || channels < 1 || channels > 8 || rate < 1 || rate > 384000 ||
                !((format == kFormatFloat && bits == 32) || (format == kFormatPcm && bits == 16))) {
                why = "is neither 32-bit float nor 16-bit PCM of 1-8 channels";
                return false;
            }
            const size_t sampleBytes = bits / 8;
            // The division drops a trailing partial frame: 10 bytes of 16-bit stereo, 4 bytes a
            // frame, give 2 frames.
            const size_t frames = size / (sampleBytes * channels);
            out.sampleRate = int(rate);
            out.channels = int(channels);
            out.samples.resize(frames * channels);
            for (size_t i = 0; i < out.samples.size(); ++i) {
                const uint8_t* p = &bytes[body + i * sampleBytes];
                if (format == kFormatFloat) {
                    const uint32_t raw = Get32(p);
                    std::memcpy(&out.samples[i], &raw, 4);
                } else {
                    // The cast through int16_t restores the sign: 0x8000 becomes -32768 and so
                    // -1.0, while 0x7FFF gives just under 1.0.
                    out.samples[i] = float(int16_t(uint16_t(Get16(p)))) / 32768.0f;
                }
            }
            return true;
        }
        // Chunks start on even offsets, so an odd size has a pad byte after it: a 5-byte chunk at
        // 12 has its body at 20 and the next chunk at 26.
        at = body + size + (size & 1);
    }
    why = "has no data";
    return false;
}

MixStats MeasureMix(const MixSamples& mix, double fromSeconds, double toSeconds) {
    MixStats stats;
    const size_t total = mix.Frames();
    // Frames() is 0 when channels is not positive, so this also keeps the divisions below from a
    // zero channel count.
    if (total == 0 || mix.sampleRate <= 0) return stats;
    const double rate = mix.sampleRate;
    const size_t from = size_t(std::clamp(fromSeconds, 0.0, double(total) / rate) * rate);
    // The lower bound is from, so an end before the start gives an empty range rather than a
    // wrapped frame count.
    const size_t to = toSeconds < 0 ? total : std::clamp(size_t(std::max(0.0, toSeconds) * rate), from, total);
    const size_t channels = size_t(mix.channels);
    double peak = 0, sum = 0;
    size_t run = 0, longest = 0, longestStart = from;
    for (size_t f = from; f < to; ++f) {
        bool silent = true;
        for (size_t c = 0; c < channels; ++c) {
            const float v = mix.samples[f * channels + c];
            const double m = std::fabs(double(v));
            peak = std::max(peak, m);
            sum += m * m;
            if (m >= 1.0) ++stats.clippedSamples;
            silent = silent && v == 0.0f;
        }
        run = silent ? run + 1 : 0;
        // The strict comparison keeps the earliest of equally long runs. With frames 10 to 14
        // silent, f = 14 has run = 5 and the start is 14 + 1 - 5 = 10.
        if (run > longest) {
            longest = run;
            longestStart = f + 1 - run;
        }
    }
    const size_t frames = to - from;
    stats.seconds = double(frames) / rate;
    stats.peakDbfs = Dbfs(peak);
    stats.rmsDbfs = frames > 0 ? Dbfs(std::sqrt(sum / double(frames * channels))) : -200.0;
    stats.longestSilenceSeconds = double(longest) / rate;
    stats.longestSilenceAt = double(longestStart) / rate;
    return stats;
}

}  // namespace AudioKit
