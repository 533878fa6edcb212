// Measures a captured mix (the player's --audio-capture file) as a person hears it:
//
//   morva-sound-measure FILE.wav [--from S] [--to S]
//
// prints one line for the stretch from S to S seconds (the whole file by default): its length, peak and RMS level in
// dBFS, its longest run of digital silence (every sample exactly 0) with where it starts, and how many samples are at
// or past full scale (what the converter clips). Status 2 for a file it cannot read or a bad option.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio/MixMeasure.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "morva-sound-measure: %s\nusage: morva-sound-measure FILE.wav [--from S] [--to S]\n", why);
    return 2;
}

bool Seconds(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0 && out < 1e7;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no file");
    double from = 0, to = -1;
    for (int i = 2; i < argc; i += 2) {
        const bool isFrom = std::strcmp(argv[i], "--from") == 0, isTo = std::strcmp(argv[i], "--to") == 0;
        if (!isFrom && !isTo) return Usage("unknown option");
        if (i + 1 >= argc || !Seconds(argv[i + 1], isFrom ? from : to)) return Usage("--from and --to take seconds");
    }
    AudioKit::MixSamples mix;
    std::string why;
    if (!AudioKit::ReadMixWav(argv[1], mix, why)) {
        std::fprintf(stderr, "morva-sound-measure: %s %s\n", argv[1], why.c_str());
        return 2;
    }
    const AudioKit::MixStats s = AudioKit::MeasureMix(mix, from, to);
    std::printf("seconds %.2f peak %.1f dBFS rms %.1f dBFS silence %.2f s at %.2f clipped %llu\n", s.seconds,
                s.peakDbfs, s.rmsDbfs, s.longestSilenceSeconds, s.longestSilenceAt,
                static_cast<unsigned long long>(s.clippedSamples));
    return 0;
}
