/*
 * Turns the closed paths of a polygon collider into convex Box2D shapes and fixtures. CreateShapes
 * takes the collider's Polygon2D and a matrix from the base class, and TessellatePaths maps and
 * welds the points, triangulates all paths together, joins triangles into larger convex pieces and
 * keeps those that pass validation. The paths are the stored data; the pieces are derived from
 * them and are not serialized. Editing a Polygon2D therefore changes no fixture until CreateShapes
 * runs again. The reset methods supply starting paths from a sprite outline, from the object's
 * bounds or from a plain pentagon.
 */
#include "Runtime/Physics2D/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Meshes/GameObjectBounds.h"
#include "Runtime/Meshes/Sprites/PolygonTessellator.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

// Consecutive points closer than this (squared) are one point.
constexpr float kPolygonPath2DWeldSquared = 2.5e-5f;
// Beyond this squared distance from the body's origin a path is dropped (as for the other shapes).
constexpr float kPolygonPath2DFarSquared = 1e12f;

// Replaces whatever paths were there. The corners run clockwise, which does no harm because the
// odd winding rule ignores a path's direction.
void SetPolygon2DSquare(Polygon2D& poly) {
    poly.m_Paths.clear();
    DynamicArray<Vector2f> square(MemoryLabel::DynamicArray);
    square.push_back(Vector2f(-1, -1));
    square.push_back(Vector2f(-1, 1));
    square.push_back(Vector2f(1, 1));
    square.push_back(Vector2f(1, -1));
    poly.m_Paths.push_back(std::move(square));
}

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// For (0,0), (1,0), (0,1) it is 1; swapping a and b gives -1.
float Polygon2DCross(const Vector2f& o, const Vector2f& a, const Vector2f& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A counter-clockwise piece is convex when no corner turns clockwise.
bool Polygon2DPieceIsConvex(const std::vector<int>& piece, const std::vector<Vector2f>& vertices) {
    const size_t n = piece.size();
    // Takes each run of three corners, wrapping at the end. A cross product of exactly zero
    // passes, so corners on a straight line do not block a merge.
    for (size_t i = 0; i < n; ++i)
        if (Polygon2DCross(vertices[size_t(piece[i])], vertices[size_t(piece[(i + 1) % n])],
                           vertices[size_t(piece[(i + 2) % n])]) < 0.0f)
            return false;
    return true;
}

// Joins a and b across their shared edge when the result stays convex and within 8 corners.
bool Polygon2DTryMerge(const std::vector<int>& a, const std::vector<int>& b, const std::vector<Vector2f>& vertices,
                       std::vector<int>& out) {
    // The two corners of the shared edge occur in both pieces but once in the result: 6 and 4
    // corners make 8 and fit, 7 and 4 make 9 and do not.
    if (a.size() + b.size() - 2 > size_t(b2_maxPolygonVertices)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const int p = a[i], q = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            // Two neighbours wound the same way run along their common edge in opposite
            // directions, so p to q in a must appear as q to p in b.
            if (b[j] != q || b[(j + 1) % b.size()] != p) continue;
            out.clear();
            // a from q round to p, then b's corners strictly between p and q.
            for (size_t k = 0; k < a.size(); ++k) out.push_back(a[(i + 1 + k) % a.size()]);
            // Starts at 2 because b[j] is q and the next corner is p, both already copied from a.
            // Joining {0, 1, 2} and {2, 1, 3} over edge 1-2 gives {2, 0, 1, 3}.
            for (size_t k = 2; k < b.size(); ++k) out.push_back(b[(j + k) % b.size()]);
            // Decided on the first shared edge found. out has been overwritten even when this
            // returns false, so a caller may use it only on true.
            return Polygon2DPieceIsConvex(out, vertices);
        }
    }
    return false;
}

// The tessellator's triangles joined into convex pieces of at most 8 corners, first pieces first.
std::vector<std::vector<int>> MergeTrianglesIntoConvexPieces(const int* elements, int triangleCount,
                                                             const std::vector<Vector2f>& vertices) {
    std::vector<std::vector<int>> pieces;
    for (int t = 0; t < triangleCount; ++t)
        pieces.push_back({elements[t * 3], elements[t * 3 + 1], elements[t * 3 + 2]});
    std::vector<int> merged;
    // Starts over after each merge, since a grown piece may now fit one that was refused before.
    // Each merge removes a piece, so the loop ends after at most triangleCount - 1 of them.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < pieces.size() && !changed; ++i)
            for (size_t j = i + 1; j < pieces.size() && !changed; ++j)
                if (Polygon2DTryMerge(pieces[i], pieces[j], vertices, merged)) {
                    pieces[i] = merged;
                    // j is greater than i, so erasing it does not move the merged piece, and the
                    // rest keep their order.
                    pieces.erase(pieces.begin() + std::ptrdiff_t(j));
                    changed = true;
                }
    }
    return pieces;
}

}  // namespace

// --- Polygon2D -----------------------------------------------------------------------------------

Polygon2D::Polygon2D() { SetPolygon2DSquare(*this); }

template <class TransferFunction>
void Polygon2D::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Paths, "m_Paths");
}

void Polygon2D::SetPathCount(int count) {
    if (count < 0) count = 0;
    // Existing paths up to count keep their points; added ones are empty, and TessellatePaths
    // skips those until they are filled.
    m_Paths.resize(size_t(count), DynamicArray<Vector2f>(MemoryLabel::DynamicArray));
}

void Polygon2D::SetPath(int index, const Vector2f* points, size_t count) {
    if (index == 0 && m_Paths.empty()) SetPathCount(1);
    if (index < 0 || size_t(index) >= m_Paths.size()) {
        ErrorString("Failed setting path. Index is out of bounds.");
        return;
    }
    DynamicArray<Vector2f>& path = m_Paths[size_t(index)];
    // The path is replaced, not extended; a count of 0 leaves it empty.
    path.clear();
    for (size_t i = 0; i < count; ++i) path.push_back(points[i]);
}

void Polygon2D::GenerateFromSprite(Morva::Sprite& sprite, const Vector2f& offset, int alphaTolerance,
                                   bool holeDetection, float detail) {
    // Cleared before tracing, so a sprite that yields no outline leaves no paths at all.
    // ResetInContext relies on this to notice the failure.
    m_Paths.clear();
    sprite.GenerateOutline(alphaTolerance, holeDetection ? 1 : 0, m_Paths, 0, detail);
    if (offset.x == 0.0f && offset.y == 0.0f) return;
    for (DynamicArray<Vector2f>& path : m_Paths)
        for (Vector2f& point : path) point = Vector2f(point.x + offset.x, point.y + offset.y);
}

// --- PolygonColliderBase2D -----------------------------------------------------------------------

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(PolygonColliderBase2D)

PolygonColliderBase2D::PolygonColliderBase2D(MemoryLabel label, int creationMode)
    : Morva::Collider2D(label, creationMode) {}
PolygonColliderBase2D::~PolygonColliderBase2D() = default;

std::vector<b2PolygonShape> PolygonColliderBase2D::TessellatePaths(const Polygon2D& poly, const Matrix4x4f& m) {
    std::vector<b2PolygonShape> shapes;
    // Owned by this function: every return from here on must pass through TessDelete first.
    PolygonTessellator* tess = TessNew();
    if (tess == nullptr) return shapes;
    bool added = false;
    std::vector<Vector2f> kept;
    for (const DynamicArray<Vector2f>& path : poly.m_Paths) {
        if (path.size() < 3) continue;
        kept.clear();
        bool usable = true;
        for (const Vector2f& point : path) {
            const float x = m.Get(0, 0) * point.x + m.Get(0, 1) * point.y + m.Get(0, 3);
            const float y = m.Get(1, 0) * point.x + m.Get(1, 1) * point.y + m.Get(1, 3);
            // z serves the range test below and is then dropped; the shapes use x and y.
            const float z = m.Get(2, 0) * point.x + m.Get(2, 1) * point.y + m.Get(2, 3);
            // The finite tests are needed because a NaN sum would compare as not too far. The
            // limit is a distance of 1,000,000 units, and one bad point drops its whole path while
            // the other paths go on.
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) ||
                x * x + y * y + z * z > kPolygonPath2DFarSquared) {
                usable = false;
                break;
            }
            const Vector2f mapped(x, y);
            if (!kept.empty()) {
                const float dx = mapped.x - kept.back().x, dy = mapped.y - kept.back().y;
                // Welds within 0.005 units of the last kept point, not of the previous input
                // point. For x at 0, 0.003 and 0.006 the second is dropped and the third kept, so
                // a run of tiny steps is thinned out, not lost.
                if (dx * dx + dy * dy <= kPolygonPath2DWeldSquared) continue;
            }
            kept.push_back(mapped);
        }
        if (!usable) continue;
        // Passes the points as pairs of floats with a stride of one Vector2f. kept is refilled for
        // the next path, so the tessellator must take its copy during this call.
        TessAddContour(tess, 2, &kept.data()->x, int(sizeof(Vector2f)), int(kept.size()));
        added = true;
    }
    // The odd winding rule makes a path inside another one a hole.
    if (!added || !TessTesselate(tess, kTessWindingOdd, kTessPolygons, 3, 2)) {
        TessDelete(tess);
        return shapes;
    }
    const int vertexCount = TessGetVertexCount(tess);
    const float* raw = TessGetVertices(tess);
    std::vector<Vector2f> vertices(size_t(std::max(vertexCount, 0)));
    // Vertices come as flat x, y pairs: vertex 3 is raw[6] and raw[7]. Copying them lets the
    // pieces use them after the tessellator is gone.
    for (int i = 0; i < vertexCount; ++i) vertices[size_t(i)] = Vector2f(raw[i * 2], raw[i * 2 + 1]);
    const int triangleCount = TessGetElementCount(tess);
    const int* elements = TessGetElements(tess);
    // These indices are used on vertices without further checks, so they are tested first. A
    // single one out of range gives up the whole result, and the caller then creates no fixtures.
    for (int i = 0; i < triangleCount * 3; ++i)
        if (elements[i] < 0 || elements[i] >= vertexCount) {
            TessDelete(tess);
            return shapes;
        }
    const std::vector<std::vector<int>> pieces = MergeTrianglesIntoConvexPieces(elements, triangleCount, vertices);
    // Must come after the merge, because elements points into memory the tessellator owns.
    TessDelete(tess);
    const float radius = GetPhysics2DTuning().polygonRadius;
    for (const std::vector<int>& piece : pieces) {
        Vector2f points[b2_maxPolygonVertices];
        int count = 0;
        for (int index : piece) {
            const Vector2f& v = vertices[size_t(index)];
            if (count > 0) {
                const float dx = v.x - points[count - 1].x, dy = v.y - points[count - 1].y;
                // Welds again because the tessellator can add vertices where edges cross, and
                // these may land very close to a neighbour.
                if (dx * dx + dy * dy <= kPolygonPath2DWeldSquared) continue;
            }
            if (count < b2_maxPolygonVertices) points[count++] = v;
        }
        // b2PolygonShape::Set asserts on fewer than 3 points or a degenerate outline, so such
        // pieces are left out here and the others still become shapes.
        if (count < 3 || !IsValidPolygon2D(points, count)) continue;
        b2Vec2 corners[b2_maxPolygonVertices];
        for (int i = 0; i < count; ++i) corners[i] = b2Vec2(points[i].x, points[i].y);
        b2PolygonShape shape;
        shape.Set(corners, count);
        // Replaces the radius compiled into Box2D, which the shape's constructor sets, with the
        // one from the settings.
        shape.m_radius = radius;
        shapes.push_back(shape);
    }
    return shapes;
}

void PolygonColliderBase2D::CreateShapes(Morva::Rigidbody2D* excluded) {
    if (!IsActiveInHierarchy()) return;
    const Polygon2D& poly = GetPoly();
    if (poly.m_Paths.empty() || poly.m_Paths[0].size() < 3) return;
    Matrix4x4f m;
    b2Body* body = GetBodyAndShapeMatrix(excluded, m);
    std::vector<b2PolygonShape> shapes = TessellatePaths(poly, m);
    if (shapes.empty()) return;
    std::vector<b2Shape*> pointers;
    // The pointers lead into shapes, so that vector must not grow from here on. Box2D clones a
    // shape when it creates a fixture, so these locals need not outlive the call.
    for (b2PolygonShape& shape : shapes) pointers.push_back(&shape);
    b2FixtureDef def;
    CreateFixtures(def, body, pointers.data(), int(pointers.size()));
}

// --- PolygonCollider2D ---------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(PolygonCollider2D)

PolygonCollider2D::PolygonCollider2D(MemoryLabel label, int creationMode)
    : PolygonColliderBase2D(label, creationMode) {}
PolygonCollider2D::~PolygonCollider2D() = default;

template <class TransferFunction>
void PolygonCollider2D::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Poly, "m_Poly");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

void PolygonCollider2D::CreatePrimitive(int sides, const Vector2f& radius, const Vector2f& center) {
    // A count below 1 leaves the current paths alone. One or two sides are stored, but
    // TessellatePaths skips a path that short.
    if (sides < 1) return;
    std::vector<Vector2f> points;
    for (int i = 0; i < sides; ++i) {
        const float angle = float(i) * 2.0f * 3.14159265f / float(sides);
        // Sine on x and cosine on y start the walk at the top: 4 sides with radius 1 around the
        // origin give (0,1), (1,0), (0,-1), (-1,0), up to rounding.
        points.push_back(Vector2f(std::sin(angle) * radius.x + center.x, std::cos(angle) * radius.y + center.y));
    }
    // Drops any further paths, such as holes, and makes index 0 valid for SetPath.
    m_Poly.SetPathCount(1);
    m_Poly.SetPath(0, points.data(), points.size());
}

void PolygonCollider2D::Reset() {
    Super::Reset();
    // Takes the place of the square that a new Polygon2D starts with.
    CreatePrimitive(5, Vector2f(1, 1), Vector2f(0, 0));
}

void PolygonCollider2D::ResetInContext() {
    Super::ResetInContext();
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    if (Morva::SpriteRenderer* renderer = gameObject->QueryComponent<Morva::SpriteRenderer>()) {
        if (Morva::Sprite* sprite = renderer->GetSprite().Get()) {
            m_Poly.GenerateFromSprite(*sprite, Vector2f(0, 0), 200, true, 0.25f);
            // With no outline the paths are now empty, so control falls through to the bounds and
            // then to the default pentagon.
            if (!m_Poly.m_Paths.empty()) return;
        }
    }
    AABB bounds;
    if (GetObjectLocalBounds(*gameObject, bounds)) {
        const Vector3f extent = bounds.GetExtent();
        // Uses the larger half-size for both axes, so the pentagon stays regular: extents of 2 and
        // 0.5 give a radius of 2.
        float r = std::max(extent.x, extent.y);
        // Flat or empty bounds would put all five points on one spot and leave no area to build a
        // shape from.
        if (r <= 0.0f) r = 1.0f;
        const Vector3f center = bounds.GetCenter();
        CreatePrimitive(5, Vector2f(r, r), Vector2f(center.x, center.y));
        return;
    }
    CreatePrimitive(5, Vector2f(1, 1), Vector2f(0, 0));
}

// Neither class needs start or cleanup hooks, so only their class registration is passed on.
void RegisterPolygonCollider2DClasses() {
    AddClassLifecycleCallbacks(PolygonColliderBase2D::kClassID, &PolygonColliderBase2D::RegisterClass, nullptr, nullptr,
                               nullptr);
    AddClassLifecycleCallbacks(PolygonCollider2D::kClassID, &PolygonCollider2D::RegisterClass, nullptr, nullptr,
                               nullptr);
}
