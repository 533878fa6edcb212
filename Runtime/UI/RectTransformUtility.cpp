#include "Runtime/UI/RectTransformUtility.h"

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

bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& screenPoint, Morva::Object* camera) {
    if (rect == nullptr) return true;
    Rectf r = rect->GetRect();
    const Vector3f local[4] = {Vector3f(r.x, r.y, 0), Vector3f(r.x, r.y + r.height, 0),
                               Vector3f(r.x + r.width, r.y + r.height, 0), Vector3f(r.x + r.width, r.y, 0)};
    // The cached local-to-world matrix: one lookup instead of a hierarchy walk per corner.
    const Matrix4x4f toWorld = rect->GetLocalToWorldMatrix();
    Vector3f world[4];
    for (int i = 0; i < 4; ++i) world[i] = toWorld.MultiplyPoint3(local[i]);
    if (camera == nullptr) {
        // Outside the corners' bounding box the point is neither inside nor on an edge; most
        // rectangles a pointer is tested against are rejected here.
        float minX = world[0].x, maxX = world[0].x, minY = world[0].y, maxY = world[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, world[i].x);
            maxX = std::max(maxX, world[i].x);
            minY = std::min(minY, world[i].y);
            maxY = std::max(maxY, world[i].y);
        }
        if (screenPoint.x < minX || screenPoint.x > maxX || screenPoint.y < minY || screenPoint.y > maxY) return false;
        // Even-odd crossings over the four edges; a point on an edge counts as inside.
        bool inside = false;
        for (int i = 0, j = 3; i < 4; j = i++) {
            const Vector3f& a = world[i];
            const Vector3f& b = world[j];
            if ((a.y > screenPoint.y) != (b.y > screenPoint.y) &&
                screenPoint.x < (b.x - a.x) * (screenPoint.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        if (inside) return true;
        for (int i = 0, j = 3; i < 4; j = i++)
            if (DistanceToSegment(screenPoint, Vector2f(world[i].x, world[i].y), Vector2f(world[j].x, world[j].y)) ==
                0.0f)
                return true;
        return false;
    }
    const CanvasCameraServices* services = GetCanvasCameraServices();
    if (services == nullptr) {
        ReportPendingHook(PendingHook::CanvasCameraServices);
        return false;
    }
    CanvasRay ray = services->screenPointToRay(camera, screenPoint);
    return RayHitsTriangle(ray, world[0], world[1], world[2]) || RayHitsTriangle(ray, world[0], world[2], world[3]);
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
