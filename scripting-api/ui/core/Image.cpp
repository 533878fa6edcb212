/*
 * Builds the vertices of sprite and texture images, reports their preferred sizes, tests pointer
 * hits against a sprite's alpha and registers both classes with the managed runtime. A setter that
 * sees a changed value marks the graphic dirty; OnFillVBO later picks a generator by m_Type, and
 * that generator reads the drawn sprite, the pixel-adjusted rect and the borders and appends
 * quads. Sliced and filled images work in scratch arrays shared between images, so one fill has to
 * finish before another starts. MapCoordinate runs the same layout backwards, from a point in the
 * rect to a sprite pixel, for the hit test. Changing how a type is laid out therefore means
 * changing its generator and MapCoordinate together.
 */
#include "scripting-api/ui/core/Image.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/ui/SetPropertyUtility.h"
#include "scripting-api/ui/UiEquality.h"

namespace MorvaEngine::UI {
using detail::Live;
using MorvaEngine::Sprites::DataUtility;

namespace {
// The four corners of the quad being cut (bottom-left, top-left, top-right, bottom-right) and
// their texture coordinates; the nine-slice scratch of columns and rows. Used inside one call.
Vector2 s_VertScratch[4];
Vector2 s_UVScratch[4];
// The index order is a contract with RadialCut: corner (i + 2) % 4 is the one diagonally opposite
// i, and the other two are its neighbours.
Vector2 s_Xy[4];
Vector2 s_Uv[4];

// Pi / 2 in radians. One radial cut sweeps at most the 90 degrees inside a single corner, so wider
// fills are put together from several cuts.
constexpr float kQuarterTurn = 1.5707964f;

// Emits the corners in the same order as the scratch quad, so both helpers give the same winding.
// The extra fields of `v`, such as its colour, serve as the template for the four vertices.
void ImageAddQuad(VertexList* vbo, const UIVertex& v, Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax) {
    AddVertex(vbo, v, Vector3{posMin.x, posMin.y, 0}, Vector2{uvMin.x, uvMin.y});
    AddVertex(vbo, v, Vector3{posMin.x, posMax.y, 0}, Vector2{uvMin.x, uvMax.y});
    AddVertex(vbo, v, Vector3{posMax.x, posMax.y, 0}, Vector2{uvMax.x, uvMax.y});
    AddVertex(vbo, v, Vector3{posMax.x, posMin.y, 0}, Vector2{uvMax.x, uvMin.y});
}

// After a cut two corners may coincide. The resulting triangle still goes out as four vertices,
// which keeps the list in groups of four.
void ImageAddScratchQuad(VertexList* vbo, const UIVertex& v) {
    for (int i = 0; i < 4; ++i) AddVertex(vbo, v, Vector3{s_Xy[i].x, s_Xy[i].y, 0}, s_Uv[i]);
}

// Here v is (xMin, yMin, xMax, yMax) and the f values are fractions of it: with x from 0 to 100,
// fx0 = 0.5 and fx1 = 1 select 50 to 100. Positions and texture coordinates use the same
// fractions, so the part shows its own piece of the sprite.
void ImageSetSubQuad(const Vector4& v, float tx0, float ty0, float tx1, float ty1, float fx0, float fx1, float fy0,
                     float fy1) {
    // All four corners are rewritten on each call, because RadialCut has altered them in place for
    // the previous part.
    s_Xy[0].x = s_Xy[1].x = Mathf::Lerp(v.x, v.z, fx0);
    s_Xy[2].x = s_Xy[3].x = Mathf::Lerp(v.x, v.z, fx1);
    s_Xy[0].y = s_Xy[3].y = Mathf::Lerp(v.y, v.w, fy0);
    s_Xy[1].y = s_Xy[2].y = Mathf::Lerp(v.y, v.w, fy1);
    s_Uv[0].x = s_Uv[1].x = Mathf::Lerp(tx0, tx1, fx0);
    s_Uv[2].x = s_Uv[3].x = Mathf::Lerp(tx0, tx1, fx1);
    s_Uv[0].y = s_Uv[3].y = Mathf::Lerp(ty0, ty1, fy0);
    s_Uv[1].y = s_Uv[2].y = Mathf::Lerp(ty0, ty1, fy1);
}

float ImageAxis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// This overload returns a reference so that MapCoordinate can rewrite one axis of its point in
// place.
float& ImageAxis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// Borders are packed as left, bottom, right, top in x, y, z, w: near is the low side of an axis,
// far the high side.
float ImageBorderNear(const Vector4& b, int axis) { return axis == 0 ? b.x : b.y; }
float ImageBorderFar(const Vector4& b, int axis) { return axis == 0 ? b.z : b.w; }
}  // namespace

// --- properties ----------------------------------------------------------------------------------

void Image::set_sprite(MorvaEngine::Sprite* value) {
    // Another sprite may bring another texture, so everything is marked dirty; the setters for
    // shape and fill below only need new vertices.
    if (SetPropertyUtility::SetClass(m_Sprite, value)) SetAllDirty();
}

// An override that is no longer live gives way to m_Sprite. m_Sprite is returned as it is, so
// callers still have to test the result with Live.
MorvaEngine::Sprite* Image::get_overrideSprite() { return Live(m_OverrideSprite) ? m_OverrideSprite : m_Sprite; }

void Image::set_overrideSprite(MorvaEngine::Sprite* value) {
    if (SetPropertyUtility::SetClass(m_OverrideSprite, value)) SetAllDirty();
}

void Image::set_type(Type value) {
    if (SetPropertyUtility::SetStruct(m_Type, value)) SetVerticesDirty();
}
void Image::set_preserveAspect(bool value) {
    if (SetPropertyUtility::SetStruct(m_PreserveAspect, value)) SetVerticesDirty();
}
void Image::set_fillCenter(bool value) {
    if (SetPropertyUtility::SetStruct(m_FillCenter, value)) SetVerticesDirty();
}
void Image::set_fillMethod(FillMethod value) {
    // Setting the method it already has leaves the origin alone.
    if (!SetPropertyUtility::SetStruct(m_FillMethod, value)) return;
    SetVerticesDirty();
    // An origin only has meaning within its method: linear fills know 0 and 1, radial ones 0 to 3.
    // An origin of 3 carried over from a radial fill would fit no linear side.
    m_FillOrigin = 0;
}
void Image::set_fillAmount(float value) {
    // The value is clamped before it is compared, so setting 1.5 on a full image counts as no
    // change and rebuilds nothing.
    if (SetPropertyUtility::SetStruct(m_FillAmount, Mathf::Clamp01(value))) SetVerticesDirty();
}
void Image::set_fillClockwise(bool value) {
    if (SetPropertyUtility::SetStruct(m_FillClockwise, value)) SetVerticesDirty();
}
void Image::set_fillOrigin(int32_t value) {
    // The value is stored without a range check, so the code that reads the origin has to cope
    // with any integer.
    if (SetPropertyUtility::SetStruct(m_FillOrigin, value)) SetVerticesDirty();
}

MorvaEngine::Texture* Image::get_mainTexture() {
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    if (!Live(sprite)) return Graphic::get_mainTexture();
    return sprite->get_texture();
}

bool Image::get_hasBorder() {
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    if (!Live(sprite)) return false;
    // One non-zero side is enough. This decides whether sliced images fall back to a plain quad
    // and whether tiled ones draw edges and corners.
    return sprite->get_border().get_sqrMagnitude() > 0;
}

float Image::get_pixelsPerUnit() { return PixelsPerUnitIn(get_canvas()); }

// Gives sprite pixels per canvas unit, the divisor that turns pixel sizes into rect sizes. A
// sprite of 200 pixels per unit on a canvas with reference 100 gives 2, so 64 pixels cover 32
// units. With neither a sprite nor a canvas the two defaults cancel out to 1.
float Image::PixelsPerUnitIn(MorvaEngine::Canvas* c) {
    float spritePixelsPerUnit = Live(m_Sprite) ? m_Sprite->get_pixelsPerUnit() : 100;
    float referencePixelsPerUnit = 100;
    if (Live(c)) referencePixelsPerUnit = c->get_referencePixelsPerUnit();
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

// Loaded data goes straight into the fields and bypasses the setters, so their limits are restored
// here. A horizontal fill stored with origin 3 comes back with 0, while a radial one keeps its 3.
void Image::OnAfterDeserialize() {
    const bool linear = m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical;
    if (m_FillOrigin < 0 || (linear && m_FillOrigin > 1) || (!linear && m_FillOrigin > 3)) m_FillOrigin = 0;
    m_FillAmount = Mathf::Clamp(m_FillAmount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    if (!Live(sprite)) return;
    const Rect spriteRect = sprite->get_rect();
    const float ppu = get_pixelsPerUnit();
    MorvaEngine::RectTransform* rt = get_rectTransform();
    // The anchors are brought together first, because sizeDelta equals the size of the rect only
    // when both anchors coincide; with stretched anchors it would be added to the parent's share.
    rt->set_anchorMax(rt->get_anchorMin());
    // A sprite of 200 x 100 pixels at a ratio of 2 gives a rect of 100 x 50.
    rt->set_sizeDelta(Vector2{spriteRect.m_Width / ppu, spriteRect.m_Height / ppu});
    SetAllDirty();
}

float Image::get_preferredWidth() {
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    if (!Live(sprite)) return 0;
    // Sliced and tiled images can stretch or repeat their middle, so they ask only for the
    // sprite's minimum size; the other types ask for its full width.
    if (m_Type == Type::Sliced || m_Type == Type::Tiled) return DataUtility::GetMinSize(sprite).x / get_pixelsPerUnit();
    return sprite->get_rect().m_Width / get_pixelsPerUnit();
}

float Image::get_preferredHeight() {
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    if (!Live(sprite)) return 0;
    if (m_Type == Type::Sliced || m_Type == Type::Tiled) return DataUtility::GetMinSize(sprite).y / get_pixelsPerUnit();
    return sprite->get_rect().m_Height / get_pixelsPerUnit();
}

// --- generation ----------------------------------------------------------------------------------

void Image::OnFillVBO(VertexList* vbo) {
    // The generators for tiled and filled images read the drawn sprite without testing it and rely
    // on this check having run first.
    if (!Live(get_overrideSprite())) {
        Graphic::OnFillVBO(vbo);
        return;
    }
    switch (m_Type) {
        case Type::Simple:
            GenerateSimpleSprite(vbo, m_PreserveAspect);
            break;
        case Type::Sliced:
            GenerateSlicedSprite(vbo);
            break;
        case Type::Tiled:
            GenerateTiledSprite(vbo);
            break;
        case Type::Filled:
            GenerateFilledSprite(vbo, m_PreserveAspect);
            break;
        // A type value outside the enum, for instance from stored data, adds no vertices.
        default:
            break;
    }
}

// Returns the visible part of the rect as (xMin, yMin, xMax, yMax), with the sprite's padding left
// out. A sprite 100 pixels wide with padding 10 on the left and 20 on the right, in a rect from 0
// to 200, is drawn from 20 to 160.
Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect) {
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    const Vector4 padding = Live(sprite) ? DataUtility::GetPadding(sprite) : Vector4{0, 0, 0, 0};
    Vector2 size{0, 0};
    if (Live(sprite)) {
        const Rect spriteRect = sprite->get_rect();
        size = Vector2{spriteRect.m_Width, spriteRect.m_Height};
    }
    Rect r = GetPixelAdjustedRect();
    const float w = static_cast<float>(Mathf::RoundToInt(size.x));
    const float h = static_cast<float>(Mathf::RoundToInt(size.y));
    // A sprite without pixels has no margins to leave out (rather than dividing by its size).
    const Vector4 f{w > 0 ? padding.x / w : 0, h > 0 ? padding.y / h : 0, w > 0 ? (w - padding.z) / w : 1,
                    h > 0 ? (h - padding.w) / h : 1};
    // A sprite with no size has no ratio to preserve and fills the rect.
    if (shouldPreserveAspect && size.get_sqrMagnitude() > 0) {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.m_Width / r.m_Height;
        const Vector2 pivot = get_rectTransform()->get_pivot();
        // The side that limits the sprite keeps its length and the other shrinks. A 2:1 sprite in
        // a 100 x 100 rect has ratio 2 against 1, so the width stays at 100 and the height becomes
        // 50.
        if (spriteRatio > rectRatio) {
            const float oldHeight = r.m_Height;
            r.m_Height = r.m_Width * (1.0f / spriteRatio);
            // The height given up is shared out by the pivot, so the sprite shrinks towards it:
            // with pivot.y at 0.5 the 50 spare units put 25 below and 25 above, with 0 they all go
            // above.
            r.m_YMin += (oldHeight - r.m_Height) * pivot.y;
        } else {
            const float oldWidth = r.m_Width;
            r.m_Width = r.m_Height * spriteRatio;
            r.m_XMin += (oldWidth - r.m_Width) * pivot.x;
        }
    }
    return Vector4{r.m_XMin + r.m_Width * f.x, r.m_YMin + r.m_Height * f.y, r.m_XMin + r.m_Width * f.z,
                   r.m_YMin + r.m_Height * f.w};
}

// Shrinks opposite borders in proportion when together they exceed the rect, so that they meet
// instead of overlapping. Borders 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5.
// `border` is a copy, and the pointers below write into that copy.
Vector4 Image::GetAdjustedBorders(Vector4 border, Rect rect) {
    const float sizes[2] = {rect.m_Width, rect.m_Height};
    float* nearSide[2] = {&border.x, &border.y};
    float* farSide[2] = {&border.z, &border.w};
    for (int axis = 0; axis < 2; ++axis) {
        const float combined = *nearSide[axis] + *farSide[axis];
        // The test against zero matters for a rect of negative size without borders, which would
        // otherwise divide by zero.
        if (sizes[axis] < combined && combined != 0) {
            const float ratio = sizes[axis] / combined;
            *nearSide[axis] *= ratio;
            *farSide[axis] *= ratio;
        }
    }
    return border;
}

void Image::GenerateSimpleSprite(VertexList* vbo, bool preserveAspect) {
    UIVertex vert = UIVertex::get_simpleVert();
    vert.color = Color32::FromColor(m_Color);
    const Vector4 v = GetDrawingDimensions(preserveAspect);
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    const Vector4 uv = Live(sprite) ? DataUtility::GetOuterUV(sprite) : Vector4{0, 0, 0, 0};
    // Each row is x, y, u, v, in the same corner order as ImageAddQuad.
    const float corners[4][4] = {
        {v.x, v.y, uv.x, uv.y}, {v.x, v.w, uv.x, uv.w}, {v.z, v.w, uv.z, uv.w}, {v.z, v.y, uv.z, uv.y}};
    for (const auto& c : corners) AddVertex(vbo, vert, Vector3{c[0], c[1], 0}, Vector2{c[2], c[3]});
}

void Image::GenerateSlicedSprite(VertexList* vbo) {
    // With no borders there is nothing to slice, and one quad stretched without regard to aspect
    // gives the result.
    if (!get_hasBorder()) {
        GenerateSimpleSprite(vbo, false);
        return;
    }
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    const Vector4 outer = DataUtility::GetOuterUV(sprite);
    const Vector4 inner = DataUtility::GetInnerUV(sprite);
    Vector4 padding = DataUtility::GetPadding(sprite);
    // One canvas search for both questions: outside a canvas each is a walk up the parents.
    MorvaEngine::Canvas* canvas = get_canvas();
    const float ppu = PixelsPerUnitIn(canvas);
    const Rect rect = PixelAdjustedRectIn(canvas);
    // Borders are converted from sprite pixels to canvas units first and only then fitted to the
    // rect, since the rect is in canvas units.
    const Vector4 border = GetAdjustedBorders(sprite->get_border() * (1.0f / ppu), rect);
    padding = padding * (1.0f / ppu);

    // These entries are grid lines, not corners: the x values are the four column edges and the y
    // values the four row edges, low to high. A width of 100 with borders of 10 and no padding
    // gives 0, 10, 90, 100.
    s_VertScratch[0] = Vector2{padding.x, padding.y};
    s_VertScratch[1] = Vector2{border.x, border.y};
    s_VertScratch[2] = Vector2{rect.m_Width - border.z, rect.m_Height - border.w};
    s_VertScratch[3] = Vector2{rect.m_Width - padding.z, rect.m_Height - padding.w};
    // The lines were measured from the rect's lower-left corner; this moves them to where the rect
    // lies around its pivot.
    for (Vector2& p : s_VertScratch) {
        p.x += rect.m_XMin;
        p.y += rect.m_YMin;
    }
    // The texture lines run parallel to the position lines: entry i here belongs to entry i there,
    // on both axes.
    s_UVScratch[0] = Vector2{outer.x, outer.y};
    s_UVScratch[1] = Vector2{inner.x, inner.y};
    s_UVScratch[2] = Vector2{inner.z, inner.w};
    s_UVScratch[3] = Vector2{outer.z, outer.w};

    UIVertex vert = UIVertex::get_simpleVert();
    vert.color = Color32::FromColor(m_Color);
    // Column x takes its edges from the .x members and row y from the .y members of the same
    // arrays, so nine cells come from four entries.
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            // A hollow frame leaves out only the middle cell and emits eight quads instead of
            // nine.
            if (!m_FillCenter && x == 1 && y == 1) continue;
            ImageAddQuad(vbo, vert, Vector2{s_VertScratch[x].x, s_VertScratch[y].y},
                         Vector2{s_VertScratch[x + 1].x, s_VertScratch[y + 1].y},
                         Vector2{s_UVScratch[x].x, s_UVScratch[y].y},
                         Vector2{s_UVScratch[x + 1].x, s_UVScratch[y + 1].y});
        }
    }
}

// Repeats the sprite's inner region over the middle, repeats its edges along their length and
// draws each corner once. Positions count from the rect's lower-left corner until `at` adds the
// offset.
void Image::GenerateTiledSprite(VertexList* vbo) {
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    const Vector4 outer = DataUtility::GetOuterUV(sprite);
    const Vector4 inner = DataUtility::GetInnerUV(sprite);
    Vector4 border = sprite->get_border();
    const Rect spriteRect = sprite->get_rect();
    MorvaEngine::Canvas* canvas = get_canvas();
    const float ppu = PixelsPerUnitIn(canvas);
    // This needs `border` in sprite pixels, so it has to come before the border is converted
    // below. A 64 pixel sprite with borders of 16 at a ratio of 1 gives tiles 32 wide.
    float tileWidth = (spriteRect.m_Width - border.x - border.z) / ppu;
    float tileHeight = (spriteRect.m_Height - border.y - border.w) / ppu;
    const Rect rect = PixelAdjustedRectIn(canvas);
    border = GetAdjustedBorders(border * (1.0f / ppu), rect);
    const Vector2 uvMin{inner.x, inner.y};
    const Vector2 uvMax{inner.z, inner.w};
    const float xMin = border.x, xMax = rect.m_Width - border.z;
    const float yMin = border.y, yMax = rect.m_Height - border.w;
    // At most 100 x 100 centre tiles; this also replaces tile sizes of zero or less.
    if (xMax - xMin > tileWidth * 100 || yMax - yMin > tileHeight * 100) {
        // Both axes are resized even when only one exceeds the limit. A middle 1000 wide with
        // tiles of 5 would take 200 steps, so its tiles become 10 wide, while the height is
        // divided into 100 steps too.
        tileWidth = (xMax - xMin) / 100;
        tileHeight = (yMax - yMin) / 100;
    }
    const Vector2 offset{rect.m_XMin, rect.m_YMin};
    auto at = [&](float x, float y) { return Vector2{x + offset.x, y + offset.y}; };
    UIVertex vert = UIVertex::get_simpleVert();
    vert.color = Color32::FromColor(m_Color);

    // Steps along one side, cutting the last; `clipped` receives the cut coordinate. Positions are
    // multiples of the step (no summed rounding adds a sliver tile past the limit); a step that no
    // longer advances (a tile too small for the float position) ends the side.
    auto tiles = [](float from, float to, float step, float uvLow, float uvHigh, auto&& emit) {
        for (int32_t i = 0;; ++i) {
            const float a1 = from + step * static_cast<float>(i);
            // Written as a negated comparison so that a NaN coordinate also ends the loop.
            if (!(a1 < to)) break;
            float a2 = a1 + step;
            float clipped = uvHigh;
            if (a2 > to) {
                // Computed before a2 is cut, since it needs the full tile length. From 0 to 100 in
                // steps of 40 the third tile runs from 80 to 120; half of it fits, so its texture
                // stops halfway between uvLow and uvHigh.
                clipped = uvLow + (uvHigh - uvLow) * (to - a1) / (a2 - a1);
                a2 = to;
            }
            if (!(a2 > a1)) break;
            emit(a1, a2, clipped);
        }
    };
    if (m_FillCenter) {
        // Each tile starts again at uvMin; only the tiles at the far ends get a smaller upper
        // coordinate.
        tiles(yMin, yMax, tileHeight, uvMin.y, uvMax.y, [&](float y1, float y2, float clippedY) {
            tiles(xMin, xMax, tileWidth, uvMin.x, uvMax.x, [&](float x1, float x2, float clippedX) {
                ImageAddQuad(vbo, vert, at(x1, y1), at(x2, y2), uvMin, Vector2{clippedX, clippedY});
            });
        });
    }
    // Without borders the middle already reaches the edges of the rect. With them the frame below
    // is drawn even when the centre is left out.
    if (!get_hasBorder()) return;
    // The left and right edges use the same vertical steps as the middle, so their seams line up
    // with its rows. Across the border the texture is stretched to the fitted border width.
    tiles(yMin, yMax, tileHeight, uvMin.y, uvMax.y, [&](float y1, float y2, float clippedY) {
        ImageAddQuad(vbo, vert, at(0, y1), at(xMin, y2), Vector2{outer.x, uvMin.y}, Vector2{uvMin.x, clippedY});
        ImageAddQuad(vbo, vert, at(xMax, y1), at(rect.m_Width, y2), Vector2{uvMax.x, uvMin.y},
                     Vector2{outer.z, clippedY});
    });
    // The bottom and top edges do the same along x, in line with the columns of the middle.
    tiles(xMin, xMax, tileWidth, uvMin.x, uvMax.x, [&](float x1, float x2, float clippedX) {
        ImageAddQuad(vbo, vert, at(x1, 0), at(x2, yMin), Vector2{uvMin.x, outer.y}, Vector2{clippedX, uvMin.y});
        ImageAddQuad(vbo, vert, at(x1, yMax), at(x2, rect.m_Height), Vector2{uvMin.x, uvMax.y},
                     Vector2{clippedX, outer.w});
    });
    // The corners neither repeat nor get cut; they take the fitted border size and the texture
    // between the outer and inner coordinates.
    ImageAddQuad(vbo, vert, at(0, 0), at(xMin, yMin), Vector2{outer.x, outer.y}, Vector2{uvMin.x, uvMin.y});
    ImageAddQuad(vbo, vert, at(xMax, 0), at(rect.m_Width, yMin), Vector2{uvMax.x, outer.y}, Vector2{outer.z, uvMin.y});
    ImageAddQuad(vbo, vert, at(0, yMax), at(xMin, rect.m_Height), Vector2{outer.x, uvMax.y}, Vector2{uvMin.x, outer.w});
    ImageAddQuad(vbo, vert, at(xMax, yMax), at(rect.m_Width, rect.m_Height), Vector2{uvMax.x, uvMax.y},
                 Vector2{outer.z, outer.w});
}

// Linear fills shorten the quad and its texture range together; radial fills split the quad into
// parts that RadialCut trims one by one. An almost empty fill adds no vertices.
void Image::GenerateFilledSprite(VertexList* vbo, bool preserveAspect) {
    if (m_FillAmount < 0.001f) return;
    Vector4 v = GetDrawingDimensions(preserveAspect);
    const Vector4 outer = DataUtility::GetOuterUV(get_overrideSprite());
    UIVertex vert = UIVertex::get_simpleVert();
    vert.color = Color32::FromColor(m_Color);
    float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;
    if (m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical) {
        if (m_FillMethod == FillMethod::Horizontal) {
            // Position and texture lose the same fraction, so the image is uncovered rather than
            // squeezed. A fill of 0.25 on x from 0 to 200 with origin 1 leaves 150 to 200 and the
            // last quarter of the texture.
            const float uvFill = (tx1 - tx0) * m_FillAmount;
            const float posFill = (v.z - v.x) * m_FillAmount;
            // An origin other than 1 counts as the low side here, so a stray value still gives a
            // defined result.
            if (m_FillOrigin == 1) {
                v.x = v.z - posFill;
                tx0 = tx1 - uvFill;
            } else {
                v.z = v.x + posFill;
                tx1 = tx0 + uvFill;
            }
        } else {
            const float uvFill = (ty1 - ty0) * m_FillAmount;
            const float posFill = (v.w - v.y) * m_FillAmount;
            if (m_FillOrigin == 1) {
                v.y = v.w - posFill;
                ty0 = ty1 - uvFill;
            } else {
                v.w = v.y + posFill;
                ty1 = ty0 + uvFill;
            }
        }
    }
    // From here the scratch quad holds the whole drawn area; linear and complete fills emit it
    // unchanged at the end.
    s_Xy[0] = Vector2{v.x, v.y};
    s_Xy[1] = Vector2{v.x, v.w};
    s_Xy[2] = Vector2{v.z, v.w};
    s_Xy[3] = Vector2{v.z, v.y};
    s_Uv[0] = Vector2{tx0, ty0};
    s_Uv[1] = Vector2{tx0, ty1};
    s_Uv[2] = Vector2{tx1, ty1};
    s_Uv[3] = Vector2{tx1, ty0};
    // The setter takes any origin: corners are indexed with its non-negative remainder.
    const int32_t origin = ((m_FillOrigin % 4) + 4) % 4;
    if (m_FillAmount < 1 && m_FillMethod != FillMethod::Horizontal && m_FillMethod != FillMethod::Vertical) {
        if (m_FillMethod == FillMethod::Radial90) {
            // A quarter fill pivots on one corner of the whole quad, and the origin is that
            // corner's index.
            if (RadialCut(s_Xy, s_Uv, m_FillAmount, m_FillClockwise, origin)) ImageAddScratchQuad(vbo, vert);
            return;
        }
        if (m_FillMethod == FillMethod::Radial180) {
            // The quad is split into two halves that meet at the pivot, the middle of the bottom,
            // left, top or right edge for origins 0 to 3. `even` picks which half is side 0, so
            // that side 0 comes first in a clockwise sweep whatever the origin.
            const int32_t even = origin > 1 ? 1 : 0;
            for (int32_t side = 0; side < 2; ++side) {
                float fx0, fx1, fy0, fy1;
                if (origin == 0 || origin == 2) {
                    fy0 = 0;
                    fy1 = 1;
                    if (side == even) {
                        fx0 = 0;
                        fx1 = 0.5f;
                    } else {
                        fx0 = 0.5f;
                        fx1 = 1;
                    }
                } else {
                    fx0 = 0;
                    fx1 = 1;
                    if (side == even) {
                        fy0 = 0.5f;
                        fy1 = 1;
                    } else {
                        fy0 = 0;
                        fy1 = 0.5f;
                    }
                }
                ImageSetSubQuad(v, tx0, ty0, tx1, ty1, fx0, fx1, fy0, fy1);
                // Each half covers 0.5 of the fill. At 0.75 clockwise, side 0 gets 1.5, clamped to
                // 1, and side 1 gets 0.5; counter-clockwise the two values change places.
                const float val = m_FillClockwise ? m_FillAmount * 2 - static_cast<float>(side)
                                                  : m_FillAmount * 2 - static_cast<float>(1 - side);
                // The corner index names the half's corner that lies on the pivot. For origin 0
                // the left half uses 3, its bottom right, and the right half uses 0, its bottom
                // left: both are the middle of the bottom edge.
                if (RadialCut(s_Xy, s_Uv, Mathf::Clamp01(val), m_FillClockwise, (side + origin + 3) % 4)) {
                    ImageAddScratchQuad(vbo, vert);
                }
            }
            return;
        }
        if (m_FillMethod == FillMethod::Radial360) {
            for (int32_t corner = 0; corner < 4; ++corner) {
                // Quarters are numbered like corners: 0 bottom left, 1 top left, 2 top right, 3
                // bottom right.
                const float fx0 = corner < 2 ? 0 : 0.5f, fx1 = corner < 2 ? 0.5f : 1;
                const float fy0 = (corner == 0 || corner == 3) ? 0 : 0.5f;
                const float fy1 = (corner == 0 || corner == 3) ? 0.5f : 1;
                ImageSetSubQuad(v, tx0, ty0, tx1, ty1, fx0, fx1, fy0, fy1);
                // k is the quarter's place in the clockwise order, shifted by the origin. With
                // origin 0 and a fill of 0.625 the quarters get 1, 1, 0.5 and 0, and the last one
                // is dropped because RadialCut returns false.
                const int32_t k = (corner + origin) % 4;
                const float val = m_FillClockwise ? m_FillAmount * 4 - static_cast<float>(k)
                                                  : m_FillAmount * 4 - static_cast<float>(3 - k);
                // The corner opposite a quarter's own number is the one at the centre of the
                // image, so the four cuts share one pivot.
                if (RadialCut(s_Xy, s_Uv, Mathf::Clamp01(val), m_FillClockwise, (corner + 2) % 4)) {
                    ImageAddScratchQuad(vbo, vert);
                }
            }
            return;
        }
    }
    ImageAddScratchQuad(vbo, vert);
}

// Trims a quad to a wedge around `corner`, in place, and returns false when nothing is left to
// draw. `invert` is true for a clockwise sweep; the positions and texture coordinates must
// describe the same quad.
bool Image::RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, int32_t corner) {
    if (fill < 0.001f) return false;
    // The angle is measured from the horizontal edge at the corner. At odd corners that edge lies
    // on the other side of the sweep, so the flag is flipped to keep clockwise the same on screen.
    if ((corner & 1) == 1) invert = !invert;
    // A full inverted fill needs no exit of its own: its angle becomes 0, and a cut at 0 leaves
    // the corners where they are.
    if (!invert && fill > 0.999f) return true;
    float angle = Mathf::Clamp01(fill);
    // An inverted wedge starts at the vertical edge, so the cut line stands at the remainder: a
    // fill of 0.25 puts it at 67.5 degrees.
    if (invert) angle = 1.0f - angle;
    angle *= kQuarterTurn;
    const float cos = std::cos(angle);
    const float sin = std::sin(angle);
    // The same cut is applied to positions and texture coordinates, which keeps the picture still
    // while the wedge grows. cos and sin go in by value, so the scaling done in the first call
    // does not reach the second.
    RadialCut(xy, cos, sin, invert, corner);
    RadialCut(uv, cos, sin, invert, corner);
    return true;
}

// Moves corners onto the line that leaves corner i0 at the given angle. Dividing by the larger of
// cos and sin gives the point where the line meets the quad's far side, as fractions of width and
// height: at 30 degrees sin becomes about 0.577, so it leaves through the far vertical side at
// 57.7% of the height.
void Image::RadialCut(Vector2* xy, float cos, float sin, bool invert, int32_t corner) {
    const int32_t i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
    // At odd corners i1 lies beside the pivot horizontally and i3 vertically; at even corners it
    // is the other way round. The two branches are the same cut with those roles exchanged.
    if ((corner & 1) == 1) {
        if (sin > cos) {
            cos /= sin;
            sin = 1;
            if (invert) {
                xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i2].x = xy[i1].x;
            }
        } else if (cos > sin) {
            sin /= cos;
            cos = 1;
            if (!invert) {
                xy[i2].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i3].y = xy[i2].y;
            }
        } else {
            cos = 1;
            sin = 1;
        }
        if (!invert) {
            xy[i3].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
        } else {
            xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
        }
    } else {
        if (cos > sin) {
            sin /= cos;
            cos = 1;
            // The wedge below a flat line is a triangle, so i1 and i2 both end on the point where
            // the line meets the side. For corner 0 at 30 degrees both reach the right edge at
            // 57.7% of the height, i1 getting its x in the last step.
            if (!invert) {
                xy[i1].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
                xy[i2].y = xy[i1].y;
            }
        } else if (sin > cos) {
            cos /= sin;
            sin = 1;
            // Above a steep line the remainder is a triangle as well, and here i2 and i3 fall
            // together on the far horizontal side.
            if (invert) {
                xy[i2].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
                xy[i3].x = xy[i2].x;
            }
        } else {
            // On the exact diagonal the line meets the opposite corner, so i2 stays and one
            // neighbour moves onto it.
            cos = 1;
            sin = 1;
        }
        // This step is needed for flat and steep lines alike: it brings the neighbour on the
        // removed side onto the cut line.
        if (invert) {
            xy[i3].y = Mathf::Lerp(xy[i0].y, xy[i2].y, sin);
        } else {
            xy[i1].x = Mathf::Lerp(xy[i0].x, xy[i2].x, cos);
        }
    }
}

// --- alpha hit test ------------------------------------------------------------------------------

Vector2 Image::MapCoordinate(Vector2 local, Rect rect) {
    // The sprite actually drawn (the override when set): a base sprite may not exist.
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    // Turns a point measured from the rect's lower-left corner into sprite pixels. The drawn
    // sprite is read without a test, so the caller has to make sure it is live.
    const Rect spriteRect = sprite->get_rect();
    const Vector2 spriteSize{spriteRect.m_Width, spriteRect.m_Height};
    const Vector2 rectSize{rect.m_Width, rect.m_Height};
    if (m_Type == Type::Simple || m_Type == Type::Filled) {
        // The whole sprite is stretched over the rect: x = 50 in a rect 200 wide with a 64 pixel
        // sprite gives 16.
        return Vector2{local.x * spriteSize.x / rectSize.x, local.y * spriteSize.y / rectSize.y};
    }
    const Vector4 border = sprite->get_border();
    const Vector4 adjusted = GetAdjustedBorders(border * (1.0f / get_pixelsPerUnit()), rect);
    // The axes are independent, since a point may lie in a border on one and in the middle on the
    // other.
    for (int axis = 0; axis < 2; ++axis) {
        float& value = ImageAxis(local, axis);
        const float size = ImageAxis(rectSize, axis);
        const float spriteExtent = ImageAxis(spriteSize, axis);
        if (value <= ImageBorderNear(adjusted, axis)) continue;
        if (size - value <= ImageBorderFar(adjusted, axis)) {
            // Keeps the distance to the far edge: in a rect of 200 with a 64 pixel sprite, 195
            // becomes 59, both 5 short of the end.
            value -= size - spriteExtent;
            continue;
        }
        // The stretched middle maps by proportion. With borders of 16, a size of 200, a 64 pixel
        // sprite and a ratio of 1, the value 100 lies halfway between 16 and 184 and becomes 32.
        if (m_Type == Type::Sliced) {
            const float t =
                Mathf::InverseLerp(ImageBorderNear(adjusted, axis), size - ImageBorderFar(adjusted, axis), value);
            value = Mathf::Lerp(ImageBorderNear(border, axis), spriteExtent - ImageBorderFar(border, axis), t);
        } else {
            // The tiled middle wraps instead: with the same numbers 100 - 16 = 84 repeats over 32
            // to 20, and adding the border gives 36.
            value = Mathf::Repeat(value - ImageBorderNear(adjusted, axis),
                                  spriteExtent - ImageBorderNear(border, axis) - ImageBorderFar(border, axis)) +
                    ImageBorderNear(border, axis);
        }
    }
    return local;
}

// Accepts a point when the sprite's alpha there reaches the threshold. A threshold of 1 or more
// turns the test off before any texture is read, and an image without a live sprite accepts every
// point.
bool Image::IsRaycastLocationValid(Vector2 screenPoint, MorvaEngine::Camera* eventCamera) {
    if (m_EventAlphaThreshold >= 1) return true;
    MorvaEngine::Sprite* sprite = get_overrideSprite();
    if (!Live(sprite)) return true;
    Vector2 local{0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(get_rectTransform(), screenPoint, eventCamera, local);
    const Rect rect = GetPixelAdjustedRect();
    const Vector2 pivot = get_rectTransform()->get_pivot();
    // The local point is relative to the pivot, while MapCoordinate counts from the lower-left
    // corner. With a pivot of 0.5 and a width of 200, 0 becomes 100.
    local.x += pivot.x * rect.m_Width;
    local.y += pivot.y * rect.m_Height;
    local = MapCoordinate(local, rect);
    bool accepted = true;
    // Reading pixels can raise a managed exception, for example for an unreadable texture, so the
    // lookup runs inside a catch and passes its answer out through `accepted`.
    System::Exception* failure = managed::CatchManaged([&] {
        MorvaEngine::Texture2D* texture = sprite->get_texture();
        // This leaves only the lambda; `accepted` is still true, so without a live texture the
        // point counts as a hit.
        if (!Live(texture)) return;
        const Rect t = sprite->get_textureRect();
        const Vector2 n{local.x / t.m_Width, local.y / t.m_Height};
        // The sprite may be one region of a larger texture. With a region 64 wide starting at 128
        // in a 256 wide texture, local x = 32 is halfway in, at pixel 160, so u = 0.625.
        const float u = Mathf::Lerp(t.m_XMin, t.m_XMin + t.m_Width, n.x) / static_cast<float>(texture->get_width());
        const float v = Mathf::Lerp(t.m_YMin, t.m_YMin + t.m_Height, n.y) / static_cast<float>(texture->get_height());
        accepted = texture->GetPixelBilinear(u, v).a >= m_EventAlphaThreshold;
    });
    if (failure == nullptr) return accepted;
    // Only engine exceptions are turned into a log entry; other kinds continue to the caller.
    if (dynamic_cast<MorvaEngine::MorvaException*>(failure) == nullptr) managed::Throw(failure);
    System::String* message = failure->get_Message();
    Debug::LogError(
        System::String::New("Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be "
                            "read. " +
                            (message != nullptr ? message->ToUTF8() : std::string()) +
                            " Also make sure to disable sprite packing for this sprite."),
        this);
    // The point is still accepted, so an image whose texture can't be read keeps receiving pointer
    // events over its whole rect.
    return true;
}

// --- RawImage ------------------------------------------------------------------------------------

void RawImage::set_texture(MorvaEngine::Texture* value) {
    // Assigning the same object again costs no rebuild. A new texture needs new vertices as well
    // as a new material, since the quad depends on the texture's pixel size.
    if (detail::SameObject(m_Texture, value)) return;
    m_Texture = value;
    SetVerticesDirty();
    SetMaterialDirty();
}

void RawImage::set_uvRect(Rect value) {
    // The comparison is exact, so even a tiny scroll of the rectangle rebuilds the quad.
    if (m_UVRect.m_XMin == value.m_XMin && m_UVRect.m_YMin == value.m_YMin && m_UVRect.m_Width == value.m_Width &&
        m_UVRect.m_Height == value.m_Height) {
        return;
    }
    m_UVRect = value;
    SetVerticesDirty();
}

MorvaEngine::Texture* RawImage::get_mainTexture() { return Live(m_Texture) ? m_Texture : Graphic::get_mainTexture(); }

void RawImage::SetNativeSize() {
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!Live(tex)) return;
    // Only the part of the texture chosen by the uv rect counts: a width of 256 with a uv width of
    // 0.5 gives 128. No pixels-per-unit ratio is applied, unlike for Image.
    const int32_t w = Mathf::RoundToInt(static_cast<float>(tex->get_width()) * m_UVRect.m_Width);
    const int32_t h = Mathf::RoundToInt(static_cast<float>(tex->get_height()) * m_UVRect.m_Height);
    MorvaEngine::RectTransform* rt = get_rectTransform();
    // As for Image, the anchors have to coincide before sizeDelta can stand for the size.
    rt->set_anchorMax(rt->get_anchorMin());
    rt->set_sizeDelta(Vector2{static_cast<float>(w), static_cast<float>(h)});
}

void RawImage::OnFillVBO(VertexList* vbo) {
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!Live(tex)) return;
    const int32_t w = Mathf::RoundToInt(static_cast<float>(tex->get_width()) * m_UVRect.m_Width);
    const int32_t h = Mathf::RoundToInt(static_cast<float>(tex->get_height()) * m_UVRect.m_Height);
    // An odd pixel size is drawn on the next even one: the quad covers w / (w + 1) of the rect.
    const int32_t paddedW = w + (w % 2), paddedH = h + (h % 2);
    MorvaEngine::RectTransform* rt = get_rectTransform();
    const Vector2 pivot = rt->get_pivot();
    const Rect r = rt->get_rect();
    // A width of 101 is padded to 102, so the quad covers about 99% of the rect. A size of zero
    // takes the factor 1 instead of dividing zero by zero.
    const float fx = paddedW != 0 ? static_cast<float>(w) / static_cast<float>(paddedW) : 1;
    const float fy = paddedH != 0 ? static_cast<float>(h) / static_cast<float>(paddedH) : 1;
    // Corners are measured from the pivot: with a pivot of 0.5 and a width of 200 the left edge
    // lies at -100.
    const float x0 = (0 - pivot.x) * r.m_Width, y0 = (0 - pivot.y) * r.m_Height;
    const float x1 = (fx - pivot.x) * r.m_Width, y1 = (fy - pivot.y) * r.m_Height;
    // This drops whatever the list already holds, while the Image generators append to it.
    vbo->Clear();
    UIVertex vert = UIVertex::get_simpleVert();
    vert.color = Color32::FromColor(m_Color);
    // The uv rect is passed on whole, so the padding shrinks the quad but cuts nothing from the
    // texture.
    const float uxMin = m_UVRect.m_XMin, uyMin = m_UVRect.m_YMin;
    const float uxMax = m_UVRect.m_XMin + m_UVRect.m_Width, uyMax = m_UVRect.m_YMin + m_UVRect.m_Height;
    ImageAddQuad(vbo, vert, Vector2{x0, y0}, Vector2{x1, y1}, Vector2{uxMin, uyMin}, Vector2{uxMax, uyMax});
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(Image) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    // The interfaces declared here are how managed code can see an Image as a layout element, a
    // raycast filter and a receiver of serialization callbacks.
    b.Interface<MorvaEngine::ISerializationCallbackReceiver>();
    b.Interface<ILayoutElement>();
    b.Interface<MorvaEngine::ICanvasRaycastFilter>();
    b.ClassAttribute<AddComponentMenu>("UI/Image", 10);
    // Data saved under the earlier field name still loads into m_Sprite; removing the attribute
    // would lose the sprite in such data.
    MORVA_FIELD(m_Sprite, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<MorvaEngine::Serialization::FormerlySerializedAsAttribute>("m_Frame");
    MORVA_FIELD(m_Type, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_PreserveAspect, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_FillCenter, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_FillMethod, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_FillAmount, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_FillClockwise, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_FillOrigin, FieldAttr::Private).Attribute<SerializeField>();
    // This field and the alpha threshold carry no SerializeField attribute and are private, so
    // they are not saved with the component and have to be set again at run time.
    MORVA_FIELD(m_OverrideSprite, FieldAttr::Private);
    MORVA_FIELD(m_EventAlphaThreshold, FieldAttr::Private);
    MORVA_PROPERTY(sprite);
    MORVA_PROPERTY(overrideSprite);
    MORVA_PROPERTY(type);
    MORVA_PROPERTY(preserveAspect);
    MORVA_PROPERTY(fillCenter);
    MORVA_PROPERTY(fillMethod);
    MORVA_PROPERTY(fillAmount);
    MORVA_PROPERTY(fillClockwise);
    MORVA_PROPERTY(fillOrigin);
    MORVA_PROPERTY(eventAlphaThreshold);
    // Registered as getters only, so scripts can read these values but not assign them.
    MORVA_GETTER(mainTexture, kVirtual);
    MORVA_GETTER(hasBorder);
    MORVA_GETTER(pixelsPerUnit);
    MORVA_METHOD(OnBeforeSerialize, kVirtual);
    MORVA_METHOD(OnAfterDeserialize, kVirtual);
    MORVA_METHOD(SetNativeSize, kVirtual);
    MORVA_METHOD(CalculateLayoutInputHorizontal, kVirtual);
    MORVA_METHOD(CalculateLayoutInputVertical, kVirtual);
    MORVA_GETTER(minWidth, kVirtual);
    MORVA_GETTER(preferredWidth, kVirtual);
    MORVA_GETTER(flexibleWidth, kVirtual);
    MORVA_GETTER(minHeight, kVirtual);
    MORVA_GETTER(preferredHeight, kVirtual);
    MORVA_GETTER(flexibleHeight, kVirtual);
    MORVA_GETTER(layoutPriority, kVirtual);
    MORVA_METHOD(IsRaycastLocationValid, kVirtual);
}

MORVA_BIND(RawImage) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("UI/Raw Image", 12);
    // As with the sprite of Image, the earlier name keeps older saved data loading into this
    // field.
    MORVA_FIELD(m_Texture, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<MorvaEngine::Serialization::FormerlySerializedAsAttribute>("m_Tex");
    MORVA_FIELD(m_UVRect, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_PROPERTY(texture);
    MORVA_PROPERTY(uvRect);
    MORVA_GETTER(mainTexture, kVirtual);
    MORVA_METHOD(SetNativeSize, kVirtual);
}

}  // namespace MorvaEngine::UI
