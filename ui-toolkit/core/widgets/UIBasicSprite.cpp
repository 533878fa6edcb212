/*
 * Builds the quads of a sprite and appends them to the caller's vertex, UV and colour lists. Fill
 * stores the outer and inner UV rectangles, then dispatches on the sprite type to a plain, sliced,
 * tiled, partly filled or per-edge configurable fill, which reads the drawing rectangle and colour
 * and adds four entries per quad to each list. The sliced, filled and advanced fills work through
 * shared scratch arrays that must be refilled before each use. Property setters ignore equal
 * values and otherwise mark the widget as changed.
 */
#include "ui-toolkit/core/widgets/UIBasicSprite.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Texture.h"

namespace {
using SVec2 = MorvaEngine::Vector2;
using SVec3 = MorvaEngine::Vector3;
using SVec4 = MorvaEngine::Vector4;
using SColor32 = MorvaEngine::Color32;

// The shared corner scratch of every fill (main thread only, fills never nest).
SVec2 s_SpriteTempPos[4];
// The scratch arrays carry two layouts. For FilledFill and RadialCut they are four corners in the
// order bottom-left, top-left, top-right, bottom-right. After SliceBoundaries, the x values are
// four column boundaries and the y values four row boundaries, so a single element is not a corner
// there.
SVec2 s_SpriteTempUVs[4];

// The engine's lerp: t clamped to [0, 1] first.
inline float SpriteLerp(float a, float b, float t) {
    // The clamp keeps a cut inside its range: a fraction slightly above 1 from float division
    // still gives b, never a coordinate beyond it.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * t;
}
inline float SpriteClamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Counts what the list already held before this fill too. Only the vertices are measured, because
// each quad adds four entries to all three lists and so they grow together.
inline bool SpriteListFull(BetterList<SVec3>* verts) { return verts->size >= UIBasicSprite::kMaxFillVertices; }

// Appends one quad: positions (x0, y0) to (x1, y1), coordinates (u0, v0) to (u1, v1), one colour. Written
// in place, field by field: a quad built on the stack and copied stalls on store forwarding.
inline void SpriteQuad(BetterList<SVec3>* verts, BetterList<SVec2>* uvs, BetterList<SColor32>* cols, float x0, float y0,
                       float x1, float y1, float u0, float v0, float u1, float v1, SColor32 c) {
    // Corners go bottom-left, top-left, top-right, bottom-right. SpriteQuadFromTemp and RadialCut
    // rely on the same order, so changing it here alone would make the fills disagree.
    SVec3* p = verts->AddSlots(4);
    p[0].x = x0, p[0].y = y0, p[0].z = 0.0f;
    p[1].x = x0, p[1].y = y1, p[1].z = 0.0f;
    p[2].x = x1, p[2].y = y1, p[2].z = 0.0f;
    p[3].x = x1, p[3].y = y0, p[3].z = 0.0f;
    SVec2* t = uvs->AddSlots(4);
    t[0].x = u0, t[0].y = v0;
    t[1].x = u0, t[1].y = v1;
    t[2].x = u1, t[2].y = v1;
    t[3].x = u1, t[3].y = v0;
    SColor32* k = cols->AddSlots(4);
    k[0] = c, k[1] = c, k[2] = c, k[3] = c;
}

// One quad from the four corners of the scratch arrays.
inline void SpriteQuadFromTemp(BetterList<SVec3>* verts, BetterList<SVec2>* uvs, BetterList<SColor32>* cols,
                               SColor32 c) {
    SVec3* p = verts->AddSlots(4);
    SVec2* t = uvs->AddSlots(4);
    for (int i = 0; i < 4; ++i) {
        p[i].x = s_SpriteTempPos[i].x, p[i].y = s_SpriteTempPos[i].y, p[i].z = 0.0f;
        t[i] = s_SpriteTempUVs[i];
    }
    SColor32* k = cols->AddSlots(4);
    k[0] = c, k[1] = c, k[2] = c, k[3] = c;
}

// Corners of a piece of the rectangles: fractions fx0..fx1, fy0..fy1 of v and of u.
void SpritePieceCorners(SVec4 v, SVec4 u, float fx0, float fx1, float fy0, float fy1) {
    // Corners 0 and 1 share the left side, 2 and 3 the right, 0 and 3 the bottom, 1 and 2 the top.
    // Taking the same fractions of position and UV keeps the piece showing the part of the image
    // it covers.
    s_SpriteTempPos[0].x = s_SpriteTempPos[1].x = SpriteLerp(v.x, v.z, fx0);
    s_SpriteTempPos[2].x = s_SpriteTempPos[3].x = SpriteLerp(v.x, v.z, fx1);
    s_SpriteTempPos[0].y = s_SpriteTempPos[3].y = SpriteLerp(v.y, v.w, fy0);
    s_SpriteTempPos[1].y = s_SpriteTempPos[2].y = SpriteLerp(v.y, v.w, fy1);
    s_SpriteTempUVs[0].x = s_SpriteTempUVs[1].x = SpriteLerp(u.x, u.z, fx0);
    s_SpriteTempUVs[2].x = s_SpriteTempUVs[3].x = SpriteLerp(u.x, u.z, fx1);
    s_SpriteTempUVs[0].y = s_SpriteTempUVs[3].y = SpriteLerp(u.y, u.w, fy0);
    s_SpriteTempUVs[1].y = s_SpriteTempUVs[2].y = SpriteLerp(u.y, u.w, fy1);
}

bool FlipsX(UIBasicSpriteFlip f) { return f == UIBasicSpriteFlip::Horizontally || f == UIBasicSpriteFlip::Both; }
bool FlipsY(UIBasicSpriteFlip f) { return f == UIBasicSpriteFlip::Vertically || f == UIBasicSpriteFlip::Both; }

// Sliced and advanced minimum: the border (scaled) taken to a whole, even number, at least 2.
int32_t SpriteMinimum(float borderSum) {
    // Borders of 5 and 6 at pixel size 1 sum to 11, which becomes 12. The INT32_MAX test stops the
    // increment from overflowing, and a sum of zero or less ends at 2.
    int32_t m = MorvaEngine::Mathf::RoundToInt(borderSum);
    if ((m & 1) == 1 && m < INT32_MAX) ++m;
    return m > 2 ? m : 2;
}
}  // namespace

// --- Properties ---

void UIBasicSprite::set_type(Type value) {
    if (mType == value) return;
    mType = value;
    MarkAsChanged();
}

void UIBasicSprite::set_flip(Flip value) {
    if (mFlip == value) return;
    mFlip = value;
    MarkAsChanged();
}

void UIBasicSprite::set_fillDirection(FillDirection value) {
    if (mFillDirection == value) return;
    mFillDirection = value;
    mChanged = true;
}

void UIBasicSprite::set_fillAmount(float value) {
    // Clamping comes before the comparison, so setting 1.5 on a sprite already at 1 counts as no
    // change and triggers no rebuild.
    float val = MorvaEngine::Mathf::Clamp01(value);
    if (mFillAmount == val) return;
    mFillAmount = val;
    mChanged = true;
}

void UIBasicSprite::set_invert(bool value) {
    if (mInvert == value) return;
    mInvert = value;
    mChanged = true;
}

int32_t UIBasicSprite::get_minWidth() {
    Type t = get_type();
    if (t == Type::Sliced || t == Type::Advanced) {
        // The border holds left, bottom, right, top in x, y, z, w, in unscaled units. Multiplying
        // by the pixel size gives the drawn size, the same scaling SlicedFill and AdvancedFill
        // use.
        Vector4 b = get_border() * get_pixelSize();
        return SpriteMinimum(b.x + b.z);
    }
    return UIWidget::get_minWidth();
}

int32_t UIBasicSprite::get_minHeight() {
    Type t = get_type();
    if (t == Type::Sliced || t == Type::Advanced) {
        Vector4 b = get_border() * get_pixelSize();
        return SpriteMinimum(b.y + b.w);
    }
    return UIWidget::get_minHeight();
}

bool UIBasicSprite::get_hasBorder() {
    Vector4 b = get_border();
    return b.x != 0.0f || b.y != 0.0f || b.z != 0.0f || b.w != 0.0f;
}

MorvaEngine::Vector4 UIBasicSprite::get_drawingUVs() const {
    // A flip swaps the UV ends and leaves the positions alone, so the quad keeps its corner order
    // while the image is mirrored. The result is packed as left, bottom, right, top of the drawn
    // quad, so x may be greater than z.
    const Rect& o = mOuterUV;
    switch (mFlip) {
        case Flip::Horizontally:
            return Vector4{o.get_xMax(), o.get_yMin(), o.get_xMin(), o.get_yMax()};
        case Flip::Vertically:
            return Vector4{o.get_xMin(), o.get_yMax(), o.get_xMax(), o.get_yMin()};
        case Flip::Both:
            return Vector4{o.get_xMax(), o.get_yMax(), o.get_xMin(), o.get_yMin()};
        default:
            return Vector4{o.get_xMin(), o.get_yMin(), o.get_xMax(), o.get_yMax()};
    }
}

MorvaEngine::Color32 UIBasicSprite::get_drawingColor() {
    Color c = mColor;
    // The widget's final alpha replaces the alpha of its own colour rather than multiplying it.
    c.a = finalAlpha;
    // Premultiplication precedes the linear conversion and the order changes the result: red 0.5
    // at alpha 0.5 becomes 0.25 here and then about 0.047 in linear space. At alpha 1 the
    // multiplication would change nothing, so it is skipped.
    if (get_premultipliedAlpha() && c.a != 1.0f) {
        c.r *= c.a;
        c.g *= c.a;
        c.b *= c.a;
    }
    // Only red, green and blue are converted; alpha is coverage and stays as it is.
    if (MorvaEngine::QualitySettings::get_activeColorSpace() == MorvaEngine::ColorSpace::Linear) {
        c.r = std::pow(c.r, 2.2f);
        c.g = std::pow(c.g, 2.2f);
        c.b = std::pow(c.b, 2.2f);
    }
    return Color32::FromColor(c);
}

// --- Fills ---

void UIBasicSprite::Fill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols, Rect outer,
                         Rect inner) {
    // Both rectangles must be stored before the dispatch, since the fills take no UV arguments and
    // read these members. A type outside the five cases adds no geometry.
    mOuterUV = outer;
    mInnerUV = inner;
    switch (get_type()) {
        case Type::Simple:
            SimpleFill(verts, uvs, cols);
            break;
        case Type::Sliced:
            SlicedFill(verts, uvs, cols);
            break;
        case Type::Tiled:
            TiledFill(verts, uvs, cols);
            break;
        case Type::Filled:
            FilledFill(verts, uvs, cols);
            break;
        case Type::Advanced:
            AdvancedFill(verts, uvs, cols);
            break;
        default:
            break;
    }
}

void UIBasicSprite::SimpleFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    // The dimensions are left, bottom, right, top. The whole outer UV rectangle is stretched over
    // them, borders included.
    Vector4 v = get_drawingDimensions();
    Vector4 u = get_drawingUVs();
    Color32 c = get_drawingColor();
    SpriteQuad(verts, uvs, cols, v.x, v.y, v.z, v.w, u.x, u.y, u.z, u.w, c);
}

// Works out the three by three grid for SlicedFill and AdvancedFill: v is the drawn rectangle, b
// the border already scaled by pixel size. Cell (x, y) then lies between boundaries x and x + 1
// across, and y and y + 1 up.
void UIBasicSprite::SliceBoundaries(Vector4 v, Vector4 b) {
    Vector2* p = s_SpriteTempPos;
    Vector2* t = s_SpriteTempUVs;
    p[0].x = v.x;
    p[0].y = v.y;
    p[3].x = v.z;
    p[3].y = v.w;
    // A flip must swap the border widths along with the UVs, or the right border's image would be
    // squeezed into the left border's width. With a rectangle from 0 to 100, left border 10 and
    // right border 20, the columns are 0, 10, 80, 100 normally and 0, 20, 90, 100 when flipped.
    if (FlipsX(mFlip)) {
        p[1].x = v.x + b.z;
        p[2].x = v.z - b.x;
        t[0].x = mOuterUV.get_xMax();
        t[1].x = mInnerUV.get_xMax();
        t[2].x = mInnerUV.get_xMin();
        t[3].x = mOuterUV.get_xMin();
    } else {
        p[1].x = v.x + b.x;
        p[2].x = v.z - b.z;
        t[0].x = mOuterUV.get_xMin();
        t[1].x = mInnerUV.get_xMin();
        t[2].x = mInnerUV.get_xMax();
        t[3].x = mOuterUV.get_xMax();
    }
    if (FlipsY(mFlip)) {
        p[1].y = v.y + b.w;
        p[2].y = v.w - b.y;
        t[0].y = mOuterUV.get_yMax();
        t[1].y = mInnerUV.get_yMax();
        t[2].y = mInnerUV.get_yMin();
        t[3].y = mOuterUV.get_yMin();
    } else {
        p[1].y = v.y + b.y;
        p[2].y = v.w - b.w;
        t[0].y = mOuterUV.get_yMin();
        t[1].y = mInnerUV.get_yMin();
        t[2].y = mInnerUV.get_yMax();
        t[3].y = mOuterUV.get_yMax();
    }
}

void UIBasicSprite::SlicedFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    Vector4 b = get_border() * get_pixelSize();
    // Without a border there is nothing to slice, so one quad replaces nine.
    if (b.x == 0.0f && b.y == 0.0f && b.z == 0.0f && b.w == 0.0f) {
        SimpleFill(verts, uvs, cols);
        return;
    }
    Color32 c = get_drawingColor();
    Vector4 v = get_drawingDimensions();
    SliceBoundaries(v, b);
    const Vector2* p = s_SpriteTempPos;
    const Vector2* t = s_SpriteTempUVs;
    for (int32_t x = 0; x < 3; ++x) {
        int32_t x2 = x + 1;
        for (int32_t y = 0; y < 3; ++y) {
            // Only Invisible matters in this mode: any other centre type is stretched over the
            // middle cell like the rest.
            if (centerType == AdvancedType::Invisible && x == 1 && y == 1) continue;
            int32_t y2 = y + 1;
            SpriteQuad(verts, uvs, cols, p[x].x, p[y].y, p[x2].x, p[y2].y, t[x].x, t[y].y, t[x2].x, t[y2].y, c);
        }
    }
}

void UIBasicSprite::TiledFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!managed::IsAlive(tex)) return;
    const float px = get_pixelSize();
    // One tile is the inner UV rectangle in texels times the pixel size: a UV width of 0.25 on a
    // 256 texel texture at pixel size 1 gives 64. The outer rectangle is not used, so borders do
    // not appear in tiled sprites.
    Vector2 size{mInnerUV.get_width() * static_cast<float>(tex->get_width()) * px,
                 mInnerUV.get_height() * static_cast<float>(tex->get_height()) * px};
    // The size is also the loop step below. Nothing is drawn for tiles under 2 units, which bounds
    // the quad count and rules out a zero step that would never advance.
    if (size.x < 2.0f || size.y < 2.0f) return;
    Color32 c = get_drawingColor();
    Vector4 v = get_drawingDimensions();
    float ux0 = mInnerUV.get_xMin(), ux1 = mInnerUV.get_xMax();
    float uy0 = mInnerUV.get_yMin(), uy1 = mInnerUV.get_yMax();
    // Swapping the ends mirrors each tile in itself; tiling still starts at the bottom-left. The
    // swap has to come before the loops so that the cut UVs are measured from the flipped start.
    if (FlipsX(mFlip)) std::swap(ux0, ux1);
    if (FlipsY(mFlip)) std::swap(uy0, uy1);
    // No column means no quad in any row: an unbounded height would otherwise never end.
    if (!(v.x < v.z)) return;
    // Rows run from the bottom up, and the last row and column are cut instead of squeezed. With
    // 64 wide tiles over a width of 150, the third tile starts at 128, keeps 22 / 64 = 0.34375 of
    // its width, and its UV stops at the same fraction.
    for (float y0 = v.y; y0 < v.w; y0 += size.y) {
        float y1 = y0 + size.y;
        float tv = uy1;
        if (y1 > v.w) {
            tv = SpriteLerp(uy0, uy1, (v.w - y0) / size.y);
            y1 = v.w;
        }
        for (float x0 = v.x; x0 < v.z; x0 += size.x) {
            if (SpriteListFull(verts)) return;
            float x1 = x0 + size.x;
            float tu = ux1;
            if (x1 > v.z) {
                tu = SpriteLerp(ux0, ux1, (v.z - x0) / size.x);
                x1 = v.z;
            }
            SpriteQuad(verts, uvs, cols, x0, y0, x1, y1, ux0, uy0, tu, tv, c);
        }
    }
}

void UIBasicSprite::FilledFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    // An almost empty fill adds no quad at all. RadialCut uses the same threshold for each of its
    // pieces.
    if (mFillAmount < 0.001f) return;
    Vector4 v = get_drawingDimensions();
    Vector4 u = get_drawingUVs();
    Color32 c = get_drawingColor();

    if (mFillDirection == FillDirection::Horizontal || mFillDirection == FillDirection::Vertical) {
        if (mFillDirection == FillDirection::Horizontal) {
            // Position and UV shrink by the same fraction, so the image is cropped, not squashed.
            // For a sprite from 0 to 200 at 0.25, the normal fill keeps 0 to 50 and the inverted
            // one keeps 150 to 200.
            float fill = (v.z - v.x) * mFillAmount;
            float uvFill = (u.z - u.x) * mFillAmount;
            if (mInvert) {
                v.x = v.z - fill;
                u.x = u.z - uvFill;
            } else {
                v.z = v.x + fill;
                u.z = u.x + uvFill;
            }
        } else {
            float fill = (v.w - v.y) * mFillAmount;
            float uvFill = (u.w - u.y) * mFillAmount;
            if (mInvert) {
                v.y = v.w - fill;
                u.y = u.w - uvFill;
            } else {
                v.w = v.y + fill;
                u.w = u.y + uvFill;
            }
        }
    }

    // The linear fills are already cropped at this point and fall through to the single quad at
    // the end. A full radial fill does the same, as it needs no cut.
    Vector2* p = s_SpriteTempPos;
    Vector2* t = s_SpriteTempUVs;
    p[0] = Vector2{v.x, v.y};
    p[1] = Vector2{v.x, v.w};
    p[2] = Vector2{v.z, v.w};
    p[3] = Vector2{v.z, v.y};
    t[0] = Vector2{u.x, u.y};
    t[1] = Vector2{u.x, u.w};
    t[2] = Vector2{u.z, u.w};
    t[3] = Vector2{u.z, u.y};

    if (mFillAmount < 1.0f) {
        if (mFillDirection == FillDirection::Radial90) {
            // The pivot is corner 0, so the normal fill sweeps counterclockwise from the bottom
            // edge and the inverted one clockwise from the left edge.
            if (RadialCut(p, t, mFillAmount, mInvert, 0)) SpriteQuadFromTemp(verts, uvs, cols, c);
            return;
        }
        if (mFillDirection == FillDirection::Radial180) {
            for (int32_t side = 0; side < 2; ++side) {
                float fx0 = side == 0 ? 0.0f : 0.5f;
                float fx1 = side == 0 ? 0.5f : 1.0f;
                // RadialCut moves the scratch corners in place, so each half must be rebuilt from
                // the untouched v and u before it is cut.
                SpritePieceCorners(v, u, fx0, fx1, 0.0f, 1.0f);
                // Each half covers 0.5 of the amount, and the halves fill one after the other. At
                // 0.75 the left half gets 1.5, clamped to 1, and the right half gets 0.5;
                // inverted, the right half is the full one.
                float val = mInvert ? mFillAmount * 2.0f - static_cast<float>(1 - side)
                                    : mFillAmount * 2.0f - static_cast<float>(side);
                // Corner 3 of the left half and corner 0 of the right half are the same point, the
                // bottom middle of the sprite. RadialCut reverses the flag for odd corners, so
                // passing the same value for both halves keeps one sweep direction across the
                // seam.
                if (RadialCut(p, t, SpriteClamp01(val), !mInvert, (side + 3) % 4))
                    SpriteQuadFromTemp(verts, uvs, cols, c);
            }
            return;
        }
        if (mFillDirection == FillDirection::Radial360) {
            for (int32_t corner = 0; corner < 4; ++corner) {
                float fx0 = corner < 2 ? 0.0f : 0.5f;
                float fx1 = corner < 2 ? 0.5f : 1.0f;
                float fy0 = (corner == 0 || corner == 3) ? 0.0f : 0.5f;
                float fy1 = (corner == 0 || corner == 3) ? 0.5f : 1.0f;
                SpritePieceCorners(v, u, fx0, fx1, fy0, fy1);
                // The quarters run bottom-left, top-left, top-right, bottom-right, and the corner
                // diagonally opposite a quarter's own number is the one touching the sprite's
                // centre, so all four cuts turn around the centre.
                int32_t pivot = (corner + 2) % 4;
                // The pivot number also sets the filling order: counterclockwise from the top-left
                // quarter, or clockwise from the top-right one when inverted. At 0.625 the amount
                // is 2.5 quarters: normally top-left and bottom-left are full, bottom-right is
                // half filled, and top-right clamps to 0 and adds no quad.
                float val = mInvert ? mFillAmount * 4.0f - static_cast<float>(pivot)
                                    : mFillAmount * 4.0f - static_cast<float>(3 - pivot);
                if (RadialCut(p, t, SpriteClamp01(val), mInvert, pivot)) SpriteQuadFromTemp(verts, uvs, cols, c);
            }
            return;
        }
    }
    SpriteQuadFromTemp(verts, uvs, cols, c);
}

// Cuts positions and UVs in place around the given corner and returns whether anything is left to
// draw. On false the arrays are untouched and the caller must skip the quad.
bool UIBasicSprite::RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner) {
    if (fill < 0.001f) return false;
    // Going from one corner to the next swaps which neighbour lies across and which lies up, so
    // odd corners need the opposite sense to sweep the same way. The tests below depend on the
    // reversed value.
    if ((corner & 1) == 1) invert = !invert;
    if (!invert && fill > 0.999f) return true;
    float angle = SpriteClamp01(fill);
    // An inverted cut keeps the far side of the line, so the line starts at the full quarter turn
    // and moves back: a fill of 0.25 places it at 0.75 of 90 degrees. A full inverted fill gives
    // angle 0, which leaves the quad whole.
    if (invert) angle = 1.0f - angle;
    angle *= 1.5707964f;
    float cs = std::cos(angle);
    float sn = std::sin(angle);
    // The same cosine and sine go to both arrays, which cuts the image at the same proportional
    // place as the shape.
    RadialCut(xy, cs, sn, invert, corner);
    RadialCut(uv, cs, sn, invert, corner);
    return true;
}

// Moves corners so that the quad ends on a line from the pivot corner. i2 is opposite the pivot,
// i1 and i3 are its neighbours. When the line meets the quad beside the pivot's diagonal on the
// kept side, two corners coincide and the quad becomes a triangle.
void UIBasicSprite::RadialCut(Vector2* xy, float cos, float sin, bool invert, int32_t corner) {
    int32_t i0 = corner;
    int32_t i1 = (corner + 1) % 4;
    int32_t i2 = (corner + 2) % 4;
    int32_t i3 = (corner + 3) % 4;
    bool caseA = false, caseB = false;
    // Dividing by the larger value carries the point from the unit circle out to the edge of the
    // square. At 30 degrees, 0.866 and 0.5 become 1 and 0.577, so the line leaves through the
    // vertical side at 0.577 of its height. Equal values mean the line runs exactly to the
    // opposite corner.
    if (cos > sin) {
        sin /= cos;
        cos = 1.0f;
        caseA = true;
    } else if (sin > cos) {
        cos /= sin;
        sin = 1.0f;
        caseB = true;
    } else {
        cos = 1.0f;
        sin = 1.0f;
    }
    // For an even pivot, i1 is its vertical neighbour and i3 the horizontal one. On a 100 by 100
    // quad with corner 0 and fill 0.25, not inverted, i1 and i2 both end at (100, 41.4), leaving
    // the triangle above the bottom edge.
    if ((corner & 1) == 0) {
        if (caseA && !invert) {
            xy[i1].y = SpriteLerp(xy[i0].y, xy[i2].y, sin);
            xy[i2].y = xy[i1].y;
        } else if (caseB && invert) {
            xy[i2].x = SpriteLerp(xy[i0].x, xy[i2].x, cos);
            xy[i3].x = xy[i2].x;
        }
        if (invert)
            xy[i3].y = SpriteLerp(xy[i0].y, xy[i2].y, sin);
        else
            xy[i1].x = SpriteLerp(xy[i0].x, xy[i2].x, cos);
    } else {
        // The same geometry for an odd pivot, where i1 is the horizontal neighbour and i3 the
        // vertical one. Within a branch, i2 changes on one axis only and the last step reads its
        // other axis, so the interpolation there still sees the original corner.
        if (caseA && !invert) {
            xy[i2].y = SpriteLerp(xy[i0].y, xy[i2].y, sin);
            xy[i3].y = xy[i2].y;
        } else if (caseB && invert) {
            xy[i1].x = SpriteLerp(xy[i0].x, xy[i2].x, cos);
            xy[i2].x = xy[i1].x;
        }
        if (!invert)
            xy[i3].x = SpriteLerp(xy[i0].x, xy[i2].x, cos);
        else
            xy[i1].y = SpriteLerp(xy[i0].y, xy[i2].y, sin);
    }
}

// Takes both ends of x before those of y, unlike SpriteQuad, which takes one point and then the
// other. The colour is used as given, with no alpha or colour space step, so callers pass one that
// is already prepared.
void UIBasicSprite::Fill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols, float v0x,
                         float v1x, float v0y, float v1y, float u0x, float u1x, float u0y, float u1y, Color col) {
    SpriteQuad(verts, uvs, cols, v0x, v0y, v1x, v1y, u0x, u0y, u1x, u1y, Color32::FromColor(col));
}

void UIBasicSprite::AdvancedFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!managed::IsAlive(tex)) return;
    const float px = get_pixelSize();
    Vector4 b = get_border() * px;
    if (b.x == 0.0f && b.y == 0.0f && b.z == 0.0f && b.w == 0.0f) {
        SimpleFill(verts, uvs, cols);
        return;
    }
    // Converted once to the float colour that the Fill overload takes. Premultiplication and the
    // linear conversion are already in it.
    Color c = get_drawingColor().ToColor();
    Vector4 v = get_drawingDimensions();
    Vector2 tileSize{mInnerUV.get_width() * static_cast<float>(tex->get_width()) * px,
                     mInnerUV.get_height() * static_cast<float>(tex->get_height()) * px};
    // These sizes are the steps of the tiling loops. Unlike TiledFill, which gives up on tiny
    // tiles, this raises them to 1 so the edges and corners are still drawn and the loops advance.
    if (tileSize.x < 1.0f) tileSize.x = 1.0f;
    if (tileSize.y < 1.0f) tileSize.y = 1.0f;
    SliceBoundaries(v, b);
    const Vector2* p = s_SpriteTempPos;
    const Vector2* t = s_SpriteTempUVs;

    for (int32_t x = 0; x < 3; ++x) {
        int32_t x2 = x + 1;
        for (int32_t y = 0; y < 3; ++y) {
            int32_t y2 = y + 1;
            // Checked per cell here and again per tile in the loops, because one tiled cell can
            // reach the limit on its own. Returning keeps the quads added so far.
            if (SpriteListFull(verts)) return;
            const float cellLeft = p[x].x, cellRight = p[x2].x, cellBottom = p[y].y, cellTop = p[y2].y;
            if (x == 1 && y == 1) {
                if (centerType == AdvancedType::Tiled) {
                    // Tiles in both directions; a cell without width or height has none.
                    if (!(cellLeft < cellRight) || !(cellBottom < cellTop)) continue;
                    // The UV range of a tile is the middle section from SliceBoundaries, already
                    // flipped if needed, so no swap is required here. Each row works out its
                    // vertical cut once and all its tiles share it.
                    for (float y0 = cellBottom; y0 < cellTop; y0 += tileSize.y) {
                        float y1 = y0 + tileSize.y;
                        float v1 = t[y2].y;
                        if (y1 > cellTop) {
                            v1 = SpriteLerp(t[y].y, t[y2].y, (cellTop - y0) / tileSize.y);
                            y1 = cellTop;
                        }
                        for (float x0 = cellLeft; x0 < cellRight; x0 += tileSize.x) {
                            if (SpriteListFull(verts)) return;
                            float x1 = x0 + tileSize.x;
                            float u1 = t[x2].x;
                            if (x1 > cellRight) {
                                u1 = SpriteLerp(t[x].x, t[x2].x, (cellRight - x0) / tileSize.x);
                                x1 = cellRight;
                            }
                            Fill(verts, uvs, cols, x0, x1, y0, y1, t[x].x, u1, t[y].y, v1, c);
                        }
                    }
                } else if (centerType == AdvancedType::Sliced) {
                    Fill(verts, uvs, cols, cellLeft, cellRight, cellBottom, cellTop, t[x].x, t[x2].x, t[y].y, t[y2].y,
                         c);
                }
            } else if (x == 1) {
                // The bottom and top edges repeat only across; their height is the border and
                // their vertical UVs stay whole. An edge that is neither tiled nor sliced adds
                // nothing.
                AdvancedType edge = y == 0 ? bottomType : topType;
                if (edge == AdvancedType::Tiled) {
                    // For a cell from 0 to 50 and tiles of 20, the tiles start at 0, 20 and 40.
                    // The last would reach 60, so it ends at 50 and its UV stops halfway.
                    for (float x0 = cellLeft; x0 < cellRight; x0 += tileSize.x) {
                        if (SpriteListFull(verts)) return;
                        float x1 = x0 + tileSize.x;
                        float u1 = t[x2].x;
                        if (x1 > cellRight) {
                            u1 = SpriteLerp(t[x].x, t[x2].x, (cellRight - x0) / tileSize.x);
                            x1 = cellRight;
                        }
                        Fill(verts, uvs, cols, x0, x1, cellBottom, cellTop, t[x].x, u1, t[y].y, t[y2].y, c);
                    }
                } else if (edge == AdvancedType::Sliced) {
                    Fill(verts, uvs, cols, cellLeft, cellRight, cellBottom, cellTop, t[x].x, t[x2].x, t[y].y, t[y2].y,
                         c);
                }
            } else if (y == 1) {
                // The left and right edges mirror the case above: they repeat upwards only, and
                // the last tile is cut at the top.
                AdvancedType edge = x == 0 ? leftType : rightType;
                if (edge == AdvancedType::Tiled) {
                    for (float y0 = cellBottom; y0 < cellTop; y0 += tileSize.y) {
                        if (SpriteListFull(verts)) return;
                        float y1 = y0 + tileSize.y;
                        float v1 = t[y2].y;
                        if (y1 > cellTop) {
                            v1 = SpriteLerp(t[y].y, t[y2].y, (cellTop - y0) / tileSize.y);
                            y1 = cellTop;
                        }
                        Fill(verts, uvs, cols, cellLeft, cellRight, y0, y1, t[x].x, t[x2].x, t[y].y, v1, c);
                    }
                } else if (edge == AdvancedType::Sliced) {
                    Fill(verts, uvs, cols, cellLeft, cellRight, cellBottom, cellTop, t[x].x, t[x2].x, t[y].y, t[y2].y,
                         c);
                }
            } else {
                // Corners are never tiled: drawn when their row's or their column's edge is sliced.
                AdvancedType rowEdge = y == 0 ? bottomType : topType;
                AdvancedType columnEdge = x == 0 ? leftType : rightType;
                // One sliced neighbour is enough: with a sliced top and a tiled left edge the
                // top-left corner is drawn, while with both tiled it is left out.
                if (rowEdge == AdvancedType::Sliced || columnEdge == AdvancedType::Sliced)
                    Fill(verts, uvs, cols, cellLeft, cellRight, cellBottom, cellTop, t[x].x, t[x2].x, t[y].y, t[y2].y,
                         c);
            }
        }
    }
}

MORVA_BIND(UIBasicSprite) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    constexpr uint32_t kProtected = FieldAttr::Family;
    MORVA_FIELD(mType, kProtected).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFillDirection, kProtected).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFillAmount, kProtected).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mInvert, kProtected).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFlip, kProtected).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(centerType);
    MORVA_FIELD(leftType);
    MORVA_FIELD(rightType);
    MORVA_FIELD(bottomType);
    MORVA_FIELD(topType);
    // Bound as virtual, which is why the minimum sizes and Fill ask get_type() instead of reading
    // mType: an override then decides the mode for all of them.
    MORVA_PROPERTY(type, kVirtual);
    MORVA_PROPERTY(flip);
    MORVA_PROPERTY(fillDirection);
    MORVA_PROPERTY(fillAmount);
    MORVA_PROPERTY(invert);
    MORVA_GETTER(minWidth, kVirtual);
    MORVA_GETTER(minHeight, kVirtual);
    MORVA_GETTER(hasBorder);
    MORVA_GETTER(premultipliedAlpha, kVirtual);
    MORVA_GETTER(pixelSize, kVirtual);
    // Fill has two overloads, so the signature is spelled out to select the one taking the outer
    // and inner rectangles. The single-quad overload is not bound here.
    MORVA_OVERLOAD(Fill, (void(BetterList<Vector3>*, BetterList<Vector2>*, BetterList<Color32>*, Rect, Rect)));
}
