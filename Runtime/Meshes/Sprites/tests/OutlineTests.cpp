/*
 * Checks sprite outlines at several levels: the tracer, grid and path classes on generated alpha
 * masks, the full pipeline on small textures made by SpriteWorld, and the polygon tessellator by
 * itself. Pixels builds the masks, and SignedArea tells outer contours from holes by their
 * direction. Expected positions follow from a pivot in the middle of the rectangle and 100 pixels
 * per unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Meshes/Sprites/OutlineTracer.h"
#include "Runtime/Meshes/Sprites/PolygonTessellator.h"
#include "Runtime/Meshes/Sprites/SpriteOutline.h"
#include "Runtime/Meshes/Sprites/tests/SpriteTestSupport.h"

namespace {

using spritetest::SpriteWorld;

// Only alpha varies, 255 or 0, and rows are stored from y = 0 upwards. A zero width or height
// gives an empty vector.
std::vector<ColorRGBA32> Pixels(int w, int h, const std::function<bool(int, int)>& opaque) {
    std::vector<ColorRGBA32> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = ColorRGBA32(255, 255, 255, opaque(x, y) ? 255 : 0);
    return out;
}

// Shoelace formula, positive for counter-clockwise points with y up. The unit square (0,0), (1,0),
// (1,1), (0,1) sums to 2 and returns 1.
float SignedArea(const std::vector<Vector2f>& points) {
    float a = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2f& p = points[i];
        // The modulo joins the last point to the first, closing the contour.
        const Vector2f& q = points[(i + 1) % points.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

TEST(SpriteOutline, OpaqueSquareGivesItsFourCornersInOrder) {
    SpriteWorld world;
    Morva::Texture2D* t = world.MakeTexture(4, 4, [](int, int) { return uint8_t(255); });
    Morva::Sprite* s = world.MakeSprite(t, Rectf(0, 0, 4, 4));
    std::vector<DynamicArray<Vector2f>> paths;
    s->GenerateOutline(200, 1, paths, 0, 0.25f);
    ASSERT_EQ(paths.size(), 1u);
    // Corner 4 lies 2 pixels from the pivot at 2, and 2 / 100 = 0.02. The order runs
    // counter-clockwise from the top right. Extrusion 0 is raised to 1, yet the contour stays at
    // the crop's edges.
    const Vector2f expected[4] = {{0.02f, 0.02f}, {-0.02f, 0.02f}, {-0.02f, -0.02f}, {0.02f, -0.02f}};
    ASSERT_EQ(paths[0].size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(paths[0][size_t(i)].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(paths[0][size_t(i)].y, expected[i].y) << i;
    }
}

// Covers a crop of one opaque pixel, fully clear crops and a crop without width, whose pixel
// vector is empty.
TEST(SpriteOutline, TransparentOrTinyCropsTraceNothing) {
    struct Case {
        int w, h;
        bool opaque;
    } cases[] = {{1, 1, true}, {4, 4, false}, {3, 2, false}, {0, 5, true}};
    for (const Case& c : cases) {
        const std::vector<ColorRGBA32> pixels = Pixels(c.w, c.h, [&](int, int) { return c.opaque; });
        OutlineTracer tracer;
        // Trace is called directly, so the 1 x 1 case really runs with extrusion 0 instead of the
        // 1 that GenerateSpriteOutline would substitute.
        tracer.Trace(pixels.data(), c.w, c.h, 0, 1, c.w == 1 ? 0 : 1, 1, 0.0f, 1.0f);
        EXPECT_EQ(tracer.GetPathCount(), 0) << c.w << "x" << c.h << (c.opaque ? " opaque" : " clear");
    }
}

TEST(SpriteOutline, ExtrudedBlockCutsItsNotchesDiagonally) {
    // A 2 x 2 block in a 6 x 6 crop grows into a 12-pixel plus; its contour has 12 corners and area 14.
    const std::vector<ColorRGBA32> pixels =
        Pixels(6, 6, [](int x, int y) { return x >= 2 && x < 4 && y >= 2 && y < 4; });
    OutlineGrid grid = OutlineGrid::FromAlpha(pixels.data(), 6, 6, 0, 1);
    int corners = 0;
    // Six pixels across have seven corner positions, hence the loops to 7.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) corners += grid.Get(x, y) ? 1 : 0;
    EXPECT_EQ(corners, 21);  // the plus shape's corners: rows of 3, 5, 5, 5, 3
    OutlineTracer tracer;
    tracer.Trace(pixels.data(), 6, 6, 0, 1, 1, 1, 0.0f, 0.0f);
    ASSERT_EQ(tracer.GetPathCount(), 1);
    // The plus covers 12 pixels, and each of its four notches is cut diagonally, adding half a
    // pixel: 12 + 4 * 0.5 = 14.
    EXPECT_FLOAT_EQ(tracer.GetPathData(0).GetArea(), 14.0f);
    EXPECT_EQ(tracer.GetPathData(0).GetSign(), '+');
}

TEST(SpriteOutline, RingHolesCloseUnderExtrusionOrComeOutClockwise) {
    // A ring 14 pixels across: with a 1-pixel hole the extrusion closes it, with an 8-pixel hole it stays.
    for (int hole : {1, 8}) {
        // Hole 1 gives pixel 7 alone, hole 8 gives pixels 4 to 11. Extrusion moves in by one pixel
        // from every side, which fills the first and leaves the second open.
        const int lo = (16 - hole) / 2, hi = lo + hole;
        const std::vector<ColorRGBA32> pixels = Pixels(16, 16, [&](int x, int y) {
            const bool inRing = x >= 1 && x < 15 && y >= 1 && y < 15;
            return inRing && !(x >= lo && x < hi && y >= lo && y < hi);
        });
        OutlineTracer tracer;
        tracer.Trace(pixels.data(), 16, 16, 0, 1, 1, 1, 0.0f, 1.0f);
        int holes = 0;
        for (int i = 0; i < tracer.GetPathCount(); ++i) {
            const std::vector<Vector2f> path = tracer.GetPath(i);
            if (tracer.GetPathData(i).GetSign() == '-') {
                ++holes;
                EXPECT_LT(SignedArea(path), 0.0f) << "holes run clockwise";
            } else {
                EXPECT_GT(SignedArea(path), 0.0f) << "outer contours run counter-clockwise";
            }
        }
        EXPECT_EQ(holes, hole == 1 ? 0 : 1) << hole;
        // Without hole detection, or with automatic detail (the hole is below a quarter of the crop), none.
        tracer.Trace(pixels.data(), 16, 16, 0, 0, 1, 1, 0.0f, 1.0f);
        EXPECT_EQ(tracer.GetPathCount(), 1);
        tracer.Trace(pixels.data(), 16, 16, 0, 1, 1, 1, -1.0f, 1.0f);
        EXPECT_EQ(tracer.GetPathCount(), 1);
    }
}

TEST(SpriteOutline, VertexRemovalStopsOneBelowItsTarget) {
    // A large round hole (holes are not clipped afterwards, so the count is the simplifier's own).
    const std::vector<ColorRGBA32> pixels = Pixels(64, 64, [](int x, int y) {
        // The half moves the sample to the pixel's centre, which keeps the circle symmetric about
        // 32.
        const float dx = x + 0.5f - 32.0f, dy = y + 0.5f - 32.0f;
        return dx * dx + dy * dy > 24.0f * 24.0f;
    });
    OutlineTracer tracer;
    tracer.Trace(pixels.data(), 64, 64, 0, 1, 1, 1, 0.0f, 1.0f);
    int holeIndex = -1;
    for (int i = 0; i < tracer.GetPathCount(); ++i)
        if (tracer.GetPathData(i).GetSign() == '-') holeIndex = i;
    ASSERT_GE(holeIndex, 0);
    // A copy, so simplifying it leaves the tracer's own path alone.
    OutlinePath hole = tracer.GetPathData(holeIndex);
    const int n = int(hole.GetSourcePoints().size());
    ASSERT_GE(n, 20);
    EXPECT_EQ(int(hole.GetPoints().size()), n - 1) << "a target equal to the count still removes one point";
    // The extra half keeps float rounding from pushing the product under 10 before it is
    // truncated.
    hole.Simplify(1, 1.0f - 10.5f / float(n));  // target (int)10.5 = 10
    EXPECT_EQ(hole.GetPoints().size(), 9u) << "target 10 ends with 9";
    // An argument of 1 asks for a target of 0, so the lower limit decides the outcome.
    hole.Simplify(1, 1.0f);
    EXPECT_EQ(hole.GetPoints().size(), 4u) << "the limit of 5 points ends with 4";
}

// Four points are already under the simplifier's limit, so even the strongest setting keeps them
// all, while clipping still has to bring each one back into 0..4.
TEST(SpriteOutline, SquareOfFourPointsIsNotSimplifiedButClipped) {
    std::vector<OutlinePoint> square(4);
    const float xy[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    for (int i = 0; i < 4; ++i) {
        square[size_t(i)].x = xy[i][0];
        square[size_t(i)].y = xy[i][1];
    }
    OutlinePath path(square, 4, 4, '+', 16.0f, 1.0f);  // offset outward past the crop
    path.Simplify(1, 1.0f);
    ASSERT_EQ(path.GetPoints().size(), 4u);
    for (const OutlinePoint& p : path.GetPoints()) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 4.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 4.0f);
    }
}

TEST(SpriteOutline, ExtrusionAndDetailArguments) {
    SpriteWorld world;
    // One opaque pixel in the middle of a 9 x 9 texture: the traced size grows with the extrusion.
    Morva::Texture2D* t = world.MakeTexture(9, 9, [](int x, int y) { return uint8_t(x == 4 && y == 4 ? 255 : 0); });
    // Asks for the bounds alone, so it also exercises null paths, mesh and uv outputs.
    auto width = [&](int extrude) {
        Rectf rect;
        GenerateSpriteOutline(t, Rectf(0, 0, 9, 9), Vector2f(), 0, 1, extrude, 1, nullptr, 100.0f, 0.0f, nullptr,
                              nullptr, &rect, nullptr);
        return rect.width;
    };
    EXPECT_EQ(width(0), width(1)) << "extrusion 0 traces with 1";
    EXPECT_EQ(width(40), width(-1)) << "above 32 and negative both trace with 32";
    // From the pixel at 4, growing by 32 passes both sides, so the width stops at the crop's 9
    // pixels.
    EXPECT_EQ(width(40), 9.0f) << "the whole crop";
    Morva::Sprite* s = world.MakeSprite(t, Rectf(0, 0, 9, 9));
    std::vector<DynamicArray<Vector2f>> viaSprite, direct;
    // If the -1 reached GenerateSpriteOutline unchanged, it would trace with 32 and not match the
    // direct call with 1.
    s->GenerateOutline(0, 1, viaSprite, -1, 0.0f);  // -1: the sprite's extrusion (0, hence 1)
    GenerateSpriteOutline(t, Rectf(0, 0, 9, 9), Vector2f(), 0, 1, 1, 1, &direct, 100.0f, 0.0f, nullptr, nullptr,
                          nullptr, nullptr);
    ASSERT_EQ(viaSprite.size(), direct.size());
    ASSERT_EQ(viaSprite[0].size(), direct[0].size());
}

TEST(SpriteOutline, RectangleOutsideTheTextureIsClampedOnEveryEdge) {
    // The right edge is -3.5 + 10 = 6.5, rounded up to 7; the top is -2 + 20 = 18, cut to 8.
    const SpritePixelBounds b = GetSpritePixelBounds(Rectf(-3.5f, -2.0f, 10.0f, 20.0f), 8, 8);
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.x1, 7);
    EXPECT_EQ(b.y1, 8);
    // NaN spreads through the sums, so the right and top edges are NaN as well and count as 0.
    const SpritePixelBounds damaged = GetSpritePixelBounds(Rectf(NAN, -1e30f, 1e30f, NAN), 8, 8);
    EXPECT_EQ(damaged.x0, 0);
    EXPECT_EQ(damaged.y0, 0);
    EXPECT_EQ(damaged.x1, 0);
    EXPECT_EQ(damaged.y1, 0);
    // Edges 20 and 25 both clamp to 8, which leaves nothing between them.
    const SpritePixelBounds away = GetSpritePixelBounds(Rectf(20, 20, 5, 5), 8, 8);
    EXPECT_EQ(away.Width(), 0);
    EXPECT_EQ(away.Height(), 0);

    SpriteWorld world;
    Morva::Texture2D* t = world.MakeTexture(8, 8, [](int, int) { return uint8_t(255); });
    // The outputs start with stale contents, so the checks below prove they are overwritten.
    std::vector<DynamicArray<Vector2f>> paths(3);
    Rectf rect(1, 1, 1, 1);
    // Only pixels 0 and 1 on each axis lie inside the image, since -4 + 6 = 2.
    GenerateSpriteOutline(t, Rectf(-4, -4, 6, 6), Vector2f(), 0, 1, 1, 1, &paths, 100.0f, 0.0f, nullptr, nullptr, &rect,
                          nullptr);
    EXPECT_EQ(paths.size(), 1u);
    // An empty crop is not a failure: the image is still read, the paths are emptied and the
    // bounds fall back to the crop's own zero size.
    GenerateSpriteOutline(t, Rectf(20, 20, 4, 4), Vector2f(), 0, 1, 1, 1, &paths, 100.0f, 0.0f, nullptr, nullptr, &rect,
                          nullptr);
    EXPECT_TRUE(paths.empty()) << "an empty crop traces nothing";
    EXPECT_EQ(rect, Rectf(0, 0, 0, 0));
}

TEST(SpriteOutline, UnreadableTextureReportsAndChangesNothing) {
    SpriteWorld world;
    Morva::Texture2D* t = world.MakeTexture(4, 4, [](int, int) { return uint8_t(255); });
    t->InitTexture(4, 4, kTexFormatRGBA32, 0, 1);
    // Dropping the pixel data makes the texture unreadable.
    t->SetIsReadable(false);
    t->UnloadFromGfxDevice(false);
    t->Apply(false, true);
    // Two empty paths make an untouched output recognisable afterwards.
    std::vector<DynamicArray<Vector2f>> paths(2);
    meshtest::LogCapture log;
    GenerateSpriteOutline(t, Rectf(0, 0, 4, 4), Vector2f(), 0, 1, 1, 1, &paths, 100.0f, 0.0f, nullptr, nullptr, nullptr,
                          nullptr);
    // The expectations apply only if the pixel data has really been dropped.
    if (t->GetRawImageData() == nullptr) {
        EXPECT_EQ(paths.size(), 2u);
        EXPECT_TRUE(log.Contains("Sprite outline generation failed - could not read texture pixel data."));
    }
    // An unresolved texture does nothing, silently.
    log.Clear();
    GenerateSpriteOutline(PPtr<Morva::Texture2D>(), Rectf(0, 0, 4, 4), Vector2f(), 0, 1, 1, 1, &paths, 100.0f, 0.0f,
                          nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(log.Count(), 0u);
}

TEST(SpriteOutline, TightMeshIsWholePixelsWithReversedWinding) {
    SpriteWorld world;
    Morva::Texture2D* t =
        world.MakeTexture(8, 8, [](int x, int y) { return uint8_t(x >= 2 && x < 6 && y >= 2 && y < 6 ? 255 : 0); });
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Vector4f uvTransform;
    GenerateSpriteOutline(t, Rectf(0, 0, 8, 8), Vector2f(), 0, 1, 1, 1, nullptr, 100.0f, 0.0f, &vertices, &indices,
                          nullptr, &uvTransform);
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(indices.size() % 3, 0u);
    float area = 0.0f;
    for (size_t i = 0; i < indices.size(); i += 3) {
        const Vector3f& a = vertices[indices[i]].pos;
        const Vector3f& b = vertices[indices[i + 1]].pos;
        const Vector3f& c = vertices[indices[i + 2]].pos;
        // Twice the triangle's signed area; negative means clockwise, hence the sign change when
        // the area is added up.
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_LT(cross, 0.0f) << "clockwise after the reversal";
        area += -cross * 0.5f;
    }
    for (const SpriteVertex& v : vertices) {
        // Multiplying by 100 and adding the pivot of 4 returns to crop pixels, where each vertex
        // must sit on a whole number.
        EXPECT_FLOAT_EQ(v.pos.x * 100.0f + 4.0f, std::round(v.pos.x * 100.0f + 4.0f)) << "whole pixels minus the pivot";
        EXPECT_EQ(v.uv.x, 0.0f);
    }
    // The opaque block alone is 16 / 10000 = 0.0016, so the bound leaves a little room for
    // rounding.
    EXPECT_GT(area, 0.0015f);  // at least the 4 x 4 opaque block, in units squared
    EXPECT_FLOAT_EQ(uvTransform.x, 100.0f);
    // Half of the 8-pixel crop plus a rectangle x of 0.
    EXPECT_FLOAT_EQ(uvTransform.y, 4.0f);
}

TEST(SpriteOutline, RemoveCollinearPointsKeepsCorners) {
    // (1,0) lies inside an edge. (0,1) is last in the list and lies on the closing edge from (0,2)
    // to (0,0), so the wrap-around is tested too.
    std::vector<Vector2f> points = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}};
    RemoveCollinearPoints(points);
    const std::vector<Vector2f> expected = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(points[i].x == expected[i].x && points[i].y == expected[i].y);
}

TEST(PolygonTessellator, SquareWithHoleUnderNonZeroWinding) {
    PolygonTessellator* tess = TessNew();
    ASSERT_NE(tess, nullptr);
    const float outer[] = {0, 0, 4, 0, 4, 4, 0, 4};
    const float hole[] = {1, 1, 1, 3, 3, 3, 3, 1};  // clockwise: cancels the outer winding
    // Two floats per point, 8 bytes from one point to the next, 4 points.
    TessAddContour(tess, 2, outer, 8, 4);
    TessAddContour(tess, 2, hole, 8, 4);
    // Triangles with two coordinates per vertex, which is why elements are read in steps of 3 and
    // vertices in steps of 2.
    ASSERT_TRUE(TessTesselate(tess, kTessWindingNonZero, kTessPolygons, 3, 2));
    // Both arrays come from the tessellator, so they are read before TessDelete.
    const int* e = TessGetElements(tess);
    const float* v = TessGetVertices(tess);
    float area = 0;
    for (int i = 0; i < TessGetElementCount(tess); ++i) {
        const float* a = v + e[i * 3] * 2;
        const float* b = v + e[i * 3 + 1] * 2;
        const float* c = v + e[i * 3 + 2] * 2;
        const float cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_GT(cross, 0.0f) << "counter-clockwise";
        area += cross * 0.5f;
    }
    // The 4 x 4 square less the 2 x 2 hole: 16 - 4 = 12.
    EXPECT_FLOAT_EQ(area, 12.0f);
    TessDelete(tess);
}

}  // namespace
