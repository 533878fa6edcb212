/*
 * Keeps each corridor's polygon list joined to its two endpoints as they move, and supplies the
 * wall, avoidance, search and proximity data for steering. The corridor methods ask a NavMeshQuery
 * which polygons a move, ray or short search crossed, then splice them in with one of three merge
 * functions. Avoidance works on circles and segments gathered beforehand and tests candidate
 * velocities against them. Path searches share a single query object, so they run one after
 * another under an iteration budget. Buffers get their size in Init; whatever does not fit later
 * is dropped or cut off.
 */
#include "Runtime/Navigation/Pathing/NavCrowdSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Pathing/NavMath.h"

namespace MorvaNav {

// Joins the polygons walked through to the front of the corridor at the furthest polygon the two
// lists share. With path [A,B,C] and visited [A,X] the shared one is A, and the result is
// [X,A,B,C]. With visited [A,B] it is B, and the result is [B,C]. With nothing shared the path
// stays as it was.
int MergeCorridorStartMoved(PolyRef* path, int npath, int maxPath, const PolyRef* visited, int nvisited) {
    int furthestPath = -1, furthestVisited = -1;
    for (int i = npath - 1; i >= 0 && furthestPath < 0; --i) {
        for (int j = nvisited - 1; j >= 0; --j) {
            if (path[i] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
                break;
            }
        }
    }
    if (furthestPath == -1 || furthestVisited == -1) return npath;
    // The visited polygons back to the common one replace the corridor's start.
    const int req = nvisited - furthestVisited;
    const int orig = std::min(furthestPath + 1, npath);
    int size = std::max(0, npath - orig);
    // When the new start and the old tail exceed maxPath, the tail loses its far end. size can go
    // negative here if req alone is larger than maxPath, hence the clamps below.
    if (req + size > maxPath) size = maxPath - req;
    if (size > 0) std::memmove(path + req, path + orig, static_cast<size_t>(size) * sizeof(PolyRef));
    // visited runs from the old polygon to the new one, so it is copied backwards to put the new
    // polygon first. This must come after the memmove, which still needs the old tail.
    for (int i = 0; i < req && i < maxPath; ++i) path[i] = visited[(nvisited - 1) - i];
    return std::min(req, maxPath) + std::max(0, size);
}

// Mirror case for the target end: the path is kept up to the first polygon that was also visited,
// and the rest of visited follows in its own order. Path [A,B,C] with visited [C,D] gives
// [A,B,C,D]; with visited [C,B] it gives [A,B].
int MergeCorridorEndMoved(PolyRef* path, int npath, int maxPath, const PolyRef* visited, int nvisited) {
    int furthestPath = -1, furthestVisited = -1;
    for (int i = 0; i < npath && furthestPath < 0; ++i) {
        for (int j = nvisited - 1; j >= 0; --j) {
            if (path[i] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
                break;
            }
        }
    }
    if (furthestPath == -1 || furthestVisited == -1) return npath;
    const int ppos = furthestPath + 1;
    const int vpos = furthestVisited + 1;
    const int count = std::max(0, std::min(nvisited - vpos, maxPath - ppos));
    if (count > 0) std::memcpy(path + ppos, visited + vpos, static_cast<size_t>(count) * sizeof(PolyRef));
    return ppos + count;
}

// Here visited already starts at the corridor's first polygon, so it is copied forwards. Path
// [A,B,C,D] with visited [A,X,D] meets at D: A and X replace A, B and C, leaving [A,X,D].
int MergeCorridorStartShortcut(PolyRef* path, int npath, int maxPath, const PolyRef* visited, int nvisited) {
    int furthestPath = -1, furthestVisited = -1;
    for (int i = npath - 1; i >= 0 && furthestPath < 0; --i) {
        for (int j = nvisited - 1; j >= 0; --j) {
            if (path[i] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
                break;
            }
        }
    }
    // An index of 0 means that nothing in visited comes before the shared polygon, so there is no
    // shortcut to insert.
    if (furthestPath == -1 || furthestVisited <= 0) return npath;
    const int req = furthestVisited;
    const int orig = furthestPath;
    int size = std::max(0, npath - orig);
    if (req + size > maxPath) size = maxPath - req;
    if (size > 0) std::memmove(path + req, path + orig, static_cast<size_t>(size) * sizeof(PolyRef));
    for (int i = 0; i < req && i < maxPath; ++i) path[i] = visited[i];
    return std::min(req, maxPath) + std::max(0, size);
}

PathCorridor::PathCorridor() = default;

bool PathCorridor::Init(int maxPath) {
    m_Path.assign(static_cast<size_t>(maxPath), 0);
    m_MaxPath = maxPath;
    m_NPath = 0;
    return true;
}

// Position and target become the same point, so the agent has a one-polygon corridor that leads
// nowhere until a target is set.
void PathCorridor::Reset(PolyRef ref, const float* pos) {
    VCopy(m_Pos, pos);
    VCopy(m_Target, pos);
    if (m_MaxPath > 0) m_Path[0] = ref;
    m_NPath = m_MaxPath > 0 ? 1 : 0;
}

int PathCorridor::FindCorners(float* cornerVerts, uint8_t* cornerFlags, PolyRef* cornerPolys, int maxCorners,
                              const NavMeshQuery& query, Status* status) const {
    const float kMinTargetDist = 0.01f;
    int ncorners = 0;
    const Status s = query.FindStraightPath(m_Pos, m_Target, m_Path.data(), m_NPath, cornerVerts, cornerFlags,
                                            cornerPolys, &ncorners, maxCorners);
    if (status) *status = s;
    // Corners at the current position are behind the agent already.
    while (ncorners > 0) {
        // An off-mesh corner is kept even at zero distance, because reaching it is what starts the
        // crossing. Other corners within 0.01 in plan are removed by shifting the three arrays
        // together, which keeps their indices in step.
        if ((cornerFlags[0] & kStraightPathOffMesh) ||
            VDist2DSqr(&cornerVerts[0], m_Pos) > kMinTargetDist * kMinTargetDist)
            break;
        --ncorners;
        if (ncorners > 0) {
            std::memmove(cornerFlags, cornerFlags + 1, static_cast<size_t>(ncorners));
            std::memmove(cornerPolys, cornerPolys + 1, sizeof(PolyRef) * static_cast<size_t>(ncorners));
            std::memmove(cornerVerts, cornerVerts + 3, sizeof(float) * 3 * static_cast<size_t>(ncorners));
        }
    }
    // What lies past an off-mesh connection is planned after crossing it.
    for (int i = 0; i < ncorners; ++i) {
        if (cornerFlags[i] & kStraightPathOffMesh) {
            ncorners = i + 1;
            break;
        }
    }
    return ncorners;
}

void PathCorridor::OptimizePathVisibility(const float* next, const NavMeshQuery& query, const QueryFilter& filter) {
    if (m_NPath == 0) return;
    PolyRef res[32];
    RaycastHit hit;
    hit.path = res;
    hit.maxPath = 32;
    query.Raycast(m_Path[0], m_Pos, next, filter, 0, &hit);
    // The shortcut is taken if the ray got practically all the way to next and crossed more than
    // one polygon. A ray stopped by a wall would otherwise pull the corridor towards a dead end.
    if (hit.pathCount > 1 && hit.t > 0.99f)
        m_NPath = MergeCorridorStartShortcut(m_Path.data(), m_NPath, m_MaxPath, res, hit.pathCount);
}

// Runs a short search over the corridor's own ends to find a better route near its start. Below
// three polygons there is nothing in between to replace. The sliced search state lives in the
// query, so this must not use one that has another sliced search under way.
bool PathCorridor::OptimizePathTopology(NavMeshQuery& query, const QueryFilter& filter) {
    if (m_NPath < 3) return false;
    const int kMaxIter = 8, kMaxRes = 8;
    PolyRef res[kMaxRes];
    int nres = 0;
    query.InitSlicedFindPath(m_Path[0], m_Path[m_NPath - 1], m_Pos, m_Target, filter);
    query.UpdateSlicedFindPath(kMaxIter, nullptr);
    // Eight iterations seldom reach the target, so the partial result ends at a polygon of the
    // existing path, which gives the merge a place to join.
    const Status s = query.FinalizeSlicedFindPathPartial(m_Path.data(), m_NPath, res, &nres, kMaxRes);
    if (StatusSucceeded(s) && nres > 0) {
        m_NPath = MergeCorridorStartShortcut(m_Path.data(), m_NPath, m_MaxPath, res, nres);
        return true;
    }
    return false;
}

// Drops the corridor up to and including the connection and puts the position at its far end. For
// path [A,O,B] and connection O, refs becomes {A,O} and the path [B].
bool PathCorridor::MoveOverOffMeshConnection(PolyRef offMeshConRef, PolyRef* refs, float* startPos, float* endPos,
                                             const NavMeshQuery& query) {
    PolyRef prevRef = 0, polyRef = m_NPath ? m_Path[0] : 0;
    int npos = 0;
    while (npos < m_NPath && polyRef != offMeshConRef) {
        prevRef = polyRef;
        polyRef = m_Path[npos];
        ++npos;
    }
    // A connection that is the last polygon, or is not in the path, is refused before the path is
    // changed, since no polygon would remain to stand on.
    if (npos == m_NPath || polyRef != offMeshConRef) return false;
    for (int i = npos; i < m_NPath; ++i) m_Path[i - npos] = m_Path[i];
    m_NPath -= npos;
    refs[0] = prevRef;
    refs[1] = polyRef;
    const Status s = query.GetAttachedNavMesh()->GetOffMeshConnectionPolyEndPoints(refs[0], refs[1], startPos, endPos);
    if (StatusSucceeded(s)) {
        VCopy(m_Pos, endPos);
        return true;
    }
    return false;
}

// Slides the position along the surface towards npos, so the result may stop short at a wall. The
// merge has to come before the height lookup: only then is m_Path[0] the polygon under the result.
bool PathCorridor::MovePosition(const float* npos, NavMeshQuery& query, const QueryFilter& filter) {
    if (m_NPath == 0) return false;
    float result[3];
    const int kMaxVisited = 16;
    PolyRef visited[kMaxVisited];
    int nvisited = 0;
    const Status s = query.MoveAlongSurface(m_Path[0], m_Pos, npos, filter, result, visited, &nvisited, kMaxVisited);
    if (StatusFailed(s)) return false;
    m_NPath = MergeCorridorStartMoved(m_Path.data(), m_NPath, m_MaxPath, visited, nvisited);
    float h = result[1];
    query.GetPolyHeight(m_Path[0], result, &h);
    result[1] = h;
    VCopy(m_Pos, result);
    return true;
}

bool PathCorridor::MoveTargetPosition(const float* npos, NavMeshQuery& query, const QueryFilter& filter) {
    if (m_NPath == 0) return false;
    float result[3];
    const int kMaxVisited = 16;
    PolyRef visited[kMaxVisited];
    int nvisited = 0;
    const Status s =
        query.MoveAlongSurface(m_Path[m_NPath - 1], m_Target, npos, filter, result, visited, &nvisited, kMaxVisited);
    if (StatusFailed(s)) return false;
    // The same order holds at this end: after the merge the last polygon is the one that contains
    // the moved target.
    m_NPath = MergeCorridorEndMoved(m_Path.data(), m_NPath, m_MaxPath, visited, nvisited);
    float h = result[1];
    query.GetPolyHeight(m_Path[m_NPath - 1], result, &h);
    result[1] = h;
    VCopy(m_Target, result);
    return true;
}

void PathCorridor::SetCorridor(const float* target, const PolyRef* path, int npath) {
    VCopy(m_Target, target);
    m_NPath = std::min(npath, m_MaxPath);
    // memmove allows path to overlap the corridor's own buffer, which GetPathMutable hands out. A
    // path longer than m_MaxPath loses its far end.
    std::memmove(m_Path.data(), path, sizeof(PolyRef) * static_cast<size_t>(m_NPath));
}

void LocalBoundary::Reset() {
    // A centre this far off makes any distance check against it fail, so the boundary counts as
    // out of date until the next Update.
    VSet(m_Center, FLT_MAX, FLT_MAX, FLT_MAX);
    m_NSegs = 0;
}

// Insertion sort by distance, nearest first, so that a full list gives up its farthest segment.
// Update passes squared distances, which sort the same way.
void LocalBoundary::AddSegment(float dist, const float* s) {
    Segment* seg = nullptr;
    if (m_NSegs == 0) {
        seg = &m_Segs[0];
    } else if (dist >= m_Segs[m_NSegs - 1].d) {
        if (m_NSegs >= kMaxSegments) return;
        seg = &m_Segs[m_NSegs];
    } else {
        int i = 0;
        while (i < m_NSegs && dist > m_Segs[i].d) ++i;
        const int tgt = i + 1;
        // The count stops at the array's end. With 8 segments stored and i = 2, five entries move
        // from slots 2..6 to 3..7 and the old slot 7 is overwritten.
        const int n = std::min(m_NSegs - i, kMaxSegments - tgt);
        if (n > 0) std::memmove(&m_Segs[tgt], &m_Segs[i], sizeof(Segment) * static_cast<size_t>(n));
        seg = &m_Segs[i];
    }
    seg->d = dist;
    std::memcpy(seg->s, s, sizeof(seg->s));
    if (m_NSegs < kMaxSegments) ++m_NSegs;
}

// Gathers the walls of the polygons around pos and keeps the nearest ones within range. A zero ref
// means there is no polygon to start from, so the boundary is emptied.
void LocalBoundary::Update(PolyRef ref, const float* pos, float range, NavMeshQuery& query, const QueryFilter& filter) {
    if (ref == 0) {
        Reset();
        return;
    }
    VCopy(m_Center, pos);
    PolyRef polys[kMaxPolys];
    int npolys = 0;
    query.FindLocalNeighbourhood(ref, pos, range, filter, polys, nullptr, &npolys, kMaxPolys);
    m_NSegs = 0;
    const float rangeSqr = range * range;
    const int kMaxSegsPerPoly = kVertsPerPolygon * 3;
    float segs[kMaxSegsPerPoly * 6];
    for (int j = 0; j < npolys; ++j) {
        int nsegs = 0;
        query.GetPolyWallSegments(polys[j], filter, segs, &nsegs, kMaxSegsPerPoly);
        for (int k = 0; k < nsegs; ++k) {
            const float* s = &segs[k * 6];
            float tseg;
            const float distSqr = DistancePtSegSqr2D(pos, s, s + 3, tseg);
            if (distSqr > rangeSqr) continue;
            AddSegment(distSqr, s);
        }
    }
}

bool ObstacleAvoidanceQuery::Init(int maxCircles, int maxSegments) {
    m_Circles.resize(static_cast<size_t>(maxCircles));
    m_Segments.resize(static_cast<size_t>(maxSegments));
    Reset();
    return true;
}

// Circles beyond the capacity given to Init are ignored, so callers that want the closest ones
// considered must add them first.
void ObstacleAvoidanceQuery::AddCircle(const float* pos, float rad, const float* vel, const float* dvel, float weight) {
    if (m_NCircles >= static_cast<int>(m_Circles.size())) return;
    Circle& c = m_Circles[m_NCircles++];
    VCopy(c.p, pos);
    c.rad = rad;
    VCopy(c.vel, vel);
    VCopy(c.dvel, dvel);
    c.weight = weight;
}

void ObstacleAvoidanceQuery::AddSegment(const float* p, const float* q) {
    if (m_NSegments >= static_cast<int>(m_Segments.size())) return;
    Segment& s = m_Segments[m_NSegments++];
    VCopy(s.p, p);
    VCopy(s.q, q);
}

// Works out the per-obstacle values that stay the same for all candidate velocities, so they are
// computed once rather than in each ProcessSample call.
void ObstacleAvoidanceQuery::Prepare(const float* pos, const float* dvel) {
    for (int i = 0; i < m_NCircles; ++i) {
        Circle& c = m_Circles[i];
        VSub(c.dp, c.p, pos);
        c.dp[1] = 0;
        const float len = VLen(c.dp);
        // Circles at the same place give no direction, and the check avoids dividing by zero for
        // them.
        if (len > 1e-6f) VScale(c.dp, c.dp, 1.0f / len);
        float dv[3];
        VSub(dv, c.dvel, dvel);
        const float zero[3] = {0, 0, 0};
        const float a = TriArea2D(zero, c.dp, dv);
        // np is perpendicular to dp; the sign of the area picks the side from the relative desired
        // velocity, so that passing on one side costs less than on the other.
        if (a < 0.01f)
            VSet(c.np, -c.dp[2], 0, c.dp[0]);
        else
            VSet(c.np, c.dp[2], 0, -c.dp[0]);
    }
    for (int i = 0; i < m_NSegments; ++i) {
        Segment& s = m_Segments[i];
        float t;
        // Segments are touched within 0.01 (the radius is checked by the caller's range).
        s.touch = DistancePtSegSqr2D(pos, s.p, s.q, t) < 0.01f * 0.01f;
    }
}

namespace {
// Solves for the times at which circle 0, moving at v, starts and stops touching circle 1. With
// both radii 0.5, a distance of 5 and a speed of 2 straight at it: a = 4, b = 10, c = 24, d = 4,
// so tmin = 2 and tmax = 3. Returns false if they do not touch or v is close to zero; negative
// times lie in the past.
bool AvoidSweepCircleCircle(const float* c0, float r0, const float* v, const float* c1, float r1, float& tmin,
                            float& tmax) {
    const float eps = 0.0001f;
    float s[3];
    VSub(s, c1, c0);
    const float r = r0 + r1;
    const float c = VDot2D(s, s) - r * r;
    float a = VDot2D(v, v);
    if (a < eps) return false;
    const float b = VDot2D(v, s);
    const float d = b * b - a * c;
    if (d < 0.0f) return false;
    a = 1.0f / a;
    const float rd = std::sqrt(d);
    tmin = (b - rd) * a;
    tmax = (b + rd) * a;
    return true;
}

// Intersects the move ap + u * t with the segment bp-bq in plan. t must lie in 0..1, so with a
// velocity as u only walls reached within one second count. Parallel lines report no hit.
bool AvoidIsectRaySeg(const float* ap, const float* u, const float* bp, const float* bq, float& t) {
    float v[3], w[3];
    VSub(v, bq, bp);
    VSub(w, ap, bp);
    float d = VPerp2D(u, v);
    if (std::fabs(d) < 1e-6f) return false;
    d = 1.0f / d;
    t = VPerp2D(v, w) * d;
    if (t < 0 || t > 1) return false;
    const float s = VPerp2D(u, w) * d;
    return !(s < 0 || s > 1);
}
}  // namespace

// Returns the candidate's cost, or minPenalty as soon as it cannot beat the best so far. The
// caller tests for strictly less, so an early return discards the candidate.
float ObstacleAvoidanceQuery::ProcessSample(const float* vcand, float /*cs*/, const float* pos, float rad,
                                            const float* vel, const float* dvel, float minPenalty,
                                            const AvoidanceParams& params) {
    const float vpen = params.weightDesVel * (VDist2D(vcand, dvel) * m_InvVmax);
    const float vcpen = params.weightCurVel * (VDist2D(vcand, vel) * m_InvVmax);
    const float minPen = minPenalty - vpen - vcpen;
    // Turns the cost formula at the end around to get the earliest hit time that could still win.
    // With weightToi 2, minPen 4 and horizTime 2 it is (0.5 - 0.1) * 2 = 0.8, so any hit before
    // 0.8 s rejects the candidate. For the first sample minPenalty is FLT_MAX and nothing is
    // rejected.
    const float tThreshold = (params.weightToi / minPen - 0.1f) * params.horizTime;
    if (tThreshold - params.horizTime > -FLT_EPSILON) return minPenalty;

    float tmin = params.horizTime;
    float side = 0;
    int nside = 0;
    for (int i = 0; i < m_NCircles; ++i) {
        const Circle& c = m_Circles[i];
        if (c.weight <= 0) continue;  // this agent takes none of that avoidance on
        // The velocity change is only the agent's share of what the pair needs.
        float vab[3];
        // With weight 1 this is plain vcand - c.vel. With 0.5 the change counts double, as the
        // other agent is expected to do its half: vel 1, vcand 2 and c.vel -1 give 1 + 2 + 1 = 4.
        // The skip of weights up to 0 also protects this division.
        for (int k = 0; k < 3; ++k) vab[k] = vel[k] + (vcand[k] - vel[k]) / c.weight - c.vel[k];
        side += std::clamp(std::min(VDot2D(c.dp, vab) * 0.5f + 0.5f, VDot2D(c.np, vab) * 2), 0.0f, 1.0f);
        ++nside;
        float htmin = 0, htmax = 0;
        if (!AvoidSweepCircleCircle(pos, rad, vab, c.p, c.rad, htmin, htmax)) continue;
        if (htmin < 0.0f && htmax > 0.0f) htmin = -htmin * 0.5f;  // overlapping: prefer moving apart
        if (htmin >= 0.0f && htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return minPenalty;
        }
    }
    for (int i = 0; i < m_NSegments; ++i) {
        const Segment& s = m_Segments[i];
        float htmin = 0;
        if (s.touch) {
            float sdir[3], snorm[3];
            VSub(sdir, s.q, s.p);
            VSet(snorm, -sdir[2], 0, sdir[0]);
            // At a wall being touched, velocities on one side of its line are free, and the rest
            // count as an immediate hit.
            if (VDot2D(snorm, vcand) < 0.0f) continue;
            htmin = 0.0f;
        } else if (!AvoidIsectRaySeg(pos, vcand, s.p, s.q, htmin)) {
            continue;
        }
        htmin *= 2.0f;  // walls are avoided less eagerly than agents
        if (htmin < tmin) {
            tmin = htmin;
            if (tmin < tThreshold) return minPenalty;
        }
    }
    if (nside) side /= static_cast<float>(nside);
    const float spen = params.weightSide * side;
    // The cost falls as the first hit gets later: weightToi * 10 for a hit at once, weightToi /
    // 1.1 when nothing is hit within horizTime. The 0.1 keeps the division finite.
    const float tpen = params.weightToi * (1.0f / (0.1f + tmin * m_InvHorizTime));
    return vpen + vcpen + spen + tpen;
}

// Searches coarse to fine: a pattern of velocities is tested around a centre, the cheapest becomes
// the next centre, and the radius halves. Returns the number of samples scored. Prepare must run
// first because ProcessSample reads dp, np and touch.
int ObstacleAvoidanceQuery::SampleVelocityAdaptive(const float* pos, float rad, float vmax, const float* vel,
                                                   const float* dvel, float* nvel, const AvoidanceParams& params) {
    Prepare(pos, dvel);
    m_InvHorizTime = 1.0f / params.horizTime;
    m_VMax = vmax;
    m_InvVmax = vmax > 0 ? 1.0f / vmax : FLT_MAX;
    VSet(nvel, 0, 0, 0);

    constexpr int kMaxPatternDivs = 32, kMaxPatternRings = 4;
    // Holds the largest pattern, 4 rings of 32 points plus the centre, as x and z pairs. The
    // clamps below keep npat within it.
    float pat[(kMaxPatternDivs * kMaxPatternRings + 1) * 2];
    int npat = 0;
    const int ndivs = std::clamp<int>(params.adaptiveDivs, 1, kMaxPatternDivs);
    const int nrings = std::clamp<int>(params.adaptiveRings, 1, kMaxPatternRings);
    const int depth = params.adaptiveDepth;
    const float da = (1.0f / ndivs) * 3.14159265f * 2;
    const float ca = std::cos(da), sa = std::sin(da);
    float ddir[6];
    VCopy(ddir, dvel);
    ddir[1] = 0;
    const float dlen = VLen(ddir);
    if (dlen > 1e-6f) VScale(ddir, ddir, 1.0f / dlen);
    // The second ring direction is turned by half a division.
    const float half = da * 0.5f;
    ddir[3] = ddir[0] * std::cos(half) - ddir[2] * std::sin(half);
    ddir[4] = 0;
    ddir[5] = ddir[0] * std::sin(half) + ddir[2] * std::cos(half);
    pat[0] = 0;
    pat[1] = 0;
    npat = 1;
    for (int j = 0; j < nrings; ++j) {
        // Rings go from the outside in: with two rings the radii are 1 and 0.5.
        const float r = static_cast<float>(nrings - j) / static_cast<float>(nrings);
        pat[npat * 2 + 0] = ddir[(j % 2) * 3] * r;
        pat[npat * 2 + 1] = ddir[(j % 2) * 3 + 2] * r;
        float* last1 = pat + npat * 2;
        float* last2 = last1;
        ++npat;
        // Starting from the ring's first point, each pass adds one point turned one way and one
        // turned the other. An even ndivs leaves a single point over, added after the loop: for 8
        // that is 1 + 6 + 1.
        for (int i = 1; i < ndivs - 1; i += 2) {
            pat[npat * 2 + 0] = last1[0] * ca + last1[1] * sa;
            pat[npat * 2 + 1] = -last1[0] * sa + last1[1] * ca;
            pat[npat * 2 + 2] = last2[0] * ca - last2[1] * sa;
            pat[npat * 2 + 3] = last2[0] * sa + last2[1] * ca;
            last1 = pat + npat * 2;
            last2 = last1 + 2;
            npat += 2;
        }
        if ((ndivs & 1) == 0) {
            pat[npat * 2 + 0] = last2[0] * ca - last2[1] * sa;
            pat[npat * 2 + 1] = last2[0] * sa + last2[1] * ca;
            ++npat;
        }
    }
    // The bias moves the first centre towards dvel and shrinks the radius to match. With vmax 3.5,
    // velBias 0.4 and dvel at full speed, the centre is at 1.4 and the radius 2.1, so the outer
    // ring just reaches dvel.
    float cr = vmax * (1.0f - params.velBias);
    float res[3] = {dvel[0] * params.velBias, 0, dvel[2] * params.velBias};
    int ns = 0;
    for (int k = 0; k < depth; ++k) {
        float minPenalty = FLT_MAX;
        float bvel[3] = {0, 0, 0};
        for (int i = 0; i < npat; ++i) {
            const float vcand[3] = {res[0] + pat[i * 2 + 0] * cr, 0, res[2] + pat[i * 2 + 1] * cr};
            // The small margin keeps samples at exactly full speed from being lost to rounding.
            if (vcand[0] * vcand[0] + vcand[2] * vcand[2] > (vmax + 0.001f) * (vmax + 0.001f)) continue;
            const float penalty = ProcessSample(vcand, cr / 10, pos, rad, vel, dvel, minPenalty, params);
            ++ns;
            if (penalty < minPenalty) {
                minPenalty = penalty;
                VCopy(bvel, vcand);
            }
        }
        VCopy(res, bvel);
        cr *= 0.5f;
    }
    VCopy(nvel, res);
    return ns;
}

bool PathQueue::Init(int maxPathSize, int maxSearchNodes, const NavMeshStore* mesh) {
    m_Mesh = mesh;
    m_MaxPathSize = maxPathSize;
    for (PendingSearch& r : m_Queue) {
        r = PendingSearch{};
        r.path.assign(static_cast<size_t>(maxPathSize), 0);
    }
    m_QueueHead = 0;
    return StatusSucceeded(m_Query.Init(mesh, maxSearchNodes));
}

// Only fills a free slot; the search itself begins in Update, when status 0 is seen. The path
// buffer from Init is reused.
PathQueue::Handle PathQueue::Request(PolyRef startRef, PolyRef endRef, const float* startPos, const float* endPos,
                                     const QueryFilter& filter) {
    int slot = -1;
    for (int i = 0; i < kMaxQueue; ++i) {
        if (m_Queue[i].ref == 0) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return 0;
    const Handle ref = m_NextHandle++;
    // Skips 0 on wrap-around, because 0 marks a free slot and a refused request.
    if (m_NextHandle == 0) m_NextHandle = 1;
    PendingSearch& q = m_Queue[slot];
    q.ref = ref;
    VCopy(q.startPos, startPos);
    q.startRef = startRef;
    VCopy(q.endPos, endPos);
    q.endRef = endRef;
    q.status = 0;
    q.npath = 0;
    q.filter = filter;
    q.keepAlive = 0;
    q.meshVersion = 0;
    return ref;
}

void PathQueue::Restart(Handle handle, const QueryFilter& filter) {
    for (PendingSearch& q : m_Queue) {
        if (q.ref != handle || handle == 0) continue;
        // A finished path is left for its owner. Otherwise status 0 makes the next Update that
        // gets to this slot begin the search again.
        if (StatusSucceeded(q.status) && !StatusInProgress(q.status)) return;
        q.filter = filter;
        q.status = 0;
        q.npath = 0;
        return;
    }
}

// Goes round the slots from m_QueueHead, at most once each, until the iterations are used up.
// Waiting slots start, running ones continue, and results that nobody fetches are released on the
// third visit.
void PathQueue::Update(int maxIters) {
    int iterCount = maxIters;
    for (int i = 0; i < kMaxQueue; ++i) {
        PendingSearch& q = m_Queue[m_QueueHead % kMaxQueue];
        if (q.ref == 0) {
            ++m_QueueHead;
            continue;
        }
        if (StatusFailed(q.status) || StatusSucceeded(q.status)) {
            // Finished results wait a few updates for their owner to fetch them.
            if (++q.keepAlive > kMaxKeepAlive) {
                q.ref = 0;
                q.status = 0;
            }
            ++m_QueueHead;
            continue;
        }
        if (q.status == 0) {
            // Recorded when the search starts, so the owner can tell whether the mesh has changed
            // since the path was planned.
            q.meshVersion = m_Mesh->GetVersion();
            q.status = m_Query.InitSlicedFindPath(q.startRef, q.endRef, q.startPos, q.endPos, q.filter);
        }
        if (StatusInProgress(q.status)) {
            int iters = 0;
            q.status = m_Query.UpdateSlicedFindPath(iterCount, &iters);
            iterCount -= iters;
        }
        if (StatusSucceeded(q.status))
            q.status = m_Query.FinalizeSlicedFindPath(q.path.data(), &q.npath, m_MaxPathSize);
        // The head stays on the current slot when the budget runs out, so the next Update resumes
        // this search. Moving on would let another slot start over in m_Query and lose its
        // progress.
        if (iterCount <= 0) break;
        ++m_QueueHead;
    }
}

Status PathQueue::GetRequestStatus(Handle handle) const {
    for (const PendingSearch& q : m_Queue) {
        if (q.ref == handle && handle != 0) return q.status;
    }
    return kStatusFailure;
}

// Hands over the path and frees the slot, so a handle can be fetched once and then reports
// failure. Success here means the handle was found; GetRequestStatus tells beforehand whether the
// search is done.
Status PathQueue::GetPathResult(Handle handle, PolyRef* path, int* pathSize, int maxPath, uint32_t* meshVersion) {
    for (PendingSearch& q : m_Queue) {
        if (q.ref != handle || handle == 0) continue;
        const Status details = q.status & kStatusDetailMask;
        q.ref = 0;
        q.status = 0;
        const int n = std::min(q.npath, maxPath);
        std::memcpy(path, q.path.data(), sizeof(PolyRef) * static_cast<size_t>(n));
        *pathSize = n;
        if (meshVersion) *meshVersion = q.meshVersion;
        return details | kStatusSuccess;
    }
    return kStatusFailure;
}

bool ProximityGrid::Init(int poolSize) {
    m_Pool.resize(static_cast<size_t>(std::max(1, poolSize)));
    // A power of two at least as large as the pool lets Bucket mask instead of divide: a pool of
    // 1000 gets 1024 buckets.
    uint32_t buckets = 1;
    while (buckets < m_Pool.size()) buckets <<= 1;
    m_Buckets.assign(buckets, -1);
    m_PoolHead = 0;
    return true;
}

// Empties the grid and sets the cell size for what follows. Items and queries must use the same
// size, so it cannot change while items are stored.
void ProximityGrid::Clear(float cellWidth, float cellDepth) {
    std::fill(m_Buckets.begin(), m_Buckets.end(), -1);
    m_PoolHead = 0;
    m_InvCellWidth = cellWidth > 1e-6f ? 1.0f / cellWidth : 1e6f;
    m_InvCellDepth = cellDepth > 1e-6f ? 1.0f / cellDepth : 1e6f;
}

// Cells of any place, a NaN one included (it lands in the lowest cell), stay within int.
int ProximityGrid::CellX(float x) const {
    const float cell = std::floor(x * m_InvCellWidth);
    return cell >= -1e9f ? static_cast<int>(std::min(cell, 1e9f)) : -1000000000;
}
int ProximityGrid::CellZ(float z) const {
    const float cell = std::floor(z * m_InvCellDepth);
    return cell >= -1e9f ? static_cast<int>(std::min(cell, 1e9f)) : -1000000000;
}
// Unsigned arithmetic makes negative cells and overflow wrap in a defined way. Different cells may
// share a bucket, which QueryItems has to sort out.
uint32_t ProximityGrid::Bucket(int x, int z) const {
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    return h & static_cast<uint32_t>(m_Buckets.size() - 1);
}

// Stores one entry for each cell the box touches. With cells 2 wide, x from -0.5 to 2.5 covers
// cells -1, 0 and 1. Once the pool is full the remaining cells are left out.
void ProximityGrid::AddItem(uint16_t id, float minx, float minz, float maxx, float maxz) {
    const int iminx = CellX(minx), iminz = CellZ(minz), imaxx = CellX(maxx), imaxz = CellZ(maxz);
    for (int z = iminz; z <= imaxz; ++z) {
        for (int x = iminx; x <= imaxx; ++x) {
            if (m_PoolHead >= static_cast<int>(m_Pool.size())) return;
            const uint32_t b = Bucket(x, z);
            Item& item = m_Pool[m_PoolHead];
            item.id = id;
            item.x = x;
            item.z = z;
            item.next = m_Buckets[b];
            m_Buckets[b] = m_PoolHead++;
        }
    }
}

// Returns ids whose cells overlap those of the box, so an id may lie somewhat outside the box
// itself and exact distance is left to the caller.
int ProximityGrid::QueryItems(float minx, float minz, float maxx, float maxz, uint16_t* ids, int maxIds) const {
    const int iminx = CellX(minx), iminz = CellZ(minz), imaxx = CellX(maxx), imaxz = CellZ(maxz);
    int n = 0;
    for (int z = iminz; z <= imaxz; ++z) {
        for (int x = iminx; x <= imaxx; ++x) {
            for (int32_t i = m_Buckets[Bucket(x, z)]; i != -1; i = m_Pool[i].next) {
                const Item& item = m_Pool[i];
                // Entries of another cell that hashed to the same bucket are passed over.
                if (item.x != x || item.z != z) continue;
                bool seen = false;
                // An item spanning several cells turns up once per cell, so ids already collected
                // are skipped. The scan is linear and suits small maxIds.
                for (int k = 0; k < n && !seen; ++k) seen = ids[k] == item.id;
                if (seen) continue;
                if (n >= maxIds) return n;
                ids[n++] = item.id;
            }
        }
    }
    return n;
}

}  // namespace MorvaNav
