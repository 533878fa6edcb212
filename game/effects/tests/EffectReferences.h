#pragma once
// C++ twins of the effect shaders' math (game/effects/shaders/), for the pixel tests: images of floats
// sampled as the devices sample (texel centres at half-texel offsets, bilinear weights, edge clamping or
// repeating), one function per shader pass drawing a full-screen quad into an image of its own size.

#include <array>
#include <cstdint>
#include <vector>

namespace effectref {

using Color = std::array<float, 4>;

enum class Wrap { Clamp, Repeat };

struct Image {
    int width = 0, height = 0;
    std::vector<Color> pixels;  // bottom row first
    Wrap wrap = Wrap::Clamp;

    Image() = default;
    Image(int w, int h, Color fill = {0, 0, 0, 0}) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    Color& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Color& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Bilinear, as a texture of this size and wrap mode is sampled at (u, v).
    Color Sample(float u, float v) const;
    float TexelWidth() const { return 1.0f / float(width); }
    float TexelHeight() const { return 1.0f / float(height); }
};

// RGBA bytes (bottom row first) to an image and back; a stored 8-bit target keeps the nearest byte.
Image FromBytes(int width, int height, const std::vector<uint8_t>& rgba);
std::vector<uint8_t> ToBytes(const Image& image);
Image Quantized(const Image& image);

// What every pass does: out(x, y) = pass((x + 0.5) / width, (y + 0.5) / height).
template <class Pass>
Image Draw(int width, int height, Pass pass) {
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.At(x, y) = pass((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
    return out;
}

// The largest difference of any channel between two byte images, in bytes, and how many bytes differ
// by more than `tolerance`.
struct ByteDifference {
    int largest = 0;
    size_t over = 0;
};
ByteDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance);

// --- The first set ---
Color ColorCorrectionRamp(const Image& source, const Image& ramp, float u, float v);
Color Grayscale(const Image& source, const Image& ramp, float rampOffset, float u, float v);
Color Sepia(const Image& source, float u, float v);
// centerRadius: the "_CenterRadius" vector; angle in radians.
Color Twirl(const Image& source, const float centerRadius[4], float angle, float u, float v);
Color Vortex(const Image& source, const float centerRadius[4], float angle, float u, float v);
// A four-tap blit: the taps in source texels, scaled by gain (the blur's 0.25, the glow's colour).
Color FourTap(const Image& source, const float offsets[8], const Color& gain, float u, float v);
Color GlowDownsample(const Image& source, const Color& color, float u, float v);
// Added onto what the target holds (colour channels only).
Color GlowCompose(const Image& glow, const Color& color, const Color& target, float u, float v);
// The new frame blended into the history with weight accumOrig.
Color MotionBlurAccumulate(const Image& frame, const Color& history, float accumOrig, float u, float v);
Color ContrastLuminance(const Image& source, float u, float v);
Color ContrastReduction(const Image& source, float u, float v);
Color ContrastAdaptation(const Color& previous, const Color& measured, const float params[4]);
Color ContrastApply(const Image& source, const Color& range, float u, float v);
Color NoiseRGB(const Image& source, const Image& grain, const Image& scratch, const float grainOffsetScale[4],
               const float scratchOffsetScale[4], const float intensity[2], float u, float v);

// --- The second set ---
Color BoxDownsample(const Image& source, float u, float v);
// One threshold per channel (the bright pass).
Color BrightPass(const Image& source, const float threshold[3], float u, float v);
// Weighted taps along a step in texture coordinates: 1, 4, 6, 4, 1 read as three, 1, 2, 1 read as two.
Color FiveTapBlur(const Image& source, float stepU, float stepV, float u, float v);
Color ThreeTapBlur(const Image& source, float stepU, float stepV, float u, float v);
Color BloomAdd(const Image& bloom, const Image& frame, float intensity, float u, float v);
Color BloomScreen(const Image& bloom, const Image& frame, float intensity, float u, float v);
Color FastBloomComposite(const Image& frame, const Image& bloom, float intensity, float u, float v);
Color FastBloomDownsample(const Image& source, float threshold, float u, float v);
// The tilt-shift mask (band or iris) and one blur pass with that many taps.
float TiltShiftMask(bool iris, float blurArea, float u, float v);
Color TiltShift(const Image& source, bool iris, int taps, float blurSize, float blurArea, float u, float v);

// --- Grading, tone mapping, lens and film ---
// Each channel through its row of a 256 x 4 strip (red 0, green 1, blue 2), then mixed from the luminance by
// saturation.
Color CurvesSimple(const Image& source, const Image& strip, float saturation, float u, float v);
// The colour looked up in a d x d x d table (index red + green d + blue d d, bilinear in all three), scaled
// into its texel centres; linear: looked up in gamma space (square roots) and squared back.
Color Lut3D(const Image& source, const std::vector<Color>& table, int d, bool linear, float u, float v);
// The fixed operators by pass: 5 filmic, 6 simple Reinhard, 7 the optimised filmic fit, 8 photographic.
Color Tonemap(const Image& source, int pass, float exposure, float u, float v);
Color ContrastComposite(const Image& source, const Image& blurred, float intensity, float threshold, float u, float v);
Color Fisheye(const Image& source, float intensityX, float intensityY, float u, float v);
// The vignette without blur, then the simple chromatic aberration of `aberration` texels.
Color Vignette(const Image& source, float intensity, float u, float v);
Color ChromaticAberration(const Image& source, float aberration, float u, float v);
// The overlay blend modes by pass: 0 add and subtract, 1 screen, 2 multiply, 3 overlay, 4 alpha blend.
Color Overlay(const Image& source, const Image& overlay, int mode, float intensity, float u, float v);

}  // namespace effectref
