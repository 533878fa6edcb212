/*
 * Draws the halos and lens flares of lights as camera-space geometry written into the device's
 * dynamic vertex buffer. Lights reach both managers through a table of function pointers: they add
 * a record, update it by handle and delete it. HaloManager draws when the render manager calls it
 * back. Flares are drawn by RenderCameraFlares for a camera with an enabled FlareLayer: the flare
 * manager first moves that camera's brightness values towards visible or hidden, then builds one
 * quad per flare element. Each registered camera has its own brightness list, indexed like the
 * flare records.
 */
#include "Runtime/Camera/LensEffects.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Time/TimeManager.h"

namespace {

// Position, colour and texture coordinate 0.
constexpr uint32_t kLensEffectChannels = 13;

// A built-in effect material, made on first use and kept for the run (looked up again by ID).
Morva::Material* LensEffectMaterial(int32_t& materialID, const char* shaderName) {
    // Keeping an ID instead of a pointer means that a material destroyed in the meantime is simply
    // made again. Without a mapper or shader the result is null and the next call retries.
    if (auto* existing = dynamic_object_cast<Morva::Material>(FindObjectFromInstanceID(materialID))) return existing;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Morva::Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    if (shader == nullptr) return nullptr;
    Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, kHideAndDontSave);
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

int32_t s_HaloMaterialID = 0;
int32_t s_FlareMaterialID = 0;
FlareAssetResolver s_FlareAssetResolver = nullptr;

// Rounds to the nearest byte: 0.5 gives 128. The clamp is needed because converting a float beyond
// the byte range is undefined.
uint8_t LensEffectByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

uint32_t LensEffectPack(const ColorRGBAf& c) {
    return ColorRGBA32(LensEffectByte(c.r), LensEffectByte(c.g), LensEffectByte(c.b), LensEffectByte(c.a)).GetUInt32();
}

}  // namespace

// --- Halos -------------------------------------------------------------------------------------------

int BuildHaloVertices(const HaloRecord* records, size_t count, const Matrix4x4f& worldToCamera, uint32_t cullingMask,
                      LensEffectVertex* out) {
    // The cap counts records, not halos drawn, so a culled record still uses up a place.
    const size_t considered = std::min(count, size_t(kMaxDrawnHalos));
    int drawn = 0;
    for (size_t i = 0; i < considered; ++i) {
        const HaloRecord& halo = records[i];
        const Vector3f p = worldToCamera.MultiplyPoint3(halo.position);
        const float r = halo.radius;
        // The camera looks along negative z, so this drops halos whose sphere reaches the camera
        // plane or lies behind it.
        if (p.z > -r || (halo.layers & cullingMask) == 0) continue;
        ColorRGBA32 color = halo.color;
        if (p.z > -2.0f * r) {
            // Fade out over the last radius before the sphere touches the camera.
            const int g = int(p.z * -255.0f / r - 255.0f + 0.5f);
            auto scale = [g](uint8_t c) { return uint8_t((int(c) * (g + 1)) >> 8); };
            color = ColorRGBA32(scale(color.r), scale(color.g), scale(color.b), scale(color.a));
        }
        const uint32_t packed = color.GetUInt32();
        const LensEffectVertex centre{Vector3f(p.x, p.y, p.z + 0.333f * r), packed, 0.5f, 0.5f};
        auto ring = [&](float dx, float dy, float u, float v) {
            return LensEffectVertex{Vector3f(p.x + dx * r, p.y + dy * r, p.z), packed, u, v};
        };
        const LensEffectVertex points[8] = {ring(-1, 0, 0, 0.5f), ring(-1, -1, 0, 0),  ring(0, -1, 0.5f, 0),
                                            ring(1, -1, 1, 0),    ring(1, 0, 1, 0.5f), ring(1, 1, 1, 1),
                                            ring(0, 1, 0.5f, 1),  ring(-1, 1, 0, 1)};
        // All halos share one strip. Alternating centre and edge gives a real triangle for each
        // neighbouring pair of edge points, and the ninth step returns to point 0 to close the
        // shape. The extra centres at both ends yield only zero-area triangles, so nothing appears
        // between two halos. That makes 1 + 18 + 2 = 21 vertices, which kHaloVertexCount has to
        // match.
        LensEffectVertex* v = out + size_t(drawn) * kHaloVertexCount;
        *v++ = centre;
        for (int k = 0; k < 9; ++k) {
            *v++ = centre;
            *v++ = points[k % 8];
        }
        *v++ = centre;
        *v++ = centre;
        ++drawn;
    }
    return drawn;
}

MORVA_IMPLEMENT_OBJECT_CLASS(HaloManager)

HaloManager::HaloManager(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

HaloManager::~HaloManager() {
    if (m_Registered)
        if (RenderManager* manager = GetRenderManagerPtr()) manager->RemoveRenderable(this);
}

template <class TransferFunction>
void HaloManager::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(HaloManager)

void HaloManager::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Awake may run again, and this keeps the manager from being added twice. Without a render
    // manager the flag stays false, so a later awake retries.
    if (m_Registered) return;
    if (RenderManager* manager = GetRenderManagerPtr()) {
        manager->AddRenderable(3000, this);
        m_Registered = true;
    }
}

int HaloManager::AddHalo() {
    // The last record has the highest ID because records stay in order of creation. With 1, 2 and
    // 3, deleting 2 makes the next ID 4, while deleting 3 gives 3 out again. IDs start at 1, so
    // the light service can return 0 when there is no manager.
    const int id = m_Halos.empty() ? 1 : m_Halos.back().id + 1;
    m_Halos.push_back(HaloRecord{Vector3f(0, 0, 0), ColorRGBA32(0, 0, 0, 255), 1.0f, id, 1u});
    return id;
}

void HaloManager::UpdateHalo(int id, const Vector3f& position, ColorRGBA32 color, float radius, uint32_t layers) {
    for (HaloRecord& halo : m_Halos) {
        if (halo.id != id) continue;
        halo.position = position;
        halo.color = color;
        halo.radius = radius;
        halo.layers = layers;
        return;
    }
}

void HaloManager::DeleteHalo(int id) {
    // Erasing keeps the order that AddHalo relies on; moving the last record into the gap could
    // lead to an ID that is still in use.
    auto it = std::find_if(m_Halos.begin(), m_Halos.end(), [id](const HaloRecord& h) { return h.id == id; });
    if (it != m_Halos.end()) m_Halos.erase(it);
}

void HaloManager::RenderRenderable(int) {
    // Replacement-shader renders do not run queue callbacks, so they draw no halos.
    if (m_Halos.empty() || !IsGfxDevice()) return;
    Morva::Camera* camera = GetCurrentRenderCamera();
    if (camera == nullptr) return;
    Morva::Material* material = LensEffectMaterial(s_HaloMaterialID, "Hidden/Internal-Halo");
    if (material == nullptr) return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const size_t considered = std::min(m_Halos.size(), size_t(kMaxDrawnHalos));
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kLensEffectChannels, uint32_t(considered * kHaloVertexCount), 0, kDrawTriangleStrip, &vertices,
                      &indices))
        return;
    const int drawn = BuildHaloVertices(m_Halos.data(), m_Halos.size(), camera->GetWorldToCameraMatrix(),
                                        camera->GetCullingMask(), static_cast<LensEffectVertex*>(vertices));
    // Space was requested for the worst case, so only the vertices really written are committed.
    // The chunk is handed back before the early return too.
    vbo.ReleaseChunk(uint32_t(drawn * kHaloVertexCount), 0);
    if (drawn == 0) return;
    // The vertices already went through the camera's matrix, which must not be applied again when
    // drawing.
    DeviceMatricesGuard guard(device);
    device.SetViewMatrix(Matrix4x4f().GetPtr());
    device.SetWorldMatrix(Matrix4x4f().GetPtr());
    const ChannelAssigns* channels = material->SetPassWithShader(0, material->GetShader());
    if (channels != nullptr) vbo.DrawChunk(*channels);
}

HaloManager* GetHaloManagerPtr() { return dynamic_object_cast<HaloManager>(GlobalManagerAt(kHaloManager)); }

// --- Flares ------------------------------------------------------------------------------------------

void SetFlareAssetResolver(FlareAssetResolver resolver) { s_FlareAssetResolver = resolver; }

FlareManager& GetFlareManager() {
    // Allocated on first use and not deleted here, so it outlasts static destruction at exit.
    static FlareManager* s_Manager = new FlareManager();
    return *s_Manager;
}

int FlareManager::AddFlare() {
    // A handle is the record's index, from 0 up. A freed slot is taken before the list grows, and
    // its brightness is cleared for every camera so that the new flare fades in instead of
    // inheriting the old one's state.
    for (size_t i = 0; i < m_Records.size(); ++i) {
        if (m_Records[i].used) continue;
        m_Records[i].used = true;
        for (auto& [camera, brightness] : m_Cameras) brightness[i] = 0.0f;
        return int(i);
    }
    m_Records.emplace_back();
    for (auto& [camera, brightness] : m_Cameras) brightness.push_back(0.0f);
    return int(m_Records.size() - 1);
}

void FlareManager::UpdateFlare(int handle, int32_t flare, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, uint32_t layers, uint32_t ignoredLayers, float brightness,
                               float fadeSpeed) {
    if (handle < 0 || size_t(handle) >= m_Records.size()) return;
    FlareRecord& record = m_Records[size_t(handle)];
    record.flare = flare;
    record.position = position;
    record.directional = directional;
    record.color = color;
    record.layers = layers;
    record.ignoredLayers = ignoredLayers;
    record.brightness = brightness;
    record.fadeSpeed = fadeSpeed;
}

void FlareManager::DeleteFlare(int handle) {
    // The slot is only marked free: erasing it would shift later records and break the handles and
    // brightness lists that share their index.
    if (handle >= 0 && size_t(handle) < m_Records.size()) m_Records[size_t(handle)].used = false;
}

void FlareManager::AddCamera(const Morva::Camera* camera) {
    // Every flare starts dark for this camera, and adding the same camera again resets its fades.
    if (camera != nullptr) m_Cameras[camera].assign(m_Records.size(), 0.0f);
}

void FlareManager::RemoveCamera(const Morva::Camera* camera) { m_Cameras.erase(camera); }

const std::vector<float>* FlareManager::GetBrightness(const Morva::Camera* camera) const {
    auto it = m_Cameras.find(camera);
    return it != m_Cameras.end() ? &it->second : nullptr;
}

void FlareManager::Update(const Morva::Camera& camera, float deltaTime) {
    auto found = m_Cameras.find(&camera);
    if (found == m_Cameras.end()) return;
    std::vector<float>& brightness = found->second;
    const Vector3f cameraPosition = camera.GetPosition();
    for (size_t i = 0; i < m_Records.size() && i < brightness.size(); ++i) {
        const FlareRecord& record = m_Records[i];
        if (!record.used || (record.layers & ~record.ignoredLayers) == 0) continue;
        const float step = record.fadeSpeed * deltaTime;
        const Vector3f target = record.directional ? cameraPosition + record.position : record.position;
        const Vector3f viewport = camera.WorldToViewportPoint(target);
        float goal = 0.0f;
        const bool beyondFar = !record.directional && !(viewport.z < camera.GetFar());
        if (!beyondFar && viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f) {
            goal = 1.0f;
            if (IRaycast* raycast = GetIRaycast()) {
                Vector3f direction;
                float length;
                // The ray to a positioned flare ends at the flare, so objects behind it do not
                // hide it. For a directional flare it runs opposite to the stored vector for a
                // fixed 10000 units.
                if (record.directional) {
                    direction = -record.position;
                    length = 10000.0f;
                } else {
                    direction = record.position - cameraPosition;
                    length = Magnitude(direction);
                }
                const float directionLength = Magnitude(direction);
                // A flare at the camera's own position has no direction to normalise, so the ray
                // is left out and the flare counts as visible.
                if (directionLength > 1e-6f) {
                    RaycastServiceHit hit;
                    if (raycast->Intersect(cameraPosition, direction / directionLength, ~record.ignoredLayers, hit,
                                           length))
                        goal = 0.0f;
                }
            }
        }
        float& b = brightness[i];
        // Brightening is twice as fast as dimming: a fade speed of 3 over 0.1 seconds adds 0.3 or
        // takes away 0.15.
        if (goal > b)
            b = std::min(b + step, 1.0f);
        else if (goal < b)
            b = std::max(b - step * 0.5f, 0.0f);
    }
}

namespace {

// Finds the texture rectangle of image m in an atlas layout. RenderFlares passes half a texel as
// hx and hy; these insets keep filtering from picking up a neighbouring image.
void FlareTextureRect(int layout, int m, float hx, float hy, float& ua, float& ub, float& va, float& vb) {
    if (layout == 0) {
        if (m <= 0) {
            ua = hx, ub = 1 - hx, va = hy, vb = 0.5f - hy;
        } else {
            // Images 1 to 4 fill the other half, two to a row. Image 4 gets u from 0.5 to 1 and v
            // from 0.75 to 1, before inset and flip.
            const float left = (m & 1) ? 0.0f : 0.5f;
            const int r = (m - 1) >> 1;
            ua = left + hx, ub = left + 0.5f - hx;
            va = 0.5f + 0.25f * float(r) + hy, vb = 0.5f + 0.25f * float(r + 1) - hy;
        }
    } else if (layout == 1) {
        if (m <= 0) {
            ua = 0, ub = 1 - hx, va = 0, vb = 0.5f - hy;
        } else if (m == 1) {
            ua = 0, ub = 0.5f - hx, va = 0.5f, vb = 0.75f - hy;
        } else if (m == 2) {
            ua = 0, ub = 0.5f - hx, va = 0.75f, vb = 1 - hy;
        } else {
            // Images 3 to 10 share one quarter of the texture. Image 6 has r = 1 and c = 1, so u
            // runs from 0.75 to 1 and v from 0.625 to 0.75.
            const int r = (m - 3) >> 1;
            const float c = (m & 1) ? 0.0f : 1.0f;
            ua = 0.5f + 0.25f * c + hx, ub = 0.5f + 0.25f * (c + 1) - hx;
            va = 0.5f + 0.125f * float(r) + hy, vb = 0.5f + 0.125f * float(r + 1) - hy;
        }
    } else {
        // The remaining layouts are square grids of 1 to 4 cells a side. Layout 4 gives k = 3,
        // which puts image 5 in column 2, row 1.
        const int k = std::clamp(layout - 1, 1, 4);
        const int index = std::max(m, 0);
        const float cell = 1.0f / float(k);
        const float col = float(index % k), row = float(index / k);
        ua = col * cell + hx, ub = (col + 1) * cell - hx;
        va = row * cell + hy, vb = (row + 1) * cell - hy;
    }
    // Written flipped.
    va = 1.0f - va;
    vb = 1.0f - vb;
}

}  // namespace

int BuildFlareVertices(const FlareAsset& asset, const Vector3f& p, const ColorRGBAf& lightColor, float intensity,
                       float hx, float hy, LensEffectVertex* out) {
    float dx = 1.0f, dy = 0.0f;
    const float lengthSq = p.x * p.x + p.y * p.y;
    // A light almost at the screen centre has no usable direction, so (1, 0) stays and the
    // division by zero is avoided.
    if (lengthSq > 1e-5f) {
        const float length = std::sqrt(lengthSq);
        dx = p.x / length;
        dy = p.y / length;
    }
    int written = 0;
    for (const FlareElement& element : asset.elements) {
        float ua, ub, va, vb;
        FlareTextureRect(asset.textureLayout, element.imageIndex, hx, hy, ua, ub, va, vb);
        // Scaling with depth keeps the size on screen constant under perspective. In front of the
        // camera p.z is negative, and so is s: size 10 at z = -20 gives -2, a quad reaching 2
        // units each way from its centre.
        float s = element.size * p.z * 0.01f;
        if (element.zoom) s *= intensity;
        float ex = s, ey = s;
        if (element.rotate) {
            // Turns the quad so that a corner points along the line through the screen centre. The
            // factor 1.4, close to the square root of 2, keeps it about as large as an unrotated
            // quad.
            ex = dx * s * 1.4f;
            ey = dy * s * 1.4f;
        }
        ColorRGBAf color = element.color;
        if (element.useLightColor) {
            color = ColorRGBAf(color.r * lightColor.r, color.g * lightColor.g, color.b * lightColor.b,
                               color.a * lightColor.a);
            // Elements tinted by the light dim only when they ask for it; the others always follow
            // the intensity.
            if (element.fade) color = color * intensity;
        } else {
            color = color * intensity;
        }
        const uint32_t packed = LensEffectPack(color);
        const float t = element.position;
        // Elements lie on the line from the light through the screen centre: position 0 is at the
        // light, 1 at the centre, 2 mirrored on the far side. With p at (4, 2), 1.5 gives (-2,
        // -1).
        const Vector3f c((1 - t) * p.x, (1 - t) * p.y, p.z);
        LensEffectVertex* v = out + written;
        // With s negative, this corner of an unrotated quad lands at the top right, hence ub and
        // va. Flipping the sign of s would turn the image by half a turn.
        v[0] = {Vector3f(c.x - ex, c.y - ey, c.z), packed, ub, va};
        v[1] = {Vector3f(c.x + ey, c.y - ex, c.z), packed, ua, va};
        v[2] = {Vector3f(c.x + ex, c.y + ey, c.z), packed, ua, vb};
        v[3] = {Vector3f(c.x - ey, c.y + ex, c.z), packed, ub, vb};
        written += 4;
    }
    return written;
}

void FlareManager::RenderFlares() {
    if (!IsGfxDevice()) return;
    Morva::Material* material = LensEffectMaterial(s_FlareMaterialID, "Hidden/Internal-Flare");
    Morva::Camera* camera = GetCurrentRenderCamera();
    if (material == nullptr || material->GetShader() == nullptr || camera == nullptr) return;
    const TimeManager* time = GetTimeManagerPtr();
    // The fade advances before the brightness is read, so this draw already reflects the new
    // visibility.
    Update(*camera, time != nullptr ? time->GetDeltaTime() : 0.0f);
    const std::vector<float>* brightness = GetBrightness(camera);
    if (brightness == nullptr || s_FlareAssetResolver == nullptr) return;
    GfxDevice& device = GetGfxDevice();
    DeviceMatricesGuard guard(device);
    device.SetViewMatrix(Matrix4x4f().GetPtr());
    const Matrix4x4f& worldToCamera = camera->GetWorldToCameraMatrix();
    const float n = camera->GetNear();
    const RenderSettings* settings = GetRenderSettingsPtr();
    static const int s_FlareTextureName = FastPropertyName("_FlareTexture").index;
    Morva::Texture* previous = nullptr;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < m_Records.size() && i < brightness->size(); ++i) {
        const FlareRecord& record = m_Records[i];
        if (!record.used || !((*brightness)[i] > 0.0f)) continue;
        const FlareAsset* asset = s_FlareAssetResolver(record.flare);
        if (asset == nullptr || asset->texture == nullptr || asset->elements.empty()) continue;
        // A directional flare has no place of its own, so it is put two near-plane distances away,
        // against its stored direction. Its quads scale with depth, so the short distance does not
        // make them look larger.
        const Vector3f p = record.directional ? worldToCamera.MultiplyVector3(record.position) * (-2.0f * n)
                                              : worldToCamera.MultiplyPoint3(record.position);
        // The texture is set before the pass so that the pass can pick it up. Consecutive flares
        // with the same texture share one setup.
        if (asset->texture != previous) {
            if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
                global->SetTexture(s_FlareTextureName, asset->texture);
            channels = material->SetPassWithShader(0, material->GetShader());
            previous = asset->texture;
        }
        if (channels == nullptr) continue;
        float intensity = (*brightness)[i] * record.brightness;
        if (asset->useFog && settings != nullptr && settings->GetUseFog())
            intensity *= 1.0f - settings->CalcFogFactor(p.z);
        DynamicVBO& vbo = device.GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        const uint32_t count = uint32_t(asset->elements.size() * 4);
        if (!vbo.GetChunk(kLensEffectChannels, count, 0, kDrawQuads, &vertices, &indices)) continue;
        const int written =
            BuildFlareVertices(*asset, p, record.color, intensity, 0.5f * asset->texture->GetTexelSizeX(),
                               0.5f * asset->texture->GetTexelSizeY(), static_cast<LensEffectVertex*>(vertices));
        vbo.ReleaseChunk(uint32_t(written), 0);
        vbo.DrawChunk(*channels);
    }
}

MORVA_IMPLEMENT_OBJECT_CLASS(FlareLayer)

FlareLayer::FlareLayer(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

FlareLayer::~FlareLayer() = default;

template <class TransferFunction>
void FlareLayer::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(FlareLayer)

void FlareLayer::AddToManager() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    // The camera is remembered so that RemoveFromManager erases this same key, whatever components
    // the object has by then. Without a camera the pointer is null, which AddCamera ignores.
    m_AddedCamera = gameObject != nullptr ? gameObject->QueryComponent<Morva::Camera>() : nullptr;
    GetFlareManager().AddCamera(m_AddedCamera);
}

void FlareLayer::RemoveFromManager() {
    GetFlareManager().RemoveCamera(m_AddedCamera);
    m_AddedCamera = nullptr;
}

void RenderCameraFlares(Morva::Camera& camera) {
    Morva::GameObject* gameObject = camera.GetGameObjectPtr();
    if (gameObject == nullptr) return;
    auto* layer = static_cast<FlareLayer*>(gameObject->FindComponentOfClass(FlareLayer::kClassID));
    if (layer == nullptr || !layer->GetEnabled()) return;
    // This draws for the current render camera, not for the argument, so the caller has to make
    // that camera current first.
    GetFlareManager().RenderFlares();
}

// --- The lights' services ----------------------------------------------------------------------------

namespace {

int LensEffectAddHalo() {
    HaloManager* manager = GetHaloManagerPtr();
    return manager != nullptr ? manager->AddHalo() : 0;
}
void LensEffectUpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float radius, uint32_t layers) {
    if (HaloManager* manager = GetHaloManagerPtr()) manager->UpdateHalo(handle, position, color, radius, layers);
}
void LensEffectDeleteHalo(int handle) {
    if (HaloManager* manager = GetHaloManagerPtr()) manager->DeleteHalo(handle);
}
int LensEffectAddFlare() { return GetFlareManager().AddFlare(); }
void LensEffectUpdateFlare(int handle, int32_t flare, const Vector3f& position, bool directional,
                           const ColorRGBAf& color, uint32_t layers, uint32_t ignored, float brightness,
                           float fadeSpeed) {
    GetFlareManager().UpdateFlare(handle, flare, position, directional, color, layers, ignored, brightness, fadeSpeed);
}
void LensEffectDeleteFlare(int handle) { GetFlareManager().DeleteFlare(handle); }
bool LensEffectIsFlare(int32_t flare) { return s_FlareAssetResolver != nullptr && s_FlareAssetResolver(flare); }

// Registration passes on this table's address, so it needs static storage.
const LightHaloFlareServices kLensEffectServices = [] {
    LightHaloFlareServices s;
    s.addHalo = &LensEffectAddHalo;
    s.updateHalo = &LensEffectUpdateHalo;
    s.deleteHalo = &LensEffectDeleteHalo;
    s.addFlare = &LensEffectAddFlare;
    s.updateFlare = &LensEffectUpdateFlare;
    s.deleteFlare = &LensEffectDeleteFlare;
    s.isFlare = &LensEffectIsFlare;
    return s;
}();

}  // namespace

void RegisterLensEffectClasses() {
    // Repeated calls do nothing, so the class callbacks are added only once.
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    AddClassLifecycleCallbacks(HaloManager::kClassID, &HaloManager::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(FlareLayer::kClassID, &FlareLayer::RegisterClass, nullptr, nullptr, nullptr);
    SetLightHaloFlareServices(&kLensEffectServices);
}
