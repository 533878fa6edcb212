/*
 * Draws the battlefields' textures pixel by pixel, builds their meshes vertex by vertex, writes
 * the text of their two shaders, and registers the results in an asset table. Pictures go from a
 * Canvas to a PackedImage, are halved in MakeFieldSurface and become textures in FieldTexture;
 * solids are gathered in a MeshBuilder and turned into a mesh by Make. Layout constants and
 * RoadCentre are shared by the ground painters and the edge builders, so dirt, fences and trees
 * agree on where the road runs. Noise and random draws start from fixed seeds, which makes the
 * order of the draws part of the result. AddBattleFieldAssets ties it together: textures first,
 * then the materials that point at them, and the meshes under matching names.
 */
#include "tools/sample-data/game/BattleField.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "testsupport/AnimationConstantBuilder.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/ObjectBuilder.h"

// The helpers live in a namespace of their own: the generator's builders compile in batches, where another file's
// local helpers share the unit.
namespace SampleData::field {
namespace {

constexpr float kPi = 3.14159265f;

// ---- Noise and random numbers: integer hashes, so every platform draws the same pixels. ----

uint32_t Scramble(uint32_t x) {
    // Xor-shifts and odd multipliers can each be undone, so two different inputs never end in the
    // same value. Zero stays zero, which is why callers mix in a seed or set a bit.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// A repeatable number in [0, 1) for a lattice point. The y part is scrambled before x is mixed in,
// so (2, 5) and (5, 2) do not mirror each other. Only 24 bits are kept because a float holds those
// exactly; more could round up to 1.
float Hash(int x, int y, uint32_t seed) {
    const uint32_t h = Scramble(uint32_t(x) * 0x9e3779b1u ^ Scramble(uint32_t(y) + seed * 0x85ebca6bu));
    return float(h & 0xffffffu) / float(0x1000000);
}

// Eases a 0..1 fraction: 0 and 1 stay put and the slope is zero at both, which hides the lattice
// lines in the noise. For example 0.25 becomes 0.0625 * 2.5 = 0.156.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise over a lattice of cellsU x cellsV cells that wraps at both edges of [0, 1).
float Noise(float u, float v, int cellsU, int cellsV, uint32_t seed) {
    const float x = u * float(cellsU), y = v * float(cellsV);
    // floor and not a plain cast: for x = -0.3 it gives cell -1 and fraction 0.7, where a cast
    // would give cell 0 and a negative fraction. The crate's diagonal brace does pass negative
    // coordinates.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = Smooth(x - float(x0)), fy = Smooth(y - float(y0));
    auto at = [&](int i, int j) {
        // The double modulo brings negative indices into range too: with 4 cells, 4 becomes 0 and
        // -1 becomes 3. The last cell therefore blends into the first and the pattern closes on
        // itself.
        return Hash(((i % cellsU) + cellsU) % cellsU, ((j % cellsV) + cellsV) % cellsV, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of wrapping noise, 0..1.
float Fbm(float u, float v, int cells, int octaves, uint32_t seed) {
    // Each octave has twice the cells and half the strength of the one before. With 4 octaves the
    // weights add up to 1.875, and dividing by that sum keeps the result in 0..1. At least one
    // octave is needed, or the division is 0 / 0.
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        // Doubling a whole number of cells leaves a whole number, so each octave still wraps at
        // the edges. The seed moves on per octave so that the finer layers are not copies of the
        // coarse one.
        sum += amplitude * Noise(u, v, cells << o, cells << o, seed + uint32_t(o) * 101u);
        weight += amplitude;
        amplitude *= 0.5f;
    }
    return sum / weight;
}

// Noise over the world plane (no wrap): the grounds' patches and tints.
float WorldNoise(float x, float z, float scale, uint32_t seed) {
    // `scale` is the size of a lattice cell in world units: with 6, patches are roughly six units
    // across. The same point and seed give the same value in whichever mesh asks.
    const float u = x / scale, v = z / scale;
    const int x0 = int(std::floor(u)), z0 = int(std::floor(v));
    const float fx = Smooth(u - float(x0)), fz = Smooth(v - float(z0));
    const float a = Hash(x0, z0, seed), b = Hash(x0 + 1, z0, seed), c = Hash(x0, z0 + 1, seed),
                d = Hash(x0 + 1, z0 + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

// A small xorshift sequence. Each draw moves the state on, so adding, removing or reordering a
// draw changes everything drawn after it from the same object.
class Random {
  public:
    // The lowest bit is forced on because a state of zero would stay zero through the shifts and
    // give 0 on each draw.
    explicit Random(uint32_t seed) : state_(Scramble(seed) | 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits fit a float exactly, which keeps the result below 1.
        return float(state_ & 0xffffffu) / float(0x1000000);
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }

  private:
    uint32_t state_;
};

// ---- Drawing: a square canvas of linear colours whose shapes wrap at the edges, so every texture tiles. ----

struct Rgb {
    // Nothing clamps these on the way: a highlight such as gold * 1.2 has a red of 1.14 and is cut
    // back to 1 only when Canvas::Image writes bytes.
    float r, g, b;
};
Rgb operator*(const Rgb& c, float s) { return {c.r * s, c.g * s, c.b * s}; }
// Straight blend from a (t = 0) to b (t = 1). t is not limited here, so callers pass a share in
// 0..1.
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Shapes may be drawn across a border without care, since reads and writes go through At and come
// back in on the other side. Callers paint a base over the whole canvas first, then lay strokes on
// top in order.
class Canvas {
  public:
    explicit Canvas(int size) : size_(size), pixels_(size_t(size) * size_t(size)) {}
    int Size() const { return size_; }
    Rgb& At(int x, int y) {
        // Wraps both ways: on a 128 canvas, -1 is column 127 and 130 is column 2.
        x = ((x % size_) + size_) % size_;
        y = ((y % size_) + size_) % size_;
        return pixels_[size_t(y) * size_t(size_) + size_t(x)];
    }
    // Every pixel from its texture coordinates (0..1, y down) and coordinates in pixels.
    void Paint(const std::function<Rgb(float u, float v, int x, int y)>& paint) {
        // Overwrites the canvas as it goes. A painter that wants the earlier picture has to carry
        // a copy of it, as the crate does.
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x)
                At(x, y) = paint((float(x) + 0.5f) / float(size_), (float(y) + 0.5f) / float(size_), x, y);
    }
    void Blend(int x, int y, const Rgb& c, float alpha) {
        Rgb& p = At(x, y);
        // The share is clamped so that a blend cannot overshoot the target colour.
        p = Mix(p, c, Clamp01(alpha));
    }
    // A disc with a one-pixel soft rim.
    void Disc(float cx, float cy, float radius, const Rgb& c, float alpha = 1.0f) {
        // The box reaches a pixel past the radius to take in the soft rim. It should stay smaller
        // than the canvas, because a wrapped pixel met twice would be blended twice.
        const int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
        const int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
                // Full cover up to half a pixel inside the radius, none from half a pixel outside.
                // For radius 1.6, a distance of 1.1 gives 1, 1.6 gives 0.5 and 2.1 gives 0.
                const float cover = Clamp01(radius + 0.5f - d);
                if (cover > 0.0f) Blend(x, y, c, cover * alpha);
            }
    }
    void Line(float x0, float y0, float x1, float y1, float width, const Rgb& c, float alpha = 1.0f) {
        const float length = std::hypot(x1 - x0, y1 - y0);
        // Two discs per pixel of length, so a stroke of 10 pixels is 21 overlapping discs. A
        // stroke of no length still gets one step, which keeps the division below from being by
        // zero.
        const int steps = std::max(1, int(length * 2.0f));
        for (int i = 0; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            // Neighbouring discs cover the same pixels, so their alpha builds up; the 0.6 makes up
            // for part of that.
            Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width * 0.5f, c, alpha * 0.6f);
        }
    }
    // The right and bottom ends are left out: from 63 to 65 covers columns 63 and 64.
    void Rect(int x0, int y0, int x1, int y1, const Rgb& c, float alpha = 1.0f) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Blend(x, y, c, alpha);
    }
    // The one place where colours are clamped and rounded to bytes. Rows run from the top of the
    // picture and alpha is fixed at opaque.
    PackedImage Image() const {
        PackedImage image;
        image.width = image.height = size_;
        image.rgba.resize(size_t(size_) * size_t(size_) * 4);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            image.rgba[i * 4 + 0] = uint8_t(std::lround(Clamp01(pixels_[i].r) * 255.0f));
            image.rgba[i * 4 + 1] = uint8_t(std::lround(Clamp01(pixels_[i].g) * 255.0f));
            image.rgba[i * 4 + 2] = uint8_t(std::lround(Clamp01(pixels_[i].b) * 255.0f));
            image.rgba[i * 4 + 3] = 255;
        }
        return image;
    }

  private:
    int size_;
    std::vector<Rgb> pixels_;
};

// Courses of blocks (flagstones, ashlar, tiles): `rows` courses each cut into blocks between minWidth and maxWidth
// pixels at an offset of their own, each block its own shade between `light` and `dark`, bevelled, in mortar.
struct BlockStyle {
    // Must be at least 1: the height of a course is the canvas size divided by it.
    int rows;
    // Widths as drawn, before the course is stretched to fit the canvas, so finished blocks can
    // fall a little outside these limits. They must be positive or the course never fills.
    float minWidth, maxWidth;
    Rgb light, dark, mortar;
    // Both are in pixels from a block's own edge. A joint has mortar from the blocks on both
    // sides, so 2.5 gives a joint 5 wide; the bevel starts where the mortar ends.
    float mortarWidth, bevel;
    float stain;  // how much the noise darkens the blocks
};

// Works in two passes. The cuts and offset of each course are drawn from the random sequence
// first, then each pixel looks up its course and block, so the painting itself uses no draws.
void Blocks(Canvas& canvas, const BlockStyle& style, uint32_t seed) {
    const int size = canvas.Size();
    const float rowHeight = float(size) / float(style.rows);
    Random random(seed);
    std::vector<float> offsets;
    std::vector<std::vector<float>> cuts;  // per course: the block edges from 0 to size, after its offset
    for (int r = 0; r < style.rows; ++r) {
        std::vector<float> widths;
        float sum = 0.0f;
        // Stops once less than half a smallest block is left over, so no sliver is added at the
        // end of a course.
        while (sum < float(size) - style.minWidth * 0.5f) {
            widths.push_back(random.Range(style.minWidth, style.maxWidth));
            sum += widths.back();
        }
        std::vector<float> edges{0.0f};
        // Stretches the widths so that the last edge lands on the canvas size and the course
        // closes on itself. Four widths of 64 on a 256 canvas already add up and stay as they are.
        for (float w : widths) edges.push_back(edges.back() + w * float(size) / sum);
        cuts.push_back(edges);
        // The offset moves the joints of one course against the next. It is drawn after the widths
        // of the same course, an order the resulting picture depends on.
        offsets.push_back(random.Range(0.0f, float(size)));
    }
    canvas.Paint([&](float u, float v, int x, int y) {
        // The cap guards against rounding that would put a pixel of the last row into a course
        // that does not exist.
        const int row = std::min(style.rows - 1, int(float(y) / rowHeight));
        const float top = float(y) + 0.5f - float(row) * rowHeight, bottom = rowHeight - top;
        const std::vector<float>& edges = cuts[size_t(row)];
        // Two canvas sizes are added because fmod keeps the sign of its input: x - offset can go
        // down to almost -size, and a negative position would match no block.
        float along = std::fmod(float(x) + 0.5f - offsets[size_t(row)] + float(size) * 2.0f, float(size));
        // The search stops at the last block even if rounding puts the position on the final edge,
        // so edges[k + 1] below stays within the list.
        size_t k = 0;
        while (k + 2 < edges.size() && along >= edges[k + 1]) ++k;
        const float left = along - edges[k], right = edges[k + 1] - along;
        // Distance to the nearest of the block's four sides, which decides between mortar and
        // face.
        const float edge = std::min(std::min(top, bottom), std::min(left, right));
        if (edge < style.mortarWidth) return style.mortar * (0.85f + 0.3f * Hash(x, y, seed + 7));
        // Taken from the block's number and course rather than the pixel, so the whole block has
        // one shade. Speckle per pixel follows two lines down.
        const float shade = Hash(int(k), row, seed + 3);
        Rgb c = Mix(style.dark, style.light, shade);
        c = c * (1.0f - style.stain * Fbm(u, v, 8, 4, seed + 11));
        c = c * (0.94f + 0.12f * Hash(x, y, seed + 5));
        // Lit from the top left: those rims lighter, the others darker.
        const float rim = style.bevel;
        // The light and dark rims are not exclusive. A top right corner gets both factors, 1.12 *
        // 0.8 = 0.896, which softens the change between the two sides.
        if (top < style.mortarWidth + rim || left < style.mortarWidth + rim) c = c * 1.12f;
        if (bottom < style.mortarWidth + rim || right < style.mortarWidth + rim) c = c * 0.8f;
        return c;
    });
}

// Wood grain along u (streaks spanning the plank), a plank's own shade.
Rgb Grain(const Rgb& wood, float u, float v, uint32_t seed, bool alongV = false) {
    // `a` runs along the fibres and `b` across them. Swapping the two turns the grain for vertical
    // boards.
    const float a = alongV ? v : u, b = alongV ? u : v;
    // Three cells along against forty across stretch the noise into thin streaks.
    const float streak = Noise(a, b, 3, 40, seed);
    const float knot = Noise(a, b, 6, 6, seed + 1);
    // Streaks move the brightness between 0.78 and 1.10. A knot darkens only above 0.8 and grows
    // from there: 0.9 takes off 0.125, and 1 takes off 0.25.
    return wood * (0.78f + 0.32f * streak - (knot > 0.8f ? 0.25f * (knot - 0.8f) * 5.0f : 0.0f));
}

// Planks of `count` courses, horizontal (or vertical) with dark joints.
void Planks(Canvas& canvas, int count, const Rgb& wood, bool vertical, uint32_t seed) {
    const int size = canvas.Size();
    // The count should divide the canvas evenly, as 4 and 8 do on 128, so that joints fall on
    // whole pixels.
    const float width = float(size) / float(count);
    canvas.Paint([&](float u, float v, int x, int y) {
        const float across = float(vertical ? x : y) + 0.5f;
        const int plank = int(across / width);
        const float inside = across - float(plank) * width;
        // The board's number feeds both the shade (0.85 to 1.15 of the wood) and the seed of the
        // grain, so streaks stop at a joint and do not run through to the next board.
        Rgb c = Grain(wood * (0.85f + 0.3f * Hash(plank, 0, seed)), u, v, seed + uint32_t(plank) * 13u, vertical);
        c = c * (0.95f + 0.1f * Hash(x, y, seed + 2));
        // The joint: a pixel of shadow on either side, so the courses wrap without a seam.
        if (inside < 1.0f || inside > width - 1.0f) c = c * 0.45f;
        return c;
    });
}

void Rivet(Canvas& canvas, float x, float y, float radius, const Rgb& metal) {
    // Order matters: shadow shifted down and right, then the head over it, then a small highlight
    // up and left. The light agrees with the bevel in Blocks.
    canvas.Disc(x + 0.8f, y + 0.8f, radius, metal * 0.35f, 0.8f);
    canvas.Disc(x, y, radius, metal);
    canvas.Disc(x - radius * 0.3f, y - radius * 0.3f, radius * 0.4f, metal * 1.6f, 0.8f);
}

// Each case draws on a canvas twice as wide and high as the shipped picture, since
// MakeFieldSurface halves it. Stroke widths and pixel positions here are in that larger size.
PackedImage DrawSurface(FieldSurface surface) {
    switch (surface) {
        case FieldSurface::Grass: {
            Canvas canvas(256);
            const Rgb dark{0.22f, 0.42f, 0.15f}, light{0.38f, 0.60f, 0.22f};
            canvas.Paint([&](float u, float v, int x, int y) {
                return Mix(dark, light, Fbm(u, v, 4, 4, 11)) * (0.9f + 0.2f * Hash(x, y, 12));
            });
            Random random(13);
            for (int i = 0; i < 2600; ++i) {
                const float x = random.Range(0, 256), y = random.Range(0, 256);
                const float length = random.Range(3, 8), lean = random.Range(-0.5f, 0.5f);
                // A copy, not a reference: the stroke about to be drawn starts on this very pixel.
                // Reading the canvas makes a blade take the tone of the patch it grows from,
                // including blades drawn earlier.
                const Rgb base = canvas.At(int(x), int(y));
                // Half the blades are darker than their ground, the rest lighter with a fifth of a
                // yellowish green mixed in.
                const Rgb blade = random.Next() < 0.5f ? base * 0.7f : Mix(base * 1.25f, Rgb{0.6f, 0.75f, 0.3f}, 0.2f);
                // y runs down the picture, so subtracting the length makes a blade grow upwards
                // from its root. Blades that pass a border wrap and keep the tile seamless.
                canvas.Line(x, y, x + lean * length, y - length, 1.0f, blade, 0.8f);
            }
            for (int i = 0; i < 16; ++i) {
                const float x = random.Range(0, 256), y = random.Range(0, 256);
                // Colours alternate, giving eight cream flowers and eight yellow ones.
                const Rgb petal = i % 2 ? Rgb{0.95f, 0.92f, 0.8f} : Rgb{0.98f, 0.82f, 0.25f};
                canvas.Disc(x, y, 1.6f, petal);
                canvas.Disc(x, y, 0.6f, Rgb{0.9f, 0.6f, 0.1f});
            }
            return canvas.Image();
        }
        case FieldSurface::Dirt: {
            Canvas canvas(256);
            const Rgb dark{0.34f, 0.24f, 0.15f}, light{0.62f, 0.49f, 0.33f};
            canvas.Paint([&](float u, float v, int x, int y) {
                return Mix(dark, light, Fbm(u, v, 4, 5, 21)) * (0.92f + 0.16f * Hash(x, y, 22));
            });
            Random random(23);
            for (int i = 0; i < 90; ++i) {
                const float x = random.Range(0, 256), y = random.Range(0, 256), r = random.Range(1.2f, 3.5f);
                const Rgb stone = Rgb{0.56f, 0.51f, 0.45f} * random.Range(0.75f, 1.2f);
                // Shadow, stone, highlight, in that order, with the shadow offset down and right;
                // each later disc covers part of the one before. The gravel and the leaves are
                // layered the same way.
                canvas.Disc(x + 0.8f, y + 1.0f, r, dark * 0.6f, 0.7f);
                canvas.Disc(x, y, r, stone);
                canvas.Disc(x - r * 0.3f, y - r * 0.3f, r * 0.45f, stone * 1.25f, 0.6f);
            }
            return canvas.Image();
        }
        case FieldSurface::Paving: {
            Canvas canvas(256);
            Blocks(canvas,
                   {4, 44, 100, {0.70f, 0.69f, 0.66f}, {0.52f, 0.51f, 0.49f}, {0.28f, 0.27f, 0.25f}, 2.5f, 3, 0.3f},
                   31);
            return canvas.Image();
        }
        case FieldSurface::Sand: {
            Canvas canvas(256);
            const Rgb base{0.86f, 0.74f, 0.52f};
            canvas.Paint([&](float u, float v, int x, int y) {
                // Six whole waves over v keep the ripples seamless from top to bottom; a fraction
                // would leave a step at the edge. The noise inside the sine wraps as well and
                // bends the ripples.
                const float ripple = std::sin(2.0f * kPi * (v * 6.0f + 0.8f * Fbm(u, v, 3, 3, 41)));
                return base * (0.88f + 0.14f * Fbm(u, v, 4, 4, 42) + 0.05f * ripple + 0.08f * Hash(x, y, 43));
            });
            Random random(44);
            for (int i = 0; i < 60; ++i)
                canvas.Disc(random.Range(0, 256), random.Range(0, 256), random.Range(0.6f, 1.4f),
                            Rgb{0.6f, 0.5f, 0.36f}, 0.7f);
            return canvas.Image();
        }
        case FieldSurface::Slate: {
            Canvas canvas(256);
            // Equal smallest and largest widths make four square tiles of 64 in each of four
            // courses. The courses are still shifted against each other by their random offsets.
            Blocks(canvas,
                   {4, 64, 64, {0.40f, 0.43f, 0.52f}, {0.26f, 0.28f, 0.35f}, {0.10f, 0.11f, 0.14f}, 2.0f, 2, 0.35f},
                   51);
            Random random(52);
            // Six cracks, each a walk of five short strokes that starts where the last one ended
            // and moves up to 9 pixels on either axis.
            for (int i = 0; i < 6; ++i) {
                float x = random.Range(0, 256), y = random.Range(0, 256);
                for (int s = 0; s < 5; ++s) {
                    const float nx = x + random.Range(-9, 9), ny = y + random.Range(-9, 9);
                    canvas.Line(x, y, nx, ny, 1.0f, Rgb{0.12f, 0.13f, 0.16f}, 0.8f);
                    x = nx;
                    y = ny;
                }
            }
            return canvas.Image();
        }
        case FieldSurface::Gravel: {
            Canvas canvas(256);
            canvas.Paint([&](float u, float v, int x, int y) {
                return Rgb{0.30f, 0.29f, 0.30f} * (0.8f + 0.3f * Fbm(u, v, 8, 3, 61) + 0.1f * Hash(x, y, 62));
            });
            Random random(63);
            for (int i = 0; i < 900; ++i) {
                const float x = random.Range(0, 256), y = random.Range(0, 256), r = random.Range(1.0f, 2.6f);
                // The brightness factor differs per stone, from 0.6 to 1.3, so the stones stand
                // apart although they share one base colour.
                const Rgb stone = Rgb{0.45f, 0.45f, 0.48f} * random.Range(0.6f, 1.3f);
                canvas.Disc(x + 0.7f, y + 0.8f, r, Rgb{0.1f, 0.1f, 0.12f}, 0.6f);
                canvas.Disc(x, y, r, stone);
                canvas.Disc(x - r * 0.35f, y - r * 0.35f, r * 0.4f, stone * 1.3f, 0.5f);
            }
            return canvas.Image();
        }
        case FieldSurface::Planks: {
            Canvas canvas(128);
            Planks(canvas, 4, Rgb{0.58f, 0.40f, 0.23f}, false, 71);
            return canvas.Image();
        }
        case FieldSurface::Crate: {
            Canvas canvas(128);
            // The boards are painted over the whole canvas first; the frame and the brace then
            // replace parts of them.
            Planks(canvas, 4, Rgb{0.72f, 0.52f, 0.30f}, true, 81);
            const Rgb frame{0.62f, 0.43f, 0.24f};
            // `inner` is a copy of the boards made before the second painting starts, so the panel
            // reads boards and not what this pass writes. `mutable` is needed because At is not
            // const.
            canvas.Paint([&, inner = canvas](float u, float v, int x, int y) mutable {
                // Distance in pixels to the nearest border, 0 to 63. The 127 ties this to a canvas
                // of 128.
                const int edge = std::min(std::min(x, y), std::min(127 - x, 127 - y));
                // Dividing |x - y| by the square root of 2 gives the true distance from the
                // diagonal, so the brace is about 16 pixels wide measured across.
                const float diagonal = std::fabs(float(x) - float(y)) / 1.4142f;
                Rgb c = inner.At(x, y);
                if (edge < 14) {
                    // The left and right beams run their grain up and down. The corners count to
                    // them, so the upper and lower beams seem to butt against the sides.
                    c = Grain(frame, u, v, 82, x < 14 || x > 113);
                    if (edge < 2 || edge > 11) c = c * 0.55f;
                } else if (diagonal < 8.0f) {
                    // u + v follows the brace and v - u crosses it, which lays the streaks along
                    // the diagonal. Both can leave 0..1, which the noise's wrapping takes care of.
                    c = Grain(frame * 1.05f, u + v, v - u, 83);
                    if (diagonal > 6.5f) c = c * 0.55f;
                }
                return c;
            });
            // 7 is the middle of the 14 pixel frame, and 120 is the same place seen from the far
            // side.
            for (float x : {7.0f, 120.0f})
                for (float y : {7.0f, 120.0f}) Rivet(canvas, x, y, 2.2f, Rgb{0.45f, 0.45f, 0.48f});
            return canvas.Image();
        }
        case FieldSurface::Iron: {
            Canvas canvas(128);
            const Rgb steel{0.44f, 0.47f, 0.53f}, rust{0.55f, 0.30f, 0.16f};
            canvas.Paint([&](float u, float v, int x, int y) {
                const int edge = std::min(std::min(x, y), std::min(127 - x, 127 - y));
                Rgb c = steel * (0.85f + 0.25f * Fbm(u, v, 4, 4, 91) + 0.05f * Hash(x, y, 92));
                const float spots = Fbm(u, v, 6, 3, 93);
                // Rust starts at 0.62 and thickens by 4 per unit of noise: 0.72 gives a share of
                // 0.4, and from 0.82 on it stays at 0.8, so some steel still shows.
                if (spots > 0.62f) c = Mix(c, rust, std::min(0.8f, (spots - 0.62f) * 4.0f));
                // These three steps stack. The border is darkened to 0.8, pixels 12 and 13 form a
                // groove inside it, and the outermost two pixels are raised again to 0.8 * 1.3 =
                // 1.04.
                if (edge < 12) c = c * 0.8f;
                if (edge == 12 || edge == 13) c = c * 0.55f;
                if (edge < 2) c = c * 1.3f;
                return c;
            });
            for (int i = 0; i < 6; ++i) {
                // Six places from 6 to 121 in steps of 23, so the rows along the four sides meet
                // in the corners.
                const float t = 6.0f + float(i) * 23.0f;
                Rivet(canvas, t, 6, 2.6f, steel);
                Rivet(canvas, t, 121, 2.6f, steel);
                Rivet(canvas, 6, t, 2.6f, steel);
                Rivet(canvas, 121, t, 2.6f, steel);
            }
            return canvas.Image();
        }
        case FieldSurface::Barrel: {
            Canvas canvas(128);
            // Eight staves on 128 pixels are 16 wide, so the rivets below, at i * 16 + 8, sit in
            // the middle of a stave.
            Planks(canvas, 8, Rgb{0.62f, 0.41f, 0.22f}, true, 101);
            const Rgb hoop{0.26f, 0.26f, 0.29f};
            for (const int top : {16, 96}) {
                // Hoop first, then a bright line near its top and a dark one at its bottom, which
                // makes the flat band look round.
                canvas.Rect(0, top, 128, top + 12, hoop);
                canvas.Rect(0, top + 1, 128, top + 3, hoop * 2.0f, 0.7f);
                canvas.Rect(0, top + 10, 128, top + 12, hoop * 0.5f);
                for (int i = 0; i < 8; ++i)
                    Rivet(canvas, float(i) * 16.0f + 8.0f, float(top) + 6.0f, 1.6f, hoop * 1.4f);
            }
            return canvas.Image();
        }
        case FieldSurface::Terracotta: {
            Canvas canvas(128);
            const Rgb clay{0.74f, 0.38f, 0.21f}, paint{0.93f, 0.84f, 0.62f}, brown{0.30f, 0.15f, 0.08f};
            canvas.Paint([&](float u, float v, int x, int y) {
                // The sine makes 24 whole waves from top to bottom, faint rings like those left by
                // a potter's wheel, and a whole number keeps the edges matching.
                Rgb c = clay * (0.9f + 0.15f * Fbm(u, v, 4, 3, 111) + 0.03f * std::sin(v * 2.0f * kPi * 24.0f) +
                                0.04f * Hash(x, y, 112));
                // y runs down the image, which is up the pot: the band on the shoulder, the foot darker.
                if (y >= 36 && y < 58) {
                    c = paint * (0.95f + 0.05f * Hash(x, y, 113));
                    // A zigzag with a period of 16: at x = 0 it gives 8 + 39 = 47, at x = 8 it
                    // gives 39. The line drawn 2 lower stays inside the painted band, and 16
                    // divides 128, so it closes around the pot.
                    const float zig = std::fabs(std::fmod(float(x), 16.0f) - 8.0f) + 39.0f;
                    if (std::fabs(float(y) - (zig + 2.0f)) < 2.0f) c = brown;
                }
                if (y == 34 || y == 35 || y == 58 || y == 59) c = brown;
                // FieldTexture stores the rows upside down, so a large y ends at a small v, near
                // the first point of the lathed profile. At y = 127 the factor is 1 - 17 / 40 =
                // 0.575.
                if (y > 110) c = c * (1.0f - float(y - 110) / 40.0f);
                return c;
            });
            return canvas.Image();
        }
        case FieldSurface::Chest: {
            Canvas canvas(128);
            Planks(canvas, 4, Rgb{0.56f, 0.22f, 0.13f}, false, 121);
            const Rgb gold{0.95f, 0.74f, 0.24f};
            // A gold strap with two lit rows at the top and two dark ones at the bottom. Straps
            // drawn later lie over earlier ones, so the horizontal ones cross above the upright
            // pair.
            auto band = [&](int x0, int y0, int x1, int y1) {
                canvas.Rect(x0, y0, x1, y1, gold);
                canvas.Rect(x0, y0, x1, y0 + 2, gold * 1.2f, 0.8f);
                canvas.Rect(x0, y1 - 2, x1, y1, gold * 0.55f);
            };
            band(14, 0, 26, 128);
            band(102, 0, 114, 128);
            band(0, 0, 128, 8);
            band(0, 120, 128, 128);
            // The lock plate goes on after the straps, and the keyhole, a disc with a slot below
            // it, after the plate.
            band(50, 52, 78, 84);
            canvas.Disc(64, 64, 4, Rgb{0.1f, 0.06f, 0.03f});
            canvas.Rect(62, 66, 66, 76, Rgb{0.1f, 0.06f, 0.03f});
            return canvas.Image();
        }
        case FieldSurface::Stone: {
            Canvas canvas(128);
            Blocks(canvas,
                   {4, 40, 76, {0.84f, 0.72f, 0.52f}, {0.66f, 0.55f, 0.38f}, {0.36f, 0.30f, 0.22f}, 1.8f, 2, 0.3f},
                   131);
            return canvas.Image();
        }
        case FieldSurface::Bark: {
            Canvas canvas(128);
            canvas.Paint([&](float u, float v, int x, int y) {
                // Twenty cells across against three up and down give long upright ridges.
                const float streak = Noise(u, v, 20, 3, 141);
                return Rgb{0.38f, 0.26f, 0.16f} * (0.6f + 0.6f * streak + 0.06f * Hash(x, y, 142));
            });
            return canvas.Image();
        }
        case FieldSurface::Leaves: {
            Canvas canvas(128);
            canvas.Paint([&](float u, float v, int x, int y) {
                return Rgb{0.13f, 0.32f, 0.12f} * (0.8f + 0.3f * Fbm(u, v, 4, 3, 151) + 0.1f * Hash(x, y, 152));
            });
            Random random(153);
            for (int i = 0; i < 420; ++i) {
                const float x = random.Range(0, 128), y = random.Range(0, 128), r = random.Range(2.0f, 5.0f);
                const Rgb leaf{random.Range(0.16f, 0.32f), random.Range(0.40f, 0.60f), random.Range(0.12f, 0.22f)};
                canvas.Disc(x + 1.0f, y + 1.2f, r, Rgb{0.06f, 0.14f, 0.05f}, 0.5f);
                canvas.Disc(x, y, r, leaf);
                canvas.Disc(x - r * 0.35f, y - r * 0.35f, r * 0.4f, leaf * 1.25f, 0.5f);
            }
            return canvas.Image();
        }
        case FieldSurface::Door: {
            Canvas canvas(128);
            Planks(canvas, 8, Rgb{0.42f, 0.27f, 0.15f}, true, 161);
            const Rgb iron{0.22f, 0.22f, 0.25f};
            // Two iron bands, 10 pixels high, each with a rivet in the middle of all eight boards.
            for (const int top : {18, 100}) {
                canvas.Rect(0, top, 128, top + 10, iron);
                canvas.Rect(0, top, 128, top + 2, iron * 2.0f, 0.6f);
                for (int i = 0; i < 8; ++i)
                    Rivet(canvas, float(i) * 16.0f + 8.0f, float(top) + 5.0f, 2.0f, iron * 1.8f);
            }
            // The seam between the two leaves.
            canvas.Rect(63, 0, 65, 128, Rgb{0.08f, 0.05f, 0.03f});
            return canvas.Image();
        }
        case FieldSurface::Count:
            break;
    }
    // Reached for Count or a value outside the list; the real surfaces have returned their picture
    // by then.
    return {};
}

// ---- Meshes: solids built from boxes, lathed profiles and rocks; every vertex carries a colour. ----

class MeshBuilder {
  public:
    // Adds one entry to each of the four lists, which must stay the same length because one index
    // reads them all. The returned number is what Triangle takes. By default the colour is white
    // with none of the second texture.
    uint32_t Vertex(const Vector3f& p, const Vector3f& n, const Vector2f& uv,
                    ColorRGBA32 colour = ColorRGBA32(255, 255, 255, 0)) {
        positions_.push_back(p);
        normals_.push_back(n);
        uvs_.push_back(uv);
        colours_.push_back(colour);
        return uint32_t(positions_.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        // Indices count from the start of the whole builder, so several solids can be added to one
        // mesh.
        for (uint32_t i : {a, b, c}) indices_.push_back(i);
    }
    // A box turned by `turn` radians about y; each face's texture spans it once (or, with `perUnit` above 0, repeats
    // every 1 / perUnit world units).
    void Box(const Vector3f& centre, const Vector3f& size, float turn = 0.0f, float perUnit = 0.0f) {
        const Vector3f h = size * 0.5f;
        const float c = std::cos(turn), s = std::sin(turn);
        // Turns about y in such a way that +z goes to (sin turn, 0, cos turn). Fence relies on
        // this when it takes its angle from atan2(x, z).
        auto turned = [&](const Vector3f& v) { return Vector3f(v.x * c + v.z * s, v.y, -v.x * s + v.z * c); };
        // Each row holds a face's normal and the two directions its texture runs in. Faces do not
        // share corners, since a corner needs a different normal on each of its three sides: 24
        // vertices a box.
        const Vector3f faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                      {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
        for (const auto& face : faces) {
            const Vector3f& n = face[0];
            const Vector3f& u = face[1];
            const Vector3f& v = face[2];
            // Picks the box's size along the texture direction; two of the three products are
            // zero. A wall face 3 long at 0.5 per unit then shows its texture 1.5 times.
            const float extentU = std::fabs(u.x * size.x + u.y * size.y + u.z * size.z);
            const float extentV = std::fabs(v.x * size.x + v.y * size.y + v.z * size.z);
            uint32_t first = 0;
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                // Adding the normal and the two directions gives a corner of a cube from -1 to 1,
                // which the half sizes then scale to the box.
                const Vector3f p = n + u * corners[k][0] + v * corners[k][1];
                const Vector3f local(p.x * h.x, p.y * h.y, p.z * h.z);
                Vector2f uv((corners[k][0] + 1) * 0.5f, (corners[k][1] + 1) * 0.5f);
                if (perUnit > 0.0f) uv = Vector2f(uv.x * extentU * perUnit, uv.y * extentV * perUnit);
                const uint32_t index = Vertex(centre + turned(local), turned(n), uv);
                if (k == 0) first = index;
            }
            // Both triangles of a face wind the same way relative to its normal, on all six faces.
            Triangle(first, first + 2, first + 1);
            Triangle(first, first + 3, first + 2);
        }
    }
    // A solid of revolution about the y axis through `base`: the profile's (radius, height) points bottom to top,
    // the texture's u once around, v from 0 at the first point to 1 at the last. A closed top (or bottom) takes the
    // texture's colour at `capUV`.
    void Lathe(const Vector3f& base, const std::vector<Vector2f>& profile, int segments, bool capTop, bool capBottom,
               const Vector2f& capUV, float turn = 0.0f) {
        // Length travelled along the profile up to each point. Spacing v by it keeps the texture
        // from stretching where points lie far apart. The profile needs at least one point.
        std::vector<float> along{0.0f};
        for (size_t i = 1; i < profile.size(); ++i)
            along.push_back(along.back() +
                            std::hypot(profile[i].x - profile[i - 1].x, profile[i].y - profile[i - 1].y));
        // Keeps a profile of no length from dividing by zero.
        const float total = std::max(along.back(), 1e-4f);
        std::vector<uint32_t> rings;
        for (size_t i = 0; i < profile.size(); ++i) {
            // The slope at a point runs from its neighbour below to the one above, which shades
            // the side smoothly. The end points have one neighbour and use themselves for the
            // other.
            const Vector2f prev = profile[i == 0 ? 0 : i - 1], next = profile[std::min(i + 1, profile.size() - 1)];
            const float dr = next.x - prev.x, dy = next.y - prev.y;
            const float length = std::max(std::hypot(dr, dy), 1e-6f);
            // The slope turned by a quarter. A straight wall (dr = 0, dy > 0) gives (1, 0),
            // pointing outwards, and a side that narrows upwards tilts up. Points given from top
            // to bottom would turn the normals inwards.
            const float nr = dy / length, ny = -dr / length;
            rings.push_back(uint32_t(positions_.size()));
            // One vertex more than there are segments: the last lies on the first but has u = 1,
            // so the final strip does not run the texture backwards to 0.
            for (int s = 0; s <= segments; ++s) {
                const float a = turn + 2.0f * kPi * float(s) / float(segments);
                const float ca = std::cos(a), sa = std::sin(a);
                Vertex(base + Vector3f(profile[i].x * ca, profile[i].y, profile[i].x * sa),
                       Vector3f(nr * ca, ny, nr * sa), Vector2f(float(s) / float(segments), along[i] / total));
            }
        }
        for (size_t i = 0; i + 1 < rings.size(); ++i)
            for (int s = 0; s < segments; ++s) {
                // The four corners between two rings, `a` and `b` on the lower one and `d` and `c`
                // above them.
                const uint32_t a = rings[i] + uint32_t(s), b = a + 1, c = rings[i + 1] + uint32_t(s) + 1,
                               d = rings[i + 1] + uint32_t(s);
                Triangle(a, c, b);
                Triangle(a, d, c);
            }
        auto cap = [&](const Vector2f& at, float ny) {
            // A cap has a rim of its own, as its normal points straight up or down while the
            // side's vertices point outwards. The same texture point on all its vertices gives one
            // flat colour.
            const uint32_t centre = Vertex(base + Vector3f(0, at.y, 0), Vector3f(0, ny, 0), capUV);
            for (int s = 0; s <= segments; ++s) {
                const float a = turn + 2.0f * kPi * float(s) / float(segments);
                Vertex(base + Vector3f(at.x * std::cos(a), at.y, at.x * std::sin(a)), Vector3f(0, ny, 0), capUV);
            }
            // The rim follows the centre directly in the list, so the fan can count on from it:
            // the last triangle uses centre + segments + 1, the doubled rim vertex.
            for (int s = 0; s < segments; ++s) Triangle(centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s));
        };
        if (capTop) cap(profile.back(), 1.0f);
        if (capBottom) cap(profile.front(), -1.0f);
    }
    // A rough stone: an octahedron split once, its corners pushed in and out, flat shaded.
    void Rock(const Vector3f& centre, const Vector3f& size, uint32_t seed) {
        // The six points of an octahedron; the eight faces below name three each. Every face is
        // split into four, giving 32 triangles.
        const Vector3f axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0},
                                 {4, 3, 0}, {1, 3, 4}, {5, 3, 1}, {0, 3, 5}};
        auto jitter = [&](const Vector3f& v) {
            const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            const Vector3f unit = v / length;
            // The push, 0.75 to 1.15, depends only on the corner's direction and the seed.
            // Triangles that share a corner therefore move it to the same place and the surface
            // does not tear open.
            const float k = 0.75f + 0.4f * Hash(int(unit.x * 100), int(unit.y * 100 + unit.z * 1000), seed);
            Vector3f p(unit.x * size.x * k, unit.y * size.y * k, unit.z * size.z * k);
            if (p.y < 0) p.y *= 0.3f;  // sunk into the ground
            return centre + p;
        };
        for (const auto& f : faces) {
            const Vector3f a = axes[f[0]], b = axes[f[1]], c = axes[f[2]];
            // Midpoints lie inside the round shape; jitter first brings them to unit length, which
            // is what makes the split rounder.
            const Vector3f ab = (a + b) * 0.5f, bc = (b + c) * 0.5f, ca = (c + a) * 0.5f;
            const Vector3f tris[4][3] = {{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}};
            for (const auto& t : tris) {
                const Vector3f p0 = jitter(t[0]), p1 = jitter(t[1]), p2 = jitter(t[2]);
                Vector3f n = Cross(p1 - p0, p2 - p0);
                const float length = std::max(Magnitude(n), 1e-6f);
                n = n / length;
                // Makes the normal face away from the centre whichever way the three corners run.
                // Vertices are not shared between triangles, so each keeps its own flat shade.
                if (Dot(n, p0 - centre) < 0) n = -n;
                // Texture coordinates come straight from the position, so the scale of the stone's
                // texture does not depend on the rock's size.
                const uint32_t first = Vertex(p0, n, Vector2f(p0.x * 0.5f, p0.y * 0.5f + p0.z * 0.5f));
                Vertex(p1, n, Vector2f(p1.x * 0.5f, p1.y * 0.5f + p1.z * 0.5f));
                Vertex(p2, n, Vector2f(p2.x * 0.5f, p2.y * 0.5f + p2.z * 0.5f));
                Triangle(first, first + 1, first + 2);
            }
        }
    }
    // A flat grid facing up over [x0, x1] x [z0, z1], the texture repeating every `tile` units; `paint` gives each
    // vertex its tint (rgb) and its share of the second texture (alpha).
    void Ground(float x0, float x1, float z0, float z1, float cell, float tile,
                const std::function<ColorRGBA32(float x, float z)>& paint) {
        // Rounded, because a division that came out a hair under a whole number would lose a
        // column if cut off. The first map, 100 by 68 at a cell of 1, has 101 * 69 = 6969
        // vertices.
        const int columns = int(std::lround((x1 - x0) / cell)), rows = int(std::lround((z1 - z0) / cell));
        // Taken before the grid is added, so the indices hold even if the builder already has
        // other vertices.
        const uint32_t first = uint32_t(positions_.size());
        for (int z = 0; z <= rows; ++z)
            for (int x = 0; x <= columns; ++x) {
                const float px = x0 + float(x) * cell, pz = z0 + float(z) * cell;
                // The texture is pinned to the world's origin and not to the grid's corner, so
                // changing the extent does not shift it.
                Vertex(Vector3f(px, 0, pz), Vector3f(0, 1, 0), Vector2f(px / tile, pz / tile), paint(px, pz));
            }
        auto at = [&](int x, int z) { return first + uint32_t(z * (columns + 1) + x); };
        for (int z = 0; z < rows; ++z)
            for (int x = 0; x < columns; ++x) {
                Triangle(at(x, z), at(x + 1, z), at(x + 1, z + 1));
                Triangle(at(x, z), at(x + 1, z + 1), at(x, z + 1));
            }
    }
    // Only the channels its shader reads: a ground its colours, a solid its normals (a smaller bundle to pack).
    Morva::Mesh* Make(const std::string& name, bool ground = false) const {
        Morva::Mesh* mesh =
            CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        // The builder is only read here; the mesh is filled from its lists in one go. Positions go
        // first, since the other channels describe those vertices.
        mesh->SetName(name.c_str());
        mesh->SetVertices(positions_.data(), uint32_t(positions_.size()));
        if (!ground) mesh->SetNormals(normals_.data(), uint32_t(normals_.size()));
        mesh->SetUV(0, uvs_.data(), uint32_t(uvs_.size()));
        if (ground) mesh->SetColors32(colours_.data(), uint32_t(colours_.size()));
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(indices_.data(), uint32_t(indices_.size()), 0);
        // Comes after the positions are set, because the bounds are worked out from them.
        mesh->RecalculateBounds();
        return mesh;
    }

  private:
    std::vector<Vector3f> positions_, normals_;
    std::vector<Vector2f> uvs_;
    std::vector<ColorRGBA32> colours_;
    std::vector<uint32_t> indices_;
};

// Clamped before the conversion: the meadow's tint can reach 1.10, which stays at 255 where a bare
// cast would not fit a byte.
uint8_t Byte(float v) { return uint8_t(std::lround(Clamp01(v) * 255.0f)); }
// Packs what the ground shader reads: the tint in rgb, the second texture's share in alpha. `warm`
// raises red and lowers blue by the same part: 0.8 with 0.02 gives 208, 204, 200. A negative value
// cools the tint.
ColorRGBA32 Paint(float tint, float second, float warm = 0.0f) {
    return ColorRGBA32(Byte(tint * (1.0f + warm)), Byte(tint), Byte(tint * (1.0f - warm)), Byte(second));
}
// The edges may be given in falling order to turn the ramp round: from 3.0 to 1.8, a distance of 3
// gives 0, 2.4 gives 0.5 and 1.8 gives 1. Equal edges would divide by zero.
float SmoothStep(float edge0, float edge1, float x) { return Smooth(Clamp01((x - edge0) / (edge1 - edge0))); }

// The field map's walls (the colliders' inner faces at x = +-30 and z = +-20) and its dirt road.
constexpr float kFieldHalfWidth = 30.5f, kFieldHalfDepth = 20.5f;
// Two sines of different length make the road wander, at most 3.7 to either side of x = 0. The
// ground, the fence's opening, the trees and the rocks all use it, so a change here moves them
// together.
float RoadCentre(float z) { return 2.5f * std::sin(z * 0.12f) + 1.2f * std::sin(z * 0.31f + 1.0f); }
// A positive margin asks for a point that far beyond the wall on at least one axis.
bool OutsideField(float x, float z, float margin) {
    return std::fabs(x) > kFieldHalfWidth + margin || std::fabs(z) > kFieldHalfDepth + margin;
}

Morva::Mesh* FieldGround001() {
    MeshBuilder mesh;
    mesh.Ground(-50, 50, -32, 36, 1.0f, 2.5f, [](float x, float z) {
        // Dirt is full up to 1.8 from the road's centre and gone at 3.0. The distance is measured
        // along x, not square to the road.
        const float road = SmoothStep(3.0f, 1.8f, std::fabs(x - RoadCentre(z)));
        // A round clearing about (-8, 6), bare up to 4.5 and back to grass at 6.5.
        const float clearing = SmoothStep(6.5f, 4.5f, std::hypot(x + 8.0f, z - 6.0f));
        const float patches = SmoothStep(0.72f, 0.8f, WorldNoise(x, z, 6.0f, 3));
        // The strongest of the three counts. Adding them would push the share past 1 where the
        // road meets the clearing and flatten the soft edges.
        float dirt = std::max(std::max(road, clearing), patches * 0.8f);
        float tint = 0.86f + 0.24f * WorldNoise(x, z, 9.0f, 5);
        // Beyond the fence the meadow grows darker and lusher; the fence casts a soft shade along its foot. The road
        // goes on only past the +z edge, the way the blocks leave the field (its prefab turns that edge to the top).
        if (OutsideField(x, z, 0.0f)) {
            tint *= 0.82f;
            dirt *= z > kFieldHalfDepth ? 1.0f : 0.0f;
        }
        // Distance to the nearest fence line, on either side of it, so the shade falls inwards and
        // outwards alike. It is darkest, 0.8, on the line and gone 1.5 away.
        const float toFence =
            std::min(std::fabs(std::fabs(x) - kFieldHalfWidth), std::fabs(std::fabs(z) - kFieldHalfDepth));
        tint *= 0.8f + 0.2f * SmoothStep(0.0f, 1.5f, toFence);
        return Paint(tint, dirt, 0.02f);
    });
    return mesh.Make("FieldGround001", true);
}

// The gate map: a paved court inside stone walls, sand blown in along them and lying beyond.
constexpr float kGateHalfWidth = 30.5f, kGateHalfDepth = 20.5f;
Morva::Mesh* FieldGround002() {
    MeshBuilder mesh;
    mesh.Ground(-50, 50, -32, 36, 1.0f, 2.5f, [](float x, float z) {
        // Distance to the nearest wall, positive inside the court and negative outside. The steps
        // below all work from its sign and size.
        const float inside = std::min(kGateHalfWidth - std::fabs(x), kGateHalfDepth - std::fabs(z));
        // The noise adds up to 2 units to the distance, so the drift's edge is ragged: sand is
        // full where the sum is 0.5 or less and ends at 3.5.
        float sand = SmoothStep(3.5f, 0.5f, inside + 2.0f * WorldNoise(x, z, 3.0f, 7));
        sand = std::max(sand, 0.9f * SmoothStep(0.74f, 0.82f, WorldNoise(x, z, 5.0f, 8)));
        // Set after the drifts and before the swept avenue. The avenue then still cuts one unit
        // into the sand beyond the wall line, which covers the gateway.
        if (inside < 0.0f) sand = 1.0f;
        // The avenue to the gate stays swept.
        if (std::fabs(x) < 4.0f && inside > -1.0f) sand *= 0.2f;
        float tint = 0.9f + 0.16f * WorldNoise(x, z, 7.0f, 9);
        // Broad, faint changes on the open sand; the court keeps its own finer variation.
        if (inside < 0.0f) tint *= 0.92f + 0.1f * WorldNoise(x, z, 11.0f, 10);
        tint *= 0.78f + 0.22f * SmoothStep(0.0f, 1.5f, std::fabs(inside));
        return Paint(tint, sand, 0.0f);
    });
    return mesh.Make("FieldGround002", true);
}

// The league and co-op arenas: slate tiles (the walkable x in [-12, 12], z in [-8, 8]) in a ring of gravel.
Morva::Mesh* FieldGroundArena() {
    MeshBuilder mesh;
    mesh.Ground(-30, 30, -22, 22, 1.0f, 2.5f, [](float x, float z) {
        // Signed distance to the edge of the tiles, positive on them, as in the gate map.
        const float inside = std::min(12.0f - std::fabs(x), 8.0f - std::fabs(z));
        // The two materials change over within 0.4 on either side of the edge and are even exactly
        // on it.
        const float gravel = SmoothStep(0.4f, -0.4f, inside);
        float tint = 0.9f + 0.15f * WorldNoise(x, z, 6.0f, 11);
        // The gravel darkens outwards, from full at 1 unit past the edge to 0.75 at 12.
        if (inside < -1.0f) tint *= 0.75f + 0.25f * SmoothStep(-12.0f, -1.0f, inside);
        // The negative warmth lowers red and raises blue by 3 percent.
        return Paint(tint, gravel, -0.03f);
    });
    return mesh.Make("FieldGroundArena", true);
}

// The co-op arena's ruins round its kerb: columns along the sides and the back, some broken short, and rubble on the
// gravel beyond, which the battle camera sees behind the fight.
struct FieldArenaRuins {
    // Two meshes, because Make gives each a single submesh and so one material apiece.
    Morva::Mesh* columns;
    Morva::Mesh* rocks;
};

FieldArenaRuins FieldRuinsOfArena() {
    MeshBuilder columns, rocks;
    // Radius and height from the foot up: plinth, shaft, then a capital as wide as the plinth. The
    // broken version below shares the first three points.
    const std::vector<Vector2f> whole = {{0.55f, 0},    {0.55f, 0.3f},  {0.42f, 0.35f},
                                         {0.38f, 3.2f}, {0.55f, 3.45f}, {0.55f, 3.7f}};
    Random random(307);
    auto column = [&](float x, float z) {
        // About one in three stands broken, its shaft ending short at a height of its own.
        if (random.Range(0.0f, 1.0f) < 0.34f) {
            const float h = random.Range(0.9f, 2.0f);
            columns.Lathe(Vector3f(x, 0, z), {{0.55f, 0}, {0.55f, 0.3f}, {0.42f, 0.35f}, {0.38f, h}}, 10, true, false,
                          {0.5f, 0.5f});
        } else {
            columns.Lathe(Vector3f(x, 0, z), whole, 10, true, false, {0.5f, 0.5f});
        }
    };
    // z runs -6, -2, 2, 6 on both sides, eight columns; the next loop adds seven along the back.
    // The limits lie half a unit past the last value, so rounding cannot drop it.
    for (float z = -6.0f; z <= 6.5f; z += 4.0f)
        for (const float x : {-14.2f, 14.2f}) column(x, z);
    for (float x = -12.0f; x <= 12.5f; x += 4.0f) column(x, 10.2f);
    for (int i = 0; i < 40; ++i) {
        const float px = random.Range(-28, 28), pz = random.Range(-6, 21);
        // Rubble that would land on the arena or among its columns is skipped, so 40 is the number
        // of tries and not of rocks. A skipped try does not draw a size.
        if (std::fabs(px) < 14.8f && pz < 10.8f) continue;
        const float r = random.Range(0.35f, 1.1f);
        // The rock's number goes into the seed, giving each its own shape.
        rocks.Rock(Vector3f(px, 0, pz), Vector3f(r * 1.3f, r * 0.7f, r), 700u + uint32_t(i));
    }
    return {columns.Make("FieldArenaColumns"), rocks.Make("FieldArenaRocks")};
}

// Posts and two rails from `from` to `to` on the ground, leaving out stretches that `gap` asks for.
void Fence(MeshBuilder& mesh, const Vector3f& from, const Vector3f& to, const std::function<bool(float, float)>& gap) {
    const Vector3f d = to - from;
    const float length = Magnitude(d);
    // Rounding up keeps spans at 2.5 or less: a side of 61 is cut into 25 spans of 2.44. There is
    // always at least one.
    const int spans = std::max(1, int(std::ceil(length / 2.5f)));
    // The angle that turns a box's z axis onto the fence's direction; the rails below are built
    // long in z for that reason.
    const float turn = std::atan2(d.x, d.z);
    for (int i = 0; i <= spans; ++i) {
        const Vector3f p = from + d * (float(i) / float(spans));
        // A post inside the gap is left out together with the rails that would start at it.
        if (gap(p.x, p.z)) continue;
        mesh.Box(p + Vector3f(0, 0.65f, 0), Vector3f(0.24f, 1.3f, 0.24f), turn, 1.0f);
        // There is one post more than there are spans, so the last post has no rails after it.
        if (i == spans) break;
        const Vector3f q = from + d * (float(i + 1) / float(spans));
        // Rails need a post at both ends. Without this test they would reach into the opening from
        // its near side.
        if (gap(q.x, q.z)) continue;
        const Vector3f mid = (p + q) * 0.5f;
        const float span = length / float(spans);
        for (const float y : {0.5f, 0.98f}) mesh.Box(mid + Vector3f(0, y, 0), Vector3f(0.08f, 0.16f, span), turn, 1.0f);
    }
}

void Tree(MeshBuilder& trunks, MeshBuilder& leaves, const Vector3f& at, float scale, float turn) {
    const float k = scale;
    // The trunk has no caps: its foot stands on the ground and its top, at 1.6, is hidden inside
    // the lowest cone, which spans 1.0 to 3.3.
    trunks.Lathe(at, {{0.3f * k, 0}, {0.22f * k, 1.6f * k}}, 7, false, false, {0.5f, 0.5f}, turn);
    // Base radius, base height and tip height of three cones. Each starts below the tip of the one
    // under it, so no gap shows between them.
    const float tiers[3][3] = {{1.7f, 1.0f, 3.3f}, {1.3f, 2.3f, 4.3f}, {0.9f, 3.4f, 5.2f}};
    for (const auto& tier : tiers)
        leaves.Lathe(at, {{tier[0] * k, tier[1] * k}, {0.0f, tier[2] * k}}, 9, false, true, {0.5f, 0.5f}, turn);
}

struct FieldEdge001 {
    // One mesh per material, as each carries a single submesh.
    Morva::Mesh* fence;
    Morva::Mesh* leaves;
    Morva::Mesh* trunks;
    Morva::Mesh* rocks;
};

FieldEdge001 FieldEdgeOfMap001() {
    MeshBuilder fence, trunks, leaves, rocks;
    // The fence opens where the road leaves at the +z edge, past which a cleared block goes on; the other edge, with
    // no way beyond its wall, stays fenced (its open gap read as a way on that an unseen wall closed).
    const auto roadGap = [](float x, float z) {
        return z > kFieldHalfDepth - 1.0f && std::fabs(x - RoadCentre(z)) < 2.6f;
    };
    const float w = kFieldHalfWidth, d = kFieldHalfDepth;
    // Each side sets a post at both of its ends, so two posts share each corner. The opening is
    // tested on all four sides, but its z test can hold only near +z.
    Fence(fence, {-w, 0, -d}, {w, 0, -d}, roadGap);
    Fence(fence, {-w, 0, d}, {w, 0, d}, roadGap);
    Fence(fence, {-w, 0, -d}, {-w, 0, d}, roadGap);
    Fence(fence, {w, 0, -d}, {w, 0, d}, roadGap);
    // A wood beyond the fence on three sides, thinner at the -z edge (turned to the bottom, behind the camera); none
    // on the road.
    Random random(201);
    // A grid of about 4 units, each tree shifted by up to 1.4, so the wood looks loose without
    // trees bunching up.
    for (float z = -30.0f; z <= 35.0f; z += 4.2f)
        for (float x = -48.0f; x <= 48.0f; x += 4.4f) {
            // Place, size and turn are drawn before the tests, so a spot refused for the field or
            // the road uses up the same four numbers.
            const float px = x + random.Range(-1.4f, 1.4f), pz = z + random.Range(-1.4f, 1.4f);
            const float scale = random.Range(0.8f, 1.35f), turn = random.Range(0, 6.3f);
            // Tests the shifted place, not the grid point. The margin of 2.2 holds trunks off the
            // fence, and 4.5 from the centre keeps the road open.
            if (!OutsideField(px, pz, 2.2f) || std::fabs(px - RoadCentre(pz)) < 4.5f) continue;
            // Drops about six in ten on that side. The draw is made only for spots beyond that
            // edge, since the second half of the test is otherwise not reached.
            if (pz < -kFieldHalfDepth && random.Next() < 0.6f) continue;
            Tree(trunks, leaves, Vector3f(px, 0, pz), scale, turn);
        }
    for (int i = 0; i < 26; ++i) {
        const float px = random.Range(-46, 46), pz = random.Range(-28, 34);
        // Rocks may lie closer to the fence and the road than trees do. Skipped tries are not
        // repeated, so there are at most 26.
        if (!OutsideField(px, pz, 1.0f) || std::fabs(px - RoadCentre(pz)) < 3.5f) continue;
        const float r = random.Range(0.4f, 1.1f);
        rocks.Rock(Vector3f(px, 0, pz), Vector3f(r * 1.2f, r * 0.8f, r), 300u + uint32_t(i));
    }
    return {fence.Make("FieldFence001"), leaves.Make("FieldTrees001Leaves"), trunks.Make("FieldTrees001Trunks"),
            rocks.Make("FieldRocks001")};
}

struct FieldEdge002 {
    // Walls, columns and rocks are kept apart for the same reason as in the first map's edge.
    Morva::Mesh* walls;
    Morva::Mesh* columns;
    Morva::Mesh* rocks;
};

FieldEdge002 FieldEdgeOfMap002() {
    MeshBuilder walls, columns, rocks;
    const float w = kGateHalfWidth, d = kGateHalfDepth;
    // Side walls and the back wall with a gap for the gate, battlements along their tops; a low wall at the front,
    // which the camera looks over.
    auto wall = [&](const Vector3f& from, const Vector3f& to, float height, bool battlements) {
        const Vector3f mid = (from + to) * 0.5f, size = to - from;
        // The wall runs along x or z, as the box is not turned; the direction it has no length in
        // gets a thickness of 1.2.
        const Vector3f extent(std::max(std::fabs(size.x), 1.2f), height, std::max(std::fabs(size.z), 1.2f));
        walls.Box(mid + Vector3f(0, height * 0.5f, 0), extent, 0.0f, 0.5f);
        if (!battlements) return;
        const float length = std::max(std::fabs(size.x), std::fabs(size.z));
        // Blocks one unit wide at every second unit, which leaves gaps as wide as the blocks. The
        // first stands 0.6 from the end.
        for (float t = 0.6f; t < length - 0.4f; t += 2.0f) {
            const Vector3f along = std::fabs(size.x) > std::fabs(size.z) ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
            // Counts from the smaller end, so it makes no difference which end of the wall is
            // passed first.
            const Vector3f start = std::fabs(size.x) > std::fabs(size.z) ? Vector3f(std::min(from.x, to.x), 0, from.z)
                                                                         : Vector3f(from.x, 0, std::min(from.z, to.z));
            // Half the block's height, 0.35, is added so that it stands on the wall's top and does
            // not sink into it.
            walls.Box(start + along * t + Vector3f(0, height + 0.35f, 0), Vector3f(1.0f, 0.7f, 1.0f), 0.0f, 0.5f);
        }
    };
    wall({-w - 0.1f, 0, -d}, {-w - 0.1f, 0, d}, 3.0f, true);
    wall({w + 0.1f, 0, -d}, {w + 0.1f, 0, d}, 3.0f, true);
    // The back wall comes in two parts, leaving 9.2 units open about x = 0 for the gate.
    wall({-w, 0, d + 0.1f}, {-4.6f, 0, d + 0.1f}, 3.4f, true);
    wall({4.6f, 0, d + 0.1f}, {w, 0, d + 0.1f}, 3.4f, true);
    wall({-w, 0, -d - 0.1f}, {w, 0, -d - 0.1f}, 1.4f, false);
    // The gatehouse's towers either side of the gate, and pilasters along the side walls.
    for (const float x : {-5.6f, 5.6f}) {
        // A tower reaches from 4.5 to 6.7 in x and so covers the wall's end at 4.6. The next box
        // is its crown, resting on the top at 5.2 and wider by 0.2 on each side.
        walls.Box(Vector3f(x, 2.6f, d + 0.2f), Vector3f(2.2f, 5.2f, 2.2f), 0.0f, 0.5f);
        walls.Box(Vector3f(x, 5.45f, d + 0.2f), Vector3f(2.6f, 0.5f, 2.6f), 0.0f, 0.5f);
    }
    // Five places along z, from -16 to 16, on each side wall.
    for (float z = -16.0f; z <= 16.5f; z += 8.0f)
        for (const float x : {-w + 0.5f, w - 0.5f}) {
            columns.Lathe(Vector3f(x, 0, z),
                          {{0.55f, 0}, {0.55f, 0.3f}, {0.42f, 0.35f}, {0.38f, 3.0f}, {0.55f, 3.25f}, {0.55f, 3.5f}}, 10,
                          true, false, {0.5f, 0.5f});
        }
    // Rubble and broken columns on the sand beyond.
    Random random(211);
    for (int i = 0; i < 34; ++i) {
        const float px = random.Range(-46, 46), pz = random.Range(-28, 34);
        // Both tests must hold for a spot to count as inside the court; one past either wall by
        // the margin is kept.
        if (std::fabs(px) < w + 1.5f && std::fabs(pz) < d + 2.5f) continue;
        // Every fifth try is a broken column, the rest are rocks. A column's height and a rock's
        // size are one draw each, so both kinds use the same number.
        if (i % 5 == 0) {
            const float h = random.Range(0.8f, 2.2f);
            columns.Lathe(Vector3f(px, 0, pz), {{0.5f, 0}, {0.42f, 0.3f}, {0.38f, h}}, 10, true, false, {0.5f, 0.5f});
        } else {
            const float r = random.Range(0.4f, 1.2f);
            rocks.Rock(Vector3f(px, 0, pz), Vector3f(r * 1.3f, r * 0.7f, r), 400u + uint32_t(i));
        }
    }
    return {walls.Make("FieldWalls002"), columns.Make("FieldColumns002"), rocks.Make("FieldRocks002")};
}

// The league arena's low kerb along its walls (x = +-12.5, z = +-8.5).
Morva::Mesh* FieldArenaWalls() {
    MeshBuilder walls;
    // Centre 12.9 with half a thickness of 0.4 puts the inner face on 12.5. The length of 18.6
    // ends flush with the outer faces of the two kerbs along x.
    walls.Box(Vector3f(-12.9f, 0.35f, 0), Vector3f(0.8f, 0.7f, 18.6f), 0.0f, 0.5f);
    walls.Box(Vector3f(12.9f, 0.35f, 0), Vector3f(0.8f, 0.7f, 18.6f), 0.0f, 0.5f);
    // 25 long, so its ends meet the inner faces of the side kerbs without overlapping them.
    walls.Box(Vector3f(0, 0.35f, 8.9f), Vector3f(25.0f, 0.7f, 0.8f), 0.0f, 0.5f);
    walls.Box(Vector3f(0, 0.35f, -8.9f), Vector3f(25.0f, 0.7f, 0.8f), 0.0f, 0.5f);
    // Taller, wider blocks cover the joints in the four corners.
    for (const float x : {-12.9f, 12.9f})
        for (const float z : {-8.9f, 8.9f}) walls.Box(Vector3f(x, 0.6f, z), Vector3f(1.2f, 1.2f, 1.2f), 0.0f, 0.5f);
    return walls.Make("FieldArenaWalls");
}

// The field's extra fences (its decoration): one section eight long along z, standing on its origin.
Morva::Mesh* FieldDecoFence() {
    MeshBuilder fence;
    // Eight units make four spans of 2 with five posts, and a gap test that is never true leaves
    // the section whole.
    Fence(fence, {0, 0, -4}, {0, 0, 4}, [](float, float) { return false; });
    return fence.Make("FieldDecoFence");
}

// The gate's door: a unit box the gate's model scales to its size, the door's planks on every face.
Morva::Mesh* FieldGate002() {
    MeshBuilder gate;
    // No repeat per unit is given, so the door picture covers a face once however far the model is
    // scaled.
    gate.Box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    return gate.Make("FieldGate002");
}

// The names compared here must match those in FieldBoxKinds; another name passes through all the
// tests and gives a mesh without vertices. The shapes stand on y = 0, so a box's centre lies at
// half its height.
Morva::Mesh* FieldBoxMesh(const std::string& kind) {
    MeshBuilder mesh;
    if (kind == "WoodBox") {
        mesh.Box(Vector3f(0, 0.475f, 0), Vector3f(0.95f, 0.95f, 0.95f));
    } else if (kind == "IronBox") {
        mesh.Box(Vector3f(0, 0.42f, 0), Vector3f(1.05f, 0.84f, 0.84f));
    } else if (kind == "Barrel") {
        // The cap's colour is read at v = 0.5, plain wood between the two hoops, and at u = 0.03,
        // inside a stave and off its dark joint.
        mesh.Lathe(Vector3f(0, 0, 0), {{0.36f, 0}, {0.43f, 0.3f}, {0.46f, 0.55f}, {0.43f, 0.8f}, {0.36f, 1.1f}}, 16,
                   true, false, {0.03f, 0.5f});
    } else if (kind == "Pot") {
        mesh.Lathe(Vector3f(0, 0, 0),
                   {{0.2f, 0},
                    {0.34f, 0.1f},
                    {0.46f, 0.38f},
                    {0.44f, 0.6f},
                    {0.28f, 0.82f},
                    {0.2f, 0.92f},
                    {0.27f, 1.02f},
                    {0.25f, 1.06f}},
                   16, true, false, {0.5f, 0.995f});
    } else if (kind == "Chest") {
        mesh.Box(Vector3f(0, 0.3f, 0), Vector3f(1.0f, 0.6f, 0.7f));
        // The lid: a half round along x over the body.
        const int segments = 8;
        // Half the body's depth of 0.7, so the lid meets the front and back edges; its axis lies
        // on the body's top at 0.6.
        const float radius = 0.35f;
        for (int s = 0; s < segments; ++s) {
            // The angle goes from the front (+z) over the top to the back, half a turn in 8 steps.
            const float a0 = kPi * float(s) / float(segments), a1 = kPi * float(s + 1) / float(segments);
            // Normals point straight out from the lid's axis and are equal where two strips meet,
            // so the lid looks round in spite of its few segments.
            const Vector3f n0(0, std::sin(a0), std::cos(a0)), n1(0, std::sin(a1), std::cos(a1));
            const Vector3f p0 = Vector3f(0, 0.6f, 0) + n0 * radius, p1 = Vector3f(0, 0.6f, 0) + n1 * radius;
            const float v0 = float(s) / float(segments), v1 = float(s + 1) / float(segments);
            const uint32_t a = mesh.Vertex(p0 + Vector3f(-0.5f, 0, 0), n0, Vector2f(0, v0));
            mesh.Vertex(p0 + Vector3f(0.5f, 0, 0), n0, Vector2f(1, v0));
            mesh.Vertex(p1 + Vector3f(0.5f, 0, 0), n1, Vector2f(1, v1));
            mesh.Vertex(p1 + Vector3f(-0.5f, 0, 0), n1, Vector2f(0, v1));
            mesh.Triangle(a, a + 1, a + 2);
            mesh.Triangle(a, a + 2, a + 3);
        }
        // The two half discs that close the lid's ends. They have their own vertices because their
        // normals point along x.
        for (const float x : {-0.5f, 0.5f}) {
            const Vector3f n(x < 0 ? -1.0f : 1.0f, 0, 0);
            const uint32_t centre = mesh.Vertex(Vector3f(x, 0.6f, 0), n, Vector2f(0.5f, 0.1f));
            for (int s = 0; s <= segments; ++s) {
                const float a = kPi * float(s) / float(segments);
                mesh.Vertex(Vector3f(x, 0.6f + std::sin(a) * radius, std::cos(a) * radius), n,
                            Vector2f(0.5f + 0.4f * std::cos(a), 0.1f + 0.3f * std::sin(a)));
            }
            for (int s = 0; s < segments; ++s)
                mesh.Triangle(centre, centre + 1 + uint32_t(s), centre + 2 + uint32_t(s));
        }
    }
    return mesh.Make("FieldBox" + kind);
}

// The dropped coin: a disc of unit diameter and depth facing z, its faces and rim in the texture's middle band.
Morva::Mesh* FieldCoinMesh() {
    MeshBuilder mesh;
    const int segments = 20;
    // Both faces are fans with a doubled last rim vertex, and each has vertices of its own for its
    // normal.
    for (const float z : {0.5f, -0.5f}) {
        const Vector3f n(0, 0, z > 0 ? 1.0f : -1.0f);
        const uint32_t centre = mesh.Vertex(Vector3f(0, 0, z), n, Vector2f(0.5f, 0.5f));
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            mesh.Vertex(Vector3f(0.5f * std::cos(a), 0.5f * std::sin(a), z), n,
                        Vector2f(0.5f + 0.45f * std::cos(a), 0.5f + 0.45f * std::sin(a)));
        }
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = centre + 1 + uint32_t(s), b = a + 1;
            // Seen along z the rim runs the other way round on the back, so the order is swapped
            // to wind both faces alike from outside.
            if (z > 0)
                mesh.Triangle(centre, a, b);
            else
                mesh.Triangle(centre, b, a);
        }
    }
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.0f * kPi * float(s) / float(segments), a1 = 2.0f * kPi * float(s + 1) / float(segments);
        const Vector3f n0(std::cos(a0), std::sin(a0), 0), n1(std::cos(a1), std::sin(a1), 0);
        // The rim repeats the edge positions with normals pointing outwards, which keeps the edge
        // sharp. A step along the rim spans u from 0.2 to 0.8 in a narrow strip of v.
        const uint32_t a = mesh.Vertex(n0 * 0.5f + Vector3f(0, 0, 0.5f), n0, Vector2f(0.2f, 0.5f));
        mesh.Vertex(n1 * 0.5f + Vector3f(0, 0, 0.5f), n1, Vector2f(0.8f, 0.5f));
        mesh.Vertex(n1 * 0.5f + Vector3f(0, 0, -0.5f), n1, Vector2f(0.8f, 0.55f));
        mesh.Vertex(n0 * 0.5f + Vector3f(0, 0, -0.5f), n0, Vector2f(0.2f, 0.55f));
        mesh.Triangle(a, a + 2, a + 1);
        mesh.Triangle(a, a + 3, a + 2);
    }
    return mesh.Make("FieldCoin");
}

// ---- Shaders ----

// A map's program as it is, and for a renderer the map lights ("LIGHTMAP_ON": the lightmap the battle sets for the
// block's day or night) with its colour `colour` multiplied by the map's light, read from the lightmap's middle (the
// sample's lightmaps are one light each).
std::string MapLitSubPrograms(const std::string& program, const char* colour, const char* binds) {
    // The program passed in must contain the FRAGMENT line and the text of `colour` followed by "
    // * "; both are searched for below as exact strings.
    const std::string uniform = "uniform sampler2D morva_Lightmap;\n";
    std::string lit = program;
    const size_t fragment = lit.find("#ifdef FRAGMENT\n");
    // The uniform goes right behind the #ifdef, so it is declared before main and only in the
    // fragment part. The next search runs on the text after this insertion, so its position is
    // right.
    lit.insert(fragment + std::string("#ifdef FRAGMENT\n").size(), uniform);
    const std::string from = std::string(colour) + " * ";
    // Searches from the end, so the product in the final output line is the one changed.
    // "ground.rgb * v_color.rgb" becomes "ground.rgb * texture2D(...).rgb * v_color.rgb".
    const size_t at = lit.rfind(from);
    lit.insert(at + from.size(), "texture2D(morva_Lightmap, vec2(0.5)).rgb * ");
    std::string text = "    Program \"vp\" {\n";
    // Two platforms times two keyword states make four subprograms. The space after the platform's
    // name is part of the text that is written out.
    for (const char* platform : {"gles ", "gles3 "})
        for (const bool on : {false, true}) {
            text += std::string("    SubProgram \"") + platform + "\" {\n      Keywords { \"" +
                    (on ? "LIGHTMAP_ON" : "LIGHTMAP_OFF") + "\" }\n      " + binds + "\n";
            // The fifth character tells the two names apart: '3' in "gles3 ", a space in "gles ".
            // The header line follows from it, and the program with or without the map's light
            // from `on`.
            text += std::string("\"") + (platform[4] == '3' ? "!!GLES3\n" : "!!GLES\n") + (on ? lit : program) +
                    "\"\n    }\n";
        }
    text += "    }\n";
    return text;
}

Morva::Texture2D* FieldTexture(FieldSurface surface) {
    const PackedImage image = MakeFieldSurface(surface);
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    texture->Reset();
    texture->SetName((std::string("Field") + FieldSurfaceName(surface)).c_str());
    // Opaque: three bytes a pixel.
    if (!texture->InitTexture(image.width, image.height, kTexFormatRGB24, kTexInitMipmaps, 1)) {
        // The object already exists when its pixel store cannot be set up, so it is destroyed
        // before null is returned.
        DestroySingleObject(texture);
        return nullptr;
    }
    // Mipmapped and trilinear: the grounds run far off at a slant and would shimmer otherwise.
    texture->GetSettings().m_FilterMode = kTexFilterTrilinear;
    // Needed by the grounds and walls, whose texture coordinates run far past 1; the surfaces are
    // drawn to join at their edges.
    texture->GetSettings().m_WrapMode = kTexWrapRepeat;
    uint8_t* pixels = texture->GetRawImageData();
    // The picture starts with its top row, the texture's data with its bottom one, so rows are
    // stored in reverse: of 128, row 0 goes to 127. The fourth byte, alpha, is left out.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            std::copy_n(&image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4], 3,
                        pixels + (size_t(image.height - 1 - y) * size_t(image.width) + size_t(x)) * 3);
    // The smaller levels are made from the full one, so this must follow the copying.
    texture->RebuildMipMap();
    return texture;
}

}  // namespace
}  // namespace SampleData::field

namespace SampleData {

const char* FieldSurfaceName(FieldSurface surface) {
    // Indexed by the value of the surface, so the names must stay in the order of the enumeration.
    // They become part of the texture and asset names. An index past the end gets an empty name.
    static const char* const kNames[] = {"Grass", "Dirt",   "Paving",     "Sand",  "Slate", "Gravel", "Planks", "Crate",
                                         "Iron",  "Barrel", "Terracotta", "Chest", "Stone", "Bark",   "Leaves", "Door"};
    const size_t index = size_t(surface);
    return index < sizeof(kNames) / sizeof(kNames[0]) ? kNames[index] : "";
}

// Drawn at twice the size it ships at and halved by averaging each 2 x 2 block: the strokes keep their soft edges,
// and the bundles stay small enough to pack quickly.
PackedImage MakeFieldSurface(FieldSurface surface) {
    const PackedImage drawn = field::DrawSurface(surface);
    PackedImage image;
    image.width = drawn.width / 2;
    image.height = drawn.height / 2;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                // k walks the 2 x 2 block: k / 2 is the row and k % 2 the column.
                for (int k = 0; k < 4; ++k)
                    sum += drawn.rgba[(size_t(y * 2 + k / 2) * size_t(drawn.width) + size_t(x * 2 + k % 2)) * 4 +
                                      size_t(c)];
                // Adding 2 before dividing by 4 rounds to the nearest: a sum of 6 gives 2 and a
                // sum of 5 gives 1. Four full bytes give 1022 / 4 = 255, so it cannot overflow.
                image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + size_t(c)] = uint8_t((sum + 2) / 4);
            }
    return image;
}

const std::vector<FieldDropLook>& FieldDropLooks() {
    // Material names and factors for the iron texture's grey, not finished colours; that is why
    // most lie above 1. The list is built on the first call and lives on, so the returned
    // reference stays valid.
    static const std::vector<FieldDropLook> looks = {
        {"FieldCoin", {1.9f, 1.5f, 0.4f}},        {"FieldChestGold", {1.9f, 1.5f, 0.4f}},
        {"FieldChestSilver", {1.6f, 1.6f, 1.6f}}, {"FieldChestBronze", {1.5f, 0.95f, 0.55f}},
        {"FieldChestWhite", {2.0f, 2.0f, 1.95f}}, {"FieldSoulCrystal", {1.1f, 1.6f, 2.1f}}};
    return looks;
}

const std::vector<FieldBoxKind>& FieldBoxKinds() {
    // Each name picks a shape in FieldBoxMesh and names the material and mesh in
    // AddBattleFieldAssets; the surface is the picture on it. A new kind needs a branch in
    // FieldBoxMesh too.
    static const std::vector<FieldBoxKind> kinds = {{"WoodBox", FieldSurface::Crate},
                                                    {"IronBox", FieldSurface::Iron},
                                                    {"Barrel", FieldSurface::Barrel},
                                                    {"Pot", FieldSurface::Terracotta},
                                                    {"Chest", FieldSurface::Chest}};
    return kinds;
}

std::string FieldGroundShaderText(const char* name, bool transparent) {
    // The vertex alpha is the second texture's share. At 0.5, a grey texel of 0.6 gives 0.5 +
    // (0.594 - 0.4) * 2 = 0.89 and one of 0.2 gives 0.10. At 0 and at 1 the clamp leaves one
    // texture alone, whatever the texel.
    const std::string program =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "attribute vec4 _glesColor;\n"
        "attribute vec4 _glesMultiTexCoord0;\n"
        "uniform highp mat4 glstate_matrix_mvp;\n"
        "varying mediump vec2 v_uv;\n"
        "varying lowp vec4 v_color;\n"
        "void main() {\n"
        "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
        "  v_uv = _glesMultiTexCoord0.xy;\n"
        "  v_color = _glesColor;\n"
        "}\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform sampler2D _MainTex;\n"
        "uniform sampler2D _SubTex;\n"
        "uniform lowp vec4 _Color;\n"
        "varying mediump vec2 v_uv;\n"
        "varying lowp vec4 v_color;\n"
        "void main() {\n"
        "  lowp vec4 main = texture2D(_MainTex, v_uv);\n"
        "  lowp vec4 sub = texture2D(_SubTex, v_uv);\n"
        // Where the two meet the lighter texels of the second one win first: a ragged edge, not a smear.
        "  lowp float share = clamp((v_color.a - 0.5) * 4.0 + 0.5 + (dot(sub.rgb, vec3(0.33)) - 0.4) * 2.0, 0.0, "
        "1.0);\n"
        "  lowp vec4 ground = mix(main, sub, share);\n"
        "  gl_FragData[0] = vec4(ground.rgb * v_color.rgb, ground.a) * _Color;\n"
        "}\n"
        "#endif\n";
    std::string text = std::string("Shader \"") + name + "\" {\n";
    text +=
        "Properties {\n  _MainTex (\"Ground\", 2D) = \"white\" {}\n  _SubTex (\"Blended ground\", 2D) = \"white\" {}\n"
        "  _Color (\"Color\", Color) = (1, 1, 1, 1)\n}\n";
    text += "SubShader {\n";
    // The transparent version differs only in its pass settings: it is drawn in the later queue,
    // blended by alpha and without writing depth. The program is the same.
    if (transparent) text += "  Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Transparent\" }\n";
    // Both sides are drawn, so the order of a triangle's corners does not decide whether it is
    // seen.
    text += "  Pass {\n    Cull Off Lighting Off\n";
    if (transparent) text += "    Blend SrcAlpha OneMinusSrcAlpha ZWrite Off\n";
    // The colour named here must appear in the program above followed by " * ", or the map's light
    // has no place to go. The bindings list the three channels the vertex part reads.
    text += field::MapLitSubPrograms(program, "ground.rgb",
                                     "Bind \"vertex\" Vertex Bind \"color\" Color Bind \"texcoord\" TexCoord");
    text += "  }\n}\n}\n";
    return text;
}

std::string FieldPropShaderText(const char* name) {
    // Light is worked out per vertex against one fixed direction of unit length: 0.55 facing away,
    // 0.95 on a level top, 1.05 straight towards it. The normal is turned with w = 0, which leaves
    // out the object's position, and made unit length again in case the object is scaled.
    const std::string program =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "attribute vec3 _glesNormal;\n"
        "attribute vec4 _glesMultiTexCoord0;\n"
        "uniform highp mat4 glstate_matrix_mvp;\n"
        "uniform highp mat4 _Object2World;\n"
        "varying mediump vec2 v_uv;\n"
        "varying lowp float v_light;\n"
        "void main() {\n"
        "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
        "  v_uv = _glesMultiTexCoord0.xy;\n"
        "  highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n"
        "  v_light = 0.55 + 0.5 * max(0.0, dot(n, vec3(-0.36, 0.8, -0.48)));\n"
        "}\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform sampler2D _MainTex;\n"
        "uniform lowp vec4 _Color;\n"
        "varying mediump vec2 v_uv;\n"
        "varying lowp float v_light;\n"
        "void main() {\n"
        "  lowp vec4 c = texture2D(_MainTex, v_uv) * _Color;\n"
        "  gl_FragData[0] = vec4(c.rgb * v_light, c.a);\n"
        "}\n"
        "#endif\n";
    std::string text = std::string("Shader \"") + name + "\" {\n";
    text += "Properties {\n  _MainTex (\"Base\", 2D) = \"white\" {}\n  _Color (\"Color\", Color) = (1, 1, 1, 1)\n}\n";
    text += "SubShader {\n  Pass {\n    Cull Off Lighting Off\n";
    // "c.rgb" is the name used in this program's output line; renaming it there means changing it
    // here. Normals are bound in place of the ground's colours.
    text += field::MapLitSubPrograms(program, "c.rgb",
                                     "Bind \"vertex\" Vertex Bind \"normal\" Normal Bind \"texcoord\" TexCoord");
    text += "  }\n}\n}\n";
    return text;
}

Morva::Mesh* MakeFieldGoalArrow(const char* name) {
    // The outline: a shaft 0.36 wide from z = -0.5 to 0.1, a head 0.9 wide from there to its tip at 0.6.
    const Vector3f points[7] = {{-0.18f, 0, -0.5f}, {0.18f, 0, -0.5f}, {0.18f, 0, 0.1f}, {0.45f, 0, 0.1f},
                                {0, 0, 0.6f},       {-0.45f, 0, 0.1f}, {-0.18f, 0, 0.1f}};
    // Seven points are enough, as the whole arrow is flat and shares one normal. It lies in the
    // ground plane and points along +z.
    std::vector<Vector3f> positions(std::begin(points), std::end(points));
    std::vector<Vector3f> normals(positions.size(), Vector3f(0, 1, 0));
    std::vector<Vector2f> uvs;
    for (const Vector3f& p : positions) uvs.emplace_back(p.x + 0.5f, p.z + 0.5f);
    // Shaft and head; the arrow's shader draws both sides.
    const std::vector<uint32_t> indices = {0, 6, 2, 0, 2, 1, 5, 4, 3};
    return MakeSampleMesh(name, positions, normals, uvs, indices);
}

Morva::Mesh* MakeFieldFootRing(const char* name) {
    constexpr int kSegments = 48;
    // Radii of a ring one unit across, its band 0.08 wide. It is built in the xy plane, facing
    // along z.
    constexpr float kOuter = 0.5f, kInner = 0.42f;
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    // One ring of vertices a side, each side with its own normal, so its light is the same seen from above or below.
    for (const float side : {-1.0f, 1.0f})
        for (int i = 0; i < kSegments; ++i) {
            // No doubled vertex at the seam: texture coordinates come from the position here and
            // do not jump where the ring closes.
            const float angle = 2.0f * 3.14159265f * float(i) / float(kSegments);
            const float c = std::cos(angle), s = std::sin(angle);
            // Outer, then inner, so a segment takes two places in the list. The index arithmetic
            // below depends on this order.
            for (const float r : {kOuter, kInner}) {
                positions.emplace_back(c * r, s * r, 0.0f);
                normals.emplace_back(0.0f, 0.0f, side);
                uvs.emplace_back(c * r + 0.5f, s * r + 0.5f);
            }
        }
    std::vector<uint32_t> indices;
    for (uint32_t sideIndex = 0; sideIndex < 2; ++sideIndex) {
        // A side has 48 * 2 = 96 vertices, so the second one starts at 96.
        const uint32_t first = sideIndex * kSegments * 2;
        for (uint32_t i = 0; i < uint32_t(kSegments); ++i) {
            const uint32_t o0 = first + i * 2, i0 = o0 + 1;
            // The modulo joins segment 47 to segment 0 and closes the ring.
            const uint32_t o1 = first + ((i + 1) % kSegments) * 2, i1 = o1 + 1;
            // The two sides wind in opposite directions.
            if (sideIndex == 0)
                indices.insert(indices.end(), {o0, o1, i1, o0, i1, i0});
            else
                indices.insert(indices.end(), {o0, i1, o1, o0, i0, i1});
        }
    }
    return MakeSampleMesh(name, positions, normals, uvs, indices);
}

namespace {
// A square picture of SIZE pixels whose every pixel PIXEL writes (its four bytes), given the pixel's offsets
// from the centre (-1 to 1 across) and its distance from it.
template <typename Pixel>
PackedImage CentredPicture(int size, Pixel&& pixel) {
    PackedImage image;
    image.width = image.height = size;
    image.rgba.resize(size_t(size) * size_t(size) * 4);
    // Offsets are taken at pixel centres, so a picture of even size is symmetrical and no pixel
    // lies exactly on the centre: at 64 the first is -0.984. In the corners the distance goes up
    // to almost 1.4, past the circle's edge at 1.
    const float half = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f) / half - 1.0f, dy = (float(y) + 0.5f) / half - 1.0f;
            pixel(dx, dy, std::sqrt(dx * dx + dy * dy), &image.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4]);
        }
    return image;
}

// A white square picture whose alpha a function of the point's place gives: its offsets from the centre
// (-1 to 1 across) and its distance from it; the particles' own colours tint it.
PackedImage WhiteRadialMask(float (*alphaAt)(float dx, float dy, float r)) {
    // `alphaAt` is a plain function pointer, so the lambdas passed in cannot capture anything.
    // Sums above 1 are fine, since the clamp here cuts them to opaque.
    return CentredPicture(64, [alphaAt](float dx, float dy, float r, uint8_t* p) {
        p[0] = p[1] = p[2] = 255;
        p[3] = uint8_t(std::lround(field::Clamp01(alphaAt(dx, dy, r)) * 255.0f));
    });
}
}  // namespace

PackedImage MakeFieldSpark() {
    return WhiteRadialMask([](float dx, float dy, float r) {
        // The max comes before the power: in the corners 1 - r is negative, and a negative base
        // with a broken exponent is not a number.
        const float glow = std::pow(std::max(0.0f, 1.0f - r), 2.2f);
        // A solid middle that ends at a third of the radius, on top of the glow that reaches the
        // edge.
        const float core = std::max(0.0f, 1.0f - r * 3.0f);
        // Two thin bars along the axes, each fading out 1/12 from its axis, and both dying away
        // towards the rim.
        const float glint = std::max(0.0f, 1.0f - r) * std::max(std::max(0.0f, 1.0f - std::fabs(dx) * 12.0f),
                                                                std::max(0.0f, 1.0f - std::fabs(dy) * 12.0f));
        return glow + core + 0.6f * glint;
    });
}

// The menus' particle pictures, white where the particles' own colours tint them: a twinkle of four long rays
// over a small halo (the limit break's born, trail, absorption, gauge and result effects), and a soft dot
// with a thin halo ring (the stage select's chosen platform).
PackedImage MakeMenuParticle(MenuParticle kind) {
    if (kind == MenuParticle::Twinkle)
        return WhiteRadialMask([](float dx, float dy, float r) {
            // The halo ends at r = 1 / 2.2, about 0.45; beyond it only the rays remain.
            const float halo = std::pow(std::max(0.0f, 1.0f - r * 2.2f), 2.0f);
            // A ray is 1/14 wide to either side of its axis and fades evenly to nothing at the
            // border. Taking the larger of the two keeps the crossing from counting twice.
            const float rays = std::max(std::max(0.0f, 1.0f - std::fabs(dx) * 14.0f) * (1.0f - std::fabs(dy)),
                                        std::max(0.0f, 1.0f - std::fabs(dy) * 14.0f) * (1.0f - std::fabs(dx)));
            return halo + rays;
        });
    return WhiteRadialMask([](float, float, float r) {
        // The dot ends at r = 0.625. The ring peaks at 0.82 with 0.7 and is 1/14 wide to either
        // side, so a clear gap lies between them.
        const float dot = std::pow(std::max(0.0f, 1.0f - r * 1.6f), 1.5f);
        const float ring = std::max(0.0f, 1.0f - std::fabs(r - 0.82f) * 14.0f) * 0.7f;
        return dot + ring;
    });
}

PackedImage MakePadPicture(PadPart part) {
    constexpr int kSize = 128;
    // The width of one pixel in the picture's -1..1 span: the edges are smoothed over it.
    constexpr float kPixel = 2.0f / kSize;
    // 1 between the two radii, 0 outside, and 0.5 exactly on an edge. An inner radius of -1 lies
    // below any distance, so it gives a full disc.
    auto band = [](float r, float inner, float outer) {
        return field::Clamp01((r - inner) / kPixel + 0.5f) * field::Clamp01((outer - r) / kPixel + 0.5f);
    };
    return CentredPicture(kSize, [&](float dx, float dy, float r, uint8_t* p) {
        float alpha = 0.0f, light = 1.0f;
        if (part == PadPart::Base) {
            const float ring = band(r, 0.84f, 0.95f);
            // A faint disc that grows a little denser outwards, from 0.16 in the middle to about
            // 0.28 where the ring begins.
            const float fill = band(r, -1.0f, 0.84f) * (0.16f + 0.14f * r);
            // A small triangle pointing outwards on each axis, its tip at 0.76 and its base at 0.6.
            const float along = std::max(std::fabs(dx), std::fabs(dy)), across = std::min(std::fabs(dx), std::fabs(dy));
            // The half width shrinks towards the tip: 0.16 * 0.8 = 0.128 at the base, 0 at 0.76.
            const float mark = along > 0.6f && along < 0.76f && across < (0.76f - along) * 0.8f ? 0.85f : 0.0f;
            // The strongest part wins, so overlapping parts do not add up to a brighter patch.
            alpha = std::max({ring, fill, mark});
            light = ring > fill ? 1.0f : 0.85f;
        } else {
            const float cap = band(r, -1.0f, 0.92f);
            const float rim = band(r, 0.74f, 0.92f);
            // Lit from the upper left (the picture's rows run downwards).
            const float shade =
                0.78f +
                0.22f * field::Clamp01(1.0f - std::sqrt((dx + 0.35f) * (dx + 0.35f) + (dy + 0.35f) * (dy + 0.35f)));
            // The knob is 0.7 opaque in the middle and fully so on its rim; `cap` smooths the
            // outer edge.
            alpha = cap * (0.7f + 0.3f * rim);
            light = std::max(shade, rim);
        }
        // A cool white: the field's warm grounds keep it apart.
        p[0] = uint8_t(std::lround(215.0f * light));
        // `light` does not exceed 1 in either branch, so the colours need no clamp; only alpha has
        // one.
        p[1] = uint8_t(std::lround(238.0f * light));
        p[2] = uint8_t(std::lround(255.0f * light));
        p[3] = uint8_t(std::lround(field::Clamp01(alpha) * 255.0f));
    });
}

Morva::AnimationClip* MakeFieldBoxBrokeClip(const std::string& name) {
    constexpr float kRate = 30.0f, kCrush = 0.25f, kLength = 2.0f;
    constexpr uint16_t kTransformClassID = 4;
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name.c_str());
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    GenericBinding binding;
    // The clip finds its target by the hash of this path, so the animated child must carry exactly
    // this name.
    binding.path = kinetra::HashName("box_mdl");
    binding.attribute = 3;  // local scale
    binding.classID = kTransformClassID;
    clip->GetBindingConstant().genericBindings.push_back(binding);
    testsupport::ClipTable table;
    // One more than length times rate, so that both ends have a sample: 2 * 30 + 1 = 61.
    const int32_t frames = int32_t(std::lround(kLength * kRate)) + 1;
    table.denseFrames = frames;
    // The x, y and z of the scale that the one binding above stands for. Samples are stored frame
    // after frame, three values each, 183 in all.
    table.denseCurves = 3;
    table.sampleRate = kRate;
    for (int32_t f = 0; f < frames; ++f) {
        // A quick swell, then flattened into a heap of pieces that stays until the box goes.
        const float t = std::min(1.0f, float(f) / kRate / kCrush);
        const float spread = 1.0f + 0.35f * t,
                    height = t < 0.3f ? 1.0f + 0.2f * t / 0.3f : 1.06f - 0.94f * (t - 0.3f) / 0.7f;
        table.denseSamples.insert(table.denseSamples.end(), {spread, height, spread});
    }
    // The curve data is built in the clip's own memory, and BuildClip is given the same allocator,
    // so the parts that point to each other live equally long.
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    muscle->m_StopTime = kLength;
    // Without looping the flattened pose is not followed by the whole box again.
    muscle->m_LoopTime = false;
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

void AddBattleFieldAssets(AssetTable& assets, Morva::Shader* ground, Morva::Shader* props) {
    // One slot per surface, indexed by its value, and filled before any material is made because
    // the materials look their pictures up here.
    std::vector<Morva::Texture2D*> textures(size_t(FieldSurface::Count), nullptr);
    for (size_t i = 0; i < textures.size(); ++i) {
        textures[i] = field::FieldTexture(FieldSurface(i));
        assets.Add(std::string("picture:Field") + FieldSurfaceName(FieldSurface(i)), textures[i]);
    }
    // Makes, fills and registers one material. Passing Count as `sub` means there is no second
    // picture, which is how the props use it.
    auto material = [&](const std::string& name, Morva::Shader* shader, FieldSurface main, FieldSurface sub,
                        const ColorRGBAf& colour) {
        Morva::Material* made = Morva::Material::CreateMaterialWithShader(shader, 0);
        made->SetName(name.c_str());
        // The shader is parsed only when the player loads it, so the values go straight into the saved sheet.
        auto& sheet = made->GetSavedProperties();
        sheet.GetOrAddColor(FastPropertyName("_Color").index) = colour;
        // The sheet holds the picture by its instance ID, so the dependency is recorded next to
        // it; the two belong together for each texture.
        sheet.GetOrAddTexEnv(FastPropertyName("_MainTex").index).m_Texture = textures[size_t(main)]->GetInstanceID();
        assets.AddDependency(made, textures[size_t(main)]);
        if (sub != FieldSurface::Count) {
            sheet.GetOrAddTexEnv(FastPropertyName("_SubTex").index).m_Texture = textures[size_t(sub)]->GetInstanceID();
            assets.AddDependency(made, textures[size_t(sub)]);
        }
        assets.Add("material:" + name, made);
        return made;
    };
    const ColorRGBAf white(1, 1, 1, 1);
    // The grounds: a meadow with its dirt road, a paved court in sand, the arenas' slate at night.
    material("FieldGround001", ground, FieldSurface::Grass, FieldSurface::Dirt, white);
    material("FieldGround002", ground, FieldSurface::Paving, FieldSurface::Sand, white);
    material("FieldGroundArena", ground, FieldSurface::Slate, FieldSurface::Gravel, ColorRGBAf(0.8f, 0.85f, 1, 1));
    assets.Add("mesh:FieldGround001", field::FieldGround001());
    assets.Add("mesh:FieldGround002", field::FieldGround002());
    assets.Add("mesh:FieldGroundArena", field::FieldGroundArena());
    // The props.
    material("FieldWood", props, FieldSurface::Planks, FieldSurface::Count, white);
    material("FieldLeaves", props, FieldSurface::Leaves, FieldSurface::Count, white);
    material("FieldBark", props, FieldSurface::Bark, FieldSurface::Count, white);
    material("FieldStone", props, FieldSurface::Stone, FieldSurface::Count, white);
    material("FieldGate", props, FieldSurface::Door, FieldSurface::Count, white);
    // Each of these builders is called once and its result kept, since one call makes several
    // meshes.
    const field::FieldEdge001 edge1 = field::FieldEdgeOfMap001();
    assets.Add("mesh:FieldFence001", edge1.fence);
    assets.Add("mesh:FieldTrees001Leaves", edge1.leaves);
    assets.Add("mesh:FieldTrees001Trunks", edge1.trunks);
    assets.Add("mesh:FieldRocks001", edge1.rocks);
    const field::FieldEdge002 edge2 = field::FieldEdgeOfMap002();
    assets.Add("mesh:FieldWalls002", edge2.walls);
    assets.Add("mesh:FieldColumns002", edge2.columns);
    assets.Add("mesh:FieldRocks002", edge2.rocks);
    assets.Add("mesh:FieldArenaWalls", field::FieldArenaWalls());
    const field::FieldArenaRuins ruins = field::FieldRuinsOfArena();
    assets.Add("mesh:FieldArenaColumns", ruins.columns);
    assets.Add("mesh:FieldArenaRocks", ruins.rocks);
    assets.Add("mesh:FieldDecoFence", field::FieldDecoFence());
    assets.Add("mesh:FieldGate002", field::FieldGate002());
    // The map boxes, and the soul bomb's wooden box of the league battle (light wood whole, dark splinters broken).
    for (const FieldBoxKind& kind : FieldBoxKinds()) {
        // Material and mesh get the same name under different prefixes, so one kind's name leads
        // to both.
        material(std::string("FieldBox") + kind.name, props, kind.surface, FieldSurface::Count, white);
        assets.Add(std::string("mesh:FieldBox") + kind.name, field::FieldBoxMesh(kind.name));
    }
    // The drops a beaten enemy leaves: the coin and the present boxes in their metals (the iron's grey under each
    // metal's colour), the boxes in the chest's shape,
    // and the soul piece's crystal in a pale blue.
    for (const FieldDropLook& drop : FieldDropLooks())
        material(drop.material, props, FieldSurface::Iron, FieldSurface::Count,
                 ColorRGBAf(drop.colour[0], drop.colour[1], drop.colour[2], 1));
    assets.Add("mesh:FieldCoin", field::FieldCoinMesh());
    material("SampleWoodBox", props, FieldSurface::Crate, FieldSurface::Count, white);
    // The same crate picture as the whole box, darkened by its colour alone.
    material("SampleWoodBoxBroken", props, FieldSurface::Crate, FieldSurface::Count, ColorRGBAf(0.5f, 0.38f, 0.3f, 1));
}

}  // namespace SampleData
