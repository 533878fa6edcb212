/*
 * Traces the opaque pixels of a sprite's rectangle and turns the result into outline paths, a
 * triangle mesh, pixel bounds and a uv transform. GenerateSpriteOutline clamps the rectangle to
 * the texture, copies that crop out of the full image, runs one trace over it and fills whichever
 * outputs were passed in. Pixels are read before any output is written, so a null texture or a
 * failed read leaves them all as they were. Sprite::GenerateOutline feeds the sprite's own fields
 * into the same path and asks for the paths alone.
 */
#include "Runtime/Meshes/Sprites/SpriteOutline.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/Sprites/OutlineTracer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// Temporary pixel block, freed on every return path.
struct SpriteOutlinePixels {
    ColorRGBA32* pixels = nullptr;
    explicit SpriteOutlinePixels(size_t count) {
        // A count of 0 allocates nothing and pixels stays null, which the image check below then
        // reports as unreadable.
        if (count != 0)
            pixels = static_cast<ColorRGBA32*>(MORVA_MALLOC_NULL(MemoryLabel::TempAlloc, count * sizeof(ColorRGBA32)));
    }
    ~SpriteOutlinePixels() { MORVA_FREE(MemoryLabel::TempAlloc, pixels); }
    // A copy would make two owners free the same block.
    SpriteOutlinePixels(const SpriteOutlinePixels&) = delete;
    SpriteOutlinePixels& operator=(const SpriteOutlinePixels&) = delete;
};

}  // namespace

namespace {
// A pixel coordinate clamped to 0..limit before it becomes an int (stored rectangles may hold any
// float, NaN included, which then counts as 0).
int SpriteClampedPixel(float value, int limit) {
    // The negated test is what catches NaN: NaN > 0 is false, so the result is 0, while value <= 0
    // would let it through to the cast.
    if (!(value > 0.0f)) return 0;
    // The limit is tested before the cast because converting a float beyond the int range is
    // undefined.
    return value >= float(limit) ? limit : int(value);
}
}  // namespace

SpritePixelBounds GetSpritePixelBounds(const Rectf& rect, int textureWidth, int textureHeight) {
    SpritePixelBounds b;
    const int w = std::max(textureWidth, 0), h = std::max(textureHeight, 0);
    // The left and bottom edges are clamped like the right and top ones, so nothing outside the
    // image is ever read.
    b.x0 = SpriteClampedPixel(std::floor(rect.x), w);
    b.y0 = SpriteClampedPixel(std::floor(rect.y), h);
    // Never below x0, so Width() can't turn negative: x 20 with width -15 on 8 pixels gives x0 = 8
    // and a right edge of 5, raised to 8.
    b.x1 = std::max(SpriteClampedPixel(std::ceil(rect.x + rect.width), w), b.x0);
    b.y1 = std::max(SpriteClampedPixel(std::ceil(rect.y + rect.height), h), b.y0);
    return b;
}

void GenerateSpriteOutline(PPtr<Morva::Texture2D> texture, const Rectf& rect, const Vector2f& offset,
                           int alphaTolerance, int holeDetection, int extrude, int mode,
                           std::vector<DynamicArray<Vector2f>>* paths, float pixelsToUnits, float detail,
                           std::vector<SpriteVertex>* meshVertices, std::vector<uint16_t>* meshIndices,
                           Rectf* outlineRect, Vector4f* uvTransform) {
    Morva::Texture2D* tex = texture;
    if (tex == nullptr) return;
    const int width = tex->GetDataWidth(), height = tex->GetDataHeight();
    const SpritePixelBounds bounds = GetSpritePixelBounds(rect, width, height);
    const int w = bounds.Width(), h = bounds.Height();
    // The pivot in crop pixels. For a whole-pixel rectangle inside the image the last term is 0,
    // so a 4 x 4 crop with no offset has its pivot at 2, 2.
    const float pivotX = float(w) * 0.5f + offset.x - (rect.x - float(bounds.x0));
    const float pivotY = float(h) * 0.5f + offset.y - (rect.y - float(bounds.y0));

    SpriteOutlinePixels crop(size_t(w) * size_t(h));
    {
        // The inner scope frees the full image before tracing starts; the crop alone lives on.
        SpriteOutlinePixels image(size_t(std::max(width, 0)) * size_t(std::max(height, 0)));
        if (image.pixels == nullptr || !tex->GetPixels32(0, image.pixels)) {
            ErrorStringObject(
                "Sprite outline generation failed - could not read texture pixel data. Did you forget to make the "
                "texture readable?",
                tex->GetInstanceID());
            return;
        }
        // Copied row by row because source rows are width pixels apart and crop rows only w.
        for (int y = 0; y < h; ++y)
            std::copy_n(image.pixels + size_t(bounds.y0 + y) * size_t(width) + size_t(bounds.x0), size_t(w),
                        crop.pixels + size_t(y) * size_t(w));
    }

    // Extrusion 0 still grows by one pixel; anything above 32 (negative values included) is 32.
    const int extrusion = extrude == 0 ? 1 : (uint32_t(extrude) > 32u ? 32 : extrude);
    // The tracer's scale runs the other way: detail 0.25 becomes 0.75. A negative value passes
    // through unchanged.
    const float traceDetail = detail >= 0.0f ? 1.0f - std::clamp(detail, 0.0f, 1.0f) : detail;
    OutlineTracer tracer;
    tracer.Trace(crop.pixels, w, h, alphaTolerance, holeDetection, extrusion, mode, traceDetail, 1.0f);

    const float p = pixelsToUnits;
    // Position times x plus y undoes the scaling below: with p = 100 and a pivot of 4, -0.02 maps
    // back to pixel 2.
    if (uvTransform != nullptr) *uvTransform = Vector4f(p, pivotX + rect.x, p, pivotY + rect.y);
    if (paths != nullptr) {
        paths->resize(size_t(tracer.GetPathCount()));
        for (int i = 0; i < tracer.GetPathCount(); ++i) {
            DynamicArray<Vector2f>& out = (*paths)[size_t(i)];
            out.clear();
            for (const Vector2f& point : tracer.GetPath(i))
                out.push_back(Vector2f((point.x - pivotX) / p, (point.y - pivotY) / p));
        }
    }
    if (meshVertices != nullptr && meshIndices != nullptr) {
        std::vector<Vector2f> points;
        std::vector<int> indices;
        tracer.Triangulate(points, indices);
        // Indices are stored in 16 bits, so 65536 points (highest index 65535) is the most that
        // fits. Beyond that, or with no triangles, both mesh outputs keep their old contents.
        if (!indices.empty() && points.size() <= 65536) {
            meshVertices->clear();
            meshIndices->clear();
            // Reversing the whole list flips every triangle's winding.
            for (auto it = indices.rbegin(); it != indices.rend(); ++it) meshIndices->push_back(uint16_t(*it));
            for (const Vector2f& point : points) {
                SpriteVertex vertex;
                vertex.pos = Vector3f((point.x - pivotX) / p, (point.y - pivotY) / p, 0.0f);
                meshVertices->push_back(vertex);
            }
        }
    }
    // These bounds stay in crop pixels, neither moved to the pivot nor divided by p.
    if (outlineRect != nullptr) {
        float x, y, bw, bh;
        if (tracer.GetBounds(x, y, bw, bh))
            *outlineRect = Rectf(x, y, bw, bh);
        else
            *outlineRect = Rectf(0, 0, float(w), float(h));
    }
}

void Morva::Sprite::GenerateOutline(int alphaTolerance, int holeDetection, std::vector<DynamicArray<Vector2f>>& paths,
                                    int extrude, float detail) {
    if (extrude < 0) extrude = int(m_Extrude);
    GenerateSpriteOutline(m_RD.texture, m_Rect, m_Offset, alphaTolerance, holeDetection, extrude, 1, &paths,
                          m_PixelsToUnits, detail, nullptr, nullptr, nullptr, nullptr);
}
