#pragma once
// Decoders of the sound files the kit plays: WAV (our own reader), Ogg Vorbis (libvorbisfile),
// MP3 (libmpg123) and tracker modules (libopenmpt). Every decoder gives interleaved float frames.
// Files are outside input: every size and count read from them is checked against the bytes there.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioKit.h"

namespace AudioKit {

// Where a sound's bytes come from: a memory block (copied), a range of a file, or user callbacks.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Bytes read (0 at the end or on failure).
    virtual size_t Read(void* buffer, size_t size) = 0;
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t Tell() const = 0;
    // The total size when known, else 0.
    virtual uint64_t Size() const = 0;
};

std::unique_ptr<ByteSource> MakeMemorySource(const void* data, size_t size);
// Reads the block in place: it must outlive the source (a whole decode within one call).
std::unique_ptr<ByteSource> MakeMemoryViewSource(const void* data, size_t size);
// offset and length select a range of the file (length 0: to its end). Null when the file cannot
// be opened or the range lies outside it.
std::unique_ptr<ByteSource> MakeFileSource(const std::string& path, uint64_t offset, uint64_t length);
std::unique_ptr<ByteSource> MakeUserSource(const CreateSoundExInfo& info, const char* name, Result* openResult);

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    uint64_t dataOffset = 0;  // from the start of the file
    uint64_t dataSize = 0;    // whole frames only
};
// Reads the RIFF/WAVE header from the bytes at hand. Fails on a chunk that runs past the bytes,
// an unsupported encoding, 0 or more than 8 channels, or a rate outside 1..384000.
bool ParseWavHeader(const uint8_t* data, size_t size, WavFormat& format, std::string* error);

class Decoder {
  public:
    virtual ~Decoder() = default;
    // Up to frames interleaved float frames; fewer at the end of the data, 0 after it.
    virtual size_t Read(float* out, size_t frames) = 0;
    virtual bool SeekFrame(uint64_t frame) = 0;

    int type = kTypeUnknown;
    int format = kFormatNone;
    int channels = 0;
    int bits = 0;
    int sampleRate = 0;
    uint64_t lengthFrames = 0;  // 0 when unknown
};

// Detects the type from the first bytes when type is 0; a suggested type is tried first.
// Null (and kErrFormat) when nothing can read the source.
std::unique_ptr<Decoder> OpenDecoder(std::unique_ptr<ByteSource> source, int suggestedType, Result* result);

// Raw PCM with the given layout (the kit's raw mode).
std::unique_ptr<Decoder> OpenRawDecoder(std::unique_ptr<ByteSource> source, int format, int channels, int rate,
                                        Result* result);

// Detects a type from a file's first bytes; 0 when none matches.
int DetectSoundType(const uint8_t* head, size_t size);

}  // namespace AudioKit
