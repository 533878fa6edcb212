#include "game/battle/common/RendererWarmUp.h"

#include <algorithm>

#include "platform/managed/Array.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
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
}  // namespace

int32_t WarmUpRenderers(MorvaEngine::Camera* camera, int32_t extraLayers) {
    // A device without render textures (the null device) has no driver code to build.
    if (!managed::IsAlive(camera) || !MorvaEngine::SystemInfo::get_supportsRenderTextures() ||
        !MorvaEngine::SystemInfo::SupportsRenderTextureFormat(kTargetFormat))
        return 0;
    const int32_t mask = camera->get_cullingMask() | extraLayers;
    managed::Array<MorvaEngine::Renderer*>* renderers = MorvaEngine::Object::FindObjectsOfType<MorvaEngine::Renderer>();
    MorvaEngine::Bounds frame{};
    int32_t framed = 0;
    for (int32_t i = 0; renderers != nullptr && i < renderers->Length(); ++i) {
        MorvaEngine::Renderer* renderer = (*renderers)[i];
        if (!managed::IsAlive(renderer) || !renderer->get_enabled()) continue;
        MorvaEngine::GameObject* owner = renderer->get_gameObject();
        if (!owner->get_activeInHierarchy() || (mask & (1 << owner->get_layer())) == 0) continue;
        const MorvaEngine::Bounds bounds = renderer->get_bounds();
        if (framed == 0)
            frame = bounds;
        else
            frame.Encapsulate(bounds);
        ++framed;
    }
    if (framed == 0) return 0;

    auto* holder = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("RendererWarmUp"));
    auto* view = holder->AddComponent<MorvaEngine::Camera>();
    view->CopyFrom(camera);
    view->set_enabled(false);
    view->set_cullingMask(mask);
    const MorvaEngine::Rect pixels = camera->get_pixelRect();
    MorvaEngine::RenderTexture* target = MorvaEngine::RenderTexture::GetTemporary(
        std::max(1, int32_t(pixels.get_width())), std::max(1, int32_t(pixels.get_height())), kTargetDepthBits,
        kTargetFormat);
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
    return framed;
}

}  // namespace Vantor::Games::Common
