/*
 * Solves small geometry problems for the navigation code: distances, projections, containment and
 * intersections of points, segments, triangles and polygons. ClosestPtPointTriangle works in 3D;
 * the other functions decide in the x-z plane and treat y as height. The functions keep no state
 * and hand results back through pointer or reference parameters. The polygon loops let j trail i,
 * starting with the closing edge from vertex n-1 to vertex 0, so a result stored at index j
 * belongs to the edge that starts at vertex j.
 */
#include "Runtime/Navigation/Pathing/NavMath.h"

namespace MorvaNav {

// Projects pt on the segment and clamps t to 0..1. With p (0,0), q (4,0) and pt (5,3) in x-z, t is
// 20/16 = 1.25, clamped to 1, and the result is 1 + 9 = 10. When p equals q, t stays 0 and the
// distance is to p.
float DistancePtSegSqr2D(const float* pt, const float* p, const float* q, float& t) {
    const float pqx = q[0] - p[0], pqz = q[2] - p[2];
    float dx = pt[0] - p[0], dz = pt[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    t = pqx * dx + pqz * dz;
    if (d > 0) t /= d;
    if (t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    dx = p[0] + t * pqx - pt[0];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

void ClosestPtPointTriangle(float* closest, const float* p, const float* a, const float* b, const float* c) {
    float ab[3], ac[3], ap[3];
    VSub(ab, b, a);
    VSub(ac, c, a);
    VSub(ap, p, a);
    const float d1 = VDot(ab, ap), d2 = VDot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return VCopy(closest, a);
    float bp[3];
    VSub(bp, p, b);
    const float d3 = VDot(ab, bp), d4 = VDot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return VCopy(closest, b);
    // vc, vb and va are unnormalised barycentric weights of c, b and a. A weight at or below zero
    // puts the projection on or beyond the opposite edge.
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const float v = d1 / (d1 - d3);
        return VMad(closest, a, ab, v);
    }
    float cp[3];
    VSub(cp, p, c);
    const float d5 = VDot(ab, cp), d6 = VDot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return VCopy(closest, c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const float w = d2 / (d2 - d6);
        return VMad(closest, a, ac, w);
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return VLerp(closest, b, c, w);
    }
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    closest[0] = a[0] + ab[0] * v + ac[0] * w;
    closest[1] = a[1] + ab[1] * v + ac[1] * w;
    closest[2] = a[2] + ab[2] * v + ac[2] * w;
}

bool ClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h) {
    const float eps = 1e-6f;
    float v0[3], v1[3], v2[3];
    VSub(v0, c, a);
    VSub(v1, b, a);
    VSub(v2, p, a);
    float denom = v0[0] * v1[2] - v0[2] * v1[0];
    if (std::fabs(denom) < eps) return false;
    float u = v1[2] * v2[0] - v1[0] * v2[2];
    float v = v0[0] * v2[2] - v0[2] * v2[0];
    // Flipping all three signs makes the test independent of the triangle's winding, and comparing
    // u + v with denom delays the division until a hit is certain.
    if (denom < 0) {
        denom = -denom;
        u = -u;
        v = -v;
    }
    if (u >= 0.0f && v >= 0.0f && (u + v) <= denom) {
        h = a[1] + (v0[1] * u + v1[1] * v) / denom;
        return true;
    }
    return false;
}

bool PointInPolygon(const float* pt, const float* verts, int n) {
    bool c = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // The strict comparison on both ends counts a vertex level with pt on one side only, so a
        // crossing through it isn't counted twice. It also keeps vj[2] - vi[2] from being zero in
        // the division.
        if (((vi[2] > pt[2]) != (vj[2] > pt[2])) &&
            (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            c = !c;
    }
    return c;
}

bool DistancePtPolyEdgesSqr(const float* pt, const float* verts, int n, float* ed, float* et) {
    bool c = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if (((vi[2] > pt[2]) != (vj[2] > pt[2])) &&
            (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            c = !c;
        ed[j] = DistancePtSegSqr2D(pt, vj, vi, et[j]);
    }
    return c;
}

bool IntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int n, float& tmin, float& tmax,
                            int& segMin, int& segMax) {
    const float eps = 0.000001f;
    tmin = 0;
    tmax = 1;
    segMin = -1;
    segMax = -1;
    float dir[3];
    VSub(dir, p1, p0);
    for (int i = 0, j = n - 1; i < n; j = i++) {
        float edge[3], diff[3];
        VSub(edge, &verts[i * 3], &verts[j * 3]);
        VSub(diff, p0, &verts[j * 3]);
        const float num = VPerp2D(edge, diff);
        const float den = VPerp2D(dir, edge);
        if (std::fabs(den) < eps) {
            // The segment runs parallel to this edge, so its start decides for its whole length.
            if (num < 0) return false;
            continue;
        }
        const float t = num / den;
        // Edges with negative den are entered and raise tmin; the others are left and lower tmax.
        // segMin stays -1 when p0 is inside, segMax when p1 is.
        if (den < 0) {
            if (t > tmin) {
                tmin = t;
                segMin = j;
                if (tmin > tmax) return false;
            }
        } else {
            if (t < tmax) {
                tmax = t;
                segMax = j;
                if (tmax < tmin) return false;
            }
        }
    }
    return true;
}

bool IntersectSegSeg2D(const float* ap, const float* aq, const float* bp, const float* bq, float& s, float& t) {
    float u[3], v[3], w[3];
    VSub(u, aq, ap);
    VSub(v, bq, bp);
    VSub(w, ap, bp);
    const float d = VPerp2D(u, v);
    // Parallel segments leave s and t unwritten. Otherwise neither is clamped, so a crossing
    // within both segments needs both in 0..1.
    if (std::fabs(d) < 1e-6f) return false;
    s = VPerp2D(v, w) / d;
    t = VPerp2D(u, w) / d;
    return true;
}

}  // namespace MorvaNav
