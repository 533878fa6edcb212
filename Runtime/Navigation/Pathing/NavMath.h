#pragma once
// Small vector and geometry helpers of the navigation library (float[3], y up).

#include <cmath>

namespace MorvaNav {

inline void VCopy(float* d, const float* a) { d[0] = a[0], d[1] = a[1], d[2] = a[2]; }
inline void VSet(float* d, float x, float y, float z) { d[0] = x, d[1] = y, d[2] = z; }
inline void VAdd(float* d, const float* a, const float* b) {
    d[0] = a[0] + b[0], d[1] = a[1] + b[1], d[2] = a[2] + b[2];
}
inline void VSub(float* d, const float* a, const float* b) {
    d[0] = a[0] - b[0], d[1] = a[1] - b[1], d[2] = a[2] - b[2];
}
inline void VScale(float* d, const float* a, float s) { d[0] = a[0] * s, d[1] = a[1] * s, d[2] = a[2] * s; }
inline void VMad(float* d, const float* a, const float* b, float s) {
    d[0] = a[0] + b[0] * s, d[1] = a[1] + b[1] * s, d[2] = a[2] + b[2] * s;
}
inline void VLerp(float* d, const float* a, const float* b, float t) {
    d[0] = a[0] + (b[0] - a[0]) * t, d[1] = a[1] + (b[1] - a[1]) * t, d[2] = a[2] + (b[2] - a[2]) * t;
}
inline void VMin(float* d, const float* a) {
    d[0] = std::fmin(d[0], a[0]), d[1] = std::fmin(d[1], a[1]), d[2] = std::fmin(d[2], a[2]);
}
inline void VMax(float* d, const float* a) {
    d[0] = std::fmax(d[0], a[0]), d[1] = std::fmax(d[1], a[1]), d[2] = std::fmax(d[2], a[2]);
}
inline float VDot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float VLenSqr(const float* a) { return VDot(a, a); }
inline float VLen(const float* a) { return std::sqrt(VLenSqr(a)); }
inline float VDist(const float* a, const float* b) {
    float d[3];
    VSub(d, b, a);
    return VLen(d);
}
inline float VDistSqr(const float* a, const float* b) {
    float d[3];
    VSub(d, b, a);
    return VLenSqr(d);
}
inline float VDist2D(const float* a, const float* b) {
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dz * dz);
}
inline float VDist2DSqr(const float* a, const float* b) {
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
inline float VLen2D(const float* a) { return std::sqrt(a[0] * a[0] + a[2] * a[2]); }
inline float VPerp2D(const float* u, const float* v) { return u[2] * v[0] - u[0] * v[2]; }
inline float VDot2D(const float* u, const float* v) { return u[0] * v[0] + u[2] * v[2]; }
// Twice the signed area of (a, b, c) in x-z; positive for the winding the tiles store.
inline float TriArea2D(const float* a, const float* b, const float* c) {
    const float abx = b[0] - a[0], abz = b[2] - a[2];
    const float acx = c[0] - a[0], acz = c[2] - a[2];
    return acx * abz - abx * acz;
}
inline bool VEqual(const float* a, const float* b) {
    const float thr = 1.0f / 16384.0f;
    return VDistSqr(a, b) < thr * thr;
}
inline bool OverlapBounds(const float* amin, const float* amax, const float* bmin, const float* bmax) {
    return !(amin[0] > bmax[0] || amax[0] < bmin[0] || amin[1] > bmax[1] || amax[1] < bmin[1] || amin[2] > bmax[2] ||
             amax[2] < bmin[2]);
}

// Squared 2D distance from pt to segment p-q, and the segment parameter.
float DistancePtSegSqr2D(const float* pt, const float* p, const float* q, float& t);
void ClosestPtPointTriangle(float* closest, const float* p, const float* a, const float* b, const float* c);
// Height of the triangle at p when p lies over it in x-z.
bool ClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h);
// verts: n points; true when pt lies inside the convex polygon in x-z.
bool PointInPolygon(const float* pt, const float* verts, int n);
// Distances to each edge and their parameters; returns whether pt is inside.
bool DistancePtPolyEdgesSqr(const float* pt, const float* verts, int n, float* ed, float* et);
// 2D segment p0-p1 against the convex polygon: entry and exit parameters and edges.
bool IntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int n, float& tmin, float& tmax,
                            int& segMin, int& segMax);
bool IntersectSegSeg2D(const float* ap, const float* aq, const float* bp, const float* bq, float& s, float& t);

}  // namespace MorvaNav
