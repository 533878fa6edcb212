// The audio kit's sound decoders: WAV headers and samples (our reader), Ogg Vorbis, MP3 and tracker
// modules, as a clip's bytes or a resource file would hand them over. Input: a suggested type byte,
// then the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const int kTypes[] = {AudioKit::kTypeUnknown,   AudioKit::kTypeWAV, AudioKit::kTypeMPEG,
                                 AudioKit::kTypeOGGVORBIS, AudioKit::kTypeXM,  AudioKit::kTypeMOD};
    const int suggested = kTypes[data[0] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    AudioKit::WavFormat wav;
    AudioKit::ParseWavHeader(data + 1, size - 1, wav, nullptr);
    AudioKit::Result result = AudioKit::kOK;
    auto decoder = AudioKit::OpenDecoder(AudioKit::MakeMemorySource(data + 1, size - 1), suggested, &result);
    if (!decoder) return 0;
    // Read a bounded amount, seek back and read again, as a looping channel does.
    std::vector<float> frames(size_t(1024) * size_t(decoder->channels));
    for (int i = 0; i < 64 && decoder->Read(frames.data(), 1024) > 0; ++i) {
    }
    if (decoder->SeekFrame(0)) decoder->Read(frames.data(), 1024);
    return 0;
}
