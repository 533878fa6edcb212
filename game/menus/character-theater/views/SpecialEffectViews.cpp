/*
 * Switches prepared effect objects on and off instead of creating them. Both views place or scale
 * the chosen object, then activate it from a coroutine that first waits out the frame if the
 * object was already on. That coroutine ends once the object is active, so waiting on it does not
 * wait for the effect to finish playing.
 */
#include "game/menus/character-theater/views/SpecialEffectViews.h"

#include <algorithm>

#include "game/menus/character-theater/views/FullScreenViews.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Sprite.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

void FullScreenSpecialEffectView::Awake() { instance = this; }

void FullScreenSpecialEffectView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

// The larger ratio wins, so the effect covers both directions and may overhang in one. At 1300 x
// 650 the ratios are 1.12 and 1.0; scaling by 1.12 fills the width and makes the effect about 728
// high.
float FullScreenSpecialEffectView::GetScale() const {
    FullScreenSizeView* size = FullScreenSizeView::get_Instance();
    return std::max(static_cast<float>(size->get_Width()) / BaseResourceWidth,
                    static_cast<float>(size->get_Height()) / BaseResourceHeight);
}

MorvaEngine::Coroutine* FullScreenSpecialEffectView::Show(FullScreenSpecialEffectType type) {
    return StartCoroutine(ShowImpl(type));
}

managed::Enumerator FullScreenSpecialEffectView::ShowImpl(FullScreenSpecialEffectType type) {
    // Types count from 1 and the array from 0: Slashing1 takes element 0 and ArousalPurple element
    // 5. The array must therefore keep the enumeration's order.
    GameObject* effect = (*effects)[static_cast<int32_t>(type) - 1];
    if (effect->get_activeSelf()) {
        effect->SetActive(false);
        // Without this wait the object would go off and on within one frame. An object that was
        // off skips it and is activated without a yield.
        co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
    }
    const float s = GetScale();
    effect->get_transform()->set_localScale(Vector3{s, s, 0.0f});
    effect->SetActive(true);
}

void FullScreenSpecialEffectView::Hide() {
    for (GameObject* effect : *effects)
        if (managed::IsAlive(effect)) effect->SetActive(false);
}

void RankUpView::Awake() { instance = this; }

void RankUpView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

// Objects left active in the screen data are switched off before any effect is asked for.
void RankUpView::Start() { InactiveAllEffect(); }

// There is one main effect object for both ranks; the sprite given to its two renderers tells them
// apart, with UpTo1st using element 0.
MorvaEngine::Coroutine* RankUpView::ShowEffect(int32_t x, RankUpMainEffect main) {
    MorvaEngine::Sprite* chosen = (*icons)[static_cast<int32_t>(main)];
    iconAdd->set_sprite(chosen);
    icon->set_sprite(chosen);
    return StartCoroutine(PlayEffect(x, mainEffect.Get()));
}

// Sub effects have an object for each value, so no sprite is exchanged here.
MorvaEngine::Coroutine* RankUpView::ShowEffect(int32_t x, RankUpSubEffect sub) {
    return StartCoroutine(PlayEffect(x, (*subEffects)[static_cast<int32_t>(sub)]));
}

managed::Enumerator RankUpView::PlayEffect(int32_t x, GameObject* effect) {
    // Only x varies with the character; height and depth are fixed. The object is moved before the
    // active check, so a restarted effect is already at its new place.
    effect->get_transform()->set_localPosition(Vector3{static_cast<float>(x), -50.0f, 0.0f});
    if (effect->get_activeSelf()) {
        effect->SetActive(false);
        co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
    }
    effect->SetActive(true);
}

// Tolerates an unset main effect, a null array and destroyed elements, so Start and Hide can call
// it whatever has been assigned.
void RankUpView::InactiveAllEffect() {
    if (mainEffect) mainEffect->SetActive(false);
    if (subEffects == nullptr) return;
    for (GameObject* effect : *subEffects)
        if (managed::IsAlive(effect)) effect->SetActive(false);
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(FullScreenSpecialEffectView) {
    MORVA_FIELD(effects);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(GetScale);
    MORVA_METHOD(ShowImpl, managed::MethodAttr::Private);
}

MORVA_BIND(RankUpView) {
    MORVA_FIELD(icon);
    MORVA_FIELD(iconAdd);
    MORVA_FIELD(icons);
    MORVA_FIELD(mainEffect);
    MORVA_FIELD(subEffects);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start);
    // ShowEffect has two signatures, so each is bound with its full type; the name alone would be
    // ambiguous.
    MORVA_OVERLOAD(ShowEffect, (MorvaEngine::Coroutine * (int32_t, RankUpMainEffect)));
    MORVA_OVERLOAD(ShowEffect, (MorvaEngine::Coroutine * (int32_t, RankUpSubEffect)));
    MORVA_METHOD(Hide);
    MORVA_METHOD(InactiveAllEffect);
    MORVA_METHOD(PlayEffect, managed::MethodAttr::Private);
}
