/*
 * Finds the cell of a tetrahedral probe partition that holds a point and blends the 27
 * coefficients of that cell's probes. The two Add methods precompute a matrix per cell from probe
 * positions and hull rays, so those arrays must be filled first. The lookup walks from cell to
 * cell, weighing the point in each, until no weight is negative or the walk has to stop. A cell's
 * fourth index selects the weighing: linear for an inner cell, a polynomial root and then a planar
 * barycentric solve for an outer one.
 */
#include "Runtime/Camera/LightProbes.h"

#include <cmath>
#include <cstring>

#include "Runtime/Meshes/Renderer.h"

namespace {

// Scalar triple product: the determinant of the matrix with columns a, b, c, zero when the vectors
// are coplanar.
float ProbeDet3(const Vector3f& a, const Vector3f& b, const Vector3f& c) { return Dot(Cross(a, b), c); }

// Barycentric weights of an inner cell.
Vector4f ProbeInnerWeights(const LightProbes& probes, const LightProbeTetrahedron& cell, const Vector3f& position) {
    const Vector3f v = position - probes.positions[size_t(cell.indices[3])];
    const float* m = cell.matrix;
    Vector4f w;
    w.x = v.x * m[0] + v.y * m[3] + v.z * m[6];
    w.y = v.x * m[1] + v.y * m[4] + v.z * m[7];
    w.z = v.x * m[2] + v.y * m[5] + v.z * m[8];
    // The four weights sum to one, so the last is the remainder: at vertex 3 itself v is zero and
    // the result is (0, 0, 0, 1).
    w.w = 1.0f - w.x - w.y - w.z;
    return w;
}

// Real root of t^3 + a t^2 + b t + c, by substituting t = s - a/3 to remove the square term. With
// a = b = 0 and c = -8, i is -4, s is cbrt(4 + 4) = 2 and the root is 2.
float ProbeCubicRoot(double a, double b, double c) {
    const double f = a / 3.0;
    const double g = b / 3.0 - f * f;
    const double h = g * g * g;
    const double i = f * f * f - f * b / 2.0 + c / 2.0;
    if (h + i * i >= 0.0) {
        const double s = std::cbrt(std::sqrt(h + i * i) - i);
        if (s == 0.0) return float(-f);
        return float(s - g / s - f);
    }
    // Three distinct real roots. Here -h exceeds i * i, so the acos argument stays within (-1, 1),
    // and a third of the angle is at most 60 degrees, which selects the largest root: t^3 - t
    // gives 1 out of -1, 0 and 1.
    const double hh = std::pow(std::sqrt(-h), 1.0 / 3.0);
    return float((hh - g / hh) * std::cos(std::acos(-i / std::sqrt(-h)) / 3.0) - f);
}

// Root of a t^2 + b t + c taken with the plus sign: 1, 1, -6 gives (5 - 1) / 2 = 2. A tiny a makes
// it linear, as happens when the three hull rays are equal; without a usable root the result is 0.
float ProbeQuadraticRoot(float a, float b, float c) {
    if (std::fabs(a) < 1e-5f) return std::fabs(b) <= 1e-5f ? 0.0f : -c / b;
    const float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) return 0.0f;
    return (std::sqrt(discriminant) - b) / (2.0f * a);
}

// Weights of an outer cell and its extrusion parameter.
Vector4f ProbeOuterWeights(const LightProbes& probes, const LightProbeTetrahedron& cell, const Vector3f& position,
                           float& t) {
    const Vector3f& p0 = probes.positions[size_t(cell.indices[0])];
    const Vector3f& p1 = probes.positions[size_t(cell.indices[1])];
    const Vector3f& p2 = probes.positions[size_t(cell.indices[2])];
    // The point is on the inner side of the hull triangle. A lone -1 in the fourth weight sends
    // the walk across face 3, so neighbour 3 of an outer cell has to be the inner cell behind the
    // triangle.
    if (Dot(position - p0, Cross(p2 - p0, p1 - p0)) < 0.0f) return Vector4f(0, 0, 0, -1);
    const float* m = cell.matrix;
    // Polynomial coefficients at this position, highest power first; the cubic's leading 1 is
    // implied.
    float k[3];
    for (int i = 0; i < 3; ++i)
        k[i] = m[9 + i] + position.x * m[i * 3 + 0] + position.y * m[i * 3 + 1] + position.z * m[i * 3 + 2];
    t = cell.indices[3] == -1 ? ProbeCubicRoot(k[0], k[1], k[2]) : ProbeQuadraticRoot(k[0], k[1], k[2]);
    const Vector3f q0 = p0 + probes.hullRays[size_t(cell.indices[0])] * t;
    const Vector3f q1 = p1 + probes.hullRays[size_t(cell.indices[1])] * t;
    const Vector3f q2 = p2 + probes.hullRays[size_t(cell.indices[2])] * t;
    // Barycentric coordinates in the coordinate plane the triangle faces most.
    const Vector3f n = Cross(q1 - q0, q2 - q0);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int u = 0, v = 1;
    // Dropping the axis of the largest normal component keeps the projected triangle as large as
    // possible, and so det far from zero.
    if (ax >= ay && ax >= az) {
        u = 1;
        v = 2;
    } else if (ay >= az) {
        u = 0;
        v = 2;
    }
    auto at = [](const Vector3f& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); };
    const float x0 = at(q0, u) - at(q2, u), y0 = at(q0, v) - at(q2, v);
    const float x1 = at(q1, u) - at(q2, u), y1 = at(q1, v) - at(q2, v);
    const float px = at(position, u) - at(q2, u), py = at(position, v) - at(q2, v);
    const float det = x0 * y1 - x1 * y0;
    if (det == 0.0f) return Vector4f(0, 0, 0, -1);
    const float w0 = (px * y1 - x1 * py) / det;
    const float w1 = (x0 * py - px * y0) / det;
    return Vector4f(w0, w1, 1.0f - w0 - w1, 0.0f);
}

Vector4f ProbeCellWeights(const LightProbes& probes, int index, const Vector3f& position, float& t) {
    const LightProbeTetrahedron& cell = probes.tetrahedra[size_t(index)];
    return cell.indices[3] >= 0 ? ProbeInnerWeights(probes, cell, position)
                                : ProbeOuterWeights(probes, cell, position, t);
}

}  // namespace

// The cell's index is its place in tetrahedra, and neighbours refer to that. A rejected flat cell
// takes no index, so neighbour numbers must count just the cells that were added.
bool LightProbes::AddInnerTetrahedron(int i0, int i1, int i2, int i3, const int neighbors[4]) {
    const Vector3f& v3 = positions[size_t(i3)];
    const Vector3f c0 = positions[size_t(i0)] - v3, c1 = positions[size_t(i1)] - v3, c2 = positions[size_t(i2)] - v3;
    const float det = ProbeDet3(c0, c1, c2);
    if (std::fabs(det) < 1e-12f) return false;
    // Rows of the inverse of [c0 c1 c2] are the cross products over the determinant; weight k uses
    // column k of the stored matrix, i.e. row k of the inverse.
    const Vector3f r0 = Cross(c1, c2) / det, r1 = Cross(c2, c0) / det, r2 = Cross(c0, c1) / det;
    LightProbeTetrahedron cell;
    const int indices[4] = {i0, i1, i2, i3};
    std::memcpy(cell.indices, indices, sizeof(indices));
    std::memcpy(cell.neighbors, neighbors, sizeof(cell.neighbors));
    const Vector3f rows[3] = {r0, r1, r2};
    for (int k = 0; k < 3; ++k) {
        cell.matrix[0 * 3 + k] = rows[k].x;
        cell.matrix[1 * 3 + k] = rows[k].y;
        cell.matrix[2 * 3 + k] = rows[k].z;
    }
    tetrahedra.push_back(cell);
    return true;
}

void LightProbes::AddOuterTetrahedron(int i0, int i1, int i2, const int neighbors[4]) {
    // The position lies in the plane of the extruded triangle when det(a + t b, c + t d, e + t f) = 0,
    // with e = position - p0: a polynomial in t whose coefficients are linear in the position.
    const Vector3f& p0 = positions[size_t(i0)];
    const Vector3f a = positions[size_t(i1)] - p0, c = positions[size_t(i2)] - p0;
    const Vector3f b = hullRays[size_t(i1)] - hullRays[size_t(i0)], d = hullRays[size_t(i2)] - hullRays[size_t(i0)];
    // The moving corner p0 + t * ray is subtracted from the position, hence the negated ray.
    const Vector3f f = hullRays[size_t(i0)] * -1.0f;
    const float k3 = ProbeDet3(b, d, f);
    Vector3f columns[3] = {Cross(b, d), Cross(b, c) + Cross(a, d), Cross(a, c)};
    float constants[3] = {ProbeDet3(b, c, f) + ProbeDet3(a, d, f) - Dot(columns[0], p0),
                          ProbeDet3(a, c, f) - Dot(columns[1], p0), -Dot(columns[2], p0)};
    LightProbeTetrahedron cell;
    // The fourth index is a marker here, not a probe: -2 stands for the quadratic unless the cubic
    // term below proves large enough.
    const int indices[4] = {i0, i1, i2, -2};
    std::memcpy(cell.indices, indices, sizeof(indices));
    std::memcpy(cell.neighbors, neighbors, sizeof(cell.neighbors));
    // k3 vanishes when the three hull rays are coplanar, parallel ones included; dividing by it
    // would then blow up the coefficients.
    if (std::fabs(k3) > 1e-6f) {
        cell.indices[3] = -1;  // normalised cubic
        for (int k = 0; k < 3; ++k) {
            columns[k] = columns[k] / k3;
            constants[k] /= k3;
        }
    }
    for (int k = 0; k < 3; ++k) {
        cell.matrix[k * 3 + 0] = columns[k].x;
        cell.matrix[k * 3 + 1] = columns[k].y;
        cell.matrix[k * 3 + 2] = columns[k].z;
        cell.matrix[9 + k] = constants[k];
    }
    tetrahedra.push_back(cell);
}

void GetInterpolatedLightProbe(const LightProbes& probes, const Vector3f& position, Morva::Renderer* renderer,
                               float out[27], int& tetIndex, Vector4f& weights, float& t) {
    // Cleared first because the early returns below leave the output as it is.
    for (int i = 0; i < 27; ++i) out[i] = 0.0f;
    weights = Vector4f();
    t = 0.0f;
    const int count = probes.GetTetrahedronCount();
    if (count == 0) {
        tetIndex = -1;
        return;
    }
    int index = tetIndex;
    if ((index < 0 || index >= count) && renderer != nullptr) index = renderer->GetLightProbeCellCache();
    if (index < 0 || index >= count) index = 0;
    // The walk: towards the neighbour across the face of the smallest weight until all are >= 0, or
    // until it swings back to the cell of two steps before.
    int previous = -1, beforePrevious = -1;
    const int probeCount = probes.GetProbeCount();
    bool weighed = false;
    // Bounding the steps by the cell count ends the walk even if the neighbour links form a longer
    // loop.
    for (int step = 0; step < count; ++step) {
        weights = ProbeCellWeights(probes, index, position, t);
        weighed = true;
        if (weights.x >= 0.0f && weights.y >= 0.0f && weights.z >= 0.0f && weights.w >= 0.0f) break;
        // Cells 5, 6, 5 stop at the second visit to 5, whose weights are then used even if one is
        // negative.
        if (index == beforePrevious) break;
        // Strict comparisons let the later face win a tie: (-0.2, 0.5, 0.9, -0.2) crosses face 3.
        int face = 3;
        if (weights.x < weights.y && weights.x < weights.z && weights.x < weights.w)
            face = 0;
        else if (weights.y < weights.z && weights.y < weights.w)
            face = 1;
        else if (weights.z < weights.w)
            face = 2;
        beforePrevious = previous;
        previous = index;
        index = probes.tetrahedra[size_t(index)].neighbors[face];
        weighed = false;
        // Leaving through a face without a neighbour keeps the output zero and the renderer's
        // remembered cell unchanged.
        if (index < 0 || index >= count) break;
    }
    tetIndex = index;
    if (index < 0 || index >= count) return;
    // A walk that ran out of steps ends on a cell it has not weighed yet.
    if (!weighed) weights = ProbeCellWeights(probes, index, position, t);
    if (renderer != nullptr) renderer->GetLightProbeCellCache() = index;
    const LightProbeTetrahedron& cell = probes.tetrahedra[size_t(index)];
    const int vertices = cell.indices[3] >= 0 ? 4 : 3;
    const float w[4] = {weights.x, weights.y, weights.z, weights.w};
    for (int k = 0; k < vertices; ++k) {
        const int probe = cell.indices[k];
        // A cell naming a probe the set does not hold contributes nothing for it.
        if (probe < 0 || probe >= probeCount || size_t(probe) * 27 + 27 > probes.coefficients.size()) continue;
        const float* c = &probes.coefficients[size_t(probe) * 27];
        for (int i = 0; i < 27; ++i) out[i] += w[k] * c[i];
    }
}
