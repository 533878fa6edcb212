/*
 * Flashes an effect when a hit meets a favourable or unfavourable element. Awake must run first:
 * it publishes the instance and takes the resting effect from entry 0 of uiQAT, while entries 1 to
 * 4 are the flashes. The Emit methods look the attacker up in two tables and pass the matching
 * entry to EmitEffect, which starts it; Update counts the time and switches it off. The
 * playingEffect flag links the two and blocks a second flash until the first ends.
 */
#include "game/battle/quest/ElementCompatibilityUI.h"

#include "framework/core/logging/Logger.h"
#include "game/model/CharacterElementType.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::QuestBattle {
namespace {
using MorvaEngine::GameObject;

// A missing object throws here, so an incomplete set-up shows at once.
void Activate(GameObject* go, bool value) {
    if (go == nullptr) managed::ThrowNullReference();
    go->SetActive(value);
}

// Indexed by the attacker's element 1..5 (Hp, Sp, Atk, Def, Crt): Hp, Def and Atk form a cycle, Sp and Crt
// are favoured against each other and disfavoured against nothing.
constexpr int32_t kAdvantage[6] = {0, 4, 5, 1, 3, 2};
// Within the cycle this mirrors kAdvantage: Hp (1) is favoured against Def (4), so Def is
// disfavoured against Hp. A change to the cycle must be made in both tables.
constexpr int32_t kDisadvantage[6] = {0, 3, 0, 4, 1, 0};
}  // namespace

ElementCompatibilityUI::ElementCompatibilityUI() : logger(Pinwale::Logger::Get<ElementCompatibilityUI>()) {}

// The stored pointer can outlast its object, so a destroyed panel is reported as null.
ElementCompatibilityUI* ElementCompatibilityUI::get_Instance() {
    return managed::IsAlive(s_instance.Get()) ? s_instance.Get() : nullptr;
}

ElementCompatibilityUI* ElementCompatibilityUI::get_InstanceChecked() {
    ElementCompatibilityUI* instance = get_Instance();
    if (instance == nullptr) managed::ThrowNullReference();
    return instance;
}

// The range check keeps unknown elements out of the table; they count as having no advantage.
int32_t ElementCompatibilityUI::AdvantageOf(int32_t attackerElement) {
    return attackerElement >= 1 && attackerElement <= 5 ? kAdvantage[attackerElement] : 0;
}

int32_t ElementCompatibilityUI::DisadvantageOf(int32_t attackerElement) {
    return attackerElement >= 1 && attackerElement <= 5 ? kDisadvantage[attackerElement] : 0;
}

void ElementCompatibilityUI::Awake() {
    s_instance = this;
    if (uiQAT == nullptr || elementTransforms == nullptr) managed::ThrowNullReference();
    // A wrong count is reported in the log, with both numbers, rather than thrown.
    if (uiQAT->get_Count() != 5 || elementTransforms->get_Count() != 5) {
        logger->Error(MORVA_LITERAL("Not correct uiQAT or elementTransforms"));
        logger->Error(managed::corlib::FormatString(u"uiQAT count is {0}. elementTransforms count is {1}",
                                                    uiQAT->get_Count(), elementTransforms->get_Count()));
    }
    for (GameObject* effect : *uiQAT) Activate(effect, false);
    // No flash plays yet, but EmitEffect and Hide deactivate the current effect, and Activate
    // throws on null; the first flash entry fills that place.
    currentEffectPrefab = uiQAT->get_Item(1);
    defaultEffectPrefab = uiQAT->get_Item(0);
}

void ElementCompatibilityUI::Update() {
    if (!playingEffect) return;
    effectProgressTime += MorvaEngine::Time::get_deltaTime();
    // The time must exceed effectTime: at 0.2 seconds per update the flash ends on the third, at
    // 0.6.
    if (effectProgressTime > effectTime) {
        playingEffect = false;
        effectProgressTime = 0;
        Activate(currentEffectPrefab.Get(), false);
    }
}

// The previous flash is switched off before the new one is stored, as its reference is lost
// afterwards. The resting effect isn't touched.
void ElementCompatibilityUI::EmitEffect(GameObject* effect) {
    if (playingEffect) return;
    Activate(currentEffectPrefab.Get(), false);
    currentEffectPrefab = effect;
    Activate(effect, true);
    playingEffect = true;
    effectProgressTime = 0;
}

void ElementCompatibilityUI::EmitEntry(int32_t index) { EmitEffect(uiQAT->get_Item(index)); }

// Elements count from 1 and the list from 0, so Hp (1) takes entry 0 and Crt (5) entry 4.
MorvaEngine::Transform* ElementCompatibilityUI::GetElementParentTransform(ElementType elementType) {
    return elementTransforms->get_Item(int32_t(elementType) - 1);
}

// Moves all the effects, not just the active one, so later flashes appear at the same element
// icon.
void ElementCompatibilityUI::SetEffectPrefabParent(ElementType playerElementType) {
    MorvaEngine::Transform* parent = GetElementParentTransform(playerElementType);
    for (GameObject* effect : *uiQAT) {
        if (effect == nullptr) managed::ThrowNullReference();
        MorvaEngine::Transform* t = effect->get_transform();
        t->set_parent(parent);
        // Local values are relative to the parent, so they are set after it: the effect then sits
        // at the new parent's origin in its normal size.
        t->set_localPosition(MorvaEngine::Vector3{0, 0, 0});
        t->set_localScale(MorvaEngine::Vector3{1, 1, 1});
    }
}

void ElementCompatibilityUI::SetEffectParent(ElementType playerElementType) {
    SetEffectPrefabParent(playerElementType);
    Activate(defaultEffectPrefab.Get(), true);
}

void ElementCompatibilityUI::Show() {
    get_gameObject()->SetActive(true);
    Activate(defaultEffectPrefab.Get(), true);
}

// Both effects are switched off one by one, so Show brings back the resting effect but not a flash
// that was cut short.
void ElementCompatibilityUI::Hide() {
    get_gameObject()->SetActive(false);
    Activate(currentEffectPrefab.Get(), false);
    Activate(defaultEffectPrefab.Get(), false);
}

void ElementCompatibilityUI::EmitAttackEffect(int32_t attackerElement, int32_t targetElement) {
    const int32_t advantage = AdvantageOf(attackerElement);
    const int32_t disadvantage = DisadvantageOf(attackerElement);
    // The test against 0 matters because 0 means "none": without it an Sp attacker, disfavoured
    // against nothing, would match a target element of 0. Hp (1) hitting Def (4) plays entry 1,
    // hitting Atk (3) entry 2, and hitting Sp (2) nothing.
    if (advantage != 0 && targetElement == advantage) {
        EmitEntry(1);
    } else if (disadvantage != 0 && targetElement == disadvantage) {
        EmitEntry(2);
    }
}

// The victim comes first here, but the lookup still starts from the attacker: Atk (3) hitting Hp
// (1) plays entry 3, and hitting Def (4) entry 4.
void ElementCompatibilityUI::EmitDamageEffect(int32_t victimElement, int32_t attackerElement) {
    const int32_t advantage = AdvantageOf(attackerElement);
    const int32_t disadvantage = DisadvantageOf(attackerElement);
    if (advantage != 0 && victimElement == advantage) {
        EmitEntry(3);
    } else if (disadvantage != 0 && victimElement == disadvantage) {
        EmitEntry(4);
    }
}

}  // namespace Vantor::Games::QuestBattle

MORVA_BIND(Vantor::Games::QuestBattle::ElementCompatibilityUI) {
    MORVA_FIELD(elementTransforms);
    MORVA_FIELD(uiQAT);
    // Listed as private here, though the C++ members are public.
    MORVA_FIELD(logger, managed::FieldAttr::Private);
    MORVA_FIELD(currentEffectPrefab, managed::FieldAttr::Private);
    MORVA_FIELD(defaultEffectPrefab, managed::FieldAttr::Private);
    MORVA_FIELD(effectProgressTime, managed::FieldAttr::Private);
    MORVA_FIELD(playingEffect, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(EmitEffect);
    MORVA_METHOD(SetEffectPrefabParent);
    MORVA_METHOD(SetEffectParent);
    MORVA_METHOD(GetElementParentTransform);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(EmitAttackEffect);
    MORVA_METHOD(EmitDamageEffect);
}
