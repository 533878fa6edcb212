/*
 * Computes on the CPU the colour that an image effect gives at one point, for comparison with
 * rendered bytes. Apart from ContrastAdaptation and TiltShiftMask, an effect function takes
 * images, parameters and a u, v position, reads the images through Image::Sample and returns one
 * Color that isn't yet rounded to bytes. The caller loops over the pixels and chains the passes.
 * FromBytes, ToBytes and Quantized move images between floats and 8-bit values, and Compare
 * measures how far two byte buffers lie apart. No function keeps state between calls.
 */
#include "game/effects/tests/EffectReferences.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace effectref {

namespace {
// The weights add up to 1, so a grey of 0.5 keeps a luminance of 0.5.
constexpr float kRefLum[3] = {0.299f, 0.587f, 0.114f};

// The argument order matters for NaN: max(0, NaN) returns its first argument, so NaN becomes 0.
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
Color Add(const Color& a, const Color& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]}; }
// Add and Scale treat alpha like the colour channels; functions that must keep alpha build their
// result by hand.
Color Scale(const Color& a, float s) { return {a[0] * s, a[1] * s, a[2] * s, a[3] * s}; }
float Luminance(const Color& c) { return c[0] * kRefLum[0] + c[1] * kRefLum[1] + c[2] * kRefLum[2]; }

// The size must be above 0.
int WrapIndex(int i, int size, Wrap wrap) {
    if (wrap == Wrap::Repeat) {
        i %= size;
        // The % operator keeps the sign of the dividend: for size 4, index -1 gives -1 and then 3.
        return i < 0 ? i + size : i;
    }
    return std::min(size - 1, std::max(0, i));
}

}  // namespace

Color Image::Sample(float u, float v) const {
    // Bilinear lookup with texel centres at (i + 0.5) / width. At width 4, u = 0.375 gives x = 1,
    // exactly texel 1, and u = 0.5 gives x = 1.5, an even mix of texels 1 and 2.
    const float x = u * float(width) - 0.5f, y = v * float(height) - 0.5f;
    // Floor, not a cast, because x is negative near the left edge: u = 0 gives x = -0.5, so fx =
    // -1 and ax = 0.5. A cast would give 0 and a negative weight.
    const float fx = std::floor(x), fy = std::floor(y);
    const float ax = x - fx, ay = y - fy;
    const int x0 = WrapIndex(int(fx), width, wrap), x1 = WrapIndex(int(fx) + 1, width, wrap);
    const int y0 = WrapIndex(int(fy), height, wrap), y1 = WrapIndex(int(fy) + 1, height, wrap);
    Color out{};
    for (int c = 0; c < 4; ++c) {
        const float bottom = At(x0, y0)[size_t(c)] * (1 - ax) + At(x1, y0)[size_t(c)] * ax;
        const float top = At(x0, y1)[size_t(c)] * (1 - ax) + At(x1, y1)[size_t(c)] * ax;
        out[size_t(c)] = bottom * (1 - ay) + top * ay;
    }
    return out;
}

// The buffer must hold at least width * height * 4 bytes; its size isn't checked. The wrap mode is
// the one a new Image starts with.
Image FromBytes(int width, int height, const std::vector<uint8_t>& rgba) {
    Image image(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        for (size_t c = 0; c < 4; ++c) image.pixels[i][c] = float(rgba[i * 4 + c]) / 255.0f;
    return image;
}

std::vector<uint8_t> ToBytes(const Image& image) {
    std::vector<uint8_t> out(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        for (size_t c = 0; c < 4; ++c) out[i * 4 + c] = uint8_t(std::lround(Clamp01(image.pixels[i][c]) * 255.0f));
    return out;
}

// Gives an image the precision loss of an 8-bit target, for use between two passes. The wrap mode
// is copied by hand because bytes don't carry it.
Image Quantized(const Image& image) {
    Image out = FromBytes(image.width, image.height, ToBytes(image));
    out.wrap = image.wrap;
    return out;
}

ByteDifference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    ByteDifference d;
    if (a.size() != b.size()) {
        // 256 is more than two bytes can differ by, so a size mismatch can't pass for a large but
        // real difference.
        d.largest = 256;
        d.over = std::max(a.size(), b.size());
        return d;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const int diff = std::abs(int(a[i]) - int(b[i]));
        // The largest difference is tracked even within the tolerance. The count is of bytes, not
        // pixels, and a difference equal to the tolerance doesn't count.
        d.largest = std::max(d.largest, diff);
        d.over += diff > tolerance ? 1 : 0;
    }
    return d;
}

// --- The first set ----------------------------------------------------------------------------------

Color ColorCorrectionRamp(const Image& source, const Image& ramp, float u, float v) {
    const Color c = source.Sample(u, v);
    // Each channel looks up its own channel of the ramp. The value serves as u without a
    // half-texel shift, so on a 256-wide ramp 0 lands at x = -0.5 and the ramp's wrap mode decides
    // what it's mixed with.
    return {ramp.Sample(c[0], 0.5f)[0], ramp.Sample(c[1], 0.5f)[1], ramp.Sample(c[2], 0.5f)[2], c[3]};
}

Color Grayscale(const Image& source, const Image& ramp, float rampOffset, float u, float v) {
    const Color c = source.Sample(u, v);
    // The offset can push the lookup outside 0 to 1, where the ramp's wrap mode takes over.
    const Color r = ramp.Sample(Luminance(c) + rampOffset, 0.5f);
    return {r[0], r[1], r[2], c[3]};
}

Color Sepia(const Image& source, float u, float v) {
    const Color c = source.Sample(u, v);
    const float y = Luminance(c);
    // A luminance of 0.5 gives 0.691, 0.446, 0.279.
    return {Clamp01(y + 0.191f), Clamp01(y - 0.054f), Clamp01(y - 0.221f), c[3]};
}

// cr holds the centre in 0 and 1 and the radii in 2 and 3, which must not be 0. Unequal radii make
// the region an ellipse.
Color Twirl(const Image& source, const float cr[4], float angle, float u, float v) {
    const float ox = u - cr[0], oy = v - cr[1];
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float tx = cs * ox - sn * oy, ty = sn * ox + cs * oy;
    const float t = std::min(1.0f, std::hypot(ox / cr[2], oy / cr[3]));
    // Blends from the rotated offset at the centre (t = 0) to the original one at the rim (t = 1).
    // From the rim outwards the point reads its own position.
    return source.Sample(tx + (ox - tx) * t + cr[0], ty + (oy - ty) * t + cr[1]);
}

// Unlike Twirl, this fades the angle and not the offset, so a point keeps its distance from the
// centre in u, v. Halfway to the rim near is 0.5 and the turn is a quarter of the angle.
Color Vortex(const Image& source, const float cr[4], float angle, float u, float v) {
    const float ox = u - cr[0], oy = v - cr[1];
    const float near = std::max(0.0f, 1.0f - std::hypot(ox / cr[2], oy / cr[3]));
    const float a = near * near * angle;
    const float cs = std::cos(a), sn = std::sin(a);
    return source.Sample(cs * ox - sn * oy + cr[0], sn * ox + cs * oy + cr[1]);
}

// Offsets are in texels of the source, as x, y pairs. The samples are summed, not averaged, so a
// gain alpha of 0.25 with white gives their mean. Gain alpha scales all four channels.
Color FourTap(const Image& source, const float offsets[8], const Color& gain, float u, float v) {
    Color sum{};
    for (int i = 0; i < 4; ++i)
        sum = Add(sum, source.Sample(u + offsets[i * 2] / float(source.width),
                                     v + offsets[i * 2 + 1] / float(source.height)));
    return {sum[0] * gain[0] * gain[3], sum[1] * gain[1] * gain[3], sum[2] * gain[2] * gain[3], sum[3] * gain[3]};
}

Color GlowDownsample(const Image& source, const Color& color, float u, float v) {
    // The taps lie a whole texel out on each diagonal, against half a texel in BoxDownsample. They
    // are summed as well, so the mean needs a color alpha of 0.25.
    const float ox = source.TexelWidth(), oy = source.TexelHeight();
    Color sum = Add(Add(source.Sample(u - ox, v - oy), source.Sample(u + ox, v - oy)),
                    Add(source.Sample(u - ox, v + oy), source.Sample(u + ox, v + oy)));
    return {sum[0] * color[0] * color[3], sum[1] * color[1] * color[3], sum[2] * color[2] * color[3],
            sum[3] * color[3]};
}

// target is the pixel already in the destination; the glow is added to it and its alpha is kept.
Color GlowCompose(const Image& glow, const Color& color, const Color& target, float u, float v) {
    const Color g = glow.Sample(u, v);
    return {target[0] + g[0] * color[0] * color[3], target[1] + g[1] * color[1] * color[3],
            target[2] + g[2] * color[2] * color[3], target[3]};
}

// accumOrig is the weight of the new frame: at 0.25 the result is a quarter frame and three
// quarters history. Alpha comes from the frame alone.
Color MotionBlurAccumulate(const Image& frame, const Color& history, float accumOrig, float u, float v) {
    const Color f = frame.Sample(u, v);
    return {f[0] * accumOrig + history[0] * (1 - accumOrig), f[1] * accumOrig + history[1] * (1 - accumOrig),
            f[2] * accumOrig + history[2] * (1 - accumOrig), f[3]};
}

Color ContrastLuminance(const Image& source, float u, float v) {
    const float lum = Luminance(source.Sample(u, v));
    // Written twice because ContrastReduction carries the minimum in red and the maximum in green,
    // and both start from the same value.
    return {lum, lum, 0, 1};
}

Color ContrastReduction(const Image& source, float u, float v) {
    // Where u, v is the corner shared by four texels, each tap hits the centre of one, so no
    // extreme is softened by filtering.
    const float ox = source.TexelWidth() * 0.5f, oy = source.TexelHeight() * 0.5f;
    const Color taps[4] = {source.Sample(u - ox, v - oy), source.Sample(u + ox, v - oy), source.Sample(u - ox, v + oy),
                           source.Sample(u + ox, v + oy)};
    float lo = taps[0][0], hi = taps[0][1];
    for (const Color& t : taps) {
        lo = std::min(lo, t[0]);
        hi = std::max(hi, t[1]);
    }
    return {lo, hi, 0, 1};
}

// params[0] is the share of the way to move towards the measured range, params[1] an upper limit
// for the minimum, params[2] a lower limit for the maximum. From 0.2 and 0.8 towards 0 and 1 at
// 0.5, the range becomes 0.1 and 0.9 before the limits apply.
Color ContrastAdaptation(const Color& previous, const Color& measured, const float params[4]) {
    float lo = previous[0] + (measured[0] - previous[0]) * params[0];
    float hi = previous[1] + (measured[1] - previous[1]) * params[0];
    return {std::min(lo, params[1]), std::max(hi, params[2]), 0, 1};
}

Color ContrastApply(const Image& source, const Color& range, float u, float v) {
    const Color c = source.Sample(u, v);
    // The floor avoids a division by zero on a flat image. With a range of 0.25 to 0.75, an input
    // of 0.5 stays 0.5 and 0.25 becomes 0.
    const float span = std::max(range[1] - range[0], 0.01f);
    return {Clamp01((c[0] - range[0]) / span), Clamp01((c[1] - range[0]) / span), Clamp01((c[2] - range[0]) / span),
            c[3]};
}

Color NoiseRGB(const Image& source, const Image& grain, const Image& scratch, const float g[4], const float s[4],
               const float intensity[2], float u, float v) {
    Color c = source.Sample(u, v);
    // g and s hold an offset in 0 and 1 and a scale in 2 and 3.
    const float grainValue = grain.Sample(u * g[2] + g[0], v * g[3] + g[1])[0];
    const float scratchValue = scratch.Sample(u * s[2] + s[0], v * s[3] + s[1])[0];
    for (int i = 0; i < 3; ++i)
        c[size_t(i)] = Clamp01(c[size_t(i)] + (grainValue - 0.5f) * 2.0f * intensity[0] +
                               (scratchValue - 0.5f) * 2.0f * intensity[1]);
    return c;
}

// --- The second set ---------------------------------------------------------------------------------

Color BoxDownsample(const Image& source, float u, float v) {
    // Halving a width of 4, target pixel 0 sits at u = 0.25 and the taps at 0.125 and 0.375, the
    // centres of texels 0 and 1, so the result is a plain average.
    const float hx = source.TexelWidth() * 0.5f, hy = source.TexelHeight() * 0.5f;
    return Scale(Add(Add(source.Sample(u - hx, v - hy), source.Sample(u + hx, v - hy)),
                     Add(source.Sample(u - hx, v + hy), source.Sample(u + hx, v + hy))),
                 0.25f);
}

Color BrightPass(const Image& source, const float threshold[3], float u, float v) {
    const Color c = source.Sample(u, v);
    // Subtracts without rescaling: 0.9 with a threshold of 0.6 leaves 0.3.
    return {std::max(c[0] - threshold[0], 0.0f), std::max(c[1] - threshold[1], 0.0f),
            std::max(c[2] - threshold[2], 0.0f), c[3]};
}

Color FiveTapBlur(const Image& source, float stepU, float stepV, float u, float v) {
    // Three samples do the work of five taps. With a step of one texel, a sample 1.2 texels out
    // mixes 0.8 of the first neighbour with 0.2 of the second, and 5/16 of that is 4/16 and 1/16,
    // so the weights are 1, 4, 6, 4, 1 over 16.
    const float su = stepU * 1.2f, sv = stepV * 1.2f;
    return Add(Scale(source.Sample(u, v), 6.0f / 16.0f),
               Scale(Add(source.Sample(u + su, v + sv), source.Sample(u - su, v - sv)), 5.0f / 16.0f));
}

Color ThreeTapBlur(const Image& source, float stepU, float stepV, float u, float v) {
    // Half a texel out, each sample mixes the centre and one neighbour evenly, so two samples give
    // the weights 1/4, 1/2, 1/4.
    const float su = stepU * 0.5f, sv = stepV * 0.5f;
    return Scale(Add(source.Sample(u + su, v + sv), source.Sample(u - su, v - sv)), 0.5f);
}

Color BloomAdd(const Image& bloom, const Image& frame, float intensity, float u, float v) {
    // The sum can exceed 1, alpha included; ToBytes does the clamping.
    return Add(Scale(bloom.Sample(u, v), intensity), frame.Sample(u, v));
}

Color BloomScreen(const Image& bloom, const Image& frame, float intensity, float u, float v) {
    const Color b = bloom.Sample(u, v), f = frame.Sample(u, v);
    Color out{};
    // Only the scaled bloom is clamped. Bloom 0.5 over frame 0.5 gives 0.75.
    for (size_t c = 0; c < 4; ++c) out[c] = 1.0f - (1.0f - Clamp01(b[c] * intensity)) * (1.0f - f[c]);
    return out;
}

// The same sum as BloomAdd, but with frame and bloom in the other order in the parameter list.
Color FastBloomComposite(const Image& frame, const Image& bloom, float intensity, float u, float v) {
    return Add(frame.Sample(u, v), Scale(bloom.Sample(u, v), intensity));
}

Color FastBloomDownsample(const Image& source, float threshold, float u, float v) {
    const Color c = BoxDownsample(source, u, v);
    // The threshold applies after averaging: one texel of 1 among three black ones averages 0.25,
    // and a threshold of 0.3 removes it.
    return {std::max(c[0] - threshold, 0.0f), std::max(c[1] - threshold, 0.0f), std::max(c[2] - threshold, 0.0f), c[3]};
}

// 0 is sharp and 1 fully blurred. The iris grows with the squared distance from the centre, the
// band with that from the middle row: v = 0.75 with area 2 gives 0.25 * 2 = 0.5.
float TiltShiftMask(bool iris, float blurArea, float u, float v) {
    if (iris) {
        const float dx = (u - 0.5f) * 2.0f, dy = (v - 0.5f) * 2.0f;
        return Clamp01((dx * dx + dy * dy) * blurArea);
    }
    const float band = v * 2.0f - 1.0f;
    return Clamp01(band * band * blurArea);
}

Color TiltShift(const Image& source, bool iris, int taps, float blurSize, float blurArea, float u, float v) {
    const float mask = TiltShiftMask(iris, blurArea, u, v);
    // Where the mask is 0 the radii are 0 too, so all taps fall on the same point and the colour
    // is unchanged.
    const float rx = mask * blurSize * source.TexelWidth(), ry = mask * blurSize * source.TexelHeight();
    Color sum = source.Sample(u, v);
    for (int i = 0; i < taps; ++i) {
        const float t = (float(i) + 0.5f) / float(taps);
        const float phi = float(i) * 2.39996f;
        // The square root spreads the taps evenly over the disc's area; without it they would
        // crowd at the centre.
        const float r = std::sqrt(t);
        sum = Add(sum, source.Sample(u + rx * r * std::cos(phi), v + ry * r * std::sin(phi)));
    }
    // The centre sample counts too, hence taps + 1. With no taps the result is the source colour.
    sum = Scale(sum, 1.0f / float(taps + 1));
    // The mask goes out in alpha, in place of the source's alpha.
    return {sum[0], sum[1], sum[2], mask};
}

// --- Grading, tone mapping, lens and film ---

Color CurvesSimple(const Image& source, const Image& strip, float saturation, float u, float v) {
    const Color c = source.Sample(u, v);
    Color out = c;
    for (int ch = 0; ch < 3; ++ch) {
        // Maps 0 to 1 onto the centres of the first and last of 256 texels, 0.5 / 256 and 255.5 /
        // 256, so the ends don't mix with a neighbour.
        const float x = (Clamp01(c[size_t(ch)]) * 255.0f + 0.5f) / 256.0f;
        // The strip is read as four rows, with red, green and blue at v = 0.125, 0.375 and 0.625.
        // Each curve is in the strip's red channel.
        out[size_t(ch)] = strip.Sample(x, (float(ch) + 0.5f) / 4.0f)[0];
    }
    const float lum = Luminance(out);
    // Works on the luminance after the curves: 0 gives grey, 1 changes nothing, more than 1 pushes
    // the channels apart.
    for (int ch = 0; ch < 3; ++ch) out[size_t(ch)] = lum + (out[size_t(ch)] - lum) * saturation;
    return out;
}

Color Lut3D(const Image& source, const std::vector<Color>& table, int d, bool linear, float u, float v) {
    const Color c = source.Sample(u, v);
    const float scale = float(d - 1) / float(d), offset = 1.0f / (2.0f * float(d));
    float p[3];
    for (int ch = 0; ch < 3; ++ch) {
        // For linear input the table is indexed by the square root, and the result is squared
        // again at the end.
        const float value = linear ? std::sqrt(std::max(c[size_t(ch)], 0.0f)) : c[size_t(ch)];
        // Scale and offset put 0 and 1 on the centres of the end cells, so this comes to value *
        // (d - 1): with d = 16, an input of 1 gives 15.
        p[ch] = (value * scale + offset) * float(d) - 0.5f;
    }
    int i0[3], i1[3];
    float a[3];
    for (int ch = 0; ch < 3; ++ch) {
        const float f = std::floor(p[ch]);
        a[ch] = p[ch] - f;
        i0[ch] = std::min(d - 1, std::max(0, int(f)));
        i1[ch] = std::min(d - 1, std::max(0, int(f) + 1));
    }
    Color out{0, 0, 0, c[3]};
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number pick the upper neighbour in red, green and blue.
        // The eight weights add up to 1.
        const int r = corner & 1 ? i1[0] : i0[0], g = corner & 2 ? i1[1] : i0[1], b = corner & 4 ? i1[2] : i0[2];
        const float w =
            (corner & 1 ? a[0] : 1 - a[0]) * (corner & 2 ? a[1] : 1 - a[1]) * (corner & 4 ? a[2] : 1 - a[2]);
        // Red runs fastest and blue slowest, and the table needs d * d * d entries.
        const Color& t = table[size_t(r + g * d + b * d * d)];
        for (int ch = 0; ch < 3; ++ch) out[size_t(ch)] += t[size_t(ch)] * w;
    }
    if (linear)
        for (int ch = 0; ch < 3; ++ch) out[size_t(ch)] *= out[size_t(ch)];
    return out;
}

// pass selects the curve, and a number other than 5 to 8 returns the source colour. Alpha is
// untouched.
Color Tonemap(const Image& source, int pass, float exposure, float u, float v) {
    const Color c = source.Sample(u, v);
    Color out = c;
    const auto hable = [](float x) {
        const float A = 0.15f, B = 0.5f, C = 0.1f, D = 0.2f, E = 0.02f, F = 0.3f;
        // Subtracting E / F makes the curve give 0 at 0, so black stays black.
        return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
    };
    for (int ch = 0; ch < 3; ++ch) {
        const float x = c[size_t(ch)];
        float y = x;
        if (pass == 5) {
            // Dividing by the curve's value at 11.2 makes that input come out as 1.
            y = hable(x * exposure * 2.0f) / hable(11.2f);
        } else if (pass == 6) {
            // An exposed value of 1 gives 0.5, and large values approach 1.
            y = x * exposure / (1.0f + x * exposure);
        } else if (pass == 7) {
            const float e = std::max(x * exposure - 0.004f, 0.0f);
            const float g = (e * (6.2f * e + 0.5f)) / (e * (6.2f * e + 1.7f) + 0.06f);
            y = g * g;
        } else if (pass == 8) {
            // An exposed value of 1 gives 1 - 1/2 = 0.5.
            y = 1.0f - std::exp2(-exposure * x);
        }
        out[size_t(ch)] = y;
    }
    return out;
}

Color ContrastComposite(const Image& source, const Image& blurred, float intensity, float threshold, float u, float v) {
    const Color c = source.Sample(u, v), b = blurred.Sample(u, v);
    const Color diff = {c[0] - b[0], c[1] - b[1], c[2] - b[2], c[3] - b[3]};
    // An all-or-nothing switch on the luminance of the difference, not per channel. A threshold of
    // 0 lets each pixel through, because equality counts.
    const float over = std::abs(Luminance(diff)) >= threshold ? 1.0f : 0.0f;
    return {c[0] + diff[0] * intensity * over, c[1] + diff[1] * intensity * over, c[2] + diff[2] * intensity * over,
            c[3]};
}

Color Fisheye(const Image& source, float intensityX, float intensityY, float u, float v) {
    const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
    // The intensities are crossed: intensityY drives the horizontal shift and intensityX the
    // vertical one. At u = 1, v = 0.5 the lookup moves left by intensityY; the horizontal shift
    // fades to 0 at the top and bottom edges.
    const float ox = (1.0f - y * y) * intensityY * x, oy = (1.0f - x * x) * intensityX * y;
    return source.Sample(u - ox, v - oy);
}

Color Vignette(const Image& source, float intensity, float u, float v) {
    const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
    // The squared distance is 1 at the middle of an edge and 2 in a corner, so an intensity of 0.5
    // halves the edge and blackens the corner.
    const float keep = Clamp01(1.0f - (x * x + y * y) * intensity);
    const Color c = source.Sample(u, v);
    return {c[0] * keep, c[1] * keep, c[2] * keep, c[3]};
}

Color ChromaticAberration(const Image& source, float aberration, float u, float v) {
    const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
    const float r2 = x * x + y * y;
    // The shift is in texels: aberration itself at the middle of an edge, twice that on each axis
    // in a corner. Red and blue move in opposite directions, and green stays.
    const float su = x * r2 * aberration * source.TexelWidth(), sv = y * r2 * aberration * source.TexelHeight();
    const Color c = source.Sample(u, v);
    return {source.Sample(u - su, v - sv)[0], c[1], source.Sample(u + su, v + sv)[2], c[3]};
}

// In each mode an intensity of 0 gives back the source colour, and alpha is the source's.
Color Overlay(const Image& source, const Image& overlay, int mode, float intensity, float u, float v) {
    const Color c = source.Sample(u, v), o = overlay.Sample(u, v);
    Color out = c;
    for (size_t ch = 0; ch < 3; ++ch) {
        const float a = c[ch], b = o[ch];
        switch (mode) {
            case 0:
                // An overlay value of 0.5 is neutral; darker values subtract and brighter ones
                // add.
                out[ch] = a + (b * 2.0f - 1.0f) * intensity;
                break;
            case 1:
                out[ch] = 1.0f - (1.0f - a) * (1.0f - Clamp01(b * intensity));
                break;
            case 2:
                out[ch] = a * (1.0f + (b - 1.0f) * intensity);
                break;
            case 3: {
                // Both branches give b at a = 0.5, so there's no jump where they meet.
                const float blended = a < 0.5f ? 2.0f * a * b : 1.0f - 2.0f * (1.0f - a) * (1.0f - b);
                out[ch] = a + (blended - a) * intensity;
                break;
            }
            default:
                // The one mode that uses the overlay's alpha, as a blend weight.
                out[ch] = a + (b - a) * Clamp01(o[3] * intensity);
        }
    }
    return out;
}

}  // namespace effectref
