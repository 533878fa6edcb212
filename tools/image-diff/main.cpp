// Compares rendered frames: two PNG files of one size, pixel by pixel, with a per-channel tolerance.
//
//   morva-image-diff A.png B.png [--tolerance T] [--max-differing FRACTION] [--region X Y W H]
//   morva-image-diff --colours A.png [--region X Y W H]
//   morva-image-diff --count RRGGBB A.png [--region X Y W H]
//   morva-image-diff --dominant red|green|blue MARGIN A.png [--region X Y W H]
//
// The first form prints the largest channel difference and how many pixels differ by more than T
// (default 0) in any channel; status 0 when that share of the pixels is at most FRACTION (default 0),
// 1 when it is larger or the sizes differ; with a region, only its pixels count (a picture's still part beside one
// that moves). The second prints the number of distinct colours (a blank frame has one; inside the region when
// one is given), the third how many pixels have exactly that colour (alpha ignored; only inside the
// rectangle of W x H pixels whose top-left pixel is (X, Y) when a region is given), the fourth how many
// pixels have that channel above both others by at least MARGIN (a strongly tinted light or line; inside the
// region when one is given). Status
// 2 when a file cannot be read.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct RgbaImage {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// Frames are a few megabytes at most; anything larger than this is not one of ours.
constexpr uint64_t kMaxImagePixels = 64ull * 1024 * 1024;

bool ReadRgba(const char* path, RgbaImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        std::fprintf(stderr, "morva-image-diff: %s: %s\n", path, image.message);
        return false;
    }
    if (uint64_t(image.width) * image.height > kMaxImagePixels) {
        std::fprintf(stderr, "morva-image-diff: %s: %u x %u is too large\n", path, image.width, image.height);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "morva-image-diff: %s: %s\n", path, image.message);
        return false;
    }
    return true;
}

bool ParseFraction(const char* text, double low, double high, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= low && out <= high;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: morva-image-diff A.png B.png [--tolerance T] [--max-differing FRACTION]"
                 " [--region X Y W H]\n"
                 "       morva-image-diff --colours A.png [--region X Y W H]\n"
                 "       morva-image-diff --count RRGGBB A.png [--region X Y W H]\n"
                 "       morva-image-diff --dominant red|green|blue MARGIN A.png [--region X Y W H]\n");
    return 2;
}

bool ParseCoordinate(const char* text, uint32_t& out) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || text[0] == '-' || value > kMaxImagePixels) return false;
    out = uint32_t(value);
    return true;
}

struct Bounds {
    uint32_t x0, y0, x1, y1;
};

// region: x, y, width, height from the top left; the whole image when null. Clamped to the image.
Bounds Clamp(const uint32_t* region, uint32_t width, uint32_t height) {
    if (region == nullptr) return {0, 0, width, height};
    const uint32_t x0 = std::min(region[0], width), y0 = std::min(region[1], height);
    return {x0, y0, uint32_t(std::min<uint64_t>(uint64_t(x0) + region[2], width)),
            uint32_t(std::min<uint64_t>(uint64_t(y0) + region[3], height))};
}

int CountColours(const char* path, const uint32_t* region) {
    RgbaImage image;
    if (!ReadRgba(path, image)) return 2;
    const auto [x0, y0, x1, y1] = Clamp(region, image.width, image.height);
    std::unordered_set<uint32_t> colours;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
            colours.insert(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        }
    std::printf("%zu colours\n", colours.size());
    return 0;
}

int CountColour(const char* hex, const char* path, const uint32_t* region) {
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(hex, &end, 16);
    if (std::strlen(hex) != 6 || *end != '\0') return Usage();
    RgbaImage image;
    if (!ReadRgba(path, image)) return 2;
    const auto [x0, y0, x1, y1] = Clamp(region, image.width, image.height);
    uint64_t count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
            if ((uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) == rgb) ++count;
        }
    std::printf("%llu of %llu pixels\n", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(uint64_t(x1 - x0) * (y1 - y0)));
    return 0;
}

int CountDominant(const char* channel, const char* margin, const char* path, const uint32_t* region) {
    const int c = std::strcmp(channel, "red") == 0     ? 0
                  : std::strcmp(channel, "green") == 0 ? 1
                  : std::strcmp(channel, "blue") == 0  ? 2
                                                       : -1;
    double by = 0;
    if (c < 0 || !ParseFraction(margin, 0, 255, by)) return Usage();
    RgbaImage image;
    if (!ReadRgba(path, image)) return 2;
    const auto [x0, y0, x1, y1] = Clamp(region, image.width, image.height);
    uint64_t count = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
            const int value = p[c];
            const int other = std::max(p[(c + 1) % 3], p[(c + 2) % 3]);
            if (value - other >= by) ++count;
        }
    std::printf("%llu of %llu pixels\n", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(uint64_t(x1 - x0) * (y1 - y0)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--dominant") == 0) return CountDominant(argv[2], argv[3], argv[4], nullptr);
    if (argc == 10 && std::strcmp(argv[1], "--dominant") == 0 && std::strcmp(argv[5], "--region") == 0) {
        uint32_t region[4];
        for (int i = 0; i < 4; ++i)
            if (!ParseCoordinate(argv[6 + i], region[i])) return Usage();
        return CountDominant(argv[2], argv[3], argv[4], region);
    }
    if (argc == 3 && std::strcmp(argv[1], "--colours") == 0) return CountColours(argv[2], nullptr);
    if (argc == 8 && std::strcmp(argv[1], "--colours") == 0 && std::strcmp(argv[3], "--region") == 0) {
        uint32_t region[4];
        for (int i = 0; i < 4; ++i)
            if (!ParseCoordinate(argv[4 + i], region[i])) return Usage();
        return CountColours(argv[2], region);
    }
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0) return CountColour(argv[2], argv[3], nullptr);
    if (argc == 9 && std::strcmp(argv[1], "--count") == 0 && std::strcmp(argv[4], "--region") == 0) {
        uint32_t region[4];
        for (int i = 0; i < 4; ++i)
            if (!ParseCoordinate(argv[5 + i], region[i])) return Usage();
        return CountColour(argv[2], argv[3], region);
    }
    if (argc < 3) return Usage();
    double tolerance = 0, maxDiffering = 0;
    uint32_t region[4] = {0, 0, 0, 0};
    bool regionGiven = false;
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc) return Usage();
        if (std::strcmp(argv[i], "--region") == 0) {
            if (i + 4 >= argc) return Usage();
            for (int k = 0; k < 4; ++k)
                if (!ParseCoordinate(argv[i + 1 + k], region[k])) return Usage();
            regionGiven = true;
            i += 3;
        } else if (std::strcmp(argv[i], "--tolerance") == 0) {
            if (!ParseFraction(argv[i + 1], 0, 255, tolerance)) return Usage();
        } else if (std::strcmp(argv[i], "--max-differing") == 0) {
            if (!ParseFraction(argv[i + 1], 0, 1, maxDiffering)) return Usage();
        } else {
            return Usage();
        }
    }
    RgbaImage a, b;
    if (!ReadRgba(argv[1], a) || !ReadRgba(argv[2], b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %u x %u against %u x %u\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    uint32_t x0 = 0, y0 = 0, x1 = a.width, y1 = a.height;
    if (regionGiven) {
        x0 = std::min(region[0], a.width);
        y0 = std::min(region[1], a.height);
        x1 = uint32_t(std::min<uint64_t>(uint64_t(x0) + region[2], a.width));
        y1 = uint32_t(std::min<uint64_t>(uint64_t(y0) + region[3], a.height));
    }
    int largest = 0;
    uint64_t differing = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const size_t i = (size_t(y) * a.width + x) * 4;
            int pixelLargest = 0;
            for (size_t c = 0; c < 4; ++c)
                pixelLargest = std::max(pixelLargest, std::abs(int(a.pixels[i + c]) - b.pixels[i + c]));
            largest = std::max(largest, pixelLargest);
            if (pixelLargest > tolerance) ++differing;
        }
    const uint64_t total = uint64_t(x1 - x0) * (y1 - y0);
    const double share = total > 0 ? double(differing) / double(total) : 0.0;
    std::printf("largest difference %d, %llu of %llu pixels beyond %g (%.4f%%)\n", largest,
                static_cast<unsigned long long>(differing), static_cast<unsigned long long>(total), tolerance,
                share * 100.0);
    return share <= maxDiffering ? 0 : 1;
}
