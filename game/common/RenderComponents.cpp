#include "game/common/RenderComponents.h"

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"

namespace Vantor::Common {

void ViewportCamera::OnPreCull() {
    MorvaEngine::Camera* camera = GetComponent<MorvaEngine::Camera>();
    if (camera == nullptr) return;
    MorvaEngine::Rect r{0.0f, 0.0f, 1.0f, 1.0f};
    float sx = 1.0f;
    float sy = 1.0f;
    const float oy = viewportOffset.y;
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
    if (r.get_width() == 0.0f) r.set_width(0.001f);
    if (r.get_height() == 0.0f) r.set_height(0.001f);
    camera->set_rect(MorvaEngine::Rect{0.0f, 0.0f, 1.0f, 1.0f});
    camera->ResetProjectionMatrix();
    const MorvaEngine::Matrix4x4 projection = camera->get_projectionMatrix();
    camera->set_rect(r);
    const MorvaEngine::Matrix4x4 shift = MorvaEngine::Matrix4x4::TRS(
        MorvaEngine::Vector3{sx * (1.0f - 1.0f / r.get_width()), sy * (1.0f - 1.0f / r.get_height()), 0.0f},
        MorvaEngine::Quaternion::get_identity(),
        MorvaEngine::Vector3{1.0f / r.get_width(), 1.0f / r.get_height(), 1.0f});
    camera->set_projectionMatrix(shift * projection);
}

}  // namespace Vantor::Common

void VisibleJudgmentItem::Awake() {
    MorvaEngine::Transform* parent = get_transform()->get_parent();
    const bool nested = parent != nullptr && parent->GetComponentInParent<VisibleJudgmentItem>() != nullptr;
    if (nested || GetComponent<VisibleJudgmentItem>() != this) {
        MorvaEngine::Object::Destroy(this);
        return;
    }
    SetVisible(false);
}

void VisibleJudgmentItem::SetVisible(bool visible) {
    if (MorvaEngine::Collider* collider = GetComponent<MorvaEngine::Collider>(); collider != nullptr)
        collider->set_enabled(visible);
    MorvaEngine::Transform* t = get_transform();
    for (int32_t i = 0; i < t->get_childCount(); ++i) t->GetChild(i)->get_gameObject()->SetActive(visible);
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
