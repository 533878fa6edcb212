#pragma once
// Outlines of the opaque areas of a sprite's pixels: outer contours and holes traced on the corners
// of the pixel grid, reduced from pixel staircases to straight edges, pushed outward to enclose the
// opaque pixels, simplified and clipped to their bounds. Coordinates are crop pixels (origin at the
// lower-left corner, y up). Private data, calling thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector2f.h"

struct ColorRGBA32;

// One bit per pixel corner, bit index x + y * width; coordinates outside read false and write nothing.
class OutlineGrid {
  public:
    OutlineGrid() = default;
    OutlineGrid(int width, int height);
    bool Get(int x, int y) const;
    void Set(int x, int y);
    void Toggle(int x, int y);
    void Clear(int x, int y);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // The first set bit in index order; false when none.
    bool FindFirstSet(int& x, int& y) const;

    // The (w + 1) x (h + 1) corner grid of the pixels whose alpha exceeds the tolerance, grown by
    // `extrusion` pixels (city-block distance) inside the crop first.
    static OutlineGrid FromAlpha(const ColorRGBA32* pixels, int w, int h, int alphaTolerance, int extrusion);

  private:
    bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint64_t> m_Bits;
};

// City-block distance of every pixel to the nearest solid one (solid pixels 0).
void ComputeCityBlockDistances(const std::vector<uint8_t>& solid, int w, int h, std::vector<int>& distances);

struct OutlinePoint {
    float x = 0, y = 0;
    float normalX = 0, normalY = 0;
    int32_t side = 0;           // +1 left of the chord from previous to next vertex, -1 otherwise
    float accumulatedCost = 0;  // costs of removed neighbours
    float removalCost = 0;      // -1: cannot be removed
    float offset = 0;           // how far the neighbours move for a convex removal
};

class OutlinePath {
  public:
    OutlinePath(const std::vector<OutlinePoint>& points, int w, int h, char sign, float area, float offsetDistance);

    // Restores the source points and reduces them: mode 1 removes the cheapest vertices (then clips
    // outer paths to their bounds), other modes keep farthest points.
    void Simplify(int mode, float detail);
    void UpdateBounds();
    void ClipToBounds();

    std::vector<OutlinePoint>& GetPoints() { return m_Points; }
    const std::vector<OutlinePoint>& GetPoints() const { return m_Points; }
    const std::vector<OutlinePoint>& GetSourcePoints() const { return m_SourcePoints; }
    char GetSign() const { return m_Sign; }
    float GetArea() const { return m_Area; }
    Vector2f GetBoundsMin() const { return m_BoundsMin; }
    Vector2f GetBoundsMax() const { return m_BoundsMax; }

    // Exposed for tests of the removal steps.
    bool RemoveCheapestVertex();
    void ComputeRemovalCosts();

  private:
    void SimplifyByVertexRemoval(int target);
    void SimplifyByFarthestPoints(int target);
    int FindCheapestVertex() const;
    bool SegmentCrossesPath(const OutlinePoint& a, const OutlinePoint& b) const;

    std::vector<OutlinePoint> m_Points;
    int m_Width, m_Height;
    char m_Sign;
    float m_Area;
    Vector2f m_BoundsMin, m_BoundsMax;
    std::vector<OutlinePoint> m_SourcePoints;
    std::vector<int> m_Queue;
};

// Pixel staircases to straight edges, then vertex normals (paths below 3 points stay as they are).
void ReducePixelSteps(std::vector<OutlinePoint>& points);
void ComputeVertexNormal(std::vector<OutlinePoint>& points, int i);
void ComputeVertexSide(std::vector<OutlinePoint>& points, int i);
// Erases points lying within 1e-4 of the segment between their neighbours.
void RemoveCollinearPoints(std::vector<Vector2f>& points);

class OutlineTracer {
  public:
    // pixels: w * h RGBA32, rows bottom-up; holeDetection bit 0 keeps holes; extrusion 1-32;
    // detail a reduction fraction 0..1, negative for automatic.
    void Trace(const ColorRGBA32* pixels, int w, int h, int alphaTolerance, int holeDetection, int extrusion, int mode,
               float detail, float offsetDistance);

    int GetPathCount() const { return int(m_Paths.size()); }
    const OutlinePath& GetPathData(int i) const { return m_Paths[size_t(i)]; }
    // Path i's points with collinear points removed.
    std::vector<Vector2f> GetPath(int i) const;
    // Union of the path bounds as (x, y, width, height); false without paths.
    bool GetBounds(float& x, float& y, float& width, float& height) const;
    // Triangles of the paths (non-zero winding), corners merged within 1e-5 and rounded to pixels.
    void Triangulate(std::vector<Vector2f>& points, std::vector<int>& indices) const;
    void Clear();

  private:
    // False when no contour is left. sign '+' outer, '-' hole; area is the absolute value.
    bool TraceNextContour(std::vector<OutlinePoint>& points, char& sign, float& area);
    bool NextBoundaryPoint(int prevX, int prevY, int curX, int curY, int& nextX, int& nextY) const;
    void RemoveContourRegion(const std::vector<OutlinePoint>& points);
    float ComputeAutoDetail(float signedArea) const;

    std::vector<OutlinePath> m_Paths;
    OutlineGrid m_Solid;
    OutlineGrid m_Remaining;
};
