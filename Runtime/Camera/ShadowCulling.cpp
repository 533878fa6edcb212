// Shadow culling: the camera's shadow record (range, stable-fit sphere, caster planes), the caster
// cull and collection of one light and the assignment of casters to cascades.

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/IntShader.h"

using Morva::Plane;

namespace {

// Points into the current quality settings and is fetched again on each call, so a change of level
// shows up at the next use. It is null when there are no settings, which the two helpers below
// turn into 0.
const QualitySetting* ShadowQuality() {
    const Morva::QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? &quality->GetCurrent() : nullptr;
}

// Without settings the distance is 0, which makes the shadow range 0 and the fade parameters fully
// faded.
float ShadowQualityDistance() {
    const QualitySetting* q = ShadowQuality();
    return q != nullptr ? q->shadowDistance : 0.0f;
}

int ShadowQualityProjection() {
    const QualitySetting* q = ShadowQuality();
    return q != nullptr ? q->shadowProjection : 0;
}

// The camera looks down its space's -z: world forward is minus the third row of world-to-camera (the
// camera-to-world matrix's third column, negated, without inverting a matrix per receiver).
Vector3f ShadowCameraForward(const Morva::Camera& camera) {
    const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
    const Vector3f axis(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
    const float length = Magnitude(axis);
    // Dividing by the length removes any scale in the matrix. A degenerate axis gives a zero
    // vector rather than a division by almost zero.
    return length > 1e-5f ? -(axis / length) : Vector3f(0, 0, 0);
}

// The offset falls linearly with the field of view: 60 degrees gives about 0.267, 90 gives 0.2 and
// 180 gives 0. Values outside 0 to 180 are held at 0.4 or 0.
float ShadowSphereOffsetFor(float fieldOfView) {
    const float c = 1.0f - fieldOfView / 180.0f;
    if (c < 0.0f) return 0.0f;
    if (c > 1.0f) return 0.4f;
    return 0.4f * c;
}

// Sphere fit: centre pushed forward by k x range, radius (1 - k) x range.
bool ShadowCullSphereFor(const Vector3f& position, const Vector3f& forward, float fieldOfView, float farClip,
                         float shadowDistance, int shadowProjection, Vector3f& outCenter, float& outRadius) {
    // The outputs stay untouched on this path. CalculateShadowFadeParamsFor depends on that,
    // having preset them to the camera position and full range.
    if (shadowProjection == 0) return false;
    const float range = std::min(farClip, shadowDistance);
    const float k = ShadowSphereOffsetFor(fieldOfView);
    // At 60 degrees with a range of 100 the centre lies about 26.7 ahead and the radius is about
    // 73.3. Together they make 100, so the sphere reaches the shadow range exactly along the view
    // axis.
    outCenter = position + forward * (k * range);
    outRadius = (1.0f - k) * range;
    return true;
}

// A singular matrix becomes all zeros. ShadowClipCorner then computes w as 0 and answers with the
// origin instead of dividing by it.
Matrix4x4f ShadowInverseOrZero(const Matrix4x4f& m) {
    Matrix4x4f out;
    if (!InvertMatrix4x4Full(m, out)) out.SetZero();
    return out;
}

// Corner of the frustum at the clip-space point, through clipToWorld (origin for a degenerate w).
Vector3f ShadowClipCorner(const Matrix4x4f& clipToWorld, const Vector3f& clip) {
    // Elements 3, 7, 11 and 15 form the fourth row of the column-major matrix, which yields w.
    const float w = clipToWorld[3] * clip.x + clipToWorld[7] * clip.y + clipToWorld[11] * clip.z + clipToWorld[15];
    if (std::fabs(w) <= 1e-7f) return Vector3f(0, 0, 0);
    return clipToWorld.MultiplyPoint3(clip) / w;
}

}  // namespace

float GetShadowSphereOffset(const Morva::Camera& camera) { return ShadowSphereOffsetFor(camera.GetFieldOfView()); }

// When this returns false, neither output has been written.
bool CalculateShadowCullSphere(const Morva::Camera& camera, Vector3f& outCenter, float& outRadius) {
    return ShadowCullSphereFor(camera.GetPosition(), ShadowCameraForward(camera), camera.GetFieldOfView(),
                               camera.GetFar(), ShadowQualityDistance(), ShadowQualityProjection(), outCenter,
                               outRadius);
}

// Builds the record that the culling functions below read. It keeps pointers to the camera, the
// replacement shader and the culling parameters without owning them, so they must outlive the
// record. Order matters: the cull matrix is settled before its planes are extracted, and the near
// and far planes are rebuilt before the camera's set is copied from them.
void SetupShadowCullData(Morva::Camera& camera, const Vector3f& cameraPosition, Morva::Shader* replacementShader,
                         int replacementTag, bool replacementMatchByTag, const SceneCullingParameters& parameters,
                         ShadowCullData& out) {
    out = ShadowCullData();
    out.camera = &camera;
    out.worldToClip = camera.GetWorldToClipMatrix();
    out.clipToWorld = ShadowInverseOrZero(out.worldToClip);
    out.cameraPosition = cameraPosition;
    out.viewDirection = ShadowCameraForward(camera);
    const Rectf pixels = camera.GetScreenViewportRect(true);
    out.viewWidth = pixels.width;
    out.viewHeight = pixels.height;
    const float farClip = camera.GetFar();
    out.shadowRange = std::min(farClip, ShadowQualityDistance());
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    // Serves as the scale that pulls far-plane corners towards the camera. With a far plane at
    // 1000 and a range of 100 it is 0.1.
    out.shadowRangeFraction = out.projectionFar != 0.0f ? out.shadowRange / out.projectionFar : 0.0f;

    // A projection whose side edges do not meet at the camera (oblique, custom) culls with one rebuilt
    // from the camera's own field of view, near and far.
    out.cullMatrix = out.worldToClip;
    Vector3f corners[8];
    GetFrustumPoints(out.clipToWorld, corners);
    // If the side edges meet at the camera, a near corner's offset from it, multiplied by far /
    // near, lands on the matching far corner. For near 1 and far 100, a corner 1.2 away should
    // reappear 120 away.
    const float ratio = out.projectionNear != 0.0f ? out.projectionFar / out.projectionNear : 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector3f& n = corners[i];
        const Vector3f& f = corners[i + 4];
        const Vector3f predicted = cameraPosition + (n - cameraPosition) * ratio;
        // Both sides are squared, so 0.01 permits an error of a tenth of the edge's length. One
        // corner beyond that is enough to switch matrices.
        if (SqrMagnitude(predicted - f) > 0.01f * SqrMagnitude(f - n)) {
            out.cullMatrix =
                camera.GetImplicitProjectionMatrix(camera.GetNear(), farClip) * camera.GetWorldToCameraMatrix();
            // clipToWorld has to follow cullMatrix, because the caster volume combines corners
            // from the one with planes from the other. worldToClip keeps the camera's own matrix.
            out.clipToWorld = ShadowInverseOrZero(out.cullMatrix);
            break;
        }
    }

    ExtractProjectionPlanes(out.cullMatrix, out.shadowCullPlanes);
    // Near and far rebuilt from the camera transform: the far plane at the shadow range.
    const Vector3f& view = out.viewDirection;
    // Planes face inwards, and a point is inside when its dot product with the normal plus the
    // distance is not negative. With the camera at the origin, near 0.3 and range 100, a point at
    // depth 40 scores 39.7 against the near plane and 60 against the far one.
    out.farPlaneBase = Dot(view, cameraPosition);
    out.shadowCullPlanes[4] = Plane(view, -out.farPlaneBase - camera.GetNear());
    out.shadowCullPlanes[5] = Plane(-view, out.farPlaneBase + out.shadowRange);
    // The two sets differ only in the far plane: shadowCullPlanes stops at the shadow range,
    // cameraCullPlanes at the camera's far clip. CollectShadowCasters uses the second to decide
    // which casters are in view.
    std::copy(out.shadowCullPlanes, out.shadowCullPlanes + 6, out.cameraCullPlanes);
    out.cameraCullPlanes[5].distance = out.farPlaneBase + farClip;

    out.useSphereCulling = CalculateShadowCullSphere(camera, out.shadowCullCenter, out.shadowCullRadius);
    out.shadowCullSphereRadiusSq = out.shadowCullRadius * out.shadowCullRadius;

    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + 32, out.layerCullDistances);
    out.layerCullSpherical = parameters.layerCull == kLayerCullSpherical;
    out.replacementShader = replacementShader;
    out.replacementTag = replacementTag;
    out.replacementMatchByTag = replacementMatchByTag;
    out.sceneCullParameters = &parameters;
    // Stays null unless the parameters ask for per-object lights, so readers have to check it.
    out.cullResults = parameters.needsPerObjectLights ? parameters.cullResults : nullptr;
}

// Without sphere culling only plane 5, the far plane at the shadow range, is tested; the sides of
// the frustum play no part.
bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& box) {
    if (!data.useSphereCulling) return IntersectAABBPlaneBounds(box, &data.shadowCullPlanes[5], 1);
    // A box whose centre is inside the sphere must overlap it, so the full box test is needed only
    // for the rest.
    if (SqrMagnitude(box.m_Center - data.shadowCullCenter) < data.shadowCullSphereRadiusSq) return true;
    Sphere sphere;
    sphere.center = data.shadowCullCenter;
    sphere.radius = data.shadowCullRadius;
    return IntersectAABBSphere(box, sphere);
}

// Packs the fade as a line: distance times outShadowData[2] plus outShadowData[3] is 0 where
// fading starts and 1 at the radius. The return value tells whether the distance is measured from
// the sphere centre or from the camera position.
bool CalculateShadowFadeParamsFor(const Vector3f& position, const Vector3f& forward, float fieldOfView, float farClip,
                                  float shadowDistance, int shadowProjection, float outShadowData[4],
                                  float outFadeCenterAndType[4], float strength) {
    const float range = std::min(farClip, shadowDistance);
    Vector3f center = position;
    float radius = range;
    const bool sphere =
        ShadowCullSphereFor(position, forward, fieldOfView, farClip, shadowDistance, shadowProjection, center, radius);
    outShadowData[0] = 1.0f - strength;
    // The sphere radius is at least 0.6 of the range, so a positive radius also means a positive
    // range and the divisions below have non-zero divisors.
    if (radius > 0.0f) {
        outShadowData[1] = farClip / range;
        // The fade takes up the last fifth of the range. With range and radius both 100 it starts
        // at 80, giving a slope of 0.05 and an offset of -4: distance 80 yields 0 and distance 100
        // yields 1.
        const float fadeStart = radius - 0.2f * range;
        outShadowData[2] = 1.0f / (radius - fadeStart);
        outShadowData[3] = -fadeStart * outShadowData[2];
    } else {
        outShadowData[1] = INFINITY;
        // With slope 0 and offset 1 the line is 1 at any distance, so everything counts as fully
        // faded.
        outShadowData[2] = 0.0f;
        outShadowData[3] = 1.0f;
    }
    outFadeCenterAndType[0] = center.x;
    outFadeCenterAndType[1] = center.y;
    outFadeCenterAndType[2] = center.z;
    // This flag goes with the position in the first three elements: 1 for the sphere centre, 0 for
    // the camera position.
    outFadeCenterAndType[3] = sphere ? 1.0f : 0.0f;
    return sphere;
}

bool CalculateShadowFadeParams(const Morva::Camera& camera, float outShadowData[4], float outFadeCenterAndType[4],
                               float strength) {
    return CalculateShadowFadeParamsFor(camera.GetPosition(), ShadowCameraForward(camera), camera.GetFieldOfView(),
                                        camera.GetFar(), ShadowQualityDistance(), ShadowQualityProjection(),
                                        outShadowData, outFadeCenterAndType, strength);
}

// Writes entries 0 to count, so cascade i spans outDistances[i] to outDistances[i + 1]. The count
// is first held between 1 and 4.
void CalculateCascadeSplitDistances(int count, float outDistances[5], float outFractions[5], float nearDistance,
                                    float farDistance) {
    count = std::clamp(count, 1, 4);
    outFractions[0] = 0.0f;
    outFractions[count] = 1.0f;
    if (count == 4) {
        // Each of the four cascades is twice as deep as the one before, 1:2:4:8. From 0 to 150 the
        // splits fall at about 10, 30 and 70.
        outFractions[1] = 0.0666667f;
        outFractions[2] = 0.2f;
        outFractions[3] = 0.46666667f;
    } else if (count == 2) {
        // Two cascades split at one third, so the second is twice as deep as the first.
        outFractions[1] = 0.33333334f;
    }
    outDistances[0] = nearDistance;
    // The ends are stored directly rather than interpolated, so they match the given distances
    // without rounding.
    outDistances[count] = farDistance;
    for (int i = 1; i < count; ++i) outDistances[i] = nearDistance + (farDistance - nearDistance) * outFractions[i];
}

// Builds the volume in which an object can throw a shadow into the frustum, and returns its number
// of planes. Frustum planes that the light leaves through are kept, those it enters through are
// dropped, and the gap is closed by planes through the silhouette edges along the light.
// lightVector is a direction for directional lights and a position otherwise.
int CalculateShadowCasterPlanes(const Plane frustum[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                                int lightType, const Vector3f& lightVector, Plane outPlanes[kMaxShadowCasterPlanes],
                                const bool skip[6], float nearScale, float farScale) {
    const bool directional = lightType == kLightDirectional;
    bool facing[6], usable[6];
    Plane planes[6];
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        planes[i] = frustum[i];
        bool candidate;
        if (directional) {
            // For light pointing straight down, a floor plane with its normal up gives -1 and is
            // kept, as nothing below it can shadow the frustum. A top plane gives 1 and is
            // dropped, so objects above still count.
            facing[i] = Dot(planes[i].normal, lightVector) < 0.0f;
            usable[i] = true;
            candidate = facing[i];
        } else {
            // h is the light's signed distance to the plane. A light clearly outside drops the
            // plane; one clearly inside keeps it.
            const float h = planes[i].GetDistanceToPoint(lightVector);
            if (h <= -0.01f) {
                facing[i] = false;
                usable[i] = true;
                candidate = false;
            } else {
                facing[i] = true;
                // Within 0.01 of the plane the light is too close to it to build dependable edge
                // planes, so the plane itself is kept but takes no part in the edges.
                usable[i] = h >= 0.01f;
                // Moves the plane outwards until it passes through the light: with h at -0.005 the
                // distance grows by 0.005.
                if (h < 0.0f) planes[i].distance -= h;
                candidate = true;
            }
        }
        // A skipped plane is not output, yet its facing was still recorded, because edges shared
        // with other planes depend on it.
        if (candidate && !skip[i]) {
            outPlanes[count++] = planes[i];
            // Stopping when the array is full leaves fewer planes, which can only let more casters
            // through, not lose any.
            if (count == kMaxShadowCasterPlanes) return count;
        }
    }

    // Unit clip axes of the planes: left -x, right +x, bottom -y, top +y, near -z, far +z.
    static const Vector3f kAxis[6] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0),  Vector3f(0, -1, 0),
                                      Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
    // Slides a corner along its ray from the camera, so one clipToWorld serves any depth range: a
    // far scale of 0.1 brings a corner at depth 1000 to 100. This depends on the side edges
    // meeting at the camera.
    auto corner = [&](const Vector3f& clip) {
        const Vector3f p = ShadowClipCorner(clipToWorld, clip);
        const float scale = clip.z < 0.0f ? nearScale : farScale;
        return cameraPosition + (p - cameraPosition) * scale;
    };
    auto addEdge = [&](int a, int b, const Vector3f& clip1, const Vector3f& clip2) {
        // An edge lies on the silhouette only where one plane is kept and its neighbour is
        // dropped. Returning true means carry on; false means the output is full.
        if (skip[a] || facing[a] == facing[b] || !usable[a] || !usable[b]) return true;
        const Vector3f p1 = corner(clip1), p2 = corner(clip2);
        Vector3f n;
        if (directional) {
            const Vector3f d = p2 - p1;
            const float length = Magnitude(d);
            const Vector3f e = length > 0.0f ? d / length : Vector3f(0, 0, 0);
            n = Cross(e, lightVector);
            const float nl = Magnitude(n);
            // An edge almost parallel to the light spans no plane with it, so it adds nothing.
            if (nl < 0.001f) return true;
            n = n / nl;
        } else {
            // For a light with a position, the plane runs through both ends of the edge and the
            // light itself.
            n = Cross(p2 - p1, lightVector - p1);
            const float nl = Magnitude(n);
            n = nl > 0.0f ? n / nl : n;
        }
        // The frustum lies on the inner side of both planes, so it holds the sum of their normals; plane
        // a's normal alone can be perpendicular to the edge plane (the light in the plane of the edge
        // and that normal) or outside a narrow wedge, which turned the plane away from every caster.
        if (Dot(n, planes[a].normal + planes[b].normal) < 0.0f) n = -n;
        outPlanes[count++] = Plane(n, -Dot(n, p1));
        return count < kMaxShadowCasterPlanes;
    };
    // Left, bottom, right, top: this order makes each entry and the next share a real edge. Plain
    // 0, 1, 2, 3 would pair left with right, which share none.
    static const int kRing[4] = {0, 2, 1, 3};
    for (int j = 0; j < 4; ++j) {
        const int a = kRing[j], b = kRing[(j + 1) % 4];
        const Vector3f base = kAxis[a] + kAxis[b];
        // For left and bottom the edge runs from (-1, -1, -1) on the near plane to (-1, -1, 1) on
        // the far plane.
        if (!addEdge(a, b, base - kAxis[5], base + kAxis[5])) return count;
    }
    for (int p : {4, 5}) {
        for (int j = 0; j < 4; ++j) {
            const int b = kRing[j];
            // The next ring entry is perpendicular to b, so its axis gives the edge's direction.
            // Near with left runs from (-1, 1, -1) to (-1, -1, -1).
            const int third = kRing[(j + 1) % 4];
            const Vector3f base = kAxis[p] + kAxis[b];
            // The edge of plane p shared with plane b runs along the third axis.
            if (!addEdge(p, b, base - kAxis[third], base + kAxis[third])) return count;
        }
    }
    return count;
}

namespace {

bool IsShadowCasterCandidate(const SceneNode& node, const AABB& box, const ShadowCullData& data, uint32_t layerMask,
                             bool excludeLightmapped) {
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || node.pendingRemoval != 0 || !renderer->GetCastShadows()) return false;
    // Any lightmap index other than 255 counts as lightmapped here.
    if (excludeLightmapped && renderer->GetLightmapIndex() != 255) return false;
    if ((layerMask & (1u << (node.layer & 31))) == 0) return false;
    const float d = data.layerCullDistances[node.layer & 31];
    // A layer distance of 0 means no limit of its own; the caster volume still applies.
    if (d == 0.0f) return true;
    // The spherical test measures to the box centre, whereas the plane test below keeps a box as
    // long as part of it is closer than d along the view direction.
    if (data.layerCullSpherical) return SqrMagnitude(data.cameraPosition - box.m_Center) <= d * d;
    const Plane far(-data.viewDirection, data.farPlaneBase + d);
    return IntersectAABBPlaneBounds(box, &far, 1);
}

}  // namespace

// Works from coarse to fine: the caster volume first, then flags, layers and layer distance, then
// the light's own shape. The results are indices into the parameters' renderer lists, so they are
// valid only together with the same parameters.
void CullShadowCasters(const Morva::Light& light, const ShadowCullData& data, bool excludeLightmapped,
                       ShadowCasterVisibleLists& out) {
    const int type = light.GetType();
    const Vector3f lightVector = type == kLightDirectional ? light.GetForwardDirection() : light.GetWorldPosition();
    Plane planes[kMaxShadowCasterPlanes];
    const bool skip[6] = {false, false, false, false, false, false};
    // The far corners are scaled to the shadow range so that they agree with the far plane in
    // shadowCullPlanes.
    const int planeCount = CalculateShadowCasterPlanes(data.shadowCullPlanes, data.clipToWorld, data.cameraPosition,
                                                       type, lightVector, planes, skip, 1.0f, data.shadowRangeFraction);
    const SceneCullingParameters* parameters = data.sceneCullParameters;
    const uint32_t cameraMask = parameters != nullptr ? parameters->cullingMask : 0xFFFFFFFFu;
    // A caster's layer must be in both the light's mask and the camera's.
    const uint32_t layerMask = light.GetCullingMask() & cameraMask;

    // The spot light's frustum and its matrix for the finer test against the renderer's local bounds.
    Plane spotPlanes[6];
    Matrix4x4f spotMatrix;
    if (type == kLightSpot) {
        Matrix4x4f projection;
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), 0.0001f, light.GetRange());
        Matrix4x4f flip;
        // Negates z between the light's local space and the projection, which looks down -z.
        flip.SetScale(Vector3f(1, 1, -1));
        spotMatrix = projection * flip * light.GetWorldToLocalMatrix();
        ExtractProjectionPlanes(spotMatrix, spotPlanes);
    }
    Sphere pointSphere;
    pointSphere.center = light.GetWorldPosition();
    pointSphere.radius = light.GetRange();

    for (int list = 0; list < kVisibleListCount; ++list) {
        std::vector<int>& indices = out.indices[list];
        // Cleared before the null checks, so a reused output holds no old indices when a list is
        // skipped.
        indices.clear();
        if (parameters == nullptr) continue;
        const RendererCullList& source = parameters->renderers[list];
        if (source.count <= 0 || source.bounds == nullptr || source.nodes == nullptr) continue;
        // Sized for the case that everything is visible, since the cull writes straight into this
        // storage; it is cut down to the kept entries at the end.
        indices.resize(size_t(source.count));
        const int visible = CullBoundsByPlanes(source.bounds, source.count, planes, planeCount, indices.data());
        int kept = 0;
        for (int i = 0; i < visible; ++i) {
            const int index = indices[size_t(i)];
            const SceneNode& node = source.nodes[index];
            const AABB& box = source.bounds[index];
            if (!IsShadowCasterCandidate(node, box, data, layerMask, excludeLightmapped)) continue;
            if (type == kLightPoint && !IntersectAABBSphere(box, pointSphere)) continue;
            if (type == kLightSpot) {
                if (!IntersectAABBFrustum(box, spotPlanes)) continue;
                BaseRenderer* renderer = node.renderer;
                const TransformInfo& info = renderer->GetTransformInfo();
                Plane local[6];
                // Including the world matrix yields planes in the renderer's own space. Its local
                // box can fit more tightly than the world box of a rotated object, so this rejects
                // some casters that passed the test above.
                ExtractProjectionPlanes(spotMatrix * info.worldMatrix, local);
                if (!IntersectAABBFrustum(info.localAABB, local)) continue;
            }
            // Compacts in place: kept is at most i, so a write cannot overwrite an index that is
            // still to be read.
            indices[size_t(kept++)] = index;
        }
        indices.resize(size_t(kept));
    }
}

// Appends to casters and parts without clearing them. Casters point at nodes and boxes inside the
// culling parameters, so those arrays must stay in place while the casters are used.
void CollectShadowCasters(const Morva::Light& light, const ShadowCullData& data,
                          const ShadowCasterVisibleLists& visible, MinMaxAABB& casterBounds,
                          std::vector<ShadowCaster>& casters, std::vector<ShadowCasterPart>& parts) {
    const SceneCullingParameters* parameters = data.sceneCullParameters;
    if (parameters == nullptr) return;
    const bool directional = light.GetType() == kLightDirectional;
    for (int list = 0; list < kVisibleListCount; ++list) {
        const RendererCullList& source = parameters->renderers[list];
        for (int index : visible.indices[list]) {
            const SceneNode& node = source.nodes[index];
            const AABB& box = source.bounds[index];
            BaseRenderer* renderer = node.renderer;
            if (renderer == nullptr) continue;
            // Only directional casters inside the camera's view, up to its far clip rather than
            // the shadow range, enlarge casterBounds. Casters outside the view are still
            // collected.
            const bool inCamera = directional && IntersectAABBFrustum(box, data.cameraCullPlanes);
            const int first = int(parts.size());
            const int materialCount = renderer->GetMaterialCount();
            for (int j = 0; j < materialCount; ++j) {
                Morva::Material* material = renderer->GetMaterial(j).Get();
                if (material == nullptr) continue;
                Morva::Shader* shader = material->GetShader();
                // A material without a shader casts through the error shader if there is one,
                // instead of dropping out.
                if (shader == nullptr) shader = Morva::Shader::GetErrorShader();
                if (shader == nullptr) continue;
                int subShader;
                if (data.replacementShader != nullptr) {
                    if (data.replacementMatchByTag) {
                        const Tintora::IntShader* parsed = shader->GetShaderLabShader();
                        const int value = parsed != nullptr ? parsed->GetTag(data.replacementTag, true) : -1;
                        // A shader lacking the tag gives a negative value, and the material is
                        // left out, as it is when the replacement has no subshader for that value.
                        if (value < 0) continue;
                        subShader = data.replacementShader->GetSubShaderWithTagValue(data.replacementTag, value);
                        if (subShader < 0) continue;
                    } else {
                        subShader = 0;
                    }
                    // Only the shader is swapped; the part keeps the original material for its
                    // properties.
                    shader = data.replacementShader;
                } else {
                    subShader = shader->GetActiveSubShaderIndex();
                }
                if (subShader < 0 || shader->GetShadowCasterPassToUse(subShader) == nullptr) continue;
                ShadowCasterPart part;
                part.subsetIndex = renderer->GetSubsetIndex(j);
                part.subShaderIndex = subShader;
                part.shader = shader;
                part.material = material;
                parts.push_back(part);
            }
            // No usable caster pass in any material means no caster at all. Otherwise its parts
            // are the half-open range from firstPart to endPart.
            if (int(parts.size()) == first) continue;
            ShadowCaster caster;
            caster.node = &node;
            caster.bounds = &box;
            caster.firstPart = first;
            caster.endPart = int(parts.size());
            // Bit 0 alone fits a single shadow map; CullCastersPerCascade replaces the mask when
            // there is more to decide.
            caster.visibleMask = 1;
            casters.push_back(caster);
            if (inCamera) {
                casterBounds.Encapsulate(box.GetMin());
                casterBounds.Encapsulate(box.GetMax());
            }
        }
    }
}

// Sets bit k of each caster's mask if it may shadow cascade k. Casters are not removed, so one can
// end up with a mask of 0.
void CullCastersPerCascade(std::vector<ShadowCaster>& casters, const ShadowCascadeInfo* cascades, int cascadeCount,
                           const Matrix4x4f& lightRotation, const Vector3f& lightDirection,
                           const ShadowCullData& data) {
    (void)lightDirection;
    const int projection = ShadowQualityProjection();
    // The mask of 1 from collection already names the only cascade.
    if (projection == 0 && cascadeCount == 1) return;
    const bool sphereFit = projection == 1;
    // The light's x and y axes (rows of its rotation).
    const Vector3f axisX(lightRotation.Get(0, 0), lightRotation.Get(0, 1), lightRotation.Get(0, 2));
    const Vector3f axisY(lightRotation.Get(1, 0), lightRotation.Get(1, 1), lightRotation.Get(1, 2));
    struct CascadeCull {
        float cx = 0, cy = 0, radius = 0;
        Plane planes[kMaxShadowCasterPlanes];
        int planeCount = 0;
    };
    CascadeCull cull[4];
    for (int k = 0; k < cascadeCount && k < 4; ++k) {
        const ShadowCascadeInfo& cascade = cascades[k];
        if (!cascade.enabled) continue;
        if (sphereFit) {
            // Positions are compared only across the light, in its x and y. Distance along the
            // light is ignored, because a caster far up the light can still shadow the cascade.
            cull[k].cx = Dot(axisX, cascade.sphereCenter);
            cull[k].cy = Dot(axisY, cascade.sphereCenter);
            cull[k].radius = cascade.sphereRadius;
        }
        if (cascadeCount > 1) {
            Plane planes[6];
            std::copy(data.shadowCullPlanes, data.shadowCullPlanes + 6, planes);
            const float cameraNear = data.camera != nullptr ? data.camera->GetNear() : data.projectionNear;
            // Shifts the near and far planes to the cascade's slice. With the camera at the
            // origin, near 0.3 and a split at 10, the near distance goes from -0.3 to -10; with
            // range 150 and splitFar 30, the far one goes from 150 to 30.
            planes[4].distance -= cascade.splitNear - cameraNear;
            planes[5].distance += cascade.splitFar - data.shadowRange;
            // The sides, the first cascade's near plane and the last one's far plane add nothing
            // here, since CullShadowCasters has already tested against the whole range.
            const bool skip[6] = {true, true, true, true, k == 0, k == cascadeCount - 1};
            // Moves the corners to the same slice as the planes: projection near 0.5 and splitNear
            // 10 give a scale of 20.
            const float nearScale = data.projectionNear != 0.0f ? cascade.splitNear / data.projectionNear : 1.0f;
            const float farScale = data.projectionFar != 0.0f ? cascade.splitFar / data.projectionFar : 1.0f;
            cull[k].planeCount =
                CalculateShadowCasterPlanes(planes, data.clipToWorld, data.cameraPosition, kLightDirectional,
                                            lightDirection, cull[k].planes, skip, nearScale, farScale);
        }
    }
    // One bit per cascade: four cascades give 15. The bit of a disabled cascade stays set, because
    // the loop below passes over it.
    const uint32_t all = (1u << uint32_t(cascadeCount)) - 1u;
    for (ShadowCaster& caster : casters) {
        caster.visibleMask = all;
        const AABB& box = *caster.bounds;
        for (int k = 0; k < cascadeCount && k < 4; ++k) {
            if (!cascades[k].enabled) continue;
            const uint32_t bit = 1u << uint32_t(k);
            if (sphereFit) {
                const float dx = Dot(axisX, box.m_Center) - cull[k].cx;
                const float dy = Dot(axisY, box.m_Center) - cull[k].cy;
                // The box is treated as its bounding sphere. Half extents (1, 2, 2) have length 3,
                // so with a cascade radius of 10 the caster is dropped once its centre is more
                // than 13 away.
                const float reach = Magnitude(box.m_Extent) + cull[k].radius;
                if (dx * dx + dy * dy > reach * reach) caster.visibleMask &= ~bit;
            }
            // The plane test runs only for casters that the circle test has kept.
            if (cascadeCount > 1 && (caster.visibleMask & bit) != 0 &&
                !IntersectAABBPlaneBounds(box, cull[k].planes, cull[k].planeCount))
                caster.visibleMask &= ~bit;
        }
    }
}

// The record remains owned by the results, so the pointer is good only while they hold it. It is
// null if there are no results or no record.
const ShadowCullData* GetCullShadowCullData(const CullResults* results) {
    return results != nullptr ? results->shadowCullData.get() : nullptr;
}
