#pragma once
// Light probes: baked lighting as spherical harmonics (27 floats per probe) at probe positions, with a
// tetrahedral partition of space between them (inner cells, and outer cells that extrude a hull
// triangle along the hull rays). An object's harmonics are interpolated in the cell holding its sample
// position; the search starts at the cell its renderer found last time. The asset class of probe sets
// is not registered, so a set comes from code (LightmapSettings::SetLightProbes).

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

namespace Morva {
class Renderer;
}

struct LightProbeTetrahedron {
    int indices[4] = {0, 0, 0, -1};       // index 3 negative: an outer cell (-1 cubic, else quadratic)
    int neighbors[4] = {-1, -1, -1, -1};  // across the face opposite vertex k
    // Inner cell: the 3 x 3 matrix from (position - vertex 3) to weights 0-2, row by row. Outer cell:
    // three columns then three constants of the extrusion polynomial's coefficients.
    float matrix[12] = {};
};

class LightProbes {
  public:
    std::vector<Vector3f> positions;
    std::vector<float> coefficients;  // 27 per probe
    std::vector<Vector3f> hullRays;
    std::vector<LightProbeTetrahedron> tetrahedra;

    int GetProbeCount() const { return int(positions.size()); }
    int GetTetrahedronCount() const { return int(tetrahedra.size()); }
    // An inner cell of four probes with its weight matrix computed from their positions; false for a
    // degenerate (flat) cell, which is not added.
    bool AddInnerTetrahedron(int i0, int i1, int i2, int i3, const int neighbors[4]);
    // An outer cell over the hull triangle (i0, i1, i2) extruded along the probes' hull rays, with the
    // coefficients of its extrusion polynomial computed from positions and rays.
    void AddOuterTetrahedron(int i0, int i1, int i2, const int neighbors[4]);
};

// The 27 interpolated coefficients at a position. tetIndex is the start cell (a negative or too large
// one takes the renderer's remembered cell) and receives the cell found (-1 with an empty set);
// weights and the extrusion parameter t of an outer cell are returned as well.
void GetInterpolatedLightProbe(const LightProbes& probes, const Vector3f& position, Morva::Renderer* renderer,
                               float out[27], int& tetIndex, Vector4f& weights, float& t);
