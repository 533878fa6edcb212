/*
 * Measures the real time between frames and feeds it to the particle systems and legacy animations
 * found under this object. Awake must run first, as it gathers both arrays and takes the first
 * clock reading that Update subtracts from. Animators need no work per frame once their update
 * mode is changed.
 */
#include "game/battle/quest/ExAnimTimeShifter.h"

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/ParticleSystem.h"

namespace Vantor::Games::QuestBattle::Characters {

void ExAnimTimeShifter::Awake() {
    // The true argument includes inactive children, so parts switched on later are covered as
    // well.
    auto* animators = GetComponentsInChildren<MorvaEngine::Animator>(true);
    for (int32_t i = 0; i < animators->Length(); ++i)
        (*animators)[i]->set_updateMode(MorvaEngine::AnimatorUpdateMode::UnscaledTime);
    animations = GetComponentsInChildren<MorvaEngine::Animation>(true);
    particleSystems = GetComponentsInChildren<MorvaEngine::ParticleSystem>(true);
    // Without this reading the first delta would be the whole time since startup.
    realTimeBefore = MorvaEngine::Time::get_realtimeSinceStartup();
}

void ExAnimTimeShifter::Update() {
    const float now = MorvaEngine::Time::get_realtimeSinceStartup();
    const float delta = now - realTimeBefore;
    // Stored before the early return, so a clock that stepped back costs one frame and the next
    // delta is normal.
    realTimeBefore = now;
    if (delta < 0) return;
    if (particleSystems) {
        for (int32_t i = 0; i < particleSystems->Length(); ++i) {
            MorvaEngine::ParticleSystem* ps = (*particleSystems)[i];
            if (!managed::IsAlive(ps) || !ps->get_gameObject()->get_activeInHierarchy() || !ps->get_enableEmission())
                continue;
            // The array already holds nested systems, so children are left out here, or they would
            // advance more than once; the last false continues the simulation instead of
            // restarting it.
            ps->Simulate(delta, false, false);
        }
    }
    if (animations) {
        for (int32_t i = 0; i < animations->Length(); ++i) {
            MorvaEngine::Animation* anim = (*animations)[i];
            if (!managed::IsAlive(anim) || !anim->get_gameObject()->get_activeInHierarchy() || !anim->get_enabled())
                continue;
            MorvaEngine::AnimationClip* clip = anim->get_clip();
            if (!managed::IsAlive(clip) || System::String::IsNullOrEmpty(clip->get_name())) continue;
            MorvaEngine::AnimationState* state = anim->get_Item(clip->get_name());
            // The state is looked up by the clip's name, and an animation that has none under it
            // is skipped.
            if (state == nullptr) continue;
            state->set_time(state->get_time() + delta);
        }
    }
}

MORVA_BIND(ExAnimTimeShifter) {
    MORVA_FIELD(animations);
    MORVA_FIELD(particleSystems);
    MORVA_FIELD(realTimeBefore);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
}

}  // namespace Vantor::Games::QuestBattle::Characters
