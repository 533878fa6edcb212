/*
 * Holds four independent camera and rendering behaviours that share no state. Each does its work
 * in engine callbacks: before culling, on awakening, on visibility changes, at start or when the
 * camera's image is processed. Two of them rebuild their result every frame from public fields, so
 * changes to those fields show on the next frame.
 */
#include "game/common/RenderComponents.h"

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Graphics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Common {

// The offset is a fraction of the screen: positive values move the picture left and down, negative
// ones right and up. The camera's rect shrinks to the part still on screen, and the projection is
// then scaled and shifted so that this smaller rect shows the matching cut of the full picture
// instead of a squeezed whole.
void ViewportCamera::OnPreCull() {
    MorvaEngine::Camera* camera = GetComponent<MorvaEngine::Camera>();
    if (camera == nullptr) return;
    MorvaEngine::Rect r{0.0f, 0.0f, 1.0f, 1.0f};
    float sx = 1.0f;
    float sy = 1.0f;
    const float oy = viewportOffset.y;
    // A positive offset keeps the rect's origin and trims its far side; a negative one moves the
    // origin and trims by the same amount. The sign kept in sy, and in sx below, picks which edge
    // of the full picture is cut away.
    if (oy >= 0.0f) {
        r.set_height(1.0f - oy);
    } else {
        r.set_y(-oy);
        r.set_height(1.0f + oy);
        sy = -1.0f;
    }
    const float ox = viewportOffset.x;
    if (ox >= 0.0f) {
        r.set_width(1.0f - ox);
    } else {
        r.set_x(-ox);
        r.set_width(1.0f + ox);
        sx = -1.0f;
    }
    // An offset of exactly 1 or -1 leaves no width or height, and the matrix below divides by
    // both.
    if (r.get_width() == 0.0f) r.set_width(0.001f);
    if (r.get_height() == 0.0f) r.set_height(0.001f);
    // The full rect and the reset come first so that the base projection is that of the whole
    // screen. Without them, the previous frame's shift would still be in the matrix and would add
    // up frame by frame.
    camera->set_rect(MorvaEngine::Rect{0.0f, 0.0f, 1.0f, 1.0f});
    camera->ResetProjectionMatrix();
    const MorvaEngine::Matrix4x4 projection = camera->get_projectionMatrix();
    camera->set_rect(r);
    // With an x offset of 0.25 the width is 0.75, so x is scaled by 1.333 and moved by -0.333. The
    // full picture's range from -0.5 to 1 then fills the rect, which shows its right three
    // quarters in the left three quarters of the screen.
    const MorvaEngine::Matrix4x4 shift = MorvaEngine::Matrix4x4::TRS(
        MorvaEngine::Vector3{sx * (1.0f - 1.0f / r.get_width()), sy * (1.0f - 1.0f / r.get_height()), 0.0f},
        MorvaEngine::Quaternion::get_identity(),
        MorvaEngine::Vector3{1.0f / r.get_width(), 1.0f / r.get_height(), 1.0f});
    camera->set_projectionMatrix(shift * projection);
}

}  // namespace Vantor::Common

void VisibleJudgmentItem::Awake() {
    // The search starts at the parent so that the item does not find itself. A second item on the
    // same object is caught by GetComponent, which returns the first one. Only the component is
    // destroyed; the object and its children stay.
    MorvaEngine::Transform* parent = get_transform()->get_parent();
    const bool nested = parent != nullptr && parent->GetComponentInParent<VisibleJudgmentItem>() != nullptr;
    if (nested || GetComponent<VisibleJudgmentItem>() != this) {
        MorvaEngine::Object::Destroy(this);
        return;
    }
    // Starts hidden; the children and collider come on when the engine reports the renderer
    // visible.
    SetVisible(false);
}

// The object itself stays active, because its own renderer has to go on reporting visibility. Only
// direct children are switched; deeper ones follow their parents.
void VisibleJudgmentItem::SetVisible(bool visible) {
    if (MorvaEngine::Collider* collider = GetComponent<MorvaEngine::Collider>(); collider != nullptr)
        collider->set_enabled(visible);
    MorvaEngine::Transform* t = get_transform();
    for (int32_t i = 0; i < t->get_childCount(); ++i) t->GetChild(i)->get_gameObject()->SetActive(visible);
}

void RenderFrontThanLiro::Start() {
    for (MorvaEngine::Renderer* renderer : *GetComponentsInChildren<MorvaEngine::Renderer>(true)) {
        MorvaEngine::Material* shared = renderer->get_sharedMaterial();
        // A renderer without a live material is skipped, so the ones after it are still handled.
        if (managed::IsAlive(shared)) shared->set_renderQueue(rQueue);
    }
}

FastGlow::FastGlow() : shaderFilepath(System::String::New("Custom/FastGlow")) {}

void FastGlow::Start() {
    // A material assigned beforehand is kept, and the shader path is then not used.
    if (material) return;
    // A missing shader leaves the effect without a material: every frame is then copied unchanged.
    if (MorvaEngine::Shader* shader = MorvaEngine::Shader::Find(shaderFilepath); managed::IsAlive(shader))
        material = managed::New<MorvaEngine::Material>(shader);
}

void FastGlow::OnRenderImage(MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination) {
    using MorvaEngine::Graphics;
    using MorvaEngine::RenderTexture;
    MorvaEngine::Material* mat = material.Get();
    // The material is tested before its shader is read. The plain copy is still needed, since the
    // destination would otherwise receive no picture.
    if (renderMode == Mode::None || !managed::IsAlive(mat) || !mat->get_shader()->get_isSupported()) {
        Graphics::Blit(source, destination);
        return;
    }
    mat->SetColor(MORVA_LITERAL("_BlurColor"), blurColor);
    mat->SetFloat(MORVA_LITERAL("_SampleDistance"), static_cast<float>(sampleDistance));
    mat->SetFloat(MORVA_LITERAL("_SampleRate"), sampleRate);
    mat->SetFloat(MORVA_LITERAL("_GlowPower"), glowPower);
    const managed::Ref<RenderTexture> src(source);
    const int32_t width = src->get_width();
    const int32_t height = src->get_height();
    // The first blur goes into a reduced target: a 1000 by 600 source at a rate of 0.25 gives 250
    // by 150, with fractions cut off.
    RenderTexture* blurred =
        RenderTexture::GetTemporary(static_cast<int32_t>(static_cast<float>(width) * downSampleRate),
                                    static_cast<int32_t>(static_cast<float>(height) * downSampleRate), 0);
    Graphics::Blit(source, blurred, mat, 1);
    // The configured distance applies to the first blur only; the repeats sample at distance 1.
    mat->SetFloat(MORVA_LITERAL("_SampleDistance"), 1.0f);
    // Each repeat reads the last result into a new target of the source's full size and then
    // releases the old one, so a single temporary is left after the loop. With a count of 0 the
    // reduced first blur is used as it is.
    for (int32_t i = 0; i < blurCount; ++i) {
        RenderTexture* next = RenderTexture::GetTemporary(width, height, 0);
        Graphics::Blit(blurred, next, mat, 1);
        RenderTexture::ReleaseTemporary(blurred);
        blurred = next;
    }
    // Outside Blur mode the sharp picture is laid down first, and the blurred one is then drawn
    // onto the same destination.
    if (renderMode != Mode::Blur) Graphics::Blit(source, destination);
    Graphics::Blit(blurred, destination, mat, 0);
    RenderTexture::ReleaseTemporary(blurred);
}

MORVA_BIND(Vantor::Common::ViewportCamera) {
    MORVA_FIELD(viewportOffset);
    MORVA_METHOD(OnPreCull);
}

MORVA_BIND(VisibleJudgmentItem) {
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnBecameVisible);
    MORVA_METHOD(OnBecameInvisible);
    MORVA_METHOD(OnDrawGizmosSelected);
}

MORVA_BIND(RenderFrontThanLiro) {
    MORVA_FIELD(rQueue);
    MORVA_METHOD(Start);
}

MORVA_BIND(FastGlow) {
    MORVA_FIELD(material);
    MORVA_FIELD(shaderFilepath);
    MORVA_FIELD(renderMode);
    MORVA_FIELD(blurColor);
    MORVA_FIELD(sampleDistance);
    MORVA_FIELD(sampleRate);
    MORVA_FIELD(glowPower);
    MORVA_FIELD(downSampleRate);
    MORVA_FIELD(blurCount);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnRenderImage).Params("source, destination");
}
