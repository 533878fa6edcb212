/*
 * Fades an audio source by blending two volumes and writing the result at each step, then enables
 * or disables the source according to the volume it reports. Reading and writing both go through
 * one lookup that also handles a missing source.
 */
#include "ui-toolkit/core/anim/TweenVolume.h"

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/audio/Audio.h"

MorvaEngine::AudioSource* TweenVolume::get_audioSource() {
    if (!mSource) {
        mSource = GetComponent<MorvaEngine::AudioSource>();
        if (!mSource) {
            Debug::LogError(MORVA_LITERAL("TweenVolume needs an AudioSource to work with"), this);
            // mSource stays empty here, so a later call searches again and finds a source added in
            // the meantime.
            set_enabled(false);
        }
    }
    return mSource.Get();
}

float TweenVolume::get_value() {
    MorvaEngine::AudioSource* source = get_audioSource();
    return managed::IsAlive(source) ? source->get_volume() : 0.0f;
}

void TweenVolume::set_value(float value) {
    MorvaEngine::AudioSource* source = get_audioSource();
    if (managed::IsAlive(source)) source->set_volume(value);
}

void TweenVolume::OnUpdate(float factor, bool) {
    // The volume must be written first, because the check below reads it back: 0.005 turns the
    // source off, 0.02 turns it on.
    set_value(from * (1.0f - factor) + to * factor);
    // Silent sources stop playing.
    if (mSource) mSource->set_enabled(mSource->get_volume() > 0.01f);
}

TweenVolume* TweenVolume::Begin(MorvaEngine::GameObject* go, float duration, float targetVolume) {
    TweenVolume* comp = UITweener::Begin<TweenVolume>(go, duration);
    if (comp == nullptr) return nullptr;
    // Without a source this gives 0, and the lookup has already disabled the tween again.
    comp->from = comp->get_value();
    comp->to = targetVolume;
    return comp;
}

MORVA_BIND(TweenVolume) {
    MORVA_FIELD(from);
    MORVA_FIELD(to);
    MORVA_GETTER(audioSource);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(volume);
    MORVA_METHOD(SetStartToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(SetEndToCurrentValue, managed::kVirtualMethod);
    MORVA_METHOD(Begin);
}
