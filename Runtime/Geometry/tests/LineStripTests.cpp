/*
 * Checks strip building and colour table sampling on small inputs whose results can be worked out
 * by hand. The fixture supplies the vertex buffer, the bounds and the parameters; a test changes
 * the parameters, calls BuildLineStrip and reads the vertices back. Point i owns vertices 2i and
 * 2i + 1, which is how the indices below are to be read. The sampling test calls SampleColorTable
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Geometry/LineStrip.h"

namespace {

// A camera at the origin looking down +z (identity world-to-camera matrix).
struct LineStripFixture {
    // Room for four points; a longer line would write past the end.
    LineStripVertex vertices[8];
    // Starts inverted, so the first point replaces both the minimum and the maximum.
    float bounds[6] = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    LineStripParameters parameters;
    // The parameters point into this same object, so a copy would still write to the original's
    // arrays.
    LineStripFixture() {
        parameters.vertices = vertices;
        parameters.bounds = bounds;
    }
};

// Half the distance between a pair in x and y, whichever side each vertex lies on.
float StripOffset(const LineStripVertex& a, const LineStripVertex& b) {
    return std::hypot(b.position.x - a.position.x, b.position.y - a.position.y) / 2;
}

}  // namespace

TEST(LineStripGeometry, TwoPointsWidthsAndCoordinates) {
    LineStripFixture f;
    f.parameters.startWidth = 2;
    f.parameters.endWidth = 0;
    const Vector3f points[2] = {Vector3f(0, 0, 10), Vector3f(4, 0, 10)};
    BuildLineStrip(f.parameters, points, 2);
    EXPECT_FLOAT_EQ(1, StripOffset(f.vertices[0], f.vertices[1])) << "half the start width";
    EXPECT_FLOAT_EQ(0, StripOffset(f.vertices[2], f.vertices[3]));
    // Across the line (the line runs along x, so the strip opens along y), at the point's depth.
    EXPECT_FLOAT_EQ(0, f.vertices[0].position.x);
    EXPECT_FLOAT_EQ(10, f.vertices[0].position.z);
    // The sign depends on the line's direction, so just the distance is checked.
    EXPECT_FLOAT_EQ(1, std::fabs(f.vertices[0].position.y));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(float(i), f.vertices[2 * i].u);
        EXPECT_EQ(float(i), f.vertices[2 * i + 1].u);
        EXPECT_EQ(1.0f, f.vertices[2 * i].v);
        EXPECT_EQ(0.0f, f.vertices[2 * i + 1].v);
    }
    // The bounds grow with the input points only.
    EXPECT_FLOAT_EQ(0, f.bounds[1]);
    // Stays 0 although the strip itself reaches y 1.
    EXPECT_FLOAT_EQ(0, f.bounds[4]);
    EXPECT_FLOAT_EQ(4, f.bounds[3]);
}

TEST(LineStripGeometry, EqualPointsAndColours) {
    LineStripFixture f;
    f.parameters.startColor = ColorRGBA32(255, 0, 0, 255);
    f.parameters.endColor = ColorRGBA32(0, 0, 255, 0);
    // The first two points coincide, so the first segment has no direction, while t still advances
    // to 0.5 at the second.
    const Vector3f points[3] = {Vector3f(1, 1, 5), Vector3f(1, 1, 5), Vector3f(3, 1, 5)};
    BuildLineStrip(f.parameters, points, 3);
    EXPECT_EQ(f.vertices[0].position.x, f.vertices[1].position.x) << "a zero direction gives a zero width";
    EXPECT_EQ(f.vertices[0].position.y, f.vertices[1].position.y);
    EXPECT_EQ(255, f.vertices[0].color.r);
    EXPECT_EQ(128, f.vertices[2].color.r) << "halfway, rounded";
    EXPECT_EQ(128, f.vertices[2].color.b);
    EXPECT_EQ(255, f.vertices[4].color.b);
    EXPECT_EQ(0, f.vertices[4].color.a);

    // A table replaces the start and end colours: entries 0 to 4 in four stretches.
    const uint32_t table[5] = {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u, 0xFFFFFFFFu};
    f.parameters.colorTable = table;
    // Overwrites the same vertices; the points are unchanged, so the bounds stay as they were.
    BuildLineStrip(f.parameters, points, 3);
    EXPECT_EQ(255, f.vertices[0].color.r);
    EXPECT_EQ(0, f.vertices[0].color.b);
    EXPECT_EQ(254, f.vertices[2].color.b) << "t 0.5 is 255/256 of the way from entry 1 to entry 2";
    EXPECT_EQ(254, f.vertices[4].color.r) << "t 1 is 255/256 of the way from entry 3 to entry 4";
}

TEST(LineStripGeometry, ColorTableSampling) {
    // With two entries, positions must stay below 0x10000, or the sampler would read past the end.
    const uint32_t table[2] = {0x00000000u, 0xFFFFFFFFu};
    struct Row {
        uint32_t position;
        uint32_t expected;
    };
    // Position 0x8000 is weight 128, and 255 * 128 / 256 rounds down to 127 (0x7F); 0xFF00 is
    // weight 255, giving 254 (0xFE).
    const Row rows[] = {{0, 0}, {0x8000, 0x7F7F7F7Fu}, {0xFF00, 0xFEFEFEFEu}};
    for (const Row& row : rows) EXPECT_EQ(row.expected, SampleColorTable(table, row.position)) << row.position;
    const uint32_t down[2] = {0xFFFFFFFFu, 0x00000000u};
    EXPECT_EQ(0x7F7F7F7Fu, SampleColorTable(down, 0x8000)) << "each byte moves down by half, rounded down";
}
