/*
 * Turns JSON descriptions into RGBA images on the CPU: shapes, lettering and font glyphs become
 * atlases, pictures and raw images, held as rows from the top with alpha not multiplied in.
 * ReadShape checks a shape and fills a ShapeDraw, ShadePixel samples it through SampleShape, and
 * ToByte writes the result. Fonts must be packed before an atlas that places them, because
 * PackAtlas copies their finished sheets into its own image. Bad input makes a packing call return
 * false with a message, the output perhaps half filled. The star's corners and the lettering's
 * FreeType faces are kept per thread.
 */
#include "tools/sample-data/game/ImagePacking.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numeric>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "tools/sample-data/SampleDataCommon.h"

namespace SampleData {

namespace {
// The limit on a side of a shape, a picture, a figure, a lettering box and a font's sheet in an
// atlas. It bounds the buffers: 2048 x 2048 pixels of four bytes are 16 MiB.
constexpr int kMaxPieceSide = 2048;

// One rectangle to place. Its size leaves the padding out, and x and y, which PackShelves fills
// in, are the top left corner of the rectangle itself, inside its padding.
struct Piece {
    int width, height;
    int x = 0, y = 0;
};

// Shelves in rows of the given width, tallest pieces first (ties in their order); the image's height is
// the next power of two that holds them. False when a piece is wider than the width or the height passes
// maxSize.
bool PackShelves(std::vector<Piece>& pieces, int padding, int maxSize, int& width, int& height) {
    // Both figures count the padding on both sides of a piece: 10 x 10 with a padding of 1 takes
    // 12 x 12, so 144 of the area.
    int widest = 1, area = 0;
    for (const Piece& p : pieces) {
        widest = std::max(widest, p.width + 2 * padding);
        area += (p.width + 2 * padding) * (p.height + 2 * padding);
    }
    // The width is the smallest power of two from 16 up that takes the widest piece and whose
    // square covers the padded area. Three 30 x 30 pieces with padding 1 need a width of 32 and an
    // area of 3072: 32 x 32 is too small, so the width becomes 64. Two pieces then fill the first
    // shelf, the third starts a second one, and the height comes out as 64 too.
    width = 16;
    while (width < widest || width * width < area) width *= 2;
    if (width > maxSize) return false;
    // Indices are sorted instead of the pieces, because the callers keep sprites, glyphs and
    // bitmaps in lists that run parallel to the pieces and find a place again by its index.
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pieces[a].height > pieces[b].height; });
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        Piece& p = pieces[i];
        const int w = p.width + 2 * padding, h = p.height + 2 * padding;
        // A piece that does not fit beside the others opens a new shelf below. The width is at
        // least that of the widest piece, so an empty shelf takes whatever comes and no shelf
        // stays empty.
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // The padding goes before and after each piece, so neighbours lie two paddings apart while
        // the image's edge is one padding away.
        p.x = x + padding;
        p.y = y + padding;
        x += w;
        shelf = std::max(shelf, h);
    }
    // The last shelf was not yet added to y, hence y + shelf. The height grows by itself, so the
    // image need not be square, and a list without pieces gives 16 x 16.
    height = 16;
    while (height < y + shelf) height *= 2;
    return height <= maxSize;
}

// Signed distance of a point to the shape's edge (negative inside), for the shapes drawn by distance; the
// others (checker, smile, spinner) colour each sample themselves.
// Shape kinds as numbers: a pixel's 16 samples each ask which kind they draw.
enum ShapeKind {
    // The order is shared with kKinds in ReadShape, which stores a name's position there as
    // Shape::id. A kind inserted in one list alone would make the later names draw the wrong
    // shape.
    kRect,
    kRoundRect,
    kCircle,
    kTriangle,
    kRing,
    kStar,
    kChecker,
    kSmile,
    kSpinner,
    kDigit,
    kFace,
    kBomb,
    kEmblem,
    kGlow,
    kLock
};

// The geometry of a shape in pixels, with the origin at its top left and y growing downwards. The
// strings are what the description says; id and the direction flags are worked out from them once
// by ReadShape, so that sampling compares no text.
struct Shape {
    std::string kind;
    int id = kRect;
    // radius rounds the corners of a roundRect, thickness is the width of a ring's band, and cell
    // is the side of a checker's square, all in pixels. innerRadius is a fraction of the star's
    // outer radius.
    float w = 0, h = 0, radius = 0, thickness = 0, innerRadius = 0.45f, cell = 8;
    // ReadShape keeps points within 3 to 64, count within 1 to 64 and value within 0 to 9. The
    // digit's table is indexed with value directly, so that last range must hold.
    int points = 5, count = 8, lit = 0, value = 0;
    std::string direction;
    bool down = false, sideways = false, right = false;  // of the direction, read once

    // Returns pixels, exact for circles and rectangles and approximate for ellipses and triangles.
    // ShadePixel relies on the value not changing much faster than the point moves, so a new shape
    // whose distance is steeper would need a wider margin there.
    float Distance(float x, float y) const {
        if (id == kCircle || id == kRing) {
            const float rx = w / 2, ry = h / 2;
            // The point is scaled so that the ellipse becomes a unit circle, and the result goes
            // back to pixels by the smaller radius. On a stretched ellipse this understates the
            // distance along the longer axis.
            const float dx = (x - rx) / rx, dy = (y - ry) / ry;
            const float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
            // A ring is the disc without what lies deeper than its thickness. With a thickness of
            // 4, a point 6 inside the outer edge gives max(-6, 2) = 2, which is in the hole, and a
            // point 1 inside gives max(-1, -3) = -1, which is on the band.
            return id == kRing ? std::max(d, -thickness - d) : d;
        }
        if (id == kStar) return StarDistance(x, y);
        if (id == kTriangle) {
            // Apex at the named side's middle, base across the opposite side.
            float u = x / w, v = y / h;  // 0..1
            // The four directions are folded into the upward one, so a single formula serves them.
            // "left" swaps the axes, which puts the apex at x = 0, and "right" then flips as well,
            // which puts it at x = w.
            if (down) v = 1 - v;
            if (sideways) {
                std::swap(u, v);
                if (right) v = 1 - v;
            }
            // Apex at v = 0, u = 0.5; base at v = 1.
            const float half = v / 2;
            // The half width grows evenly from the apex: halfway down, at v = 0.5, it is 0.25, so
            // the triangle spans u from 0.25 to 0.75. The slanted sides are measured along u and
            // not at right angles to them.
            const float side = std::max(std::fabs(u - 0.5f) - half, -v);
            return std::max(side, v - 1) * std::min(w, h);
        }
        // A plain rectangle is the rounded one with radius 0. The radius stops at half the smaller
        // side, so a large value gives a capsule and not a broken outline.
        const float r = id == kRoundRect ? std::min(radius, std::min(w, h) / 2) : 0.0f;
        // The box is shrunk by the radius, measured, and grown again by subtracting r. For 20 x 10
        // with radius 4 the point (19, 9) has qx = 3 and qy = 3, so the result is 4.24 - 4 = 0.24:
        // it lies inside the box but outside the rounded corner.
        const float qx = std::fabs(x - w / 2) - (w / 2 - r), qy = std::fabs(y - h / 2) - (h / 2 - r);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    }

    // A star of `points` tips pointing up, its inner corners at innerRadius of the outer radius.
    float StarDistance(float x, float y) const {
        const float cx = w / 2, cy = h / 2, outer = std::min(w, h) / 2, inner = outer * innerRadius;
        // Tips and inner corners alternate round the star, so there are twice as many corners as
        // tips.
        const int n = std::max(points, 3) * 2;
        // The corners of the star this thread asked about last: every sample of a picture asks about the same one.
        struct Corners {
            // No star has a negative size, so the starting values match nothing and the first call
            // on a thread computes the corners.
            float w = -1, h = -1, innerRadius = -1;
            int points = 0;
            std::vector<std::pair<float, float>> at;
        };
        thread_local Corners corners;
        // The cache is keyed by value and not by the Shape's address, because an emblem builds a
        // fresh star for every sample it asks about. A new field that moves the corners has to
        // join this comparison, or a star would be drawn with the corners of the one before.
        if (corners.w != w || corners.h != h || corners.innerRadius != innerRadius || corners.points != points) {
            corners.w = w;
            corners.h = h;
            corners.innerRadius = innerRadius;
            corners.points = points;
            corners.at.resize(size_t(n));
            for (int i = 0; i < n; ++i) {
                // The angles begin a quarter turn back, which is straight up where y grows
                // downwards. Five tips make ten corners 36 degrees apart, the even ones on the
                // outer radius and the odd ones on the inner.
                const float a = float(i) * 3.14159265f / float(n / 2) - 3.14159265f / 2;
                const float r = (i % 2) == 0 ? outer : inner;
                corners.at[size_t(i)] = {cx + r * std::cos(a), cy + r * std::sin(a)};
            }
        }
        float best = 1e30f;
        bool inside = false;
        for (int i = 0; i < n; ++i) {
            auto [ax, ay] = corners.at[size_t(i)];
            auto [bx, by] = corners.at[size_t((i + 1) % n)];
            const float ex = bx - ax, ey = by - ay, px = x - ax, py = y - ay;
            // The point is projected on the edge and held between its ends, so beyond a corner the
            // distance to the corner itself counts.
            const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            const float dx = px - ex * t, dy = py - ey * t;
            best = std::min(best, std::sqrt(dx * dx + dy * dy));
            // Even-odd rule: each edge crossed by a ray to the right flips the state. Comparing ay
            // and by the same way counts a corner at the point's own height once, and it skips
            // level edges, so the division by by - ay does not meet zero.
            if ((ay > y) != (by > y) && x < ax + (y - ay) / (by - ay) * ex) inside = !inside;
        }
        return inside ? -best : best;
    }
};

// A shape with its colours, as RGBA from 0 to 1. Besides the checker's second square, fill2 is the
// bomb's spark, the emblem's figure and the padlock's shackle. With outlineWidth at 0 the disc and
// box shapes take no colour from outline, but a smile's eyes and mouth, a keyhole and an emblem's
// edge still do.
struct ShapeDraw {
    Shape shape;
    float fill[4] = {1, 1, 1, 1};
    float fill2[4] = {0, 0, 0, 1};
    float outline[4] = {0, 0, 0, 0};
    float outlineWidth = 0;
    // A face's hair, eyes and clothes, its hair style (0 short, 1 long, 2 twin tails, 3 spiky, 4 ponytail) and
    // mouth (0 smile, 1 open, 2 flat, 3 grin).
    float hair[4] = {0.3f, 0.2f, 0.1f, 1};
    float eyes[4] = {0.2f, 0.4f, 0.8f, 1};
    float clothes[4] = {0.3f, 0.4f, 0.7f, 1};
    int style = 0, mouth = 0;
    // A face's expression (FaceExpression), drawn over its eyes, brows and mouth; an emblem's figure (Emblem).
    int expression = 0, emblem = 0;
};

// A face's expressions: kPlain is the face as its fields draw it.
enum FaceExpression { kPlain, kSmiling, kAngry, kSurprised, kSad };
// In the order of FaceExpression: ReadShape turns a name into its index here, and SampleFace uses
// that same number as the row of its brow table.
const char* const kExpressions[] = {"plain", "smile", "angry", "surprised", "sad"};

// An emblem's figures: one for each way a skill hits (a fist, a sword, a bow, a spell's star and a healing cross),
// then the signs that stand for a word on icons any language shows: a heart (life), a shield (defence), a bolt
// (critical hits), a rising arrow (experience), two chasing arrows (auto play), the pause bars, a loupe (a closer
// look) and two chain links (a link between characters).
enum Emblem { kFist, kSword, kBow, kSpell, kHeal, kHeart, kShield, kBolt, kRise, kCycle, kPause, kLoupe, kLink };
// In the order of Emblem, since the index of a name is what the switch in SampleEmblem sees.
const char* const kEmblems[] = {"fist", "sword", "bow",   "spell", "heal",  "heart", "shield",
                                "bolt", "rise",  "cycle", "pause", "loupe", "link"};

// A character's bust in its own colours: shoulders, neck, head, hair, eyes with their irises and lights, blush and
// mouth, all in fractions of the shape's box so a thumbnail and a standing picture draw the same face.
bool SampleFace(const ShapeDraw& draw, float x, float y, float* rgba) {
    // The parts are tested from the front backwards, so moving a block changes what covers what.
    // Where no part holds the point the result is false and rgba is left alone, which leaves a
    // see-through background round the bust.
    const float u = x / draw.shape.w, v = y / draw.shape.h;
    // Tests an ellipse given in fractions of the box. In a box that is not square the face
    // stretches with it.
    auto in = [&](float cx, float cy, float rx, float ry) {
        const float dx = (u - cx) / rx, dy = (v - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
    auto put = [&](const float* c) { std::copy(c, c + 4, rgba); };
    static const float kWhite[4] = {1, 1, 1, 1}, kPupil[4] = {0.08f, 0.06f, 0.1f, 1},
                       kMouth[4] = {0.55f, 0.12f, 0.15f, 1};
    const float* skin = draw.fill;
    float shade[4], blush[4];
    // The neck and the face's edge use the skin at 80 %. The blush mixes 60 % skin with 40 % of a
    // fixed pink: a green of 0.8 gives 0.48 + 0.22 = 0.70.
    for (int c = 0; c < 3; ++c) {
        shade[c] = skin[c] * 0.8f;
        blush[c] = skin[c] * 0.6f + 0.4f * (c == 0 ? 1.0f : c == 1 ? 0.55f : 0.6f);
    }
    shade[3] = blush[3] = skin[3];
    const int style = draw.style, expression = draw.expression;
    // Worked out before the hair, which needs it: over the face the hair ends at the fringe, while
    // beside the face it goes on to the edge of its cap.
    const bool face = in(0.5f, 0.47f, 0.29f, 0.31f);
    // The side of the face a point is on, as the left eye's: the right half mirrored onto the left.
    const float side = u < 0.5f ? u : 1.0f - u;
    // Distance to a segment given for the left half. It measures from the mirrored side
    // coordinate, so one segment in the table draws both brows.
    auto segment = [&](float ax, float ay, float bx, float by) {
        const float ex = bx - ax, ey = by - ay;
        const float t = std::clamp(((side - ax) * ex + (v - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        return std::hypot(side - ax - ex * t, v - ay - ey * t);
    };
    // Front to back: the first part a point is in colours it. Brows, inner end first: drawn over the fringe.
    static const float kBrows[][4] = {{0, 0, 0, 0},
                                      {0, 0, 0, 0},
                                      {0.455f, 0.45f, 0.32f, 0.405f},
                                      {0.45f, 0.385f, 0.33f, 0.375f},
                                      {0.45f, 0.405f, 0.32f, 0.44f}};
    const float* brow = kBrows[expression];
    // A row of zeros means no brow. The test on the first number has to come first, as a segment
    // without length would divide zero by zero.
    if (brow[0] > 0 && segment(brow[0], brow[1], brow[2], brow[3]) < 0.013f) {
        for (int c = 0; c < 3; ++c) rgba[c] = draw.hair[c] * 0.45f;
        rgba[3] = 1;
        return true;
    }
    // The two eyes are ellipses of the same size about u = 0.5. The left one reaches from v =
    // 0.435 to 0.585, the range that the lid and the shut eye's arc below are fitted to.
    const bool eyeLeft = in(0.39f, 0.51f, 0.055f, 0.075f), eyeRight = in(0.61f, 0.51f, 0.055f, 0.075f);
    if (eyeLeft || eyeRight) {
        const float cx = eyeLeft ? 0.39f : 0.61f;
        // A lid of skin over the eye's top: lowered at the inner corner when angry, at the outer one when sad.
        const float reach = (0.45f - side) / 0.12f;  // 0 at the inner corner, 1 at the outer
        // Example for the angry face: the lid ends at v = 0.475 at the inner corner and at 0.44 at
        // the outer. The eye begins at 0.435, so it is clearly covered towards the nose and hardly
        // at all outside. The value 0 for the other expressions lies above the eye and hides
        // nothing.
        const float lid = expression == kAngry ? 0.475f - 0.035f * reach
                          : expression == kSad ? 0.45f + 0.03f * reach
                                               : 0.0f;
        // The smiling eye is settled here, before lid and iris. The whole ellipse is painted as
        // skin, and just the upper half of a thin ring about v = 0.545 stays dark.
        if (expression == kSmiling) {
            // Shut in a happy arc.
            if (std::fabs(std::hypot(u - cx, (v - 0.545f) * 1.1f) - 0.045f) < 0.012f && v < 0.545f)
                put(kPupil);
            else
                put(skin);
            return true;
        }
        if (v < lid) {
            put(skin);
            return true;
        }
        const float iris = expression == kSurprised ? 0.6f : 1.0f;  // wide-eyed: more white round a smaller iris
        // The small light comes first so that it lies over pupil and iris, and what remains of the
        // ellipse is white. It is shifted to the left in both eyes instead of being mirrored, as
        // if one lamp lit the face.
        if (in(cx - 0.018f, 0.485f, 0.014f, 0.018f))
            put(kWhite);
        else if (in(cx, 0.525f, 0.022f * iris, 0.035f * iris))
            put(kPupil);
        else if (in(cx, 0.52f, 0.045f * iris, 0.065f * iris))
            put(draw.eyes);
        else
            put(kWhite);
        return true;
    }
    // Hair over the forehead down to a fringe of points, and the spiky style's spikes above.
    const float fringe = 0.37f + 0.05f * std::fabs(std::sin(u * 3.14159265f * 5.0f));
    // The fringe moves between v = 0.37 and 0.42 in five arches over the width. Without the !face
    // part the hair beside the forehead would be cut off at that line too.
    const bool cap = in(0.5f, 0.41f, 0.335f, 0.31f) && (v < fringe || !face);
    // A zigzag with six teeth over the width, 1 at the multiples of 1/6 and 0 between them. The
    // limit below falls from 1 at v = 0.04 to 0 at v = 0.2, so a spike starts as a point and
    // widens downwards.
    const float spike = std::fabs((u * 6.0f - std::floor(u * 6.0f)) - 0.5f) * 2.0f;
    const bool spikes =
        style == 3 && v >= 0.04f && v < 0.2f && u > 0.2f && u < 0.8f && spike > 1.0f - (v - 0.04f) / 0.16f;
    if (cap || spikes) {
        put(draw.hair);
        return true;
    }
    if (face) {
        const float mx = u - 0.5f, my = v - 0.6f;
        bool mouth = false;
        // An expression other than plain brings its own mouth, so -1 switches off the four that
        // the "mouth" field selects.
        const int shape = expression == kPlain ? draw.mouth : -1;
        // The curved mouths are slices of thin rings. The smile's ring has its centre above the
        // mouth and keeps its lower part; the frown and the sad line have theirs below and keep
        // the upper part.
        if (shape == 0) mouth = std::fabs(std::hypot(mx, my + 0.05f) - 0.07f) < 0.012f && my > -0.005f;
        if (shape == 1) mouth = in(0.5f, 0.63f, 0.04f, 0.03f);
        if (shape == 2) mouth = std::fabs(mx) < 0.05f && std::fabs(my - 0.03f) < 0.008f;
        if (shape == 3) mouth = std::hypot(mx, my) < 0.065f && my > 0.0f;
        // An expression's own mouth: a wide open smile, a frown, a round gasp, a small downturned line.
        if (expression == kSmiling) mouth = std::hypot(mx, my + 0.01f) < 0.075f && my > -0.01f;
        if (expression == kAngry) mouth = std::fabs(std::hypot(mx, my - 0.08f) - 0.06f) < 0.012f && my < 0.045f;
        if (expression == kSurprised) mouth = in(0.5f, 0.64f, 0.032f, 0.045f);
        if (expression == kSad) mouth = std::fabs(std::hypot(mx, my - 0.075f) - 0.045f) < 0.01f && my < 0.05f;
        // Again front to back: mouth, cheeks, then the narrow band between two nearly equal
        // ellipses that darkens the face's edge, and the skin for what is left.
        if (mouth)
            put(kMouth);
        else if (in(0.3f, 0.58f, 0.05f, 0.025f) || in(0.7f, 0.58f, 0.05f, 0.025f))
            put(blush);
        else if (!in(0.5f, 0.47f, 0.275f, 0.295f))
            put(shade);  // the face's edge
        else
            put(skin);
        return true;
    }
    // The neck is tested after the face and before the clothes, so the chin hides its upper end
    // and it lies over the shoulders.
    if (std::fabs(u - 0.5f) < 0.075f && v > 0.7f && v < 0.86f) {
        put(shade);
        return true;
    }
    // The ellipse has its centre below the box, at v = 1.04, so its upper part alone is seen, from
    // about v = 0.79, and reads as shoulders.
    if (in(0.5f, 1.04f, 0.46f, 0.25f)) {
        // A white collar down the clothes' front.
        const bool collar = std::fabs(u - 0.5f) < (v - 0.8f) * 0.5f && v < 0.95f;
        put(collar ? kWhite : draw.clothes);
        return true;
    }
    // The hair behind the head comes last, so it fills what no other part claimed. Styles 0 and 3
    // have none: short hair is the cap alone and the spikes were drawn with it.
    const bool back = (style == 1 && in(0.5f, 0.56f, 0.37f, 0.4f)) ||
                      (style == 2 && (in(0.14f, 0.56f, 0.12f, 0.16f) || in(0.86f, 0.56f, 0.12f, 0.16f))) ||
                      (style == 4 && in(0.5f, 0.1f, 0.1f, 0.09f));
    if (back) {
        put(draw.hair);
        return true;
    }
    return false;
}

// The answer for one point. Not covered means that the shape leaves the point empty; a covered
// point may still have an alpha below 1, as in a glow or a spinner's trail.
struct Sample {
    bool covered = false;
    float rgba[4] = {0, 0, 0, 0};
};

// Negative inside the disc, 0 on its edge and positive outside, like the other distances here.
float DiscDistance(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Distance from a point to the segment a-b.
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float ex = bx - ax, ey = by - ay;
    // The division is by the segment's squared length, so the two ends must differ.
    const float t = std::clamp(((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(x - ax - ex * t, y - ay - ey * t);
}

// A round bomb: its body in "fill" with a light on its upper left and an "outline" rim, a metal cap, a fuse and
// the spark at its end in "fill2". Front to back: the first part a point is in colours it.
bool SampleBomb(const ShapeDraw& draw, float x, float y, float* rgba) {
    // Centres are fractions of width and height, but radii and thicknesses come from the smaller
    // side. In a wide box the parts move apart while the body stays round.
    const float w = draw.shape.w, h = draw.shape.h, m = std::min(w, h);
    auto put = [&](const float* c) { std::copy(c, c + 4, rgba); };
    auto mix = [&](const float* a, const float* b, float t) {
        for (int c = 0; c < 4; ++c) rgba[c] = a[c] + (b[c] - a[c]) * t;
    };
    static const float kWhite[4] = {1, 1, 1, 1}, kFuse[4] = {0.86f, 0.72f, 0.48f, 1};
    const float r = m * 0.34f, cx = w * 0.43f, cy = h * 0.6f;
    const float sx = w * 0.8f, sy = h * 0.2f;
    // The spark: eight rays about a hot core.
    const float rays = 0.55f + 0.45f * std::cos(8.0f * std::atan2(y - sy, x - sx));
    // The core is tested before the rays because the rays shrink to a tenth of their length
    // between two tips. Their reach runs from 0.016 to 0.16 of the smaller side, and the core of
    // 0.05 fills the gaps near the middle.
    const float fromSpark = std::hypot(x - sx, y - sy);
    if (fromSpark <= m * 0.05f) {
        put(kWhite);
        return true;
    }
    if (fromSpark <= m * 0.16f * rays) {
        put(draw.fill2);
        return true;
    }
    // The cap sits where the body meets the fuse, turned towards it.
    const float capX = cx + r * 0.66f, capY = cy - r * 0.66f;
    // The cap's own axes, turned by 45 degrees: v runs from the body up to the right, towards the
    // fuse, and u across it. A plain test against two limits then gives a slanted rectangle.
    const float u = ((x - capX) + (y - capY)) * 0.7071f, v = ((x - capX) - (y - capY)) * 0.7071f;
    if (std::fabs(v) <= m * 0.1f && std::fabs(u) <= m * 0.075f) {
        // A lighter band through the middle of the cap, 60 % towards white against 40 % beside it,
        // makes it look like metal.
        mix(draw.fill, kWhite, std::fabs(v) < m * 0.04f ? 0.6f : 0.4f);
        return true;
    }
    if (SegmentDistance(x, y, capX + m * 0.05f, capY - m * 0.05f, sx - m * 0.03f, sy + m * 0.04f) <= m * 0.035f) {
        put(kFuse);
        return true;
    }
    const float d = DiscDistance(x, y, cx, cy, r);
    // The spark, cap and fuse reach beyond the body and have been tested by now, so a point
    // outside the disc is empty.
    if (d > 0) return false;
    // The rim is taken from the inside of the disc, so a wider outline leaves the bomb's size as
    // it is. The circle, the box shapes and the emblem's button do the same.
    if (draw.outlineWidth > 0 && d > -draw.outlineWidth) {
        put(draw.outline);
        return true;
    }
    // A bright spot, and round it a slope of light. The slope holds 25 % white on the side up to
    // the left of the centre and falls towards the lower right: on the body's edge there the sum
    // of both offsets is 1.41 r, 0.25 - 0.28 is below 0, and the plain fill is left.
    const float light = DiscDistance(x, y, cx - r * 0.38f, cy - r * 0.38f, r * 0.24f);
    if (light <= 0)
        mix(draw.fill, kWhite, 0.55f);
    else
        mix(draw.fill, kWhite, std::clamp(0.25f - (x - cx + y - cy) / (r * 5.0f), 0.0f, 0.25f));
    return true;
}

// A skill's round button: a disc in "fill" with a light on its upper half inside an "outline" rim, and on it the
// emblem of how the skill hits in "fill2", edged in the rim's colour.
bool SampleEmblem(const ShapeDraw& draw, float x, float y, float* rgba) {
    const float w = draw.shape.w, h = draw.shape.h, m = std::min(w, h);
    // The button is the largest disc that fits the box, centred, so a box that is not square has
    // empty strips at two sides.
    const float d = DiscDistance(x, y, w / 2, h / 2, m / 2);
    if (d > 0) return false;
    auto put = [&](const float* c) { std::copy(c, c + 4, rgba); };
    if (draw.outlineWidth > 0 && d > -draw.outlineWidth) {
        put(draw.outline);
        return true;
    }
    // The emblem's distance, in fractions of the button, from a point in them.
    const float u = (x - (w - m) / 2) / m, v = (y - (h - m) / 2) / m;
    // A bar with round ends of radius r between two points. The figures are built from such
    // distances with min, which joins the parts into one outline.
    auto capsule = [&](float ax, float ay, float bx, float by, float r) {
        return SegmentDistance(u, v, ax, ay, bx, by) - r;
    };
    // A triangle's signed distance (negative inside), from its three edges' lines.
    auto triangle = [&](float ax, float ay, float bx, float by, float cx, float cy) {
        // Takes the corners in either order: turn is the sign of the triangle's winding and makes
        // the inside negative in both cases. Past a sharp corner the value is smaller than the
        // true distance, so the coloured edge runs on to a point there.
        const float px[3] = {ax, bx, cx}, py[3] = {ay, by, cy};
        const float turn = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) >= 0 ? 1.0f : -1.0f;
        float far = -1e9f;
        for (int k = 0; k < 3; ++k) {
            const float ex = px[(k + 1) % 3] - px[k], ey = py[(k + 1) % 3] - py[k];
            // The floor on the length keeps two equal corners from dividing by zero.
            const float len = std::max(std::hypot(ex, ey), 1e-6f);
            far = std::max(far, -turn * (ex * (v - py[k]) - ey * (u - px[k])) / len);
        }
        return far;
    };
    // Starts far away, so an emblem without a case would show the bare button.
    float e = 1e9f;
    switch (draw.emblem) {
        case kFist: {
            // Four knuckles over a rounded back of the hand, the thumb across its front.
            e = capsule(0.36f, 0.56f, 0.64f, 0.56f, 0.13f);
            // The knuckles' centres stand at u = 0.32, 0.44, 0.56 and 0.68. The radius of 0.07 is
            // more than half of that step, so the discs melt into one row.
            for (int k = 0; k < 4; ++k) e = std::min(e, DiscDistance(u, v, 0.32f + 0.12f * float(k), 0.4f, 0.07f));
            e = std::min(e, capsule(0.3f, 0.5f, 0.5f, 0.62f, 0.055f));
            break;
        }
        case kSword:
            // A blade from the lower left to a point at the upper right, its guard and its grip.
            e = std::min({capsule(0.38f, 0.62f, 0.7f, 0.3f, 0.06f), capsule(0.7f, 0.3f, 0.77f, 0.23f, 0.025f),
                          capsule(0.3f, 0.54f, 0.46f, 0.7f, 0.04f), capsule(0.36f, 0.64f, 0.26f, 0.74f, 0.035f),
                          DiscDistance(u, v, 0.24f, 0.76f, 0.05f)});
            break;
        case kBow: {
            // The bow's arc on the left, its string and an arrow across them.
            const float arc = std::fabs(std::hypot(u - 0.62f, v - 0.5f) - 0.32f) - 0.04f;
            // The circle about (0.62, 0.5) would close on the right, so it counts only left of the
            // middle, and 1e9 takes it out of the minimum elsewhere.
            e = std::min({u < 0.5f ? arc : 1e9f, capsule(0.38f, 0.24f, 0.38f, 0.76f, 0.012f),
                          capsule(0.24f, 0.5f, 0.72f, 0.5f, 0.025f)});
            // The arrow's head.
            const float tip = std::max(std::fabs(v - 0.5f) - (0.82f - u) * 0.7f, 0.68f - u);
            // The head is a wedge with its point at u = 0.82 that is cut off at u = 0.68, where it
            // is about 0.1 to either side of the shaft.
            e = std::min(e, tip);
            break;
        }
        case kSpell: {
            // A star of five points.
            Shape star;
            star.id = kStar;
            star.w = star.h = 0.7f;
            star.innerRadius = 0.45f;
            // The point is moved into the star's own box of 0.7 x 0.7, which centres it at (0.5,
            // 0.51). StarDistance reads the size, innerRadius and points, here the default of 5.
            e = star.StarDistance(u - 0.15f, v - 0.16f);
            break;
        }
        case kHeal:
            e = std::min(capsule(0.5f, 0.26f, 0.5f, 0.74f, 0.1f), capsule(0.26f, 0.5f, 0.74f, 0.5f, 0.1f));
            break;
        case kHeart:
            e = std::min({DiscDistance(u, v, 0.385f, 0.42f, 0.14f), DiscDistance(u, v, 0.615f, 0.42f, 0.14f),
                          triangle(0.255f, 0.47f, 0.745f, 0.47f, 0.5f, 0.78f)});
            break;
        case kShield:
            // A flat top, straight sides and a point below, as two triangles over a square.
            e = std::min({triangle(0.27f, 0.24f, 0.73f, 0.24f, 0.73f, 0.52f),
                          triangle(0.27f, 0.24f, 0.73f, 0.52f, 0.27f, 0.52f),
                          triangle(0.27f, 0.5f, 0.73f, 0.5f, 0.5f, 0.8f)});
            break;
        case kBolt:
            e = std::min(triangle(0.62f, 0.16f, 0.32f, 0.54f, 0.58f, 0.5f),
                         triangle(0.42f, 0.47f, 0.68f, 0.44f, 0.38f, 0.85f));
            break;
        case kRise:
            e = std::min(triangle(0.5f, 0.18f, 0.78f, 0.5f, 0.22f, 0.5f), capsule(0.5f, 0.48f, 0.5f, 0.76f, 0.1f));
            break;
        case kCycle: {
            // A ring broken twice, each part ending in an arrowhead that points round it.
            const float pi = 3.14159265f, a = std::atan2(v - 0.5f, u - 0.5f);
            float ring = std::fabs(std::hypot(u - 0.5f, v - 0.5f) - 0.25f) - 0.055f;
            for (const float gap : {-pi / 4, 3 * pi / 4}) {
                // remainder folds the difference into -pi to pi. Without it a point just past the
                // jump of atan2 at half a turn would seem almost a full turn away from the gap.
                const float off = std::remainder(a - gap, 2 * pi);
                // The cut is wider on the side the arrow flies to, 0.45 against 0.25, to leave
                // room for its head. It has to come before the head is added, since the head
                // reaches into this same gap and would be wiped out.
                if (off > -0.25f && off < 0.45f) ring = 1e9f;
                const float cx = std::cos(gap - 0.25f), cy = std::sin(gap - 0.25f);
                const float bx = 0.5f + 0.25f * cx, by = 0.5f + 0.25f * cy, tx = -cy, ty = cx;
                // The head's base lies across the ring at the gap's near end, and its tip is set
                // off along the tangent towards growing angles, which is clockwise where y points
                // down.
                ring = std::min(ring, triangle(bx + 0.13f * cx, by + 0.13f * cy, bx - 0.13f * cx, by - 0.13f * cy,
                                               bx + 0.14f * tx, by + 0.14f * ty));
            }
            e = ring;
            break;
        }
        case kPause:
            e = std::min(capsule(0.39f, 0.32f, 0.39f, 0.68f, 0.075f), capsule(0.61f, 0.32f, 0.61f, 0.68f, 0.075f));
            break;
        case kLoupe:
            // A lens ring at the upper left and its handle running down to the right.
            e = std::min(std::fabs(std::hypot(u - 0.44f, v - 0.44f) - 0.17f) - 0.055f,
                         capsule(0.57f, 0.57f, 0.73f, 0.73f, 0.07f));
            break;
        case kLink:
            // Two oval links across each other, each a ring around a short slanted bar.
            e = std::min(std::fabs(SegmentDistance(u, v, 0.28f, 0.62f, 0.44f, 0.46f) - 0.11f) - 0.045f,
                         std::fabs(SegmentDistance(u, v, 0.56f, 0.54f, 0.72f, 0.38f) - 0.11f) - 0.045f);
            break;
    }
    // The width of the band in the outline's colour round the figure, as a fraction of the button:
    // 4 pixels on a button of 100.
    const float edge = 0.04f;
    if (e <= 0) {
        put(draw.fill2);
    } else if (e <= edge) {
        put(draw.outline);
    } else {
        // The disc, lighter towards its top.
        const float light = std::clamp(0.3f - v * 0.45f, 0.0f, 0.3f);
        // The light is 0.3 at the top and gone at two thirds of the height. At v = 0.2 it is 0.21,
        // which turns a channel of 0.5 into 0.5 + 0.5 x 0.21 = 0.605.
        for (int c = 0; c < 3; ++c) rgba[c] = draw.fill[c] + (1.0f - draw.fill[c]) * light;
        rgba[3] = draw.fill[3];
    }
    return true;
}

// A padlock standing in the middle of the size: its body in "fill", lighter at the top, inside an "outline" rim
// with a keyhole in the rim's colour, and above it the shackle's arch in "fill2" edged in the rim's colour. Front to
// back: the body, then the shackle.
bool SampleLock(const ShapeDraw& draw, float x, float y, float* rgba) {
    const float w = draw.shape.w, h = draw.shape.h;
    // The lock is 0.8 as wide as it is tall; in a wider size it stands in the middle.
    const float lh = std::min(h, w / 0.8f), lw = lh * 0.8f;
    // The free space above the lock. In a box 40 wide and 100 high the lock is 50 high, so it
    // starts 25 down; in a wide box this is 0 and cx does the centring.
    const float top = (h - lh) / 2, cx = w / 2;
    auto put = [&](const float* c) { std::copy(c, c + 4, rgba); };
    const float rim = std::max(draw.outlineWidth, 0.0f);
    // The body: a rounded box over the lower 58 %.
    const float bodyTop = top + lh * 0.42f, bodyH = lh * 0.58f, r = lw * 0.14f;
    // The same rounded box distance as Shape::Distance, measured from the middle of the body.
    const float qx = std::fabs(x - cx) - (lw / 2 - r), qy = std::fabs(y - (bodyTop + bodyH / 2)) - (bodyH / 2 - r);
    const float body = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    if (body <= 0) {
        const float holeY = bodyTop + bodyH * 0.42f, hole = lw * 0.1f;
        // The keyhole is a disc with a slot half its width running down from its centre. It shares
        // the branch below with the rim, as both take the outline's colour.
        const bool keyhole = DiscDistance(x, y, cx, holeY, hole) <= 0 ||
                             (std::fabs(x - cx) <= hole * 0.5f && y >= holeY && y <= bodyTop + bodyH * 0.74f);
        if (keyhole || body > -rim) {
            put(draw.outline);
            return true;
        }
        const float light = std::clamp(0.35f - (y - bodyTop) / bodyH * 0.5f, 0.0f, 0.35f);
        for (int c = 0; c < 3; ++c) rgba[c] = draw.fill[c] + (1.0f - draw.fill[c]) * light;
        rgba[3] = draw.fill[3];
        return true;
    }
    // The shackle: a half ring whose legs run down into the body.
    const float arcY = top + lh * 0.32f, arcR = lw * 0.3f, half = lw * 0.085f;
    // Above arcY this is the distance to a circle's line and below it the distance to two upright
    // lines at the same radius. At arcY both come to the same value, so arch and legs join without
    // a step.
    const float shackle =
        (y <= arcY ? std::fabs(std::hypot(x - cx, y - arcY) - arcR) : std::fabs(std::fabs(x - cx) - arcR)) - half;
    // The legs may run one pixel past the body's top edge, so no gap can open between them and the
    // body, which was tested first and covers them there.
    if (shackle > 0 || y > bodyTop + 1 || y < top) return false;
    // The edge takes at most 60 % of the half width, so a thin shackle still shows fill2 in its
    // middle however wide the outline is.
    put(shackle > -std::min(rim, half * 0.6f) ? draw.outline : draw.fill2);
    return true;
}

// The colour of one point of the shape.
Sample SampleShape(const ShapeDraw& draw, float x, float y) {
    // x and y are in the shape's pixels. The kinds that colour themselves return one by one; what
    // reaches the end is drawn by its distance, so a new kind needs a branch here or a case in
    // Distance.
    Sample s;
    const Shape& shape = draw.shape;
    auto take = [&](const float* c) {
        s.covered = true;
        std::copy(c, c + 4, s.rgba);
    };
    if (shape.id == kChecker) {
        const int cx = int(std::floor(x / shape.cell)), cy = int(std::floor(y / shape.cell));
        // The parity of column plus row picks the colour. With cells of 8 the point (3, 3) is in
        // cell (0, 0) and takes fill, and (9, 3) is in cell (1, 0) and takes fill2.
        take(((cx + cy) & 1) == 0 ? draw.fill : draw.fill2);
        return s;
    }
    if (shape.id == kFace) {
        // The samplers for whole figures write the colour themselves and return whether the point
        // is covered, so they go round take.
        s.covered = SampleFace(draw, x, y, s.rgba);
        return s;
    }
    if (shape.id == kBomb) {
        s.covered = SampleBomb(draw, x, y, s.rgba);
        return s;
    }
    if (shape.id == kEmblem) {
        s.covered = SampleEmblem(draw, x, y, s.rgba);
        return s;
    }
    if (shape.id == kLock) {
        s.covered = SampleLock(draw, x, y, s.rgba);
        return s;
    }
    if (shape.id == kDigit) {
        // Seven segments: top, upper right, lower right, bottom, lower left, upper left, middle. The bars run
        // between the columns and the columns between the bars, leaving the corners empty as on a display: bars
        // joined at the corners read as letters (a 3 as a backwards E).
        static const uint8_t kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
        // The segments are a fifth of the smaller side thick and at least one pixel, so a tiny
        // digit does not vanish.
        const float t = std::max(1.0f, std::min(shape.w, shape.h) * 0.2f), w = shape.w, h = shape.h;
        const bool between = x >= t && x < w - t, upper = y >= t && y < h / 2 - t / 2,
                   lower = y >= h / 2 + t / 2 && y < h - t;
        // The order of these seven tests is the order of the bits in kSegments: bit k of a digit's
        // entry switches on test k. The two lists can only be changed together.
        const bool across[7] = {y < t && between,
                                x >= w - t && upper,
                                x >= w - t && lower,
                                y >= h - t && between,
                                x < t && lower,
                                x < t && upper,
                                std::fabs(y - h / 2) < t / 2 && between};
        for (int segment = 0; segment < 7; ++segment)
            if ((kSegments[shape.value] >> segment & 1) != 0 && across[segment]) take(draw.fill);
        return s;
    }
    if (shape.id == kGlow) {
        // A soft light: "fill" at the centre fading to nothing at the ellipse's edge, with a brighter core.
        const float dx = (x - shape.w / 2) / (shape.w / 2), dy = (y - shape.h / 2) / (shape.h / 2);
        const float r = std::sqrt(dx * dx + dy * dy);
        // This has to come before the power below: with r above 1 the base would be negative, and
        // a negative number to the power 1.8 is not a number.
        if (r >= 1) return s;
        take(draw.fill);
        // The glow is made in the alpha alone. At the centre it is capped at 1, at r = 0.2 it is
        // 0.67 + 0.2 = 0.87, and from r = 1/3 on the core adds nothing: r = 0.5 gives 0.29.
        s.rgba[3] *= std::min(1.0f, std::pow(1.0f - r, 1.8f) + std::max(0.0f, 1.0f - r * 3.0f) * 0.5f);
        return s;
    }
    if (shape.id == kSpinner) {
        // The dots' centres lie 0.36 of the smaller side from the middle and each reaches 0.11
        // further, 0.47 in all, so they stay inside the box.
        const float cx = shape.w / 2, cy = shape.h / 2, ring = std::min(shape.w, shape.h) * 0.36f;
        const float dot = std::min(shape.w, shape.h) * 0.11f;
        const int n = std::max(shape.count, 1);
        for (int k = 0; k < n; ++k) {
            // Dot 0 is at the top and the others follow clockwise.
            const float a = float(k) * 6.2831853f / float(n) - 1.5707963f;
            if (DiscDistance(x, y, cx + ring * std::cos(a), cy + ring * std::sin(a), dot) <= 0) {
                // The lit dot brightest, the ones before it fading like a trail.
                const int behind = ((shape.lit - k) % n + n) % n;
                take(draw.fill);
                // With 8 dots and dot 0 lit, dot 7 is one step behind and keeps 1 - 0.1 = 0.9 of
                // its alpha, while dot 1 is seven behind and keeps 0.3. Adding n and taking the
                // remainder a second time is needed because % gives a negative result for a
                // negative number.
                s.rgba[3] *= 1.0f - 0.8f * float(behind) / float(n);
                return s;
            }
        }
        return s;
    }
    // A smile is a disc to begin with, and its eyes and mouth are painted over that colour below.
    // The other kinds that get this far have their case in Distance.
    const float d = shape.id == kSmile ? DiscDistance(x, y, shape.w / 2, shape.h / 2, std::min(shape.w, shape.h) / 2)
                                       : shape.Distance(x, y);
    if (d > 0) return s;
    take(draw.outlineWidth > 0 && d > -draw.outlineWidth ? draw.outline : draw.fill);
    if (shape.id == kSmile) {
        const float m = std::min(shape.w, shape.h);
        const bool eye = DiscDistance(x, y, shape.w * 0.35f, shape.h * 0.38f, m * 0.08f) <= 0 ||
                         DiscDistance(x, y, shape.w * 0.65f, shape.h * 0.38f, m * 0.08f) <= 0;
        const float mouth = std::fabs(DiscDistance(x, y, shape.w / 2, shape.h / 2, m * 0.27f));
        // The mouth is the part of a thin ring that lies below 55 % of the height. The second take
        // replaces the colour set above.
        if (eye || (mouth <= m * 0.04f && y > shape.h * 0.55f)) take(draw.outline);
    }
    return s;
}

// A pixel's colour from 4 x 4 samples: colour averaged over the covered samples, alpha over all of them.
void ShadePixel(const ShapeDraw& draw, int px, int py, float* rgba) {
    // Away from an edge (the distance changes by at most about 1.5 across a pixel) every sample agrees: one does.
    const int id = draw.shape.id;
    // The shortcut is for kinds whose colour depends on the distance alone. The others can change
    // colour inside the shape, in a checker's cells or a face's parts, and take the full 16
    // samples.
    if (id == kRect || id == kRoundRect || id == kCircle || id == kRing || id == kTriangle || id == kStar) {
        constexpr float kClear = 1.6f;
        const float d = draw.shape.Distance(float(px) + 0.5f, float(py) + 0.5f);
        // The outline's inner border is a second place where the colour changes. With an outline
        // of 3, a centre at -2.5 is too near to it and is sampled in full, while one at -10 is
        // plain fill and needs one sample.
        const bool rim = draw.outlineWidth > 0 && std::fabs(d + draw.outlineWidth) <= kClear;
        if (d > kClear || (d < -kClear && !rim)) {
            const Sample s = SampleShape(draw, float(px) + 0.5f, float(py) + 0.5f);
            // An empty pixel gets zeros in all four channels.
            for (int c = 0; c < 4; ++c) rgba[c] = s.covered ? s.rgba[c] : 0.0f;
            return;
        }
    }
    // If 8 of the 16 samples hit opaque red, the pixel becomes pure red with an alpha of 0.5.
    // Averaging the colour over the empty samples as well would darken it, and a dark seam would
    // show round the shape once it is blended.
    float sum[3] = {0, 0, 0}, alpha = 0;
    int covered = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const Sample s =
                SampleShape(draw, float(px) + (float(sx) + 0.5f) / 4.0f, float(py) + (float(sy) + 0.5f) / 4.0f);
            if (!s.covered) continue;
            ++covered;
            for (int c = 0; c < 3; ++c) sum[c] += s.rgba[c];
            alpha += s.rgba[3];
        }
    for (int c = 0; c < 3; ++c) rgba[c] = covered > 0 ? sum[c] / float(covered) : 0.0f;
    rgba[3] = alpha / 16.0f;
}

// Rounded half away from zero, as lround does (the value is never negative), without a call into the library.
uint8_t ToByte(float v) {
    // Example: 0.5 becomes 127.5, whose whole part is 127 with 0.5 left over, so the byte is 128.
    // Values outside 0 to 1 are held at the ends first, which keeps the cast within a byte.
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    const int whole = int(scaled);
    return uint8_t(scaled - float(whole) >= 0.5f ? whole + 1 : whole);
}

bool ReadColor(const Description& d, const rapidjson::Value& object, const char* key, float* rgba, std::string& error) {
    return GetFloats(d, object, key, rgba, 4, error);
}

// The place of `name` in a list of names, -1 when it is not one of them.
template <size_t N>
int NameIndex(const char* const (&names)[N], const std::string& name) {
    // The match is exact, upper and lower case included.
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return int(i);
    return -1;
}

// A shape's fields of an atlas sprite or a picture's shape; size in width and height.
bool ReadShape(const Description& d, const rapidjson::Value& s, ShapeDraw& draw, float* size, std::string& error) {
    // Set before the fields are read: a description that gives no kind is drawn as a rectangle,
    // and the direction counts for triangles alone.
    draw.shape.kind = "rect";
    draw.shape.direction = "up";
    // The numbers are read as 64-bit values and narrowed to int after their ranges were checked,
    // so a huge number is refused and not wrapped into range.
    int64_t points = 5, count = 8, lit = 0, value = 0, style = 0, mouth = 0;
    std::string expression = kExpressions[0], emblem = kEmblems[0];
    if (!GetString(d, s, "shape", draw.shape.kind, error) || !GetFloats(d, s, "size", size, 2, error) ||
        !GetFloat(d, s, "radius", draw.shape.radius, error) ||
        !GetString(d, s, "direction", draw.shape.direction, error) ||
        !GetFloat(d, s, "thickness", draw.shape.thickness, error) ||
        !GetFloat(d, s, "innerRadius", draw.shape.innerRadius, error) ||
        !GetFloat(d, s, "cell", draw.shape.cell, error) || !GetInt(d, s, "points", points, error) ||
        !GetInt(d, s, "count", count, error) || !GetInt(d, s, "lit", lit, error) ||
        !GetInt(d, s, "value", value, error) || !ReadColor(d, s, "fill", draw.fill, error) ||
        !ReadColor(d, s, "fill2", draw.fill2, error) || !ReadColor(d, s, "outline", draw.outline, error) ||
        !GetFloat(d, s, "outlineWidth", draw.outlineWidth, error) || !ReadColor(d, s, "hair", draw.hair, error) ||
        !ReadColor(d, s, "eyes", draw.eyes, error) || !ReadColor(d, s, "clothes", draw.clothes, error) ||
        !GetInt(d, s, "style", style, error) || !GetInt(d, s, "mouth", mouth, error) ||
        !GetString(d, s, "expression", expression, error) || !GetString(d, s, "emblem", emblem, error))
        return false;
    draw.expression = NameIndex(kExpressions, expression);
    draw.emblem = NameIndex(kEmblems, emblem);
    // Checked for every kind and not just for faces and emblems: the expression later indexes the
    // brow table directly, so a negative index must not get past this point.
    if (draw.expression < 0 || draw.emblem < 0) {
        error = d.path +
                ": a face's \"expression\" is plain, smile, angry, surprised or sad, and an emblem is fist, "
                "sword, bow, spell, heal, heart, shield, bolt, rise, cycle, pause, loupe or link";
        return false;
    }
    if (style < 0 || style > 4 || mouth < 0 || mouth > 3) {
        error = d.path + ": a face's hair \"style\" is 0 to 4 and its \"mouth\" 0 to 3";
        return false;
    }
    draw.style = int(style);
    draw.mouth = int(mouth);
    // In the order of ShapeKind, because the index becomes the shape's id. The error text below
    // lists the same names and has to follow a change.
    static const char* const kKinds[] = {"rect", "roundRect", "circle", "triangle", "ring",
                                         "star", "checker",   "smile",  "spinner",  "digit",
                                         "face", "bomb",      "emblem", "glow",     "lock"};
    const bool knownShape = std::find_if(std::begin(kKinds), std::end(kKinds),
                                         [&](const char* k) { return draw.shape.kind == k; }) != std::end(kKinds);
    const bool knownDirection = draw.shape.direction == "up" || draw.shape.direction == "down" ||
                                draw.shape.direction == "left" || draw.shape.direction == "right";
    // The sizes are tested as !(size >= 1), which also refuses a value that is not a number; size
    // < 1 would let it through.
    if (!knownShape || !knownDirection || !(size[0] >= 1) || !(size[1] >= 1) || size[0] > kMaxPieceSide ||
        size[1] > kMaxPieceSide || points < 3 || points > 64 || count < 1 || count > 64 || !(draw.shape.cell >= 1) ||
        value < 0 || value > 9) {
        error = d.path +
                ": a shape is rect, roundRect, circle, triangle (up/down/left/right), ring, star (3 to 64 "
                "points), checker (cell of 1 or more), smile, spinner (1 to 64 dots), digit (value 0 to 9), face, "
                "bomb, emblem, glow or lock, "
                "sized 1 to 2048";
        return false;
    }
    draw.shape.id =
        int(std::find_if(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return draw.shape.kind == k; }) -
            std::begin(kKinds));
    draw.shape.down = draw.shape.direction == "down";
    draw.shape.right = draw.shape.direction == "right";
    draw.shape.sideways = draw.shape.right || draw.shape.direction == "left";
    draw.shape.points = int(points);
    draw.shape.count = int(count);
    // count is at least 1 here, so the remainder is defined: a lit of 10 with 8 dots means dot 2.
    // A negative lit stays negative, which the spinner's own remainder allows for.
    draw.shape.lit = int(lit % count);
    draw.shape.value = int(value);
    // A fraction of a pixel is dropped, as the callers do when they walk the pixels, so the shape
    // fills exactly the area that is drawn: 20.7 is 20 for both.
    draw.shape.w = float(int(size[0]));
    draw.shape.h = float(int(size[1]));
    return true;
}

// A picture's lettering drawn over it; `inked` counts the pixels it covered.
// `box` (x, y, width, height), when given, places it instead of its own position and size.
bool DrawLettering(const Description& d, const rapidjson::Value& s, const PictureTexts* texts, PackedImage& image,
                   int& inked, std::string& error, const float* box = nullptr);
}  // namespace

// Works in three steps: read and check every sprite, place them together, then draw each at its
// place. Nothing can be drawn sooner, because the image's size depends on all the pieces. fonts
// holds the results of PackFont by name, and may be null as long as no sprite places a font.
bool PackAtlas(const Description& d, PackedAtlas& out, std::string& error,
               const std::map<std::string, PackedFont>* fonts) {
    out = PackedAtlas();
    const rapidjson::Value& root = *d.document;
    // A textureSize of 0 leaves the size to the packing, with maxSize as its limit.
    int64_t padding = 1, maxSize = 1024, textureSize = 0;
    if (!GetInt(d, root, "padding", padding, error) || !GetInt(d, root, "maxSize", maxSize, error) ||
        !GetInt(d, root, "textureSize", textureSize, error))
        return false;
    auto sprites = root.FindMember("sprites");
    if (sprites == root.MemberEnd() || !sprites->value.IsArray() || sprites->value.Empty()) {
        error = d.path + ": an atlas lists its \"sprites\"";
        return false;
    }
    std::string filter = "bilinear";
    if (!GetString(d, root, "filter", filter, error)) return false;
    if (filter != "bilinear" && filter != "point") {
        error = d.path + ": \"filter\" is bilinear or point";
        return false;
    }
    out.pointFilter = filter == "point";
    auto ui = root.FindMember("uiAtlas");
    if (ui != root.MemberEnd()) {
        if (!ui->value.IsObject()) {
            error = d.path + ": \"uiAtlas\" is a JSON object";
            return false;
        }
        if (!GetString(d, ui->value, "object", out.uiObject, error) ||
            !GetString(d, ui->value, "shader", out.uiShader, error) ||
            !GetFloat(d, ui->value, "pixelSize", out.uiPixelSize, error))
            return false;
        if (out.uiObject.empty() || out.uiShader.empty() || !(out.uiPixelSize >= 0.25f && out.uiPixelSize <= 4.0f)) {
            error = d.path + ": \"uiAtlas\" names its object and shader, with a pixel size of 0.25 to 4";
            return false;
        }
        out.uiAtlas = true;
    }
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 & 999 is
    // 992. maxSize need not be one itself; with 1000 the image ends at 512.
    if (padding < 0 || padding > 64 || maxSize < 16 || maxSize > 8192 ||
        (textureSize != 0 && (textureSize < 16 || textureSize > maxSize || (textureSize & (textureSize - 1)) != 0))) {
        error = d.path + ": padding 0 to 64, maxSize 16 to 8192, textureSize a power of two up to maxSize";
        return false;
    }
    // These lists and out.sprites run in parallel: entry i of each belongs to the same sprite, so
    // every pass through the loop adds one to each, an empty one where it does not apply.
    std::vector<Piece> pieces;
    std::vector<ShapeDraw> draws;
    std::vector<PackedImage> sheets;              // a font's glyph sheet per piece, empty for a shape
    std::vector<const rapidjson::Value*> labels;  // a sprite's lettering over its shape, or null
    for (const rapidjson::Value& s : sprites->value.GetArray()) {
        if (!s.IsObject()) {
            error = d.path + ": a sprite is a JSON object";
            return false;
        }
        PackedSprite sprite;
        ShapeDraw draw;
        PackedImage sheet;
        float size[2] = {0, 0}, border[4] = {0, 0, 0, 0}, trim[4] = {0, 0, 0, 0};
        std::string font;
        if (!GetString(d, s, "name", sprite.name, error) || !GetString(d, s, "font", font, error) ||
            !GetFloats(d, s, "border", border, 4, error) || !GetFloats(d, s, "trim", trim, 4, error))
            return false;
        if (font.empty()) {
            if (!ReadShape(d, s, draw, size, error)) return false;
        } else {
            // The empty iterator only gives the expression a value when there are no fonts. The
            // null test comes first in the condition below, so it is not compared.
            auto found = fonts != nullptr ? fonts->find(font) : std::map<std::string, PackedFont>::const_iterator();
            if (fonts == nullptr || found == fonts->end()) {
                error =
                    d.path + ": sprite \"" + sprite.name + "\" places font \"" + font + "\", which no font describes";
                return false;
            }
            // The sprite gets its size from the font's used area and not from a "size" in the
            // description.
            sheet = FontSheet(found->second);
            if (sheet.width > kMaxPieceSide || sheet.height > kMaxPieceSide) {
                error = d.path + ": the glyph sheet of font \"" + font + "\" is larger than 2048 a side";
                return false;
            }
            size[0] = float(sheet.width);
            size[1] = float(sheet.height);
        }
        if (sprite.name.empty()) {
            error = d.path + ": every sprite has a name";
            return false;
        }
        for (float t : trim) {
            if (!(t >= 0 && t <= 256)) {
                error = d.path + ": sprite \"" + sprite.name + "\" trims 0 to 256 pixels a side";
                return false;
            }
        }
        for (const PackedSprite& other : out.sprites) {
            if (other.name == sprite.name) {
                error = d.path + ": the sprite \"" + sprite.name + "\" appears twice";
                return false;
            }
        }
        sprite.width = int(size[0]);
        sprite.height = int(size[1]);
        // Border and trim are both listed as left, right, top, bottom, which is not the clockwise
        // order one may expect.
        sprite.borderLeft = int(border[0]);
        sprite.borderRight = int(border[1]);
        sprite.borderTop = int(border[2]);
        sprite.borderBottom = int(border[3]);
        sprite.paddingLeft = int(trim[0]);
        sprite.paddingRight = int(trim[1]);
        sprite.paddingTop = int(trim[2]);
        sprite.paddingBottom = int(trim[3]);
        pieces.push_back(Piece{sprite.width, sprite.height});
        draws.push_back(draw);
        sheets.push_back(std::move(sheet));
        auto label = s.FindMember("label");
        if (label != s.MemberEnd() && !label->value.IsObject()) {
            error = d.path + ": sprite \"" + sprite.name + "\"'s \"label\" is a lettering object";
            return false;
        }
        labels.push_back(label != s.MemberEnd() ? &label->value : nullptr);
        out.sprites.push_back(sprite);
    }
    PackedImage& image = out.image;
    const int limit = textureSize != 0 ? int(textureSize) : int(maxSize);
    if (!PackShelves(pieces, int(padding), limit, image.width, image.height)) {
        error = d.path + ": the sprites do not fit in " + std::to_string(limit) + " x " + std::to_string(limit);
        return false;
    }
    // The places stay valid when the image grows to the fixed size, as that adds empty room on the
    // right and below. The packing was limited to textureSize, so it cannot have come out larger.
    if (textureSize != 0) image.width = image.height = int(textureSize);
    // Starts as transparent black, which is what remains in the padding between the sprites.
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        PackedSprite& sprite = out.sprites[i];
        sprite.x = pieces[i].x;
        sprite.y = pieces[i].y;
        // A finished glyph sheet is copied row by row, since the rows of the atlas are longer than
        // the sheet's.
        if (!sheets[i].rgba.empty()) {
            const size_t row = size_t(sprite.width) * 4;
            for (int py = 0; py < sprite.height; ++py)
                std::memcpy(&image.rgba[(size_t(sprite.y + py) * size_t(image.width) + size_t(sprite.x)) * 4],
                            &sheets[i].rgba[size_t(py) * row], row);
            continue;
        }
        for (int py = 0; py < sprite.height; ++py) {
            for (int px = 0; px < sprite.width; ++px) {
                float rgba[4];
                ShadePixel(draws[i], px, py, rgba);
                // The pixels are written and not blended, because the pieces do not overlap and
                // the ground is empty. Lettering, in contrast, is blended over the finished shape.
                uint8_t* p = &image.rgba[(size_t(sprite.y + py) * size_t(image.width) + size_t(sprite.x + px)) * 4];
                for (int c = 0; c < 4; ++c) p[c] = ToByte(rgba[c]);
            }
        }
        // The label gets no texts, so it has no dictionary and no language: DrawLettering then
        // refuses a "key" as well as a "text" with Latin letters in it, and what is left are
        // digits and signs.
        if (labels[i] != nullptr) {
            // Inside the part the trim keeps.
            const float box[4] = {float(sprite.x + sprite.paddingLeft), float(sprite.y + sprite.paddingTop),
                                  float(sprite.width - sprite.paddingLeft - sprite.paddingRight),
                                  float(sprite.height - sprite.paddingTop - sprite.paddingBottom)};
            int inked = 0;
            if (!DrawLettering(d, *labels[i], nullptr, image, inked, error, box)) return false;
        }
    }
    return true;
}

// Paints background, shapes, figures and lettering in order into one image, then works out the
// sprite's trim. entry is one raw image of the description and may be null, and letteredPixels, if
// given, gets the sum over all its lettering.
bool PackPicture(const Description& d, PackedPicture& out, std::string& error, const PictureTexts* texts,
                 const rapidjson::Value* entry, int* letteredPixels) {
    out = PackedPicture();
    if (letteredPixels != nullptr) *letteredPixels = 0;
    const rapidjson::Value& root = *d.document;
    // A raw image's own drawing stands in for the picture's, member by member.
    auto own = [&](const char* key) -> const rapidjson::Value& {
        // An entry that has "shapes" replaces the whole list and does not add to it. Anything but
        // size, background and shapes is read from the description's root.
        return entry != nullptr && entry->IsObject() && entry->HasMember(key) ? *entry : root;
    };
    float size[2] = {0, 0}, background[4] = {0, 0, 0, 0};
    if (!GetFloats(d, own("size"), "size", size, 2, error) ||
        !GetFloats(d, own("background"), "background", background, 4, error))
        return false;
    if (!(size[0] >= 1) || !(size[1] >= 1) || size[0] > kMaxPieceSide || size[1] > kMaxPieceSide) {
        error = d.path + ": a picture is 1 to 2048 pixels a side";
        return false;
    }
    PackedImage& image = out.image;
    image.width = int(size[0]);
    image.height = int(size[1]);
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    // The four channels of the background repeat through the buffer, hence i % 4.
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = ToByte(background[i % 4]);
    const rapidjson::Value& shapeSource = own("shapes");
    auto shapes = shapeSource.FindMember("shapes");
    if (shapes != shapeSource.MemberEnd()) {
        if (!shapes->value.IsArray()) {
            error = d.path + ": \"shapes\" is an array";
            return false;
        }
        // The list is painted in its order, so later shapes cover earlier ones.
        for (const rapidjson::Value& s : shapes->value.GetArray()) {
            auto kind = s.IsObject() ? s.FindMember("shape") : s.MemberEnd();
            if (kind != s.MemberEnd() && kind->value.IsString() && std::string(kind->value.GetString()) == "text") {
                int inked = 0;
                if (!DrawLettering(d, s, texts, image, inked, error)) return false;
                // Lets the caller see how much text reached the image, or that none did.
                if (letteredPixels != nullptr) *letteredPixels += inked;
                continue;
            }
            // Drawn over what is there.
            auto over = [&](int x, int y, const float* rgba) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
                uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
                // The usual "over" blend for colours without alpha multiplied in. Half-opaque red
                // on opaque blue gives a = 0.5 + 1 x 0.5 = 1, and red and blue of 0.5 each. Where
                // both are fully transparent a is 0, and the test below avoids the division.
                const float under = float(p[3]) / 255.0f, a = rgba[3] + under * (1 - rgba[3]);
                for (int c = 0; c < 3; ++c)
                    p[c] = ToByte(a > 0 ? (rgba[c] * rgba[3] + float(p[c]) / 255.0f * under * (1 - rgba[3])) / a : 0);
                p[3] = ToByte(a);
            };
            if (kind != s.MemberEnd() && kind->value.IsString() && std::string(kind->value.GetString()) == "figure") {
                float figureSize[2] = {0, 0}, at[2] = {0, 0};
                if (!GetFloats(d, s, "size", figureSize, 2, error) || !GetFloats(d, s, "position", at, 2, error))
                    return false;
                if (!(figureSize[0] >= 1) || !(figureSize[1] >= 1) || figureSize[0] > kMaxPieceSide ||
                    figureSize[1] > kMaxPieceSide) {
                    error = d.path + ": a figure is 1 to 2048 pixels a side";
                    return false;
                }
                // The drawer of figures comes in through texts, so a picture packed without texts
                // cannot hold a figure.
                if (texts == nullptr || texts->figures == nullptr) {
                    error = d.path + ": a \"figure\" shape is drawn only where the figures are made";
                    return false;
                }
                PackedImage drawn;
                if (!texts->figures->Draw(d, s, int(figureSize[0]), int(figureSize[1]), drawn, error)) return false;
                // floor and not a cast, which would round a negative position towards zero: -0.5
                // belongs to pixel -1, not 0.
                const int x0 = int(std::floor(at[0])), y0 = int(std::floor(at[1]));
                for (int py = 0; py < drawn.height; ++py)
                    for (int px = 0; px < drawn.width; ++px) {
                        const uint8_t* q = &drawn.rgba[(size_t(py) * size_t(drawn.width) + size_t(px)) * 4];
                        const float rgba[4] = {float(q[0]) / 255.0f, float(q[1]) / 255.0f, float(q[2]) / 255.0f,
                                               float(q[3]) / 255.0f};
                        over(x0 + px, y0 + py, rgba);
                    }
                continue;
            }
            ShapeDraw draw;
            float shapeSize[2] = {0, 0}, position[2] = {0, 0};
            if (!s.IsObject() || !ReadShape(d, s, draw, shapeSize, error) ||
                !GetFloats(d, s, "position", position, 2, error)) {
                if (error.empty()) error = d.path + ": a shape is a JSON object";
                return false;
            }
            const int x0 = int(std::floor(position[0])), y0 = int(std::floor(position[1]));
            for (int py = 0; py < int(shapeSize[1]); ++py) {
                for (int px = 0; px < int(shapeSize[0]); ++px) {
                    const int x = x0 + px, y = y0 + py;
                    // The same test as in over, made here first so that pixels off the picture are
                    // not shaded for nothing.
                    if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                    float rgba[4];
                    ShadePixel(draw, px, py, rgba);
                    over(x, y, rgba);
                }
            }
        }
    }
    // Read from the root even when entry has a drawing of its own.
    auto sprite = root.FindMember("sprite");
    if (sprite != root.MemberEnd()) {
        bool trim = false;
        if (!sprite->value.IsObject() || !GetBool(d, sprite->value, "trim", trim, error)) {
            if (error.empty()) error = d.path + ": \"sprite\" is a JSON object";
            return false;
        }
        out.sprite = true;
        // The box starts inside out, so the first pixel sets all four sides, and maxX = -1 means
        // that none was found. Without trim every pixel counts and the box is the whole image.
        int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (!trim || image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] != 0) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        if (maxX < 0) {
            error = d.path + ": a trimmed sprite needs an opaque pixel";
            return false;
        }
        out.trimX = minX;
        out.trimWidth = maxX - minX + 1;
        out.trimHeight = maxY - minY + 1;
        // Example: an image 100 high with ink in rows 10 to 79 from the top gives trimHeight = 70
        // and trimY = 100 - 1 - 79 = 20, the empty rows under the ink.
        out.trimY = image.height - 1 - maxY;  // rows from the bottom
    }
    return true;
}

namespace {
// UTF-8 to code points; false for a malformed text.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const uint8_t c = uint8_t(text[i]);
        // The length comes from the lead byte's top bits: 0 is one byte, 110 two, 1110 three and
        // 11110 four. Everything else, such as a continuation byte in the first place, gives 0 and
        // fails. Text cut off in the middle of a character fails as well.
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + size_t(length) > text.size()) return false;
        // The mask keeps the lead byte's data bits, and each further byte adds six. For C3 A9 that
        // is 3, then 3 x 64 + 41 = 233, or U+00E9.
        uint32_t cp = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const uint8_t next = uint8_t(text[i + size_t(k)]);
            if ((next >> 6) != 2) return false;
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(cp);
        i += size_t(length);
    }
    return true;
}

// Owns a library and one face, and closes them on every way out of PackFont. Both may be null when
// opening stopped halfway. It must not be copied, as two owners would close the same handles.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace() {
        // The face goes first: closing the library destroys the faces that are still open, and the
        // face's handle would then be stale.
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};
}  // namespace

// Renders the listed characters at one pixel size, packs them on shelves and notes metrics and
// kerning. Glyphs are sized in a first loop and drawn after the packing, so their bitmaps are kept
// until then.
bool PackFont(const Description& d, PackedFont& out, std::string& error) {
    out = PackedFont();
    const rapidjson::Value& root = *d.document;
    std::string file = "DejaVuSans.ttf", characters;
    int64_t size = 0, padding = 1, maxSize = 1024;
    if (!GetString(d, root, "file", file, error) || !GetInt(d, root, "size", size, error) ||
        !GetString(d, root, "characters", characters, error) || !GetInt(d, root, "padding", padding, error) ||
        !GetInt(d, root, "maxSize", maxSize, error))
        return false;
    // Only the DejaVu files the system's package installs, by plain name.
    if (file.empty() || file.find('/') != std::string::npos || file.rfind("DejaVu", 0) != 0) {
        error = d.path + ": \"file\" names a DejaVu font of fonts-dejavu-core, such as DejaVuSans.ttf";
        return false;
    }
    if (size < 4 || size > 256 || padding < 0 || padding > 64 || maxSize < 16 || maxSize > 8192) {
        error = d.path + ": size 4 to 256, padding 0 to 64, maxSize 16 to 8192";
        return false;
    }
    std::vector<uint32_t> codePoints;
    if (!DecodeUtf8(characters, codePoints) || codePoints.empty()) {
        error = d.path + ": \"characters\" lists the glyphs in UTF-8";
        return false;
    }
    auto ui = root.FindMember("uiFont");
    if (ui != root.MemberEnd()) {
        if (!ui->value.IsObject()) {
            error = d.path + ": \"uiFont\" is a JSON object";
            return false;
        }
        if (!GetString(d, ui->value, "object", out.uiObject, error) ||
            !GetString(d, ui->value, "atlas", out.uiAtlas, error) ||
            !GetString(d, ui->value, "sprite", out.uiSprite, error))
            return false;
        auto symbols = ui->value.FindMember("symbols");
        if (symbols != ui->value.MemberEnd()) {
            if (!symbols->value.IsArray()) {
                error = d.path + ": \"symbols\" is a list of {\"sequence\", \"sprite\"}";
                return false;
            }
            for (const rapidjson::Value& sym : symbols->value.GetArray()) {
                std::pair<std::string, std::string> symbol;
                // An item that is no object skips the reading and leaves both names empty, so the
                // next check reports it.
                if (sym.IsObject() && (!GetString(d, sym, "sequence", symbol.first, error) ||
                                       !GetString(d, sym, "sprite", symbol.second, error)))
                    return false;
                if (symbol.first.empty() || symbol.second.empty()) {
                    error = d.path + ": a symbol names its sequence and sprite";
                    return false;
                }
                out.uiSymbols.push_back(symbol);
            }
        }
        // The toolkit's glyph table holds one UTF-16 code unit per glyph.
        const bool basic = std::all_of(codePoints.begin(), codePoints.end(), [](uint32_t cp) { return cp <= 0xFFFF; });
        if (out.uiObject.empty() || out.uiAtlas.empty() || out.uiSprite.empty() || !basic) {
            error = d.path + ": \"uiFont\" names its object, atlas and sprite, for characters up to U+FFFF";
            return false;
        }
        out.uiFont = true;
    }
    // "art": glyphs drawn as a game's lettering rather than white coverage: shaded from "top" to "bottom" over
    // the figures' height inside a rim of "outline" pixels in "outlineColor". A label's colour still tints them.
    struct {
        bool on = false;
        float outline = 0, outlineColor[4] = {0.2f, 0.2f, 0.2f, 1}, top[4] = {1, 1, 1, 1}, bottom[4] = {1, 1, 1, 1};
    } art;
    auto artMember = root.FindMember("art");
    if (artMember != root.MemberEnd()) {
        if (!artMember->value.IsObject()) {
            error = d.path + ": \"art\" is a JSON object";
            return false;
        }
        const rapidjson::Value& a = artMember->value;
        if (!GetFloat(d, a, "outline", art.outline, error) ||
            !ReadColor(d, a, "outlineColor", art.outlineColor, error) || !ReadColor(d, a, "top", art.top, error) ||
            !ReadColor(d, a, "bottom", art.bottom, error))
            return false;
        if (!(art.outline >= 0 && art.outline <= 16)) {
            error = d.path + ": the art's outline is 0 to 16 pixels";
            return false;
        }
        art.on = true;
    }
    // Sorted and made unique, so a character listed twice gets one glyph, and the order in which
    // the description lists them does not change the result.
    std::sort(codePoints.begin(), codePoints.end());
    codePoints.erase(std::unique(codePoints.begin(), codePoints.end()), codePoints.end());
    // The file is looked up in the folder of kBuiltinFontFile; without a slash in that path the
    // folder part is empty.
    const std::string path =
        std::string(kBuiltinFontFile).substr(0, std::string(kBuiltinFontFile).rfind('/') + 1) + file;
    FreeTypeFace ft;
    // The calls depend on each other and stop at the first failure. A width of 0 tells FreeType to
    // use the height for both.
    if (FT_Init_FreeType(&ft.library) != 0 || FT_New_Face(ft.library, path.c_str(), 0, &ft.face) != 0 ||
        FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(size)) != 0) {
        error = d.path + ": could not open " + path + " (fonts-dejavu-core)";
        return false;
    }
    out.size = int(size);
    out.padding = int(padding);
    // FreeType gives these metrics in 64ths of a pixel, so the shift by 6 yields whole pixels:
    // 1216 is 19.
    out.lineHeight = int(ft.face->size->metrics.height >> 6);
    out.baseline = int(ft.face->size->metrics.ascender >> 6);
    std::vector<Piece> pieces;
    std::vector<std::vector<uint8_t>> bitmaps;
    for (uint32_t cp : codePoints) {
        if (FT_Load_Char(ft.face, cp, FT_LOAD_RENDER) != 0) {
            error = d.path + ": the font has no glyph for U+" + std::to_string(cp);
            return false;
        }
        // The slot belongs to the face and is overwritten by the next load, so metrics and bitmap
        // are copied out within this pass.
        const FT_GlyphSlot g = ft.face->glyph;
        PackedGlyph glyph;
        glyph.codePoint = cp;
        glyph.width = int(g->bitmap.width);
        glyph.height = int(g->bitmap.rows);
        glyph.offsetX = g->bitmap_left;
        // FreeType measures upwards from the baseline, the table downwards from the line's top.
        // With a baseline of 15 and a glyph that rises 11 above it, the offset is 4.
        glyph.offsetY = out.baseline - g->bitmap_top;
        glyph.advance = int(g->advance.x >> 6);
        std::vector<uint8_t> bitmap(size_t(glyph.width) * size_t(glyph.height));
        // The source rows are pitch bytes apart, which can be more than the glyph's width, so they
        // are copied one by one into a tight buffer.
        for (int row = 0; row < glyph.height; ++row)
            std::memcpy(&bitmap[size_t(row) * size_t(glyph.width)], g->bitmap.buffer + row * g->bitmap.pitch,
                        size_t(glyph.width));
        if (art.on && glyph.width > 0 && glyph.height > 0) {
            // The rim grows the glyph by its width on every side, and the pen moves past both rims: a label sizes
            // itself by its glyphs' advances, so a rim hanging over them was drawn outside the label.
            const int grow = int(std::ceil(art.outline));
            // An outline of 1.5 grows by 2: a glyph 10 wide becomes 14, an advance of 11 becomes
            // 15, and an offsetY of 4 becomes 2. offsetX stays, so the letter itself moves 2 to
            // the right within its wider advance.
            glyph.width += 2 * grow;
            glyph.height += 2 * grow;
            glyph.offsetY -= grow;
            glyph.advance += 2 * grow;
        }
        // A space has no pixels but still gets a piece of 1 x 1, which keeps pieces, bitmaps and
        // glyphs in step. The size kept in the glyph stays 0.
        pieces.push_back(Piece{std::max(glyph.width, 1), std::max(glyph.height, 1)});
        bitmaps.push_back(std::move(bitmap));
        out.glyphs.push_back(glyph);
    }
    // Tries each ordered pair of characters, a before b, so the time grows with the square of the
    // list. Pairs that move by less than a whole pixel to the right, or not at all, come out as 0
    // and are left out.
    if (FT_HAS_KERNING(ft.face)) {
        for (uint32_t a : codePoints) {
            for (uint32_t b : codePoints) {
                FT_Vector delta;
                if (FT_Get_Kerning(ft.face, FT_Get_Char_Index(ft.face, a), FT_Get_Char_Index(ft.face, b),
                                   FT_KERNING_DEFAULT, &delta) == 0 &&
                    (delta.x >> 6) != 0)
                    out.kerning.push_back(PackedFont::Kerning{a, b, int(delta.x >> 6)});
            }
        }
    }
    PackedImage& image = out.image;
    if (!PackShelves(pieces, int(padding), int(maxSize), image.width, image.height)) {
        error = d.path + ": the glyphs do not fit in " + std::to_string(maxSize) + " x " + std::to_string(maxSize);
        return false;
    }
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    // The shading runs over a figure's height, from the line's cap height down to its baseline.
    const float shadeTop = float(out.baseline) - float(size) * 0.74f, shadeHeight = float(size) * 0.74f;
    for (size_t i = 0; i < pieces.size(); ++i) {
        PackedGlyph& glyph = out.glyphs[i];
        glyph.x = pieces[i].x;
        glyph.y = pieces[i].y;
        if (art.on) {
            const int grow = int(std::ceil(art.outline));
            // Takes the growth off again to get the size of the stored bitmap. A glyph without
            // pixels was not grown, so w is 0 or less here and the loop below skips it.
            const int w = glyph.width - 2 * grow, h = glyph.height - 2 * grow;
            // The letter's coverage at a point of the grown glyph; the margin round the bitmap
            // reads as 0, so the rim can be searched past its edge.
            auto cover = [&](int x, int y) {
                const int cx = x - grow, cy = y - grow;
                if (cx < 0 || cy < 0 || cx >= w || cy >= h) return 0.0f;
                return float(bitmaps[i][size_t(cy) * size_t(w) + size_t(cx)]) / 255.0f;
            };
            for (int row = 0; row < glyph.height && w > 0; ++row) {
                // The shading follows the place in the line and not in the glyph, so letters of
                // different heights share one run of colour. What lies above or below the range
                // keeps the end colours.
                const float t = std::clamp((float(glyph.offsetY + row) - shadeTop) / shadeHeight, 0.0f, 1.0f);
                for (int col = 0; col < glyph.width; ++col) {
                    // The rim is the strongest coverage within reach of the pixel, which widens
                    // the letter by the outline. The reach fades over the last pixel: with an
                    // outline of 2 it is 1 up to a distance of 1.5 and 0 from 2.5 on.
                    float rim = 0;
                    for (int dy = -grow; dy <= grow; ++dy)
                        for (int dx = -grow; dx <= grow; ++dx) {
                            const float reach =
                                std::clamp(art.outline + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                            rim = std::max(rim, cover(col + dx, row + dy) * reach);
                        }
                    // The letter is laid over its rim. With half coverage, a full rim and an
                    // opaque outline the pixel is opaque, and half its colour comes from the
                    // letter and half from the outline.
                    const float inside = cover(col, row), a = inside + rim * art.outlineColor[3] * (1 - inside);
                    uint8_t* p = &image.rgba[(size_t(glyph.y + row) * size_t(image.width) + size_t(glyph.x + col)) * 4];
                    for (int c = 0; c < 3; ++c) {
                        const float body = art.top[c] + (art.bottom[c] - art.top[c]) * t;
                        const float mixed =
                            inside * body + rim * art.outlineColor[3] * (1 - inside) * art.outlineColor[c];
                        p[c] = ToByte(a > 0 ? mixed / a : 0);
                    }
                    p[3] = ToByte(a);
                }
            }
            continue;
        }
        for (int row = 0; row < glyph.height; ++row) {
            for (int col = 0; col < glyph.width; ++col) {
                uint8_t* p = &image.rgba[(size_t(glyph.y + row) * size_t(image.width) + size_t(glyph.x + col)) * 4];
                // Without art the colour is white throughout and the letter's form is in the alpha
                // alone.
                p[0] = p[1] = p[2] = 255;
                p[3] = bitmaps[i][size_t(row) * size_t(glyph.width) + size_t(col)];
            }
        }
    }
    return true;
}

namespace {
// The lettering's faces, opened once a thread (a face's size and glyph slot change as it draws, so threads
// drawing pictures side by side each have their own): DejaVu Sans (regular and bold) for what they hold, IPA
// Gothic for the kana and kanji they do not.
struct LetteringFaces {
    FT_Library library = nullptr;
    FT_Face latin = nullptr, latinBold = nullptr, cjk = nullptr;
    // A constructor cannot return a failure, so it is kept here and DrawLettering reports it.
    // Since the faces are made once, a thread that failed keeps failing and does not try again.
    std::string error;

    // If one open fails the later ones are not tried and their faces stay null, so the faces may
    // be used only while error is empty.
    LetteringFaces() {
        const std::string dejavu =
            std::string(kBuiltinFontFile).substr(0, std::string(kBuiltinFontFile).rfind('/') + 1);
        const std::string ipa = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
        if (FT_Init_FreeType(&library) != 0 ||
            FT_New_Face(library, (dejavu + "DejaVuSans.ttf").c_str(), 0, &latin) != 0 ||
            FT_New_Face(library, (dejavu + "DejaVuSans-Bold.ttf").c_str(), 0, &latinBold) != 0 ||
            FT_New_Face(library, ipa.c_str(), 0, &cjk) != 0)
            error = "lettering needs DejaVu Sans (fonts-dejavu-core) and " + ipa + " (fonts-ipafont-gothic)";
    }
    // The library closes its faces with it, as the thread ends.
    ~LetteringFaces() {
        if (library != nullptr) FT_Done_FreeType(library);
    }
    // A copy would close the same library a second time.
    LetteringFaces(const LetteringFaces&) = delete;
    LetteringFaces& operator=(const LetteringFaces&) = delete;
};

// Opens the faces at a thread's first lettering. The reference is good for that thread alone. It
// is const, yet the faces behind its pointers still change when a size is set or a glyph is
// loaded.
const LetteringFaces& Faces() {
    static thread_local const LetteringFaces faces;
    return faces;
}

// One character with the face it is drawn from. The face is borrowed from the calling thread's
// LetteringFaces.
struct LetterGlyph {
    FT_Face face;
    uint32_t codePoint;
    bool embolden;
};

// Loads a glyph at the face's current size, emboldened where the face has no bold cut; rendered when asked.
bool LoadLetter(const LetterGlyph& g, bool render) {
    // Loaded without rendering, as the outline has to be thickened before it becomes pixels;
    // embedded bitmaps are left out for the same reason.
    if (FT_Load_Char(g.face, g.codePoint, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    // This can widen the advance too, so measuring and drawing both go through LoadLetter.
    // Measuring by other means would give widths that do not match the drawn lines.
    if (g.embolden) FT_GlyphSlot_Embolden(g.face->glyph);
    return !render || FT_Render_Glyph(g.face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

// Picks the text, gives each character a face, searches the type size that fits, collects coverage
// in a buffer the size of the box, and blends rim and letters into the image. The checks come
// before any drawing. A "text" wins over a "key", and a "key" over the raw image's caption.
bool DrawLettering(const Description& d, const rapidjson::Value& s, const PictureTexts* texts, PackedImage& image,
                   int& inked, std::string& error, const float* box) {
    inked = 0;
    float size[2] = {0, 0}, position[2] = {0, 0}, fill[4] = {1, 1, 1, 1}, outline[4] = {0, 0, 0, 0};
    float outlineWidth = 0;
    std::string key, literal, align = "center";
    bool bold = true;
    // "fill2", when given, is the letters' colour at their foot, shading down from "fill" at their top.
    const bool shaded = s.HasMember("fill2");
    float foot[4] = {1, 1, 1, 1};
    if (!GetFloats(d, s, "size", size, 2, error) || !GetFloats(d, s, "position", position, 2, error) ||
        !ReadColor(d, s, "fill", fill, error) || !ReadColor(d, s, "fill2", foot, error) ||
        !ReadColor(d, s, "outline", outline, error) || !GetFloat(d, s, "outlineWidth", outlineWidth, error) ||
        !GetString(d, s, "key", key, error) || !GetString(d, s, "text", literal, error) ||
        !GetString(d, s, "align", align, error) || !GetBool(d, s, "bold", bold, error))
        return false;
    // An atlas passes the sprite's visible part, which takes the place of position and size before
    // they are checked, so a label on a sprite less than 4 pixels high or wide is refused.
    if (box != nullptr) {
        position[0] = box[0];
        position[1] = box[1];
        size[0] = box[2];
        size[1] = box[3];
    }
    if (!(size[0] >= 4) || !(size[1] >= 4) || size[0] > kMaxPieceSide || size[1] > kMaxPieceSide ||
        !(outlineWidth >= 0 && outlineWidth <= 8) || (align != "center" && align != "left" && align != "right")) {
        error = d.path + ": lettering is 4 to 2048 a side, its outline 0 to 8 wide, aligned center, left or right";
        return false;
    }
    std::string text = literal;
    // A word spelt out on a sprite or picture every device shows reads in one language only: such icons draw a
    // sign, and words come from the dictionary (a label, or a picture under "Localize/<language>/").
    if (std::any_of(literal.begin(), literal.end(),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) &&
        (texts == nullptr || !texts->inLanguageFolder)) {
        error = d.path + ": lettering spells \"" + literal +
                "\" on a picture every language shows; draw a sign (an emblem) or letter a dictionary text in a "
                "label or under \"Localize/<language>/\"";
        return false;
    }
    if (text.empty()) {
        // The caption is taken only when the shape has no key of its own, so one picture can mix
        // fixed words with a word that differs between its raw images.
        if (key.empty() && texts != nullptr) key = texts->caption;
        if (key.empty()) {
            error = d.path + ": lettering names a dictionary \"key\" or a \"text\", or the raw image its \"caption\"";
            return false;
        }
        auto found = texts != nullptr && texts->dictionary != nullptr ? texts->dictionary->find(key)
                                                                      : CaptionDictionary::const_iterator();
        // The null tests come before the comparison with end(), since the iterator is an empty one
        // when there is no dictionary.
        if (texts == nullptr || texts->dictionary == nullptr || found == texts->dictionary->end()) {
            error = d.path + ": lettering draws \"" + key + "\", which the dictionary does not hold";
            return false;
        }
        if (texts->languageNeutral) {
            error = d.path + ": lettering draws \"" + key +
                    "\" on a raw image whose path is the same for every language; a label over it reads the text "
                    "in the device's language, or the image lies under \"Localize/<language>/\"";
            return false;
        }
        // The dictionary's pair holds the Japanese text first; every other language gets the
        // second.
        text = texts->language == "ja" ? found->second.first : found->second.second;
    }
    const LetteringFaces& faces = Faces();
    if (!faces.error.empty()) {
        error = d.path + ": " + faces.error;
        return false;
    }
    std::vector<uint32_t> codePoints;
    if (!DecodeUtf8(text, codePoints) || codePoints.empty()) {
        error = d.path + ": lettering \"" + text + "\" is not UTF-8 text";
        return false;
    }
    // Lines of glyphs, each from the first face that holds it.
    std::vector<std::vector<LetterGlyph>> lines(1);
    // Bold has its own cut in the Latin face. The other face has one cut, so its glyphs are marked
    // to be thickened instead.
    FT_Face latin = bold ? faces.latinBold : faces.latin;
    for (uint32_t cp : codePoints) {
        // An empty line stays in the list and takes up its height.
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        // Index 0 is the missing glyph. A character below U+2E80 that the Latin face lacks still
        // gets a try in the second face, and those from U+2E80 up go there directly.
        if (cp < 0x2E80 && FT_Get_Char_Index(latin, cp) != 0)
            lines.back().push_back({latin, cp, false});
        else if (FT_Get_Char_Index(faces.cjk, cp) != 0)
            lines.back().push_back({faces.cjk, cp, bold});
        else {
            error = d.path + ": no face of the lettering holds U+" + std::to_string(cp);
            return false;
        }
    }
    const int boxW = int(size[0]), boxH = int(size[1]);
    // Room for the rim and one more pixel at each side; an outline of 2 keeps 3 free.
    const int margin = int(std::ceil(outlineWidth)) + 1;
    // The largest size whose lines fit the box.
    int pixels = std::max(6, int(float(boxH - 2 * margin) / (1.18f * float(lines.size()))));
    std::vector<int> widths;
    int ascent = 0, lineHeight = 0;
    // Starts from the size the height allows and goes down by one until the widest line fits too.
    // A box 40 high with an outline of 2 starts at 34 / 1.18, so 28. At 6 the search ends whether
    // the text fits or not, and what sticks out is cut off at the box.
    for (;; --pixels) {
        // A line may mix both faces, so both are set on every pass. The size that ended the loop
        // stays set and is the one the drawing below uses.
        FT_Set_Pixel_Sizes(latin, 0, FT_UInt(pixels));
        FT_Set_Pixel_Sizes(faces.cjk, 0, FT_UInt(pixels));
        ascent = int(std::lround(float(pixels) * 0.93f));
        lineHeight = int(std::lround(float(pixels) * 1.18f));
        widths.assign(lines.size(), 0);
        int widest = 0;
        for (size_t l = 0; l < lines.size(); ++l) {
            for (const LetterGlyph& g : lines[l]) {
                if (!LoadLetter(g, false)) {
                    error = d.path + ": the lettering's glyph U+" + std::to_string(g.codePoint) + " does not load";
                    return false;
                }
                widths[l] += int(g.face->glyph->advance.x >> 6);
            }
            widest = std::max(widest, widths[l]);
        }
        // The height is tested against the whole box, but the width against the box without its
        // margins.
        if (pixels <= 6 || (widest <= boxW - 2 * margin && lineHeight * int(lines.size()) <= boxH)) break;
    }
    // Coverage in the box, then the outline as the coverage grown by its width.
    std::vector<float> cover(size_t(boxW) * size_t(boxH), 0.0f);
    const int top = (boxH - lineHeight * int(lines.size())) / 2;
    for (size_t l = 0; l < lines.size(); ++l) {
        // Left and right keep the margin clear for the rim. Centred text halves what is left over,
        // and that is negative for a line that did not fit, so it is cut on both sides.
        int pen = align == "left" ? margin : align == "right" ? boxW - margin - widths[l] : (boxW - widths[l]) / 2;
        // For 28 pixels a line is 33 high and the ascent 26. In a box of 40 the text starts at 3,
        // and the baseline is 3 + 2 + 26 = 31.
        const int baseline = top + int(l) * lineHeight + (lineHeight - pixels) / 2 + ascent;
        for (const LetterGlyph& g : lines[l]) {
            if (!LoadLetter(g, true)) {
                error = d.path + ": the lettering's glyph U+" + std::to_string(g.codePoint) + " does not render";
                return false;
            }
            const FT_GlyphSlot slot = g.face->glyph;
            for (int row = 0; row < int(slot->bitmap.rows); ++row)
                for (int col = 0; col < int(slot->bitmap.width); ++col) {
                    const int x = pen + slot->bitmap_left + col, y = baseline - slot->bitmap_top + row;
                    if (x < 0 || y < 0 || x >= boxW || y >= boxH) continue;
                    float& c = cover[size_t(y) * size_t(boxW) + size_t(x)];
                    // Where glyphs touch, the stronger coverage stays. Adding them could pass 1
                    // and would make the seam heavier.
                    c = std::max(c, float(slot->bitmap.buffer[row * slot->bitmap.pitch + col]) / 255.0f);
                }
            pen += int(slot->advance.x >> 6);
        }
    }
    std::vector<float> rim(cover.size(), 0.0f);
    // The search costs a square of pixels for each pixel of the box, so it is left out when the
    // rim would not be seen.
    if (outlineWidth > 0 && outline[3] > 0) {
        const int r = int(std::ceil(outlineWidth));
        for (int y = 0; y < boxH; ++y)
            for (int x = 0; x < boxW; ++x) {
                float best = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= boxW || sy >= boxH) continue;
                        // A soft edge over the last pixel of the width.
                        const float reach =
                            std::clamp(outlineWidth + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
                        // The rim is found from the finished coverage of all lines and not glyph
                        // by glyph, so the outline of one letter cannot cover its neighbour.
                        best = std::max(best, cover[size_t(sy) * size_t(boxW) + size_t(sx)] * reach);
                    }
                rim[size_t(y) * size_t(boxW) + size_t(x)] = best;
            }
    }
    // The rows the letters ink, over which a shaded fill runs from its top colour to its foot colour.
    int inkTop = boxH, inkBottom = 0;
    // Without ink the top stays below the bottom, and the test in the next loop then leaves the
    // shading out.
    for (int y = 0; y < boxH; ++y)
        for (int x = 0; x < boxW; ++x)
            if (cover[size_t(y) * size_t(boxW) + size_t(x)] > 0) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
    const int x0 = int(std::floor(position[0])), y0 = int(std::floor(position[1]));
    // The same blend as in PackPicture, with the alpha given apart from the colour because it is
    // coverage times the colour's own alpha.
    auto over = [&](uint8_t* p, const float* colour, float alpha) {
        const float under = float(p[3]) / 255.0f, a = alpha + under * (1 - alpha);
        for (int c = 0; c < 3; ++c)
            p[c] = ToByte(a > 0 ? (colour[c] * alpha + float(p[c]) / 255.0f * under * (1 - alpha)) / a : 0);
        p[3] = ToByte(a);
    };
    for (int y = 0; y < boxH; ++y) {
        float rowFill[4];
        const float t =
            shaded && inkBottom > inkTop ? std::clamp(float(y - inkTop) / float(inkBottom - inkTop), 0.0f, 1.0f) : 0.0f;
        // Without a "fill2" t stays 0, so the row has the plain fill and the default foot colour
        // has no effect. The alpha runs along with the colour.
        for (int c = 0; c < 4; ++c) rowFill[c] = fill[c] + (foot[c] - fill[c]) * t;
        for (int x = 0; x < boxW; ++x) {
            const int ix = x0 + x, iy = y0 + y;
            if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) continue;
            const size_t at = size_t(y) * size_t(boxW) + size_t(x);
            uint8_t* p = &image.rgba[(size_t(iy) * size_t(image.width) + size_t(ix)) * 4];
            // The rim also lies under the letters, so it has to be blended first. The letters'
            // soft edges then fade into the outline and not into the picture behind it.
            if (rim[at] > 0) over(p, outline, rim[at] * outline[3]);
            if (cover[at] > 0) over(p, rowFill, cover[at] * rowFill[3]);
            // A pixel counts from half coverage on, and only where it falls inside the image, so
            // text pushed off the picture does not count.
            if (cover[at] >= 0.5f) ++inked;
        }
    }
    return true;
}

// The "<language>" of a path under a "Localize/<language>/" folder, else empty.
std::string LanguageFolderOf(const std::string& path) {
    // "Picture/Localize/ja/title.png" gives "ja". "MyLocalize/ja/title.png" gives nothing, as the
    // folder's name must start the path or follow a slash, and so does "Localize/ja", which has no
    // slash after the language.
    const std::string folder = "Localize/";
    const size_t at = path.find(folder);
    if (at != std::string::npos && (at == 0 || path[at - 1] == '/')) {
        const size_t end = path.find('/', at + folder.size());
        if (end != std::string::npos) return path.substr(at + folder.size(), end - at - folder.size());
    }
    return std::string();
}

// An empty language folder, as in "Localize//a.png", does not count as one.
bool UnderLanguageFolder(const std::string& path) { return !LanguageFolderOf(path).empty(); }

// The language a raw image is drawn in: its own, else its "Localize/<language>/" folder, else English.
std::string RawLanguage(const std::string& path, const std::string& given) {
    // The value is handed on unchecked, and PackRawPictures refuses what is neither "ja" nor "en".
    if (!given.empty()) return given;
    const std::string folder = LanguageFolderOf(path);
    return folder.empty() ? "en" : folder;
}
}  // namespace

// Collects the texts lettering can draw from the m_dictionary table: column 0 is the key, column 2
// the text drawn for "ja" and column 4 the one for the other languages.
CaptionDictionary CaptionDictionaryOf(const DescriptionSet& set) {
    CaptionDictionary out;
    for (const MasterTable& t : set.tables) {
        // Tables with fewer than five columns are passed over, as are short rows below, so the
        // fixed column numbers stay within the row.
        if (t.name != "m_dictionary" || t.columns.size() < 5) continue;
        for (const auto& row : t.rows)
            if (row.size() >= 5 && row[0])
                out[*row[0]] = {row[2].value_or(std::string()), row[4].value_or(std::string())};
    }
    return out;
}

// Makes an image for each entry of "raw", in their order. A description without "raw" succeeds
// with an empty list.
bool PackRawPictures(const Description& d, const CaptionDictionary* dictionary, std::vector<RawPicture>& out,
                     std::string& error, const PictureFigures* figures) {
    out.clear();
    const rapidjson::Value& root = *d.document;
    auto list = root.FindMember("raw");
    if (list == root.MemberEnd()) return true;
    if (!list->value.IsArray()) {
        error = d.path + ": \"raw\" is an array of {\"path\", \"version\", \"tag\"}";
        return false;
    }
    // Raw images drawn alike (no shapes of their own, the same language and caption) are drawn once.
    std::map<std::pair<std::string, std::string>, RawPicture> alike;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        RawPicture raw;
        PictureTexts texts;
        texts.dictionary = dictionary;
        texts.figures = figures;
        std::string language;
        if (!entry.IsObject() || !GetString(d, entry, "path", raw.path, error) ||
            !GetString(d, entry, "language", language, error) ||
            !GetString(d, entry, "caption", texts.caption, error)) {
            if (error.empty()) error = d.path + ": a raw image is a JSON object";
            return false;
        }
        raw.language = texts.language = RawLanguage(raw.path, language);
        // Both flags come from the path alone and are opposites. A "language" given in the entry
        // picks the text but does not turn a neutral path into a language's own.
        texts.languageNeutral = !UnderLanguageFolder(raw.path);
        texts.inLanguageFolder = !texts.languageNeutral;
        if (raw.language != "ja" && raw.language != "en") {
            error = d.path + ": raw image " + raw.path + " is drawn in \"ja\" or \"en\"";
            return false;
        }
        // An entry that changes the drawing is neither looked up nor stored, because the key of
        // language and caption says nothing about its shapes.
        const bool ownDrawing = entry.HasMember("shapes") || entry.HasMember("size") || entry.HasMember("background");
        auto same = alike.find({raw.language, texts.caption});
        if (!ownDrawing && same != alike.end()) {
            raw.image = same->second.image;
            raw.letteredPixels = same->second.letteredPixels;
        } else {
            PackedPicture picture;
            if (!PackPicture(d, picture, error, &texts, &entry, &raw.letteredPixels)) return false;
            raw.image = std::move(picture.image);
            // The copy has to be stored before raw is moved into the list, since its image is gone
            // from raw after that.
            if (!ownDrawing) alike.emplace(std::make_pair(raw.language, texts.caption), raw);
        }
        out.push_back(std::move(raw));
    }
    return true;
}

// Cuts the empty room right of and below the glyphs off a font's image. The top left corner stays
// where it is, so the glyphs' positions hold in the sheet unchanged.
PackedImage FontSheet(const PackedFont& font) {
    int width = 0, height = 0;
    for (const PackedGlyph& g : font.glyphs) {
        // A glyph without pixels counts as 1 x 1, as PackFont placed it. One that ends at x = 22
        // with a padding of 1 makes the sheet at least 23 wide, even if the image is 32.
        width = std::max(width, g.x + std::max(g.width, 1) + font.padding);
        height = std::max(height, g.y + std::max(g.height, 1) + font.padding);
    }
    PackedImage sheet;
    // At least one pixel, for a font without glyphs, and at most the image itself, so the copy
    // below does not read past its rows.
    sheet.width = std::min(std::max(width, 1), font.image.width);
    sheet.height = std::min(std::max(height, 1), font.image.height);
    sheet.rgba.resize(size_t(sheet.width) * size_t(sheet.height) * 4);
    for (int y = 0; y < sheet.height; ++y)
        std::memcpy(&sheet.rgba[size_t(y) * size_t(sheet.width) * 4],
                    &font.image.rgba[size_t(y) * size_t(font.image.width) * 4], size_t(sheet.width) * 4);
    return sheet;
}

// Restates a packed font as the table of glyphs for the UI, with positions measured in the sheet's
// sprite, not in the whole atlas.
UIFontTable MakeUIFontTable(const PackedFont& font, const PackedSprite& sheet) {
    UIFontTable table;
    table.charSize = font.lineHeight;
    table.baseOffset = font.baseline;
    // The paddings are part of the size here, and the glyphs below are shifted by the left and top
    // ones, so both refer to the same corner.
    table.texWidth = sheet.paddingLeft + sheet.width + sheet.paddingRight;
    table.texHeight = sheet.paddingTop + sheet.height + sheet.paddingBottom;
    for (const PackedGlyph& g : font.glyphs) {
        UIFontGlyph glyph;
        glyph.index = int(g.codePoint);
        glyph.x = g.x + sheet.paddingLeft;
        glyph.y = g.y + sheet.paddingTop;
        glyph.width = g.width;
        glyph.height = g.height;
        glyph.offsetX = g.offsetX;
        glyph.offsetY = g.offsetY;
        glyph.advance = g.advance;
        // Kerning is filed with the right-hand glyph as a flat list of pairs, first the character
        // before it and then the amount. If "V" after "A" moves by -1, the entry of "V" holds 65,
        // -1.
        for (const PackedFont::Kerning& k : font.kerning) {
            if (k.second != g.codePoint) continue;
            glyph.kerning.push_back(int(k.first));
            glyph.kerning.push_back(k.amount);
        }
        table.glyphs.push_back(std::move(glyph));
    }
    return table;
}

bool EncodePicturePng(const PackedImage& image, std::vector<uint8_t>& png) {
    // The encoder reads rows as textures store them, bottom first.
    const size_t row = size_t(image.width) * 4;
    // The flipped copy must live until the encoder returns, as the image reference is built on its
    // memory.
    std::vector<uint8_t> stored(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(stored.data() + size_t(image.height - 1 - y) * row, image.rgba.data() + size_t(y) * row, row);
    ImageReference reference(image.width, image.height, int(row), kTexFormatRGBA32, stored.data());
    return EncodeImageToPNG(reference, png);
}

// The caller gets the new object and looks after it, or null when the texture could not be set up,
// in which case the object is destroyed here.
Morva::Texture2D* ToTexture(const PackedImage& image, const std::string& name, bool pointFilter) {
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    texture->Reset();
    texture->SetName(name.c_str());
    if (!texture->InitTexture(image.width, image.height, kTexFormatRGBA32, 0, 1)) {
        DestroySingleObject(texture);
        return nullptr;
    }
    // Point filtering comes with clamped edges; otherwise the settings stay as they were after
    // Reset.
    if (pointFilter) {
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
    }
    uint8_t* pixels = texture->GetRawImageData();
    const size_t row = size_t(image.width) * 4;
    // Row 0 of the packed image is the top and goes to the last row of the texture, matching the
    // flip in EncodePicturePng.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels + size_t(image.height - 1 - y) * row, image.rgba.data() + size_t(y) * row, row);
    return texture;
}

}  // namespace SampleData
