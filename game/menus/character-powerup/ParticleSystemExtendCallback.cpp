/*
 * Turns the polled play state of a particle system into one finished callback per run, and
 * destroys the whole game object after a delay through a coroutine. Update has to see the system
 * playing before a stop counts, so an effect that has not begun yet reports nothing. OnDestroy
 * passes on the object's end.
 */
#include "game/menus/character-powerup/ParticleSystemExtendCallback.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/ParticleSystem.h"

void ParticleSystemExtendCallback::ForceDestroy(float delay) {
    StartCoroutine(MORVA_LITERAL("DelayDestroy"), managed::Box(delay));
}

managed::Enumerator ParticleSystemExtendCallback::DelayDestroy(float delay) {
    co_yield managed::New<MorvaEngine::WaitForSeconds>(delay);
    MorvaEngine::Object::Destroy(get_gameObject());
}

void ParticleSystemExtendCallback::Update() {
    if (!Particle) return;
    if (Particle->get_isPlaying()) {
        startedFlg = true;
    } else if (startedFlg) {
        // Cleared before the callback runs, so one stop is reported once and a replay arms it
        // again.
        startedFlg = false;
        if (OnAnimationFinishedCallback) OnAnimationFinishedCallback->Invoke(this);
    }
}

void ParticleSystemExtendCallback::OnDestroy() {
    if (OnDestroyCallback) OnDestroyCallback->Invoke(this);
}

MORVA_BIND(ParticleSystemExtendCallback) {
    MORVA_FIELD(Particle);
    MORVA_FIELD(OnAnimationFinishedCallback);
    MORVA_FIELD(OnDestroyCallback);
    MORVA_FIELD(startedFlg, managed::FieldAttr::Private);
    MORVA_METHOD(ForceDestroy).Params("delay");
    MORVA_METHOD(DelayDestroy).Params("delay");
    MORVA_METHOD(Update);
    MORVA_METHOD(OnDestroy);
}
