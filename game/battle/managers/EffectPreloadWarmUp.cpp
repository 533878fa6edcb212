/*
 * Batches freshly spawned effects, submits their unseen renderers for warm-up and then polls the
 * batch's mark. Effects go in through Add before Start. After it, Waiting is asked frame by frame
 * until it returns false, which empties the list and clears the mark for the next step. A camera
 * hold is taken only when Start finds the draws unfinished.
 */
#include "game/battle/managers/EffectPreloadWarmUp.h"

#include "game/battle/common/RendererWarmUp.h"
#include "game/battle/common/WarmUpCameraHold.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "platform/managed/List.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"

namespace Vantor::Managers {

EffectPreloadWarmUp::EffectPreloadWarmUp()
    : m_Effects(managed::New<System::Collections::Generic::List<MorvaEngine::GameObject*>>()) {}

void EffectPreloadWarmUp::Add(MorvaEngine::GameObject* effect) {
    if (effect != nullptr) m_Effects->Add(effect);
}

void EffectPreloadWarmUp::Start() {
    {
        Games::Common::BackgroundWarmUps background;
        for (MorvaEngine::GameObject* effect : *m_Effects) Games::Common::WarmUpUnseenRenderersOf(effect);
        m_Mark = background.Mark();
    }
    if (!Games::Common::WarmUpDrawsMade(m_Mark) && !m_Hold)
        m_Hold = Games::Common::WarmUpCameraHold::Hold(MorvaEngine::Camera::get_main());
}

bool EffectPreloadWarmUp::Waiting() {
    // Read before the frames are renewed, so the call that finds the draws made still leaves each
    // active effect its 2 frames for the camera released below.
    const bool waiting = !Games::Common::WarmUpDrawsMade(m_Mark);
    if (m_Hold) {
        // This frame's update took one of the two frames, which the held camera did not draw.
        for (MorvaEngine::GameObject* effect : *m_Effects) {
            if (!managed::IsAlive(effect) || !effect->get_activeSelf()) continue;
            if (auto* life = effect->GetComponent<Games::QuestBattle::EffectLifeTime>()) life->lifeFrame = 2;
        }
    }
    if (waiting) return true;
    Games::Common::WarmUpCameraHold::Release(m_Hold.Get());
    m_Hold = nullptr;
    m_Effects->Clear();
    m_Mark = 0;
    return false;
}

}  // namespace Vantor::Managers
