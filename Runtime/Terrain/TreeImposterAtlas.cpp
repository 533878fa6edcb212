/*
 * Draws the tree prototypes side by side into a texture for billboards and decides at each update
 * whether the picture is still good enough. The constructor shares out the width, creates a plain
 * and a mipmapped texture and sets up a disabled camera. UpdateImposters compares the view's pitch
 * and yaw with those of the last render, picks the target and calls Render, which clears once and
 * lets UpdateImposter draw each prototype into its own area. m_UsingMipmapped and the camera's
 * target texture must change together, because GetTexture answers from the flag alone.
 */
#include "Runtime/Terrain/TreeImposterAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/RenderTexture.h"

using Morva::Camera;
using Morva::RenderTexture;

namespace {
// 0.1 degree: a smaller turn per update leaves the atlas as it is.
constexpr float kImposterTurnThreshold = 0.0017453292f;
constexpr float kImposterPi = 3.14159265358979f;
// Alpha 0 marks the texels that no tree covers.
const ColorRGBAf kImposterBackground(0.2f, 0.2f, 0.2f, 0.0f);

RenderTexture* CreateImposterTexture(int width, int height, bool mipmaps) {
    RenderTexture* texture = CreateObject<RenderTexture>(MemoryLabel::Texture);
    texture->Reset();
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName("Tree Imposter Texture");
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(0);  // ARGB32
    texture->SetDepthFormat(1);
    texture->SetMipMap(mipmaps);
    texture->GetSettings().m_MipBias = -1.0f;
    texture->SetSRGBReadWrite(false);
    texture->AwakeAfterLoad(4);
    // Surfaces now, so the first update finds both textures ready and takes the turning path.
    texture->Create();
    return texture;
}

// The difference wrapped into (-pi, pi].
float ImposterAngleDifference(float angle, float last) {
    const float twoPi = 2.0f * kImposterPi;
    float difference = angle - last;
    // Removes whole turns, so passing from 6.2 to 0.1 radians counts as about 0.18 and not as
    // nearly a full circle.
    difference -= std::floor(difference / twoPi) * twoPi;
    if (difference > kImposterPi) difference -= twoPi;
    return difference;
}
}  // namespace

int TreeImposterAtlas::ComputeAtlasWidth(float summedWidth) {
    // Rounds to whole texels, then looks for the first power of two that is not smaller. For 300
    // that is 512, but 256 is only 44 away against 212, so 256 wins; 384 is equally far from both
    // and takes 512.
    const int d = int(summedWidth + 0.5f);
    int p = 1;
    while (p < d && p < (1 << 30)) p <<= 1;
    const int width = (d - p / 2 < p - d) ? p / 2 : p;
    return std::min(width, kMaximumAtlasWidth);
}

TreeImposterAtlas::TreeImposterAtlas(TreeDatabase& database)
    : m_Database(database),
      m_LastPitch(std::numeric_limits<float>::infinity()),
      m_LastYaw(std::numeric_limits<float>::infinity()) {
    if (!RenderTexture::IsEnabled()) return;
    m_Supported = true;
    const std::vector<TreeDatabase::Prototype>& prototypes = database.GetRuntimePrototypes();
    // The width wanted in texels: aspects 0.5 and 1 ask for 129 + 257 = 386, which becomes a
    // 512-texel atlas.
    float sum = 0.0f;
    for (const TreeDatabase::Prototype& prototype : prototypes)
        sum += kPrototypeUnitWidth * std::min(prototype.treeAspectRatio, 1.0f) + 1.0f;
    m_Width = ComputeAtlasWidth(sum);

    // Each prototype's share of the width, one texel kept clear on both sides.
    const float texel = 1.0f / float(m_Width);
    // Areas are fractions of the width. In the 386 example the first share is 128 / 386, about 170
    // of the 512 texels, and the inset keeps bilinear filtering from picking up a neighbouring
    // tree.
    float offset = 0.0f;
    m_Areas.reserve(prototypes.size());
    for (const TreeDatabase::Prototype& prototype : prototypes) {
        const float share = kPrototypeUnitWidth * std::min(prototype.treeAspectRatio, 1.0f) / sum;
        m_Areas.emplace_back(offset + texel, 0.0f, share - 2.0f * texel, 1.0f);
        offset += share;
    }

    m_PlainTexture = CreateImposterTexture(m_Width, kPrototypeUnitWidth, false);
    m_MipmappedTexture = CreateImposterTexture(m_Width, kPrototypeUnitWidth, true);

    Morva::GameObject* gameObject =
        CreateGameObjectWithHideFlags("Imposter Camera", true, kHideAndDontSave, "Camera", nullptr);
    Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    // Without a camera m_Supported stays true, and UpdateImposters checks for the null camera
    // itself.
    if (camera == nullptr) return;
    m_Camera = camera;
    // Matches the initial m_UsingMipmapped of true.
    camera->SetTargetTexture(m_MipmappedTexture.GetInstanceID());
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(kImposterBackground);
    camera->SetOrthographic(true);
    // No scene layer is drawn through this camera; the trees reach it through DrawMeshNow alone.
    camera->SetCullingMask(0);
    // The normal camera loop never draws it; the atlas renders through it by hand.
    camera->SetEnabled(false);
}

// The camera goes first, since it still targets one of the textures.
TreeImposterAtlas::~TreeImposterAtlas() {
    if (Camera* camera = m_Camera.Get())
        if (Morva::GameObject* gameObject = camera->GetGameObjectPtr()) DestroyObjectImmediate(gameObject, true);
    if (RenderTexture* texture = m_PlainTexture.Get()) DestroySingleObject(texture);
    if (RenderTexture* texture = m_MipmappedTexture.Get()) DestroySingleObject(texture);
}

Camera* TreeImposterAtlas::GetCamera() const { return m_Camera.Get(); }
RenderTexture* TreeImposterAtlas::GetPlainTexture() const { return m_PlainTexture.Get(); }
RenderTexture* TreeImposterAtlas::GetMipmappedTexture() const { return m_MipmappedTexture.Get(); }
RenderTexture* TreeImposterAtlas::GetTexture() const {
    return m_UsingMipmapped ? m_MipmappedTexture.Get() : m_PlainTexture.Get();
}

// The result tells only whether GetTexture now returns another texture; a redraw into the same one
// returns false. The first update finds infinite last angles, switches to the plain texture and
// returns true. After 16 still updates, the next one renders the mipmapped texture and returns
// true again.
bool TreeImposterAtlas::UpdateImposters(Camera& viewCamera) {
    Camera* camera = m_Camera.Get();
    if (!m_Supported || camera == nullptr) return false;
    if (IsGfxDevice() && !GetGfxDevice().IsInsideFrame()) GetGfxDevice().BeginFrame();

    // Decided before the angles are compared, so this update renders even if the view has just
    // turned.
    const bool forced = m_StillFrames >= kStillFramesBeforeMipmaps && !m_UsingMipmapped;
    if (forced) {
        m_UsingMipmapped = true;
        camera->SetTargetTexture(m_MipmappedTexture.GetInstanceID());
    }
    Morva::GameObject* viewObject = viewCamera.GetGameObjectPtr();
    const Vector3f euler =
        viewObject != nullptr ? QuaternionToEuler(viewObject->GetTransform()->GetRotation()) : Vector3f(0, 0, 0);
    // Roll is left out, so tilting the view sideways causes no redraw.
    const float pitch = euler.x, yaw = euler.y;

    bool changed = true;
    if (!forced) {
        RenderTexture* current = GetTexture();
        if (current == nullptr || !current->IsCreated()) {
            // Never rendered, or its surfaces were lost: draw it again in place.
            changed = false;
        } else if (std::isfinite(m_LastPitch) &&
                   std::fabs(ImposterAngleDifference(pitch, m_LastPitch)) < kImposterTurnThreshold &&
                   std::fabs(ImposterAngleDifference(yaw, m_LastYaw)) < kImposterTurnThreshold) {
            // The comparison is with the last rendered angles, so slow turns add up: at 0.04
            // degrees per update the third one reaches 0.12 and renders.
            ++m_StillFrames;
            return false;
        } else {
            m_StillFrames = 0;
            if (m_UsingMipmapped) {
                m_UsingMipmapped = false;
                camera->SetTargetTexture(m_PlainTexture.GetInstanceID());
                changed = true;
            } else {
                changed = false;
            }
        }
    }
    Render(pitch, yaw);
    return changed;
}

// Needs a live camera, which UpdateImposters has checked. The current camera is saved and set up
// again at the end, because this runs while another camera is being rendered.
void TreeImposterAtlas::Render(float pitch, float yaw) {
    Camera& camera = *m_Camera.Get();
    m_LastPitch = pitch;
    m_LastYaw = yaw;
    Morva::Transform& transform = *camera.GetGameObjectPtr()->GetTransform();
    transform.SetLocalEulerAngles(Vector3f(pitch * 57.29578f, yaw * 57.29578f, 0.0f));
    m_CameraToWorld = camera.GetCameraToWorldMatrix();

    RenderManager& manager = GetRenderManager();
    Camera* previous = manager.GetCurrentCamera();
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    // UpdateImposter leaves the flag at kDontClear, so it has to be set again before the one clear
    // of the whole atlas.
    camera.SetClearFlags(Camera::kSolidColor);
    manager.SetCurrentCamera(&camera);
    camera.SetupRender();
    camera.Clear();
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Database.GetRuntimePrototypes();
    // The prototypes may have been rebuilt since the areas were laid out; only those with an area draw.
    const size_t count = std::min(prototypes.size(), m_Areas.size());
    for (size_t i = 0; i < count; ++i) UpdateImposter(m_Areas[i], prototypes[i]);
    manager.SetCurrentCamera(previous);
    if (previous != nullptr) previous->SetupRender();
}

void TreeImposterAtlas::UpdateImposter(const Rectf& area, const TreeDatabase::Prototype& prototype) {
    if (prototype.materials.empty()) return;
    Morva::Mesh* mesh = ResolveInstanceReference<Morva::Mesh>(prototype.mesh);
    if (mesh == nullptr) return;
    Camera& camera = *m_Camera.Get();
    Morva::Transform& transform = *camera.GetGameObjectPtr()->GetTransform();
    const float height = prototype.treeHeight, width = prototype.treeWidth;
    // At the height of the bounds' centre, backed off along the view by twice the tree's size.
    transform.SetPosition(Vector3f(0.0f, prototype.treeVisibleHeight - height * 0.5f, 0.0f));
    // The camera is orthographic, so the distance does not change the tree's size in the picture;
    // it only keeps the whole tree in front of the camera.
    transform.SetPosition(transform.GetPosition() +
                          transform.TransformDirection(Vector3f(0.0f, 0.0f, -2.0f * (height + width))));
    camera.SetClearFlags(Camera::kDontClear);
    camera.SetNormalizedViewportRect(area);
    camera.SetAspect(std::min(prototype.treeAspectRatio, 1.0f));
    // Half the height of the view. A tree 8 high and 4.75 wide gets 4, and its aspect of 0.59
    // makes the view 4.75 wide; one 4 high and 6 wide gets 3 with aspect 1, a square of 6 by 6.
    camera.SetOrthographicSize(std::max(height, width) * 0.5f);
    camera.SetupRender();

    const Matrix4x4f identity;
    // Material slot j draws submesh j.
    for (size_t j = 0; j < prototype.materials.size(); ++j) {
        Morva::Material* material = prototype.materials[j].Get();
        Morva::Shader* shader = material != nullptr ? material->GetShader() : nullptr;
        if (shader == nullptr) continue;
        const int passes = shader->GetPassCount(shader->GetActiveSubShaderIndex());
        for (int k = 0; k < passes; ++k) {
            if (!CheckShouldRenderPass(k, *material)) continue;
            const ChannelAssigns* channels = material->SetPass(k);
            if (channels != nullptr) DrawMeshNow(*channels, *mesh, identity, int(j));
        }
    }
}

// Meaningful only after a render, since the last pitch starts infinite. Looking level gives 0 for
// the first value and a pitch of 60 degrees gives 0.5.
void TreeImposterAtlas::GetBillboardFade(float& first, float& second) const {
    float a = m_LastPitch * 0.5f / kImposterPi * 360.0f;
    // Brings upward pitches such as 350 degrees to -10, so that fabs below measures the tilt from
    // level.
    if (a > 90.0f) a -= 360.0f;
    first = 1.0f - std::cos(a / 360.0f * 2.0f * kImposterPi);
    float up = 0.0f;
    if (std::fabs(a) >= 40.0f) {
        // A smooth step from 40 to 90 degrees: at 65, s is 0.5 and the fade is 0.5.
        const float s = std::clamp((std::fabs(a) - 40.0f) / 50.0f, 0.0f, 1.0f);
        up = 3.0f * s * s - 2.0f * s * s * s;
    }
    second = std::max(up, 0.1f);
}
