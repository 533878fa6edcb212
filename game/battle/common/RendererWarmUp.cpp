#include "game/battle/common/RendererWarmUp.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "platform/managed/Array.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Games::Common {
namespace {
using MorvaEngine::Vector3;

// The formats the screen has (a colour target of 8-bit channels, a 24-bit depth buffer with stencil) and the
// camera's size in pixels: the driver's code also depends on whether the sizes of the textures it reads are powers
// of two, and the camera's own working textures (its shadows gathered on the screen) take the target's size.
constexpr int32_t kTargetDepthBits = 24;
constexpr MorvaEngine::RenderTextureFormat kTargetFormat = MorvaEngine::RenderTextureFormat::ARGB32;
constexpr float kMargin = 1.0f;
// The stand-ins' layer: only the warm-up's own camera looks at it, and they live only for its draw.
constexpr int32_t kStandInLayer = 31;
// The target of the stand-ins' draws: the driver's code does not depend on the target's size.
constexpr int32_t kStandInTargetSize = 16;

bool DeviceDrawsOffScreen() {
    return MorvaEngine::SystemInfo::get_supportsRenderTextures() &&
           MorvaEngine::SystemInfo::SupportsRenderTextureFormat(kTargetFormat);
}

// The mesh a mesh renderer draws, from its filter (null for other renderers).
MorvaEngine::Mesh* MeshOf(MorvaEngine::Renderer* renderer) {
    if (managed::As<MorvaEngine::MeshRenderer*>(renderer) == nullptr) return nullptr;
    auto* filter = renderer->get_gameObject()->GetComponent<MorvaEngine::MeshFilter>();
    return managed::IsAlive(filter) ? filter->get_sharedMesh() : nullptr;
}

std::set<int32_t>& DrawnMaterials() {
    static std::set<int32_t> drawn;
    return drawn;
}

// A particle system's renderer (no managed class of its own): not a mesh renderer, beside a particle system.
bool IsParticleRenderer(MorvaEngine::Renderer* renderer) {
    return managed::As<MorvaEngine::MeshRenderer*>(renderer) == nullptr &&
           managed::IsAlive(renderer->get_gameObject()->GetComponent<MorvaEngine::ParticleSystem>());
}

// A triangle facing the camera with what a particle system's quads hand the device each vertex: a position, a normal,
// a colour of four bytes, one set of texture coordinates and a tangent. The driver's code for a draw depends on the
// formats of the attributes it reads as well as on the material's states, so a particle material is drawn with these.
MorvaEngine::Mesh* MakeParticleStandIn() {
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    mesh->set_hideFlags(MorvaEngine::HideFlags::DontSave);
    auto* vertices = managed::Array<Vector3>::New(3);
    auto* normals = managed::Array<Vector3>::New(3);
    auto* colors = managed::Array<MorvaEngine::Color32>::New(3);
    auto* uvs = managed::Array<MorvaEngine::Vector2>::New(3);
    auto* tangents = managed::Array<MorvaEngine::Vector4>::New(3);
    auto* indices = managed::Array<int32_t>::New(3);
    const float corners[3][2] = {{-0.5f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.0f}};
    for (int32_t i = 0; i < 3; ++i) {
        (*vertices)[i] = Vector3{corners[i][0], corners[i][1], 0.0f};
        (*normals)[i] = Vector3{0.0f, 0.0f, -1.0f};
        (*colors)[i] = MorvaEngine::Color32{255, 255, 255, 255};
        (*uvs)[i] = MorvaEngine::Vector2{corners[i][0] + 0.5f, corners[i][1]};
        (*tangents)[i] = MorvaEngine::Vector4{1.0f, 0.0f, 0.0f, 1.0f};
        (*indices)[i] = i;
    }
    mesh->set_vertices(vertices);
    mesh->set_normals(normals);
    mesh->set_colors32(colors);
    mesh->set_uv(uvs);
    mesh->set_tangents(tangents);
    mesh->set_triangles(indices);
    return mesh;
}

// One stand-in for each renderer of `camera`'s layers whose materials are not all drawn yet, rendered with a copy
// of the camera into `target`; with `particles`, a particle renderer's too, on `particleQuad`. The target, the quad
// and the stand-ins' holder are made at their first need: a battle's effect preload asks again for every pooled copy
// of an effect and for each camera, and most of those find every material drawn.
int32_t WarmUpUnseenFor(MorvaEngine::Camera* camera, managed::Array<MorvaEngine::Renderer*>* renderers,
                        MorvaEngine::RenderTexture*& target, bool particles, MorvaEngine::Mesh*& particleQuad) {
    const int32_t mask = camera->get_cullingMask();
    MorvaEngine::GameObject* holder = nullptr;
    int32_t made = 0;
    MorvaEngine::Transform* eye = camera->get_transform();
    const float depth = camera->get_orthographic()
                            ? 0.5f * (camera->get_nearClipPlane() + camera->get_farClipPlane())
                            : std::min(camera->get_nearClipPlane() + 2.0f * kMargin, camera->get_farClipPlane());
    const Vector3 middle = eye->get_position() + eye->get_forward() * depth;
    for (int32_t i = 0; renderers != nullptr && i < renderers->Length(); ++i) {
        MorvaEngine::Renderer* renderer = (*renderers)[i];
        if (!managed::IsAlive(renderer)) continue;
        MorvaEngine::GameObject* owner = renderer->get_gameObject();
        if (owner->get_layer() == kStandInLayer || (mask & (1 << owner->get_layer())) == 0) continue;
        MorvaEngine::Mesh* mesh = MeshOf(renderer);
        const bool onQuad = mesh == nullptr && particles && IsParticleRenderer(renderer);
        if (!onQuad && !managed::IsAlive(mesh)) continue;
        managed::Array<MorvaEngine::Material*>* materials = renderer->get_sharedMaterials();
        if (materials == nullptr || materials->Length() == 0) continue;
        bool fresh = false;
        for (int32_t m = 0; m < materials->Length(); ++m)
            if (MorvaEngine::Material* material = (*materials)[m]; managed::IsAlive(material))
                fresh = DrawnMaterials().insert(material->GetInstanceID()).second || fresh;
        if (!fresh) continue;
        if (onQuad) {
            if (particleQuad == nullptr) particleQuad = MakeParticleStandIn();
            mesh = particleQuad;
        }
        if (holder == nullptr) {
            holder = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("RendererWarmUp"));
            holder->set_layer(kStandInLayer);
        }
        auto* standIn = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("RendererWarmUpStandIn"));
        standIn->set_layer(kStandInLayer);
        MorvaEngine::Transform* placement = standIn->get_transform();
        placement->set_parent(holder->get_transform());
        placement->set_position(middle);
        placement->set_rotation(owner->get_transform()->get_rotation());
        placement->set_localScale(owner->get_transform()->get_lossyScale());
        standIn->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
        standIn->AddComponent<MorvaEngine::MeshRenderer>()->set_sharedMaterials(materials);
        ++made;
    }
    if (made != 0) {
        // On an object of its own: the copy takes the camera's place, which would move the stand-ins with it.
        auto* eyeCopy = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("RendererWarmUpCamera"));
        auto* view = eyeCopy->AddComponent<MorvaEngine::Camera>();
        view->CopyFrom(camera);
        view->set_enabled(false);
        view->set_cullingMask(1 << kStandInLayer);
        if (target == nullptr)
            target = MorvaEngine::RenderTexture::GetTemporary(kStandInTargetSize, kStandInTargetSize, kTargetDepthBits,
                                                              kTargetFormat);
        view->set_targetTexture(target);
        view->Render();
        view->set_targetTexture(nullptr);
        MorvaEngine::Object::DestroyImmediate(eyeCopy);
    }
    if (holder != nullptr) MorvaEngine::Object::DestroyImmediate(holder);
    return made;
}
}  // namespace

namespace {
int32_t TargetWidth(MorvaEngine::Camera* camera) { return std::max(1, int32_t(camera->get_pixelRect().get_width())); }
int32_t TargetHeight(MorvaEngine::Camera* camera) { return std::max(1, int32_t(camera->get_pixelRect().get_height())); }

MorvaEngine::RenderTexture* TakeTargetFor(MorvaEngine::Camera* camera) {
    return MorvaEngine::RenderTexture::GetTemporary(TargetWidth(camera), TargetHeight(camera), kTargetDepthBits,
                                                    kTargetFormat);
}

// Gives a target taken ahead back to the pool (one the engine has destroyed meanwhile is left alone).
void GiveBack(MorvaEngine::RenderTexture* target) {
    if (managed::IsAlive(target)) MorvaEngine::RenderTexture::ReleaseTemporary(target);
}
}  // namespace

MorvaEngine::RenderTexture* TakeWarmUpTarget(MorvaEngine::Camera* camera) {
    if (!managed::IsAlive(camera) || !DeviceDrawsOffScreen()) return nullptr;
    MorvaEngine::RenderTexture* target = TakeTargetFor(camera);
    if (target == nullptr) return nullptr;
    // Made as it becomes the active target.
    MorvaEngine::RenderTexture::set_active(target);
    MorvaEngine::RenderTexture::set_active(nullptr);
    return target;
}

int32_t WarmUpRenderers(MorvaEngine::Camera* camera, int32_t extraLayers, MorvaEngine::RenderTexture* ahead) {
    // A device without render textures (the null device) has no driver code to build.
    if (!managed::IsAlive(camera) || !DeviceDrawsOffScreen()) {
        GiveBack(ahead);
        return 0;
    }
    const int32_t mask = camera->get_cullingMask() | extraLayers;
    managed::Array<MorvaEngine::Renderer*>* renderers = MorvaEngine::Object::FindObjectsOfType<MorvaEngine::Renderer>();
    MorvaEngine::Bounds frame{};
    int32_t framed = 0;
    // The materials of the mesh renderers drawn here, with their own meshes: the stand-ins of a later unseen warm-up
    // would draw them again as they are.
    std::vector<int32_t> meshMaterials;
    for (int32_t i = 0; renderers != nullptr && i < renderers->Length(); ++i) {
        MorvaEngine::Renderer* renderer = (*renderers)[i];
        if (!managed::IsAlive(renderer) || !renderer->get_enabled()) continue;
        MorvaEngine::GameObject* owner = renderer->get_gameObject();
        if (!owner->get_activeInHierarchy() || (mask & (1 << owner->get_layer())) == 0) continue;
        if (managed::IsAlive(MeshOf(renderer))) {
            if (managed::Array<MorvaEngine::Material*>* materials = renderer->get_sharedMaterials()) {
                for (int32_t m = 0; m < materials->Length(); ++m)
                    if (MorvaEngine::Material* material = (*materials)[m]; managed::IsAlive(material))
                        meshMaterials.push_back(material->GetInstanceID());
            }
        }
        const MorvaEngine::Bounds bounds = renderer->get_bounds();
        if (framed == 0)
            frame = bounds;
        else
            frame.Encapsulate(bounds);
        ++framed;
    }
    if (framed == 0) {
        GiveBack(ahead);
        return 0;
    }

    auto* holder = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("RendererWarmUp"));
    auto* view = holder->AddComponent<MorvaEngine::Camera>();
    view->CopyFrom(camera);
    view->set_enabled(false);
    view->set_cullingMask(mask);
    // A target taken ahead serves while the camera keeps its size (the screen may have turned since).
    MorvaEngine::RenderTexture* target = ahead;
    if (!managed::IsAlive(target) || target->get_width() != TargetWidth(camera) ||
        target->get_height() != TargetHeight(camera)) {
        GiveBack(target);
        target = TakeTargetFor(camera);
    }
    view->set_targetTexture(target);
    // First from the camera's own place: what it sees is drawn with the very states it will be drawn with (its
    // shadows, its lights' choice).
    view->Render();
    // Then straight down onto the field, wide and deep enough for all of it: what lies outside the camera's view.
    const Vector3 extents = frame.get_extents();
    const Vector3 center = frame.get_center();
    view->set_orthographic(true);
    view->set_orthographicSize(std::max(extents.x, extents.z) + kMargin);
    view->set_nearClipPlane(0.1f);
    view->set_farClipPlane(2.0f * extents.y + 2.0f * kMargin + 0.2f);
    MorvaEngine::Transform* placement = holder->get_transform();
    placement->set_position(Vector3{center.x, center.y + extents.y + kMargin + 0.1f, center.z});
    placement->set_rotation(MorvaEngine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    view->Render();
    view->set_targetTexture(nullptr);
    MorvaEngine::RenderTexture::ReleaseTemporary(target);
    MorvaEngine::Object::DestroyImmediate(holder);
    DrawnMaterials().insert(meshMaterials.begin(), meshMaterials.end());
    return framed;
}

namespace {
// Each enabled camera's stand-ins for `renderers` (with `particles`, for their particle renderers too), drawn into one
// small target.
int32_t WarmUpUnseenAmong(managed::Array<MorvaEngine::Renderer*>* renderers, bool particles = false) {
    const int32_t count = MorvaEngine::Camera::get_allCamerasCount();
    if (count <= 0) return 0;
    auto* cameras = managed::Array<MorvaEngine::Camera*>::New(count);
    const int32_t found = MorvaEngine::Camera::GetAllCameras(cameras);
    MorvaEngine::RenderTexture* target = nullptr;
    MorvaEngine::Mesh* particleQuad = nullptr;
    int32_t drawn = 0;
    for (int32_t i = 0; i < found && i < count; ++i) {
        MorvaEngine::Camera* camera = (*cameras)[i];
        if (!managed::IsAlive(camera) || managed::IsAlive(camera->get_targetTexture())) continue;
        drawn += WarmUpUnseenFor(camera, renderers, target, particles, particleQuad);
    }
    if (target != nullptr) MorvaEngine::RenderTexture::ReleaseTemporary(target);
    if (particleQuad != nullptr) MorvaEngine::Object::DestroyImmediate(particleQuad);
    return drawn;
}

// A triangle a unit wide facing the camera, with what a skinned body hands its shader: positions, normals, one set of
// texture coordinates.
MorvaEngine::Mesh* MakeStandInTriangle() {
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    mesh->set_hideFlags(MorvaEngine::HideFlags::DontSave);
    auto* vertices = managed::Array<Vector3>::New(3);
    auto* normals = managed::Array<Vector3>::New(3);
    auto* uvs = managed::Array<MorvaEngine::Vector2>::New(3);
    auto* indices = managed::Array<int32_t>::New(3);
    const float corners[3][2] = {{-0.5f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.0f}};
    for (int32_t i = 0; i < 3; ++i) {
        (*vertices)[i] = Vector3{corners[i][0], corners[i][1], 0.0f};
        (*normals)[i] = Vector3{0.0f, 0.0f, -1.0f};
        (*uvs)[i] = MorvaEngine::Vector2{corners[i][0] + 0.5f, corners[i][1]};
        (*indices)[i] = i;
    }
    mesh->set_vertices(vertices);
    mesh->set_normals(normals);
    mesh->set_uv(uvs);
    mesh->set_triangles(indices);
    return mesh;
}
}  // namespace

int32_t WarmUpUnseenRenderers() {
    if (!DeviceDrawsOffScreen() || MorvaEngine::Camera::get_allCamerasCount() <= 0) return 0;
    return WarmUpUnseenAmong(MorvaEngine::Resources::ConvertObjects<MorvaEngine::Renderer>(
        MorvaEngine::Resources::FindObjectsOfTypeAll(managed::TypeOf<MorvaEngine::Renderer>())));
}

int32_t WarmUpUnseenRenderersOf(MorvaEngine::GameObject* root) {
    if (!managed::IsAlive(root) || !DeviceDrawsOffScreen() || MorvaEngine::Camera::get_allCamerasCount() <= 0) return 0;
    return WarmUpUnseenAmong(root->GetComponentsInChildren<MorvaEngine::Renderer>(true), true);
}

int32_t WarmUpMaterial(MorvaEngine::Material* material, int32_t layer) {
    if (!managed::IsAlive(material) || layer < 0 || layer > 31 || layer == kStandInLayer || !DeviceDrawsOffScreen())
        return 0;
    // Inactive: no camera of the frame draws it, only the stand-ins made from it.
    auto* holder = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("RendererWarmUpMaterial"));
    holder->SetActive(false);
    holder->set_layer(layer);
    MorvaEngine::Mesh* mesh = MakeStandInTriangle();
    holder->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
    auto* materials = managed::Array<MorvaEngine::Material*>::New(1);
    (*materials)[0] = material;
    auto* renderer = holder->AddComponent<MorvaEngine::MeshRenderer>();
    renderer->set_sharedMaterials(materials);
    auto* renderers = managed::Array<MorvaEngine::Renderer*>::New(1);
    (*renderers)[0] = renderer;
    const int32_t drawn = WarmUpUnseenAmong(renderers);
    MorvaEngine::Object::DestroyImmediate(holder);
    MorvaEngine::Object::DestroyImmediate(mesh);
    return drawn;
}

BackgroundWarmUps::BackgroundWarmUps() : m_Scope(new DriverWarmUpScope()) {}

BackgroundWarmUps::~BackgroundWarmUps() { delete m_Scope; }

int64_t BackgroundWarmUps::Mark() const { return m_Scope->InBackground() ? GetDriverWarmUpCounts().handedOver : 0; }

bool WarmUpDrawsMade(int64_t mark) { return mark <= 0 || GetDriverWarmUpCounts().drawn >= mark; }

int32_t WarmUpMaterialPass(MorvaEngine::Material* material, int32_t pass) {
    if (!managed::IsAlive(material) || pass < 0 || pass >= material->get_passCount() || !DeviceDrawsOffScreen())
        return 0;
    MorvaEngine::Mesh* mesh = MakeStandInTriangle();
    MorvaEngine::RenderTexture* target = MorvaEngine::RenderTexture::GetTemporary(
        kStandInTargetSize, kStandInTargetSize, kTargetDepthBits, kTargetFormat);
    MorvaEngine::RenderTexture::set_active(target);
    MorvaEngine::GL::PushMatrix();
    MorvaEngine::GL::LoadOrtho();
    const bool drawn = material->SetPass(pass);
    if (drawn) MorvaEngine::Graphics::DrawMeshNow(mesh, MorvaEngine::Matrix4x4::get_identity());
    MorvaEngine::GL::PopMatrix();
    MorvaEngine::RenderTexture::set_active(nullptr);
    MorvaEngine::RenderTexture::ReleaseTemporary(target);
    MorvaEngine::Object::DestroyImmediate(mesh);
    return drawn ? 1 : 0;
}

}  // namespace Vantor::Games::Common
