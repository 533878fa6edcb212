/*
 * Keeps the registered lights in a ring and turns them into what drawing needs, in stages that
 * each read the result of the one before. Culling builds one ordered list of active lights for a
 * camera, and the object pass then tests those lights against each render node and stores the
 * surviving indices. Selection ranks one object's indices and packs its main, pixel, vertex and
 * harmonic lighting into a byte buffer, which the set-up functions finally send to the device. The
 * packed blocks hold raw pointers into the active light list, so that list must neither change nor
 * move while a block is in use.
 */
#include "Runtime/Camera/LightManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"

namespace {

// Created on demand by GetLightManager, whereas GetLightManagerPtr may return null; CullLights
// uses the latter and leaves an empty result when there is no manager.
LightManager* s_LightManager = nullptr;

// The weights add up to 1, so white at (1, 1, 1) gives 1 and pure green gives 0.59.
float LightLuminance(const ColorRGBAf& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Built-in parameter indices of the forward base pass, found once.
struct ForwardLightParams {
    // An index of -1 means there is nothing to set; ManagerSetVector ignores negative indices.
    int lightColor[4] = {-1, -1, -1, -1};
    int posX = -1, posY = -1, posZ = -1, atten = -1;
    int lightColor0 = -1;
    int sh[7] = {-1, -1, -1, -1, -1, -1, -1};
    int vertexLightKeyword = -1;
    bool ready = false;
};
ForwardLightParams& ForwardParams() {
    static ForwardLightParams s_Params;
    if (!s_Params.ready) {
        // Set before the look-ups, so they run a single time and a name that was not found is not
        // searched for again for every object.
        s_Params.ready = true;
        const char* colors[4] = {"morva_LightColor0", "morva_LightColor1", "morva_LightColor2", "morva_LightColor3"};
        for (int i = 0; i < 4; ++i) BuiltinShaderParams::FindVector(colors[i], &s_Params.lightColor[i]);
        BuiltinShaderParams::FindVector("morva_4LightPosX0", &s_Params.posX);
        BuiltinShaderParams::FindVector("morva_4LightPosY0", &s_Params.posY);
        BuiltinShaderParams::FindVector("morva_4LightPosZ0", &s_Params.posZ);
        BuiltinShaderParams::FindVector("morva_4LightAtten0", &s_Params.atten);
        BuiltinShaderParams::FindVector("_LightColor0", &s_Params.lightColor0);
        const char* sh[7] = {"morva_SHAr", "morva_SHAg", "morva_SHAb", "morva_SHBr",
                             "morva_SHBg", "morva_SHBb", "morva_SHC"};
        for (int i = 0; i < 7; ++i) BuiltinShaderParams::FindVector(sh[i], &s_Params.sh[i]);
        s_Params.vertexLightKeyword = ShaderKeyword::Create("VERTEXLIGHT_ON");
    }
    return s_Params;
}

// Does nothing for a negative index or without a device, so callers need not check either.
void ManagerSetVector(int index, const float v[4]) {
    if (index >= 0 && IsGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(index, v[0], v[1], v[2], v[3]);
}

int DeviceMaxLights() { return std::max(GetGraphicsCaps().maxLights, 0); }

// Appends `bytes` zeroed bytes at an 8-byte aligned offset; returns the offset.
size_t AppendAlignedBlock(std::vector<uint8_t>& buffer, size_t bytes) {
    // Rounds up to the next multiple of 8: a buffer of 13 bytes gives (13 + 7) & ~7 = 16, and one
    // of 16 bytes stays at 16.
    const size_t offset = (buffer.size() + 7) & ~size_t(7);
    // Growing may move the whole buffer, which is why callers get an offset: pointers into earlier
    // blocks can dangle after this, while offsets stay valid.
    buffer.resize(offset + bytes, 0);
    return offset;
}

// The entry borrows the light and does not own it, so the light must outlive the list. The other
// values are snapshots taken at culling time.
void FillLightCommon(ActiveLight& out, Morva::Light& light) {
    out.light = &light;
    out.lightmapping = light.GetLightmappingForRender();
    out.cullingMask = light.GetCullingMask();
    out.hasCookie = light.HasCookie();
    out.renderMode = light.GetRenderMode();
    out.type = light.GetType();
}

// A directional light has no position to cull by, so it gets infinite bounds, the full screen
// rectangle and full fade. Shadows are left on whatever the shadow distance is, unlike in
// FillSpotOrPointLight.
void FillDirectionalLight(ActiveLight& out, Morva::Light& light) {
    FillLightCommon(out, light);
    out.shadowsOn = true;
    out.screenLit = true;
    out.bounds = AABB(Vector3f(0, 0, 0), Vector3f(HUGE_VALF, HUGE_VALF, HUGE_VALF));
    out.screenRect[0] = 0.0f;
    out.screenRect[1] = 0.0f;
    out.screenRect[2] = 1.0f;
    out.screenRect[3] = 1.0f;
    out.offScreen = false;
    out.fade = 1.0f;
}

// A sphere around the light that holds its whole lit volume. For a spot the rim of the cone's base
// is farther away than the range: a half angle of 60 degrees has an inverse cosine of 2, so range
// 10 gives radius 20.
float LightSphereRadius(const Morva::Light& light) {
    return light.GetType() == kLightSpot ? light.GetRange() * light.GetInvCosHalfSpotAngle() : light.GetRange();
}

// Derives the depth range of the light along the view, then decides on shadows from it, and last
// lets that decision switch the screen lighting off. The three steps depend on each other in this
// order.
void FillSpotOrPointLight(ActiveLight& out, Morva::Light& light, bool onScreen, float fade, const float rect[4],
                          const LightCullContext& context) {
    FillLightCommon(out, light);
    out.screenLit = onScreen;
    out.offScreen = !onScreen;
    out.fade = fade;
    std::memcpy(out.screenRect, rect, sizeof(out.screenRect));
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    // Signed depth of the light's centre along the view direction; it is negative behind the
    // camera.
    const float t = Dot(position - context.cameraPosition, context.viewDirection);
    float nearest = 0.0f;
    if (light.GetType() == kLightPoint) {
        out.bounds = AABB(position, Vector3f(range, range, range));
        // The range is widened by 1.27 and the clip distances are nudged, so the flags err towards
        // reporting a crossing. With near clip 0.3, range 10 and depth 12, 12 - 12.7 = -0.7 counts
        // as crossing although the sphere itself starts at depth 2.
        out.intersectsNear = context.nearClip * 1.001f >= t - 1.27f * range;
        out.intersectsFar = context.farClip * 0.999f <= t + 1.27f * range;
        nearest = t - range;
    } else {
        // Element 0 is the tip and elements 1 to 4 are the corners of the base;
        // CalculateLightScreenBounds relies on the same layout.
        Vector3f pyramid[5];
        GetSpotLightPyramid(light.GetLocalToWorldMatrixNoScale(), pyramid, range, light.GetCotanHalfSpotAngle());
        float minDistance = HUGE_VALF, maxDistance = -HUGE_VALF;
        MinMaxAABB box;
        for (const Vector3f& p : pyramid) {
            const float d = Dot(p - context.cameraPosition, context.viewDirection);
            minDistance = std::min(minDistance, d);
            maxDistance = std::max(maxDistance, d);
            box.Encapsulate(p);
        }
        out.bounds = AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
        out.intersectsNear = context.nearClip * 1.001f >= minDistance;
        out.intersectsFar = context.farClip * 0.999f <= maxDistance;
        // Both values are lower limits for the spot's depth, so the larger one is the tighter. At
        // depth 20 with sphere radius 20 the sphere alone would say 0, while a pyramid pointing
        // away from the camera says 20.
        nearest = std::max(t - LightSphereRadius(light), minDistance);
        // A spot that starts beyond the far clip lights nothing on screen. It keeps its entry and
        // its offScreen value, so the counts kept by CullLights still match the list.
        if (nearest > context.farClip) {
            out.screenLit = false;
            std::memset(out.screenRect, 0, sizeof(out.screenRect));
        }
    }
    // A light whose nearest point is already at or past the shadow distance cannot show a shadow.
    if (nearest >= context.shadowDistance) {
        out.shadowsOn = false;
    } else {
        out.shadowsOn = context.shadowDistance > context.nearClip;
        if (out.shadowsOn && context.hasShadowCullSphere) {
            const Vector3f center(context.shadowCullSphere[0], context.shadowCullSphere[1],
                                  context.shadowCullSphere[2]);
            // Two spheres touch when their centres are no farther apart than the sum of the radii;
            // comparing squares avoids a square root.
            const float reach = LightSphereRadius(light) + context.shadowCullSphere[3];
            // The caster callback is asked only for lights that reach the shadow sphere, and a
            // null callback leaves the shadows on.
            if (SqrMagnitude(position - center) > reach * reach)
                out.shadowsOn = false;
            else if (context.shadowCasterVisible != nullptr &&
                     !context.shadowCasterVisible(out.bounds, context.shadowCasterUserData))
                out.shadowsOn = false;
        }
    }
    // Must follow the shadow decision above: an auto-lightmapped light that casts no realtime
    // shadow here loses its screen lighting and its rectangle.
    if (out.lightmapping == kLightmappingAuto && !out.shadowsOn) {
        out.screenLit = false;
        std::memset(out.screenRect, 0, sizeof(out.screenRect));
    }
}

}  // namespace

// --- The list ----------------------------------------------------------------------------------------

LightManager::LightManager() : m_Head(new ListNode()) { m_Head->previous = m_Head->next = m_Head; }

// Only unlinks the lights, since the manager does not own them. The loop ends because each removal
// moves the sentinel on to the next node.
LightManager::~LightManager() {
    while (m_Head->next != m_Head) m_Head->next->RemoveFromList();
    m_Head->previous = m_Head->next = nullptr;
    delete m_Head;
}

// Appends at the tail, so walks from GetFirstLight see lights in the order they were added. Adding
// a light again moves it to the end instead of linking it twice.
void LightManager::AddLight(Morva::Light* light) {
    if (light == nullptr) return;
    ListNode& node = light->GetManagerNode();
    // Has to come before the sentinel's links are read: if this light is already the last one,
    // m_Head->previous would otherwise be the node itself and the ring would be tied to itself.
    node.RemoveFromList();
    node.previous = m_Head->previous;
    node.next = m_Head;
    // The old tail is reached through m_Head->previous, so it must be linked to the new node
    // before that pointer is overwritten on the next line.
    m_Head->previous->next = &node;
    m_Head->previous = &node;
}

void LightManager::RemoveLight(Morva::Light* light) {
    if (light != nullptr) light->GetManagerNode().RemoveFromList();
}

// The owner is cast without a check, so only nodes that belong to lights may be put in this ring.
Morva::Light* LightManager::GetFirstLight() const {
    return m_Head->next == m_Head ? nullptr : static_cast<Morva::Light*>(m_Head->next->owner);
}

// Returns null both after the last light and for a light that is in no list. The argument itself
// must not be null.
Morva::Light* LightManager::GetNextLight(Morva::Light* light) const {
    ListNode* next = light->GetManagerNode().next;
    return next == nullptr || next == m_Head ? nullptr : static_cast<Morva::Light*>(next->owner);
}

// A copy of the pointers, so the ring can change while the caller walks the result; the lights
// themselves are still not owned.
std::vector<Morva::Light*> LightManager::GetAllLights() const {
    std::vector<Morva::Light*> lights;
    for (Morva::Light* light = GetFirstLight(); light != nullptr; light = GetNextLight(light)) lights.push_back(light);
    return lights;
}

// Counts by walking the ring on each call, so keep the result instead of calling it inside a loop.
int LightManager::GetLightCount() const {
    int count = 0;
    for (ListNode* node = m_Head->next; node != m_Head; node = node->next) ++count;
    return count;
}

std::vector<Morva::Light*> LightManager::GetLightsOfTypeInLayer(int type, int layer) const {
    std::vector<Morva::Light*> lights;
    // A layer outside 0 to 31 gives an empty mask that matches no light, and avoids an undefined
    // shift. Layer 5 gives 32.
    const uint32_t bit = layer >= 0 && layer < 32 ? 1u << layer : 0u;
    for (Morva::Light* light = GetFirstLight(); light != nullptr; light = GetNextLight(light))
        if (light->GetType() == type && (light->GetCullingMask() & bit) != 0) lights.push_back(light);
    return lights;
}

LightManager* GetLightManagerPtr() { return s_LightManager; }
LightManager& GetLightManager() {
    if (s_LightManager == nullptr) CreateLightManager();
    return *s_LightManager;
}
void CreateLightManager() {
    if (s_LightManager == nullptr) s_LightManager = new LightManager();
}
// Leaves the pointer null, so a later GetLightManager call starts a new, empty manager; lights
// from the old one have to be added again.
void DestroyLightManager() {
    delete s_LightManager;
    s_LightManager = nullptr;
}

// --- Light culling -------------------------------------------------------------------------------------

bool CalculateLightScreenBounds(const Morva::Light& light, const Matrix4x4f& worldToClip, const Vector3f& viewDirection,
                                float nearDistanceTerm, float outRect[4]) {
    // The light's volume is described as separate polygons, which are clipped at the near side and
    // projected, and the rectangle around the result is returned. 24 points are enough for the
    // cube's six faces of four; the pyramid needs 4 + 4 * 3 = 16.
    Vector3f points[24];
    uint8_t counts[6];
    int polygonCount = 0;
    const float range = light.GetRange();
    if (light.GetType() == kLightPoint) {
        const Vector3f c = light.GetWorldPosition();
        Vector3f corners[8];
        // The bits of i select the signs of x, y and z: corner 5 is binary 101 and lies at
        // (+range, -range, +range).
        for (int i = 0; i < 8; ++i)
            corners[i] = c + Vector3f((i & 1) ? range : -range, (i & 2) ? range : -range, (i & 4) ? range : -range);
        // Each row walks around the edge of its face. Corners 0, 1, 3, 2 form a proper square,
        // while 0, 1, 2, 3 would cross over itself and clip wrongly.
        static const int kCubeFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        int n = 0;
        for (const auto& face : kCubeFaces) {
            for (int k = 0; k < 4; ++k) points[n++] = corners[face[k]];
            counts[polygonCount++] = 4;
        }
    } else {
        Vector3f pyramid[5];
        GetSpotLightPyramid(light.GetLocalToWorldMatrixNoScale(), pyramid, range, light.GetCotanHalfSpotAngle());
        int n = 0;
        for (int k = 1; k <= 4; ++k) points[n++] = pyramid[k];
        counts[polygonCount++] = 4;
        for (int k = 0; k < 4; ++k) {
            points[n++] = pyramid[0];
            points[n++] = pyramid[1 + k];
            // The modulo closes the fan of sides: for k = 3 the triangle uses base corners 4 and
            // 1.
            points[n++] = pyramid[1 + (k + 1) % 4];
            counts[polygonCount++] = 3;
        }
    }
    // Shifts the clip plane slightly, by an amount that grows with the range and the plane
    // distance so that it does not vanish in float rounding at large values. Range 10 and a term
    // of -0.3 give -0.3 - 0.0001 * 10.3 = -0.30103.
    const float moved = nearDistanceTerm - 1e-4f * (range + std::fabs(nearDistanceTerm));
    const Morva::Plane clip(viewDirection, moved);
    MinMaxAABB bounds;
    ProjectClippedPolygonsBounds(points, counts, polygonCount, clip, worldToClip, bounds);
    // Extent on one axis is enough to count as non-empty. CullLights treats the two outcomes
    // differently: an empty rectangle makes the light off-screen, while a non-empty but too thin
    // one drops it.
    const bool nonEmpty = bounds.m_Min.x < bounds.m_Max.x || bounds.m_Min.y < bounds.m_Max.y;
    if (nonEmpty) {
        // Maps clip coordinates from -1..1 to 0..1. Sizes are only halved, without the offset:
        // -0.5 to 0.5 becomes origin 0.25 and size 0.5.
        outRect[0] = (bounds.m_Min.x + 1.0f) * 0.5f;
        outRect[1] = (bounds.m_Min.y + 1.0f) * 0.5f;
        outRect[2] = (bounds.m_Max.x - bounds.m_Min.x) * 0.5f;
        outRect[3] = (bounds.m_Max.y - bounds.m_Min.y) * 0.5f;
    } else {
        outRect[0] = outRect[1] = outRect[2] = outRect[3] = 0.0f;
    }
    return nonEmpty;
}

// The order of the output is a contract: main light, other directional lights, on-screen spots,
// on-screen points, off-screen spots, off-screen points. SetupObjectLightIndices relies on the
// directional lights coming first, and SetupObjectLights on the off-screen ones coming last.
void CullLights(const LightCullContext& context, const SceneCullingParameters& parameters, ActiveLights& out) {
    out.Clear();
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr) return;
    const int total = manager->GetLightCount();
    std::vector<Morva::Light*> directional;
    std::vector<Morva::Light*> sphereLights;
    std::vector<Vector3f> centers;
    std::vector<float> radii;
    directional.reserve(size_t(total));
    sphereLights.reserve(size_t(total));
    centers.reserve(size_t(total));
    radii.reserve(size_t(total));
    for (Morva::Light* light = manager->GetFirstLight(); light != nullptr; light = manager->GetNextLight(light)) {
        const int type = light->GetType();
        if (type == kLightArea) continue;
        // The contribution of such a light is already in the lightmaps, so drawing it again would
        // count it twice.
        if (light->GetActuallyLightmapped() && light->GetLightmappingMode() == kLightmappingBakedOnly) continue;
        if ((light->GetCullingMask() & parameters.cullingMask) == 0) continue;
        if (light->GetIntensity() < 0.01f) continue;
        if (!light->IsValidToRender()) continue;
        // Relies on the enum placing the accepted types between kLightSpot and kLightPoint. Area
        // lights were skipped silently above, so only an unknown type is reported, and again on
        // each cull.
        if (type < kLightSpot || type > kLightPoint) {
            ErrorStringObject("Unsupported light type", light->GetInstanceID());
            continue;
        }
        if (type == kLightDirectional) {
            directional.push_back(light);
        } else {
            // These three arrays run in parallel; the indices kept in visible and nearLights are
            // valid for all of them.
            sphereLights.push_back(light);
            centers.push_back(light->GetWorldPosition());
            radii.push_back(LightSphereRadius(*light));
        }
    }

    // Spheres against the culling planes: inside, within one more radius (faded), or dropped.
    std::vector<int> visible;
    std::vector<int> nearLights;
    std::vector<float> nearFades;
    visible.reserve(sphereLights.size());
    for (size_t i = 0; i < sphereLights.size(); ++i) {
        const float d = PointDistanceOutsidePlanes(centers[i], parameters.cullingPlanes, parameters.cullingPlaneCount);
        const float r = radii[i];
        // Strictly less than the radius means the sphere still reaches into the culled volume.
        if (d < r) {
            visible.push_back(int(i));
        } else if (d < 2.0f * r) {
            nearLights.push_back(int(i));
            // Fades from 1 at one radius outside to 0 at two, so a light leaving the view does not
            // vanish at once. With radius 10 and distance 12 the fade is 1 - 2 / 10 = 0.8. A zero
            // radius cannot reach this division, because both tests are then the same.
            nearFades.push_back(1.0f - (d - r) / r);
        }
    }

    // The main light: the brightest directional light that may be one.
    int mainIndex = -1;
    // Starting at zero with a strict comparison means a black light is never chosen, and on a tie
    // the light added first wins.
    float best = 0.0f;
    for (size_t i = 0; i < directional.size(); ++i) {
        const Morva::Light& light = *directional[i];
        float importance = 0.0f;
        const bool excluded = light.GetRenderMode() == kLightRenderNotImportant || light.GetType() == kLightArea ||
                              (light.GetActuallyLightmapped() && light.GetLightmappingMode() == kLightmappingBakedOnly);
        if (!excluded) {
            importance = light.GetIntensity() * LightLuminance(light.GetColor());
            // Shadow casters are strongly preferred: a white light of intensity 0.1 with shadows
            // scores 1.6 and beats one of intensity 1.5 without.
            if (light.GetShadowType() != kLightShadowsNone) importance *= 16.0f;
        }
        if (importance > best) {
            best = importance;
            mainIndex = int(i);
        }
    }
    // A light ends up in at most one entry, so the list does not have to grow while it is filled.
    out.lights.reserve(size_t(total));
    // The main light goes to index 0, which is where SetupObjectLights looks for it when
    // hasMainLight is set.
    if (mainIndex >= 0) {
        out.lights.emplace_back();
        FillDirectionalLight(out.lights.back(), *directional[size_t(mainIndex)]);
        out.hasMainLight = true;
    }
    for (size_t i = 0; i < directional.size(); ++i) {
        if (int(i) == mainIndex) continue;
        out.lights.emplace_back();
        FillDirectionalLight(out.lights.back(), *directional[i]);
    }
    out.numDirLights = int(directional.size());

    // Plane 4 is used as the near plane, so the caller has to fill the culling planes in that
    // order.
    const Morva::Plane& nearPlane = parameters.cullingPlanes[4];
    const float zeroRect[4] = {0, 0, 0, 0};
    for (int type : {int(kLightSpot), int(kLightPoint)}) {
        int added = 0;
        for (int index : visible) {
            Morva::Light& light = *sphereLights[size_t(index)];
            if (light.GetType() != type) continue;
            float rect[4];
            const bool nonEmpty = CalculateLightScreenBounds(light, parameters.worldToClipMatrix, nearPlane.normal,
                                                             nearPlane.distance, rect);
            if (nonEmpty) {
                // A sliver in either direction is left out altogether and does not become an
                // off-screen light.
                if (rect[2] > 1e-5f && rect[3] > 1e-5f) {
                    out.lights.emplace_back();
                    FillSpotOrPointLight(out.lights.back(), light, true, 1.0f, rect, context);
                    ++added;
                }
            } else {
                // Inside the culling planes but with nothing left after clipping and projection:
                // kept as an off-screen light at full strength.
                nearLights.push_back(index);
                nearFades.push_back(1.0f);
            }
        }
        (type == kLightSpot ? out.numSpotLights : out.numPointLights) = added;
    }
    // Needs the loop above to be finished, because that loop still adds to nearLights. Spots go
    // before points again, and the zero rectangle marks them as covering no screen area.
    for (int type : {int(kLightSpot), int(kLightPoint)}) {
        int added = 0;
        for (size_t k = 0; k < nearLights.size(); ++k) {
            Morva::Light& light = *sphereLights[size_t(nearLights[k])];
            if (light.GetType() != type) continue;
            out.lights.emplace_back();
            FillSpotOrPointLight(out.lights.back(), light, false, nearFades[k], zeroRect, context);
            ++added;
        }
        (type == kLightSpot ? out.numOffScreenSpotLights : out.numOffScreenPointLights) = added;
    }
}

// --- Per-object light lists ------------------------------------------------------------------------------

void SetupObjectLightIndices(const ActiveLights& lights, const AABB& worldBox, const AABB& localBox,
                             const Matrix4x4f& localToWorld, int rendererType, uint32_t layerMask, bool lightmapped,
                             bool dualLightmaps, float invScale, std::vector<int>& indices) {
    // Appends to indices without clearing, so one array can serve all objects. Indices are added
    // in ascending order, which keeps the off-screen lights at the end of each object's list.
    const int count = int(lights.lights.size());
    for (int i = 0; i < lights.numDirLights && i < count; ++i) {
        const ActiveLight& light = lights.lights[size_t(i)];
        // An auto light is left out for a lightmapped object unless dual lightmaps are in use.
        // Directional lights reach everywhere, so only this rule and the layer mask apply to them.
        if ((!lightmapped || light.lightmapping != kLightmappingAuto || dualLightmaps) &&
            (light.cullingMask & layerMask) != 0)
            indices.push_back(i);
    }
    for (int i = lights.numDirLights; i < count; ++i) {
        const ActiveLight& light = lights.lights[size_t(i)];
        if (lightmapped && light.lightmapping == kLightmappingAuto && !dualLightmaps) continue;
        if ((light.cullingMask & layerMask) == 0) continue;
        // A rough world-space test that rejects most distant lights before the costlier tests in
        // the object's local space.
        if (!IntersectAABBAABBExclusive(worldBox, light.bounds)) continue;
        const Morva::Light& source = *light.light;
        if (light.type == kLightSpot) {
            // The spot's frustum in the object's local space.
            const float range = source.GetRange();
            // The near distance must be above zero for a perspective matrix. Range 50 gives
            // 0.0005, while range 5 would give 0.00005 and is raised to 0.0001.
            Matrix4x4f projection;
            projection.SetPerspectiveCotan(source.GetCotanHalfSpotAngle(), std::max(range * 1e-5f, 1e-4f), range);
            Matrix4x4f flip;
            flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
            // Read from right to left: object space to world, to the light's space, z negated,
            // then projected. Planes taken from the combined matrix are therefore in object space,
            // and localBox can be tested directly, which is tighter than the world box for a
            // rotated object.
            const Matrix4x4f matrix = projection * flip * source.GetWorldToLocalMatrix() * localToWorld;
            Morva::Plane planes[6];
            ExtractProjectionPlanes(matrix, planes);
            if (!IntersectAABBPlaneBounds(localBox, planes, 6)) continue;
        } else if (rendererType != kRendererSprite) {
            // The point light as a sphere in the object's local space (uniform scale).
            const Vector3f offset = source.GetWorldPosition() - localToWorld.GetPosition();
            // Each axis of the matrix carries the object's scale, and so does the offset, so the
            // dot product holds the scale squared. With scale 2 a light 6 units away along x gives
            // 6 * 2 = 12, and 12 * 0.25 = 3 local units; a range of 10 becomes a radius of 5.
            const float s2 = invScale * invScale;
            Sphere sphere;
            sphere.center =
                Vector3f(Dot(offset, localToWorld.GetAxisX()) * s2, Dot(offset, localToWorld.GetAxisY()) * s2,
                         Dot(offset, localToWorld.GetAxisZ()) * s2);
            sphere.radius = source.GetRange() * invScale;
            if (!IntersectAABBSphere(localBox, sphere)) continue;
        }
        indices.push_back(i);
    }
}

namespace {

// Whether the renderer takes its harmonics from the level's light probes.
bool RendererUsesLightProbes(const BaseRenderer* renderer) {
    if (renderer == nullptr || renderer->GetRendererType() == kRendererIntermediate) return false;
    const Morva::Renderer* component = dynamic_cast<const Morva::Renderer*>(renderer);
    if (component == nullptr || !component->GetUseLightProbes()) return false;
    // A true result guarantees that the settings and their probes exist; SetupObjectLights uses
    // both without checking again.
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const LightProbes* probes = settings != nullptr ? settings->GetLightProbes() : nullptr;
    return probes != nullptr && probes->GetProbeCount() > 0;
}

bool LightingIsDual() {
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr && settings->GetLightmapsMode() == kLightmapsDual;
}

}  // namespace

// Has to run before BuildObjectLightLists, which reads the activeLights filled here.
void CullLightsForCamera(const LightCullContext& context, CullResults& results) {
    CullLights(context, results.parameters, results.activeLights);
}

// The lights of node i are the entries from lightIndexOffsets[i] up to, but not including,
// lightIndexOffsets[i + 1]. Three nodes with 2, 0 and 3 lights give the offsets 0, 2, 2, 5.
void BuildObjectLightLists(CullResults& results) {
    results.lightIndices.clear();
    results.lightIndexOffsets.clear();
    const SceneCullingParameters& parameters = results.parameters;
    // Both arrays stay empty in this case, without even the closing offset, so readers must not
    // index them.
    if (!parameters.needsPerObjectLights) return;
    const bool dual = LightingIsDual();
    results.lightIndexOffsets.reserve(results.nodes.size() + 1);
    for (const RenderNode& node : results.nodes) {
        // Stored before any of the skips below, so a skipped node still has an entry, with an
        // empty range, and node numbers keep matching.
        results.lightIndexOffsets.push_back(int(results.lightIndices.size()));
        BaseRenderer* renderer = node.renderer;
        if (renderer == nullptr) continue;
        // A deferred camera lists lights only for the objects it leaves to forward drawing.
        if (parameters.renderPath == 2 && !renderer->GetNeedsForward()) continue;
        // An object lit by probes is handled like a lightmapped one, which removes auto lights
        // from its list. This does not apply with dual lightmaps or on render path 0.
        const bool probes = RendererUsesLightProbes(renderer) && !dual && parameters.renderPath != 0;
        const bool lightmapped = renderer->IsLightmapped() || probes;
        const int layer = renderer->GetLayer();
        const uint32_t layerMask = layer >= 0 && layer < 32 ? 1u << layer : 0u;
        const TransformInfo& info = node.transformInfo;
        SetupObjectLightIndices(results.activeLights, info.worldAABB, info.localAABB, info.worldMatrix,
                                renderer->GetRendererType(), layerMask, lightmapped, dual, info.invScale,
                                results.lightIndices);
    }
    // The closing offset gives the last node its end.
    results.lightIndexOffsets.push_back(int(results.lightIndices.size()));
}

// --- Importance ----------------------------------------------------------------------------------------

float CalculateLightImportance(const ActiveLight& active, const Vector3f& objectCenter) {
    const Morva::Light& light = *active.light;
    float importance = light.GetIntensity() * LightLuminance(light.GetColor());
    if (light.GetType() == kLightDirectional) {
        if (light.GetShadowType() != kLightShadowsNone) importance *= 16.0f;
    } else {
        // Distance is measured to the centre of the object, so a large object may rank a light low
        // that is close to one of its ends.
        importance *=
            LightImportanceAttenuation(light.GetRange(), SqrMagnitude(objectCenter - light.GetWorldPosition()));
    }
    // The offset of 1000 splits the lights into three bands: an importance of 2 becomes 1002, 2 or
    // -998. This holds as long as plain importances stay well below 1000, and the fade code in
    // SetupObjectLights uses the same figure to detect a change of band.
    if (active.renderMode == kLightRenderImportant)
        importance += 1000.0f;
    else if (active.renderMode == kLightRenderNotImportant)
        importance -= 1000.0f;
    return importance;
}

void SortLightsByImportance(LightImportance* pairs, const int* indices, int count, const ActiveLights& lights,
                            const Vector3f& objectCenter) {
    // The caller provides room for count pairs. A count of zero or less does nothing.
    for (int i = 0; i < count; ++i) {
        pairs[i].index = indices[i];
        pairs[i].importance = CalculateLightImportance(lights.lights[size_t(indices[i])], objectCenter);
    }
    // Equal importances keep their list order; short lists (the usual case) by insertion.
    if (count <= 16) {
        for (int i = 1; i < count; ++i) {
            const LightImportance key = pairs[i];
            int j = i - 1;
            // The strict comparison stops at an equal importance, which is what keeps ties in list
            // order; the stable sort below follows the same rule, so the order does not change
            // when a list grows past 16.
            while (j >= 0 && pairs[j].importance < key.importance) {
                pairs[j + 1] = pairs[j];
                --j;
            }
            pairs[j + 1] = key;
        }
        return;
    }
    std::stable_sort(pairs, pairs + count,
                     [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
}

// --- Spherical harmonics --------------------------------------------------------------------------------

void AddLightToSH(const AABB& worldBox, const AABB& localBox, float invScale, const Morva::Light& light, float sh[9][3],
                  float weight) {
    Vector3f direction;
    float intensity = light.GetIntensity();
    const Vector3f center = worldBox.GetCenter();
    if (light.GetType() == kLightDirectional) {
        direction = light.GetDirectionTowardsLight();
    } else {
        const Vector3f toLight = light.GetWorldPosition() - center;
        const float distance = Magnitude(toLight);
        // A light sitting at the object's centre has no direction. The zero vector avoids a
        // division by zero and removes the terms that depend on a single axis.
        direction = distance > 1e-5f ? toLight / distance : Vector3f(0, 0, 0);
        const float scale = invScale != 0.0f ? 1.0f / invScale : 1.0f;
        // Squared half diagonal of the object, brought from local size to world size.
        const float s2 = SqrMagnitude(localBox.GetExtent() * scale);
        const float r2 = light.GetRange() * light.GetRange();
        // Weakens a light that is small compared with the object: a half diagonal of 20 against
        // range 10 leaves 100 / 400 = 0.25 of it.
        if (s2 > r2) intensity *= r2 / s2;
        // Falls off with the squared distance relative to the range: 1 / 7.25 at half the range
        // and 1 / 26 at the full range. Using the object's size as the smallest distance keeps a
        // light inside a large object from becoming too strong.
        intensity *= 1.0f / (1.0f + 25.0f * std::max(s2, distance * distance) / r2);
    }
    const ColorRGBAf color = LightingColorInActiveSpace(light.GetColor());
    const float rgb[3] = {color.r, color.g, color.b};
    const float x = direction.x, y = direction.y, z = direction.z;
    // The nine spherical harmonic functions of the first three bands, evaluated for the light's
    // direction. Their order and signs must match the way CalculateSHConstants reads the
    // coefficients.
    const float basis[9] = {0.2820948f,
                            -0.48860252f * y,
                            0.48860252f * z,
                            -0.48860252f * x,
                            1.0925485f * x * y,
                            -1.0925485f * y * z,
                            0.9461747f * (z * z - 1.0f / 3.0f),
                            -1.0925485f * x * z,
                            0.54627424f * (x * x - y * y)};
    for (int channel = 0; channel < 3; ++channel) {
        const float v = weight * 2.0f * intensity * rgb[channel] * 2.956793f;
        // Adds to what is there, so the caller has to initialise sh before the first light.
        for (int k = 0; k < 9; ++k) sh[k][channel] += v * basis[k];
    }
}

void AddLightToSH(const RenderNode& node, const Morva::Light& light, float sh[9][3], float weight) {
    const TransformInfo& info = node.transformInfo;
    AddLightToSH(info.worldAABB, info.localAABB, info.invScale, light, sh, weight);
}

void CalculateSHConstants(const float sh[9][3], float out[7][4]) {
    static const float a = 1.7724539f;
    const float k0 = 1.0f / (2.0f * a);
    const float k1 = std::sqrt(3.0f) / (3.0f * a);
    const float k4 = std::sqrt(15.0f) / (8.0f * a);
    const float k6 = std::sqrt(5.0f) / (16.0f * a);
    // Repacks the coefficients as a polynomial in the normal. Rows 0 to 2 hold x, y, z and the
    // constant for red, green and blue; rows 3 to 5 hold xy, yz, z squared and xz; row 6 holds the
    // last term for all three channels.
    for (int ch = 0; ch < 3; ++ch) {
        // The minus signs cancel those on the x and y terms of the basis in AddLightToSH.
        out[ch][0] = -k1 * sh[3][ch];
        out[ch][1] = -k1 * sh[1][ch];
        out[ch][2] = k1 * sh[2][ch];
        // Coefficient 6 belongs to 3z² - 1: its -1 is folded into the constant here, and its 3
        // appears in the z squared entry below. Changing one without the other shifts the overall
        // brightness.
        out[ch][3] = k0 * sh[0][ch] - k6 * sh[6][ch];
        out[3 + ch][0] = k4 * sh[4][ch];
        out[3 + ch][1] = -k4 * sh[5][ch];
        out[3 + ch][2] = 3.0f * k6 * sh[6][ch];
        out[3 + ch][3] = -k4 * sh[7][ch];
    }
    out[6][0] = k4 / 2.0f * sh[8][0];
    out[6][1] = k4 / 2.0f * sh[8][1];
    out[6][2] = k4 / 2.0f * sh[8][2];
    out[6][3] = 1.0f;
}

void SetSHShaderConstants(const float sh[9][3]) {
    float constants[7][4];
    CalculateSHConstants(sh, constants);
    const ForwardLightParams& params = ForwardParams();
    for (int i = 0; i < 7; ++i) ManagerSetVector(params.sh[i], constants[i]);
}

// --- Forward light selection ----------------------------------------------------------------------------

size_t SetupObjectLights(std::vector<uint8_t>& buffer, const int* indices, int count, const ActiveLights& lights,
                         const RenderNode& node, bool lightmapped, bool dualLightmaps, bool vertexLitOnly,
                         int pixelLightCount, bool noPixelLightPasses, const ColorRGBAf& ambient) {
    const BaseRenderer* renderer = node.renderer;
    const bool usesProbes = RendererUsesLightProbes(renderer);
    int n = count;
    if (!vertexLitOnly) {
        // Cuts the list at the first off-screen light. This is correct only because the indices
        // are ascending and off-screen lights come last in the active list.
        for (int i = 0; i < count; ++i)
            if (lights.lights[size_t(indices[i])].offScreen) {
                n = i;
                break;
            }
    }
    // Scratch lists kept between objects (main thread only), so a selection allocates nothing.
    static std::vector<LightImportance> sorted;
    static std::vector<const ActiveLight*> pixel;
    static std::vector<const ActiveLight*> vertex;
    // A negative count would turn into a huge size, so it is raised to zero first.
    sorted.resize(size_t(std::max(n, 0)));
    pixel.clear();
    vertex.clear();
    const Vector3f center = node.transformInfo.worldAABB.GetCenter();
    SortLightsByImportance(sorted.data(), indices, n, lights, center);

    float sh[9][3] = {};
    const ActiveLight* mainLight = nullptr;
    float lastPixelFade = 1.0f, lastVertexFade = 1.0f;

    if (vertexLitOnly) {
        // In this mode the strongest lights are taken as they are; there is no main light, and
        // ambient and probes are not added, so the harmonics stay zero.
        const int limit = std::min({DeviceMaxLights(), 8, n});
        for (int k = 0; k < limit; ++k) vertex.push_back(&lights.lights[size_t(sorted[size_t(k)].index)]);
    } else {
        const int layer = renderer != nullptr ? renderer->GetLayer() : 0;
        const uint32_t layerMask = layer >= 0 && layer < 32 ? 1u << layer : 0u;
        if (lights.hasMainLight && !lights.lights.empty()) {
            // The camera's main light serves this object only if it reaches its layer, has no
            // cookie and is not an auto light already covered by the probes.
            const ActiveLight& candidate = lights.lights[0];
            if ((candidate.cullingMask & layerMask) != 0 && !candidate.hasCookie &&
                !(usesProbes && !dualLightmaps && candidate.lightmapping == kLightmappingAuto))
                mainLight = &candidate;
        }
        // CalculateSHConstants multiplies this coefficient by 1 / (2 * 1.7724539) = 0.2820948, and
        // 3.5449078 * 0.2820948 is 1, so an ambient value of 0.2 arrives as a constant of 0.2.
        for (int ch = 0; ch < 3; ++ch) sh[0][ch] = (&ambient.r)[ch] * 3.5449078f;
        int fadePosition = -1;
        for (int k = 0; k < n; ++k) {
            const int index = sorted[size_t(k)].index;
            const ActiveLight& light = lights.lights[size_t(index)];
            const int mode = light.renderMode;
            const bool bakedLight = lightmapped && light.lightmapping == kLightmappingRealtimeOnly;
            if (index == 0 && mainLight != nullptr && !bakedLight) continue;
            // Without a usable candidate, the first suitable directional light takes the role; as
            // the list is sorted, that is the most important one.
            if (mainLight == nullptr && light.type == kLightDirectional && mode != kLightRenderNotImportant &&
                !bakedLight && !light.hasCookie) {
                mainLight = &light;
            } else if ((mode == kLightRenderImportant ||
                        (mode != kLightRenderNotImportant && int(pixel.size()) < pixelLightCount)) &&
                       !noPixelLightPasses) {
                // Lights marked important are taken even beyond pixelLightCount, others only while
                // there is room. With a limit of 2 and three important lights, all three are taken
                // and no automatic light is.
                pixel.push_back(&light);
                // Remembers the automatic light that filled the last slot, since it is the one
                // that may trade places with the next light in the ranking.
                if (mode != kLightRenderImportant && int(pixel.size()) == pixelLightCount) fadePosition = k;
            } else if (!lightmapped) {
                // Lights without a pixel slot: the four strongest spots or points become vertex
                // lights, and directional or surplus ones go into the harmonics. A lightmapped
                // object gets neither.
                if (light.type == kLightDirectional || vertex.size() >= 4)
                    AddLightToSH(node, *light.light, sh, 1.0f);
                else
                    vertex.push_back(&light);
            }
        }
        auto imp = [&](int k) { return sorted[size_t(k)].importance; };
        const int pixelBefore = int(pixel.size()), vertexBefore = int(vertex.size());
        bool cutBack = false;
        const int t = fadePosition;
        // Needs a neighbour on both sides in the ranking, and skips neighbours that lie in another
        // render mode band.
        if (t > 0 && t < n - 1 && imp(t - 1) - imp(t + 1) < 1000.0f) {
            // The last pixel light fades as the next one catches up, so the two can swap without a
            // visible jump. Importances 5, 3 and 2 give (3 - 2) / (5 - 2 + 0.001) = 0.333; a tie
            // with the next light gives 0. The 0.001 avoids dividing by zero when all three are
            // equal.
            const float fade = std::clamp((imp(t) - imp(t + 1)) / (imp(t - 1) - imp(t + 1) + 0.001f), 0.0f, 1.0f);
            lastPixelFade = fade;
            if (!lightmapped) {
                const ActiveLight& light = lights.lights[size_t(sorted[size_t(t)].index)];
                if (light.type == kLightDirectional) {
                    // The share taken from the pixel light is given back through the harmonics, so
                    // the total stays about the same.
                    AddLightToSH(node, *light.light, sh, 1.0f - fade);
                } else {
                    // Goes to the front because SetupForwardBaseLights scales the first vertex
                    // light by one minus the pixel fade.
                    vertex.insert(vertex.begin(), pixel.back());
                    // The shader takes four vertex lights, so the weakest one makes way for the
                    // light just inserted.
                    if (vertex.size() == 5) {
                        vertex.resize(4);
                        cutBack = true;
                    }
                }
            }
        }
        if (!vertex.empty()) {
            lastVertexFade = 1.0f;
            const int c = pixelBefore + vertexBefore - 1 - (cutBack ? 1 : 0);
            if (c > 0 && c < n - 1 && imp(c - 1) - imp(c + 1) < 1000.0f)
                lastVertexFade = std::clamp((imp(c) - imp(c + 1)) / (imp(c - 1) - imp(c + 1) + 0.001f), 0.0f, 1.0f);
        }
        if (usesProbes) {
            const Morva::Renderer* component = dynamic_cast<const Morva::Renderer*>(renderer);
            const LightProbes* probes = GetLightmapSettingsPtr()->GetLightProbes();
            float coefficients[27];
            int cell = -1;
            Vector4f weights;
            float extrusion = 0.0f;
            Morva::Renderer* mutableRenderer = const_cast<Morva::Renderer*>(component);
            GetInterpolatedLightProbe(*probes, component->GetLightProbeSamplePosition(center), mutableRenderer,
                                      coefficients, cell, weights, extrusion);
            // Probe light is added on top of the ambient and light terms. The coefficients are
            // stored in threes per term: green of term 2 is at 2 * 3 + 1 = 7.
            for (int k = 0; k < 9; ++k)
                for (int ch = 0; ch < 3; ++ch) sh[k][ch] += coefficients[k * 3 + ch];
        }
    }

    const size_t references = pixel.size() + vertex.size();
    // One allocation holds the header and, right behind it, the pointers: pixel lights first, then
    // vertex lights. The two counts in the header are what tells readers where each group ends.
    const size_t offset = AppendAlignedBlock(buffer, sizeof(ForwardLightsBlock) + references * sizeof(void*));
    ForwardLightsBlock* block = reinterpret_cast<ForwardLightsBlock*>(buffer.data() + offset);
    std::memcpy(block->sh, sh, sizeof(sh));
    block->mainLight = mainLight;
    block->pixelLightCount = int(pixel.size());
    block->vertexLightCount = int(vertex.size());
    block->lastPixelLightFade = lastPixelFade;
    block->lastVertexLightFade = lastVertexFade;
    const ActiveLight** out = reinterpret_cast<const ActiveLight**>(block + 1);
    for (const ActiveLight* light : pixel) *out++ = light;
    for (const ActiveLight* light : vertex) *out++ = light;
    return offset;
}

size_t SetupVertexLitObjectLights(std::vector<uint8_t>& buffer, const int* indices, int count,
                                  const ActiveLights& lights, const RenderNode& node) {
    static std::vector<LightImportance> sorted;
    sorted.resize(size_t(std::max(count, 0)));
    SortLightsByImportance(sorted.data(), indices, count, lights, node.transformInfo.worldAABB.GetCenter());
    // Takes the smallest of the device limit, 8 and the number of lights: 11 lights on a device
    // with 8 give 8. Off-screen lights are not cut here, unlike in SetupObjectLights.
    const int taken = std::max(std::min({DeviceMaxLights(), 8, count}), 0);
    const size_t offset = AppendAlignedBlock(buffer, sizeof(VertexLitObjectLights) + size_t(taken) * sizeof(void*));
    VertexLitObjectLights* list = reinterpret_cast<VertexLitObjectLights*>(buffer.data() + offset);
    list->count = taken;
    const ActiveLight** out = reinterpret_cast<const ActiveLight**>(list + 1);
    for (int k = 0; k < taken; ++k) out[k] = &lights.lights[size_t(sorted[size_t(k)].index)];
    return offset;
}

// --- Device set-up ---------------------------------------------------------------------------------------

void SetupForwardBaseLights(const ForwardLightsBlock& block) {
    SetSHShaderConstants(block.sh);
    const ForwardLightParams& params = ForwardParams();
    const int count = std::min(block.vertexLightCount, 4);
    ShaderKeywordSet& keywords = GetGlobalKeywords();
    if (count > 0) {
        // Each vector holds one coordinate for four lights. Unused slots keep a black colour, so
        // they add nothing to the result.
        float posX[4] = {0, 0, 0, 0}, posY[4] = {0, 0, 0, 0}, posZ[4] = {0, 0, 0, 0}, atten[4] = {1, 1, 1, 1};
        float colors[4][4] = {};
        const ActiveLight* const* vertexLights = block.GetVertexLights();
        for (int j = 0; j < count; ++j) {
            const Morva::Light& light = *vertexLights[j]->light;
            const Vector3f p = light.GetWorldPosition();
            posX[j] = p.x;
            posY[j] = p.y;
            posZ[j] = p.z;
            atten[j] = LightQuadraticAttenuation(light.GetRange());
            const ColorRGBAf c = LightingColorInActiveSpace(light.GetColor());
            const float scale = 2.0f * light.GetIntensity();
            colors[j][0] = c.r * scale;
            colors[j][1] = c.g * scale;
            colors[j][2] = c.b * scale;
            colors[j][3] = c.a * scale;
        }
        float* faded = nullptr;
        float factor = 1.0f;
        // Exactly one light is scaled. A pixel fade of 0.333 leaves 0.667 for the first vertex
        // light; when the pixel fade is 1, the last vertex light takes its own fade instead.
        if (block.lastPixelLightFade != 1.0f) {
            faded = colors[0];
            factor = 1.0f - block.lastPixelLightFade;
        } else {
            faded = colors[count - 1];
            factor = block.lastVertexLightFade;
        }
        for (int ch = 0; ch < 4; ++ch) faded[ch] *= factor;
        ManagerSetVector(params.posX, posX);
        ManagerSetVector(params.posY, posY);
        ManagerSetVector(params.posZ, posZ);
        ManagerSetVector(params.atten, atten);
        for (int j = 0; j < 4; ++j) ManagerSetVector(params.lightColor[j], colors[j]);
        EnableKeyword(keywords, params.vertexLightKeyword);
    } else {
        // The keyword is global and stays on from the previous object unless it is switched off
        // here.
        DisableKeyword(keywords, params.vertexLightKeyword);
    }
    if (block.mainLight != nullptr) {
        block.mainLight->light->SetupForPass(1.0f);
    } else {
        // Clears the colour so that an object without a main light does not inherit that of the
        // object drawn before it.
        const float zero[4] = {0, 0, 0, 0};
        ManagerSetVector(params.lightColor0, zero);
    }
}

void SetupForwardAddLight(Morva::Light* light, float fade) {
    if (light != nullptr) light->SetupForPass(fade);
}

void SetupVertexLights(int count, const ActiveLight* const* lights) {
    // Limits the count to what the device supports and guards against a negative one; the lights
    // past the limit are ignored, so the array should be sorted by importance.
    const int n = std::max(std::min(count, DeviceMaxLights()), 0);
    for (int i = 0; i < n; ++i) lights[i]->light->SetupVertexLight(i, lights[i]->fade);
    if (IsGfxDevice()) GetGfxDevice().DisableLights(n);
}

void SetLightScissorRect(const float screenRect[4], const float viewport[4], bool relativeToViewport,
                         GfxDevice& device) {
    const float x = screenRect[0] * viewport[2] + (relativeToViewport ? 0.0f : viewport[0]);
    const float y = screenRect[1] * viewport[3] + (relativeToViewport ? 0.0f : viewport[1]);
    const float w = screenRect[2] * viewport[2];
    const float h = screenRect[3] * viewport[3];
    RectInt rect;
    rect.x = int(std::lround(x));
    rect.y = int(std::lround(y));
    // Rounds the right edge and subtracts, instead of rounding the width. With x = 10.4 and w =
    // 5.3 the edges are 10 and 16, giving width 6; rounding the width alone would give 5 and miss
    // the last column.
    rect.width = int(std::lround(x + w)) - rect.x;
    rect.height = int(std::lround(y + h)) - rect.y;
    const RectInt flipped = FlipScreenRectIfNeeded(device, rect);
    device.SetScissorRect(flipped.x, flipped.y, flipped.width, flipped.height);
}

// The saved rectangle is read only if the scissor was enabled before, so it may be left unset
// otherwise.
void RestoreScissorRect(bool previouslyEnabled, const int previousRect[4], GfxDevice& device) {
    if (previouslyEnabled)
        device.SetScissorRect(previousRect[0], previousRect[1], previousRect[2], previousRect[3]);
    else
        device.DisableScissor();
}
