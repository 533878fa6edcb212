/*
 * Blanks a camera's culling mask for one cull and render at a time, keeping the game's mask
 * meanwhile. OnPreCull stores the mask and writes 0; GiveBack, shared by the render's end, Update,
 * OnDisable and Release, writes it back once and does nothing when no mask is held. Releasing also
 * stops later culls from blanking it again.
 */
#include "game/battle/common/WarmUpCameraHold.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/rendering/Camera.h"

namespace Vantor::Games::Common {

WarmUpCameraHold* WarmUpCameraHold::Hold(MorvaEngine::Camera* camera) {
    if (!managed::IsAlive(camera)) return nullptr;
    // Added last, its OnPreCull comes after the camera's other scripts' own.
    return camera->get_gameObject()->AddComponent<WarmUpCameraHold>();
}

void WarmUpCameraHold::Release(WarmUpCameraHold* hold) {
    if (!managed::IsAlive(hold)) return;
    hold->GiveBack();
    hold->m_Released = true;
    MorvaEngine::Object::Destroy(hold);
}

void WarmUpCameraHold::OnPreCull() {
    if (m_Released) return;
    MorvaEngine::Camera* camera = GetComponent<MorvaEngine::Camera>();
    if (camera == nullptr) return;
    // After a cull with no render the mask is still 0; without this, that 0 would be stored and
    // the game's mask lost.
    GiveBack();
    m_Kept = camera->get_cullingMask();
    m_Culling = true;
    camera->set_cullingMask(0);
}

void WarmUpCameraHold::OnPostRender() { GiveBack(); }

void WarmUpCameraHold::Update() { GiveBack(); }

void WarmUpCameraHold::OnDisable() { GiveBack(); }

void WarmUpCameraHold::GiveBack() {
    if (!m_Culling) return;
    m_Culling = false;
    MorvaEngine::Camera* camera = GetComponent<MorvaEngine::Camera>();
    // A mask set while the camera rendered (by its own render scripts) is kept.
    if (camera != nullptr && camera->get_cullingMask() == 0) camera->set_cullingMask(m_Kept);
}

}  // namespace Vantor::Games::Common

MORVA_BIND(Vantor::Games::Common::WarmUpCameraHold) {
    MORVA_METHOD(OnPreCull);
    MORVA_METHOD(OnPostRender);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnDisable);
}
