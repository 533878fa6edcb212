#include "Runtime/UI/RectTransformUtility.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/PendingHooks.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasServices.h"
#include "Runtime/UI/RectTransform.h"

namespace UI {

namespace {

float DistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b) {
    Vector2f ab = b - a;
    float lengthSq = SqrMagnitude(ab);
    float t = lengthSq > 0.0f ? Dot(p - a, ab) / lengthSq : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return Magnitude(p - (a + ab * t));
}

bool RayHitsTriangle(const CanvasRay& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    const float kEpsilon = 1e-7f;
    Vector3f e1 = b - a, e2 = c - a;
    Vector3f p = Cross(ray.direction, e2);
    float det = Dot(e1, p);
    if (std::fabs(det) < kEpsilon) return false;
    float inverse = 1.0f / det;
    Vector3f s = ray.origin - a;
    float u = Dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) return false;
    Vector3f q = Cross(s, e1);
    float v = Dot(ray.direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return false;
    return Dot(e2, q) * inverse >= 0.0f;
}

// (p[0], p[1], 0, 0) and (p[0], p[1], p[0], p[1]): an unaligned 8-byte load, whatever p's alignment.
inline __m128 TwoFloats(const float* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
inline __m128 TwoFloatsTwice(const float* p) {
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), 0x44));
}

// The camera case: the ray through the screen point against the corners' two triangles.
[[gnu::noinline]] bool CornersHitByCameraRay(const Matrix4x4f& toWorld, float x0, float x1, float y0, float y1,
                                             const Vector2f& screenPoint, Morva::Object* camera) {
    const Vector3f world[4] = {toWorld.MultiplyPoint3(Vector3f(x0, y0, 0)), toWorld.MultiplyPoint3(Vector3f(x0, y1, 0)),
                               toWorld.MultiplyPoint3(Vector3f(x1, y1, 0)),
                               toWorld.MultiplyPoint3(Vector3f(x1, y0, 0))};
    const CanvasCameraServices* services = GetCanvasCameraServices();
    if (services == nullptr) {
        ReportPendingHook(PendingHook::CanvasCameraServices);
        return false;
    }
    CanvasRay ray = services->screenPointToRay(camera, screenPoint);
    return RayHitsTriangle(ray, world[0], world[1], world[2]) || RayHitsTriangle(ray, world[0], world[2], world[3]);
}

// The screen quad's even-odd crossings over its four edges; a point on an edge counts as inside.
// Out of line: only a point inside the quad's bounding box gets here.
[[gnu::noinline]] bool QuadContainsScreenPoint(const float (&wx)[4], const float (&wy)[4], const Vector2f& p) {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
        if ((wy[i] > p.y) != (wy[j] > p.y) && p.x < (wx[j] - wx[i]) * (p.y - wy[i]) / (wy[j] - wy[i]) + wx[i])
            inside = !inside;
    }
    if (inside) return true;
    for (int i = 0, j = 3; i < 4; j = i++)
        if (DistanceToSegment(p, Vector2f(wx[i], wy[i]), Vector2f(wx[j], wy[j])) == 0.0f) return true;
    return false;
}

// x, y and z of m × (p, 1) divided by its w; 0 when |w| is at most 0.0000001.
Vector3f MultiplyWithDivision(const Matrix4x4f& m, const Vector3f& p) {
    Vector3f r = m.MultiplyPoint3(p);
    float w = m.m_Data[3] * p.x + m.m_Data[7] * p.y + m.m_Data[11] * p.z + m.m_Data[15];
    if (std::fabs(w) <= 0.0000001f) return Vector3f(0, 0, 0);
    return r / w;
}

RectTransform* RectTransformOfObject(Morva::GameObject* gameObject) {
    Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr && transform->GetClassID() == RectTransform::kClassID
               ? static_cast<RectTransform*>(transform)
               : nullptr;
}

// What snapping needs for one transform under one canvas; valid false when there is nothing to snap.
struct PixelSnap {
    bool valid = false;
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    Vector2f offset;
    Vector2f canvasCorner;
    float scale = 0.0f;

    PixelSnap(Morva::Transform* transform, Canvas* canvas) {
        if (canvas == nullptr || transform == nullptr || canvas->GetRenderMode() == kWorldSpace) return;
        scale = canvas->GetRootCanvas()->GetScaleFactor();
        RectTransform* canvasRect = RectTransformOfObject(canvas->GetGameObjectPtr());
        if (scale == 0.0f || canvasRect == nullptr) return;
        valid = true;
        toCanvas = canvasRect->GetWorldToLocalMatrix() * transform->GetLocalToWorldMatrix();
        if (!InvertMatrix4x4Full(toCanvas, fromCanvas)) fromCanvas.SetZero();
        for (Morva::Transform* a = transform->GetParent(); a != nullptr && a != canvasRect; a = a->GetParent()) {
            const Vector3f& p = a->GetLocalPosition();
            offset.x += std::floor(p.x * scale + 0.4999f) - p.x * scale;
            offset.y += std::floor(p.y * scale + 0.4999f) - p.y * scale;
        }
        offset /= scale;
        Rectf r = canvasRect->GetRect();
        canvasCorner = Vector2f(r.x, r.y);
    }

    Vector2f Snap(const Vector2f& q) const {
        Vector3f v = MultiplyWithDivision(toCanvas, Vector3f(q.x + offset.x, q.y + offset.y, 0.0f));
        v.x = (canvasCorner.x + std::floor(scale * v.x - canvasCorner.x + 0.5f)) / scale;
        v.y = (canvasCorner.y + std::floor(scale * v.y - canvasCorner.y + 0.5f)) / scale;
        Vector3f back = MultiplyWithDivision(fromCanvas, v);
        return Vector2f(back.x, back.y);
    }
};

}  // namespace

namespace {

// A rectangle's corners as screen positions with no camera, and their bounding box.
struct ScreenCorners {
    __m128 c01, c23;   // (x, y) of corners 0 and 1, then of 2 and 3
    __m128 low, high;  // the box, in lanes 0 and 1
};

// The screen test needs x and y only: MultiplyPoint3's first two rows with z = 0, two corners a
// register, each lane summed in MultiplyPoint3's order. Corners: (x0, y0), (x0, y1), (x1, y1),
// (x1, y0). The cached local-to-world matrix is read in place: one lookup instead of a hierarchy
// walk per corner, and neither the matrix nor the corners pass through a copy on the stack read
// back at another width (every test stalled on a failed store forward).
inline ScreenCorners CornersOnScreen(RectTransform* rect) {
    const Rectf r = rect->GetRect();
    const float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    const float* m = rect->GetCachedLocalToWorldMatrix().m_Data;
    const __m128 zero = _mm_setzero_ps();
    const __m128 column0 = TwoFloatsTwice(m);
    const __m128 column1 = TwoFloatsTwice(m + 4);
    const __m128 zTerm = _mm_mul_ps(TwoFloatsTwice(m + 8), zero);
    const __m128 column3 = TwoFloatsTwice(m + 12);
    ScreenCorners out;
    out.c01 = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(column0, _mm_set1_ps(x0)), _mm_mul_ps(column1, _mm_setr_ps(y0, y0, y1, y1))),
                   zTerm),
        column3);
    out.c23 = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(column0, _mm_set1_ps(x1)), _mm_mul_ps(column1, _mm_setr_ps(y1, y1, y0, y0))),
                   zTerm),
        column3);
    // The lanes take the minimum and maximum in corner order, as std::min and std::max would one
    // corner after another.
    const __m128 c1 = _mm_movehl_ps(out.c01, out.c01), c3 = _mm_movehl_ps(out.c23, out.c23);
    out.low = _mm_min_ps(c3, _mm_min_ps(out.c23, _mm_min_ps(c1, out.c01)));
    out.high = _mm_max_ps(c3, _mm_max_ps(out.c23, _mm_max_ps(c1, out.c01)));
    return out;
}

}  // namespace

bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& screenPoint, Morva::Object* camera) {
    if (rect == nullptr) return true;
    if (camera == nullptr) {
        const ScreenCorners corners = CornersOnScreen(rect);
        // Outside the corners' bounding box the point is neither inside nor on an edge; most
        // rectangles a pointer is tested against are rejected here.
        const __m128 point = TwoFloats(&screenPoint.x);
        const __m128 outside = _mm_or_ps(_mm_cmplt_ps(point, corners.low), _mm_cmpgt_ps(point, corners.high));
        if ((_mm_movemask_ps(outside) & 3) != 0) return false;
        alignas(16) float c[8];
        _mm_store_ps(c, corners.c01);
        _mm_store_ps(c + 4, corners.c23);
        const float wx[4] = {c[0], c[2], c[4], c[6]};
        const float wy[4] = {c[1], c[3], c[5], c[7]};
        return QuadContainsScreenPoint(wx, wy, screenPoint);
    }
    const Rectf r = rect->GetRect();
    return CornersHitByCameraRay(rect->GetCachedLocalToWorldMatrix(), r.x, r.x + r.width, r.y, r.y + r.height,
                                 screenPoint, camera);
}

void RectangleScreenBounds(RectTransform* rect, float bounds[4]) {
    if (rect == nullptr) {
        bounds[0] = bounds[1] = -HUGE_VALF;
        bounds[2] = bounds[3] = HUGE_VALF;
        return;
    }
    const ScreenCorners corners = CornersOnScreen(rect);
    alignas(16) float low[4], high[4];
    _mm_store_ps(low, corners.low);
    _mm_store_ps(high, corners.high);
    bounds[0] = low[0];
    bounds[1] = low[1];
    bounds[2] = high[0];
    bounds[3] = high[1];
}

Vector2f PixelAdjustPoint(const Vector2f& point, Morva::Transform* transform, Canvas* canvas) {
    if (transform == nullptr) return point;
    PixelSnap snap(transform, canvas);
    return snap.valid ? snap.Snap(point) : point;
}

Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas) {
    if (rect == nullptr) return Rectf();
    Rectf r = rect->GetRect();
    PixelSnap snap(rect, canvas);
    if (!snap.valid) return r;
    Vector2f left = snap.Snap(Vector2f(r.x, r.y + r.height * 0.5f));
    Vector2f bottom = snap.Snap(Vector2f(r.x + r.width * 0.5f, r.y));
    Vector2f right = snap.Snap(Vector2f(r.x + r.width, r.y + r.height * 0.5f));
    Vector2f top = snap.Snap(Vector2f(r.x + r.width * 0.5f, r.y + r.height));
    return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}

}  // namespace UI
