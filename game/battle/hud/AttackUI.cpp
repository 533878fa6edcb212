/*
 * Runs the attack buttons of the battle HUD: it places them on an arc, shows cool times and bomb
 * stock, and turns presses into delegate calls. SetSpecialAttackCoolTime hides the old buttons,
 * then gives each heavy attack's cool time to a ChargeButton, which polls it every frame and also
 * listens for its start and end. The EX button takes its state from the character's gauge and is
 * then corrected each frame from the bomb stock, which is looked up through the playables manager
 * on each use. Awake has to run before buttons are laid out, because it reads the handedness and
 * moves the centre of the arc.
 */
#include "game/battle/hud/AttackUI.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/CoolTime.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Games::QuestBattle::UI {
namespace {
using MorvaEngine::Vector3;

// The party's stock, held by the playables manager; null without one (a HUD outside a battle).
Battle::BombStock* PartyStock() {
    Managers::PlayablesManager* manager = Managers::PlayablesManager::get_Instance();
    return manager != nullptr ? manager->get_BombStock() : nullptr;
}

// Switches the whole game object, so everything else on it, children included, goes with the
// component.
void SetActive(MorvaEngine::Component* c, bool value) {
    if (c == nullptr) managed::ThrowNullReference();
    c->get_gameObject()->SetActive(value);
}

void Play(MorvaEngine::ParticleSystem* effect) {
    if (effect == nullptr) managed::ThrowNullReference();
    effect->Play();
}

// Mirrors the transform about its parent's origin: x = 120 becomes -120. A second call undoes the
// first, so it must run once per transform.
void NegateLocalX(MorvaEngine::Transform* t) {
    if (t == nullptr) managed::ThrowNullReference();
    Vector3 p = t->get_localPosition();
    p.x = -p.x;
    t->set_localPosition(p);
}
}  // namespace

// ---- ChargeButton ----

void ChargeButton::Start() {
    buttonOff->set_fillAmount(0);
    SetActive(coolTimeLabel.Get(), false);
}

// Both callbacks are plain assignments, so a cool time reports to one button at a time. The old
// cool time is unhooked first, or it would go on driving this button's label and effects. Passing
// null still detaches the old one before throwing, and Update then idles because attackCT is null.
void ChargeButton::set_AttackCT(Battle::AttackCoolTime* value) {
    if (attackCT != nullptr) {
        attackCT->OnChargeStart = nullptr;
        attackCT->OnChargeEnd = nullptr;
    }
    attackCT = value;
    if (value == nullptr) managed::ThrowNullReference();
    // A cool time handed over in mid-charge may have raised its start callback already, so the
    // label is shown here instead of by ChargeStart.
    if (value->get_IsCharging()) SetActive(coolTimeLabel.Get(), true);
    value->OnChargeStart = managed::NewDelegate<System::Action>(this, &ChargeButton::ChargeStart);
    value->OnChargeEnd = managed::NewDelegate<System::Action>(this, &ChargeButton::ChargeEnd);
}

void ChargeButton::Update() {
    if (attackCT == nullptr) return;
    buttonOff->set_fillAmount(attackCT->GetOffButtonFillAmount());
    // Whole seconds still to wait, rounded up: 2.1 s left reads 3. The text is a function of the value's bits alone
    // (the formatter has no culture), so a value met again is the text made for it.
    const float seconds = std::ceil(attackCT->get_ChargingTime());
    const uint32_t bits = std::bit_cast<uint32_t>(seconds);
    // The string is rebuilt only when the rounded value changes: 2.9 and 2.1 both round up to 3
    // and share one string, and 2.0 makes a new one. The null test covers the first pass, before
    // coolTimeTextSeconds describes any text.
    if (coolTimeText == nullptr || bits != coolTimeTextSeconds) {
        coolTimeText = managed::corlib::FormatString(u"{0}", seconds);
        coolTimeTextSeconds = bits;
    }
    coolTimeLabel->set_text(coolTimeText);
}

// Called by the cool time, not by the press, so a press that starts no charge plays no effect.
void ChargeButton::ChargeStart() {
    Play(clickEffect.Get());
    SetActive(coolTimeLabel.Get(), true);
}

void ChargeButton::ChargeEnd() {
    Play(coolTimeEndEffect.Get());
    SetActive(coolTimeLabel.Get(), false);
}

// ---- ChargeExButton ----

void ChargeExButton::Start() {
    isEnabled = false;
    SetActive(buttonOff.Get(), true);
}

// buttonOff is the inverse of isEnabled. Change the flag through this setter, or the picture and
// the state drift apart.
void ChargeExButton::set_IsEnabled(bool value) {
    isEnabled = value;
    SetActive(buttonOff.Get(), !value);
}

// The callbacks report only later changes, so the present state is worked out at once: the button
// starts enabled only if the gauge is exactly at its maximum. AttackUI::Update may overrule this
// on its next pass.
void ChargeExButton::set_CharacterStatus(UI::CharacterStatus* value) {
    characterStatus = value;
    if (value == nullptr) managed::ThrowNullReference();
    value->OnExGaugeEmpty = managed::NewDelegate<System::Action>(this, &ChargeExButton::ExGaugeEmpty);
    value->OnExGaugeFull = managed::NewDelegate<System::Action>(this, &ChargeExButton::ExGaugeFull);
    set_IsEnabled(value->get_EX() == value->get_EXMax());
}

// ---- AttackUI ----

void AttackUI::Awake() {
    isLeftHanded = ::Vantor::Common::PlayerPrefsManager::GetBool(
        MORVA_LITERAL(::Vantor::Common::PlayerPrefsManager::PrefsOptionUseOfHand), false);
    if (!isLeftHanded) return;
    auto* anchor = get_gameObject()->GetComponent<UIAnchor>();
    if (anchor == nullptr) managed::ThrowNullReference();
    anchor->side = UIAnchor::Side::BottomLeft;
    anchor->set_enabled(true);
    // This parent's position is the centre that SetEachButton reads, so mirroring it carries the
    // whole arc to the other side.
    NegateLocalX(attackButton->get_transform()->get_parent());
    NegateLocalX(autoButtonFrameTransform.Get());
}

// The current count is drawn by hand because the subscription reports only later changes. Combine
// keeps the stock's other listeners, where a plain assignment would drop them. Without a stock,
// nothing is drawn or subscribed.
void AttackUI::Start() {
    Battle::BombStock* stock = PartyStock();
    if (stock == nullptr) return;
    BombStockUpdated(stock->get_CurrentNum());
    stock->OnBombStockUpdated =
        managed::Combine(stock->OnBombStockUpdated,
                         managed::NewDelegate<Battle::BombStock::StockUpdated>(this, &AttackUI::BombStockUpdated));
}

// The two disagree when "enabled" equals "empty". If the gauge fills with no bombs held, both are
// true and the button is switched off again. Testing first avoids setting the same state every
// frame.
void AttackUI::Update() {
    Battle::BombStock* stock = PartyStock();
    if (stock == nullptr) return;
    // The stock decides what the EX button shows whenever it and the gauge disagree.
    if (exAttackCharge->get_IsEnabled() == stock->get_IsEmpty()) exAttackCharge->set_IsEnabled(!stock->get_IsEmpty());
}

// Lights the first stockCount markers: with three markers and a count of 2, indices 0 and 1 are on
// and 2 is off. A count above the number of markers lights them all, and zero or less lights none.
void AttackUI::BombStockUpdated(int32_t stockCount) {
    if (exBombs == nullptr) managed::ThrowNullReference();
    for (int32_t i = 0; i < exBombs->Length(); ++i) {
        UISprite* marker = (*exBombs)[i];
        if (marker == nullptr) managed::ThrowNullReference();
        marker->set_enabled(i < stockCount);
    }
}

// Gives a world position, unlike the local ones used for the button layout. The index is not
// clamped here; GetCurrentExBombPosition limits its own.
Vector3 AttackUI::GetExBombPosition(int32_t index) {
    if (exBombs == nullptr) managed::ThrowNullReference();
    UISprite* marker = (*exBombs)[index];
    if (marker == nullptr) managed::ThrowNullReference();
    return marker->get_transform()->get_position();
}

// The count serves as an index, so it points just past the lit markers: with one bomb held, index
// 0 is lit and index 1 is returned. From two bombs up it stays at index 2, so exBombs needs at
// least three entries. Unlike Start and Update, this throws when there is no stock.
Vector3 AttackUI::GetCurrentExBombPosition() {
    Battle::BombStock* stock = PartyStock();
    if (stock == nullptr) managed::ThrowNullReference();
    return GetExBombPosition(std::min(stock->get_CurrentNum(), 2));
}

// Built on first use and then shared, not copied: a caller that changes the list also changes what
// HideAllHeavyAttacksButtons hides. An emptied list is filled again on the next call.
System::Collections::Generic::List<UISprite*>* AttackUI::get_AllHeavyAttacksButtons() {
    if (allHeavyAttacksButtons == nullptr)
        allHeavyAttacksButtons = managed::New<System::Collections::Generic::List<UISprite*>>();
    if (allHeavyAttacksButtons->get_Count() == 0) {
        allHeavyAttacksButtons->Add(heavyAttack1Button.Get());
        allHeavyAttacksButtons->Add(heavyAttack2Button.Get());
        allHeavyAttacksButtons->Add(heavyAttack3Button.Get());
    }
    return allHeavyAttacksButtons;
}

// Hides the parent of each sprite, the same level that SetEachButton moves and shows. Hiding only
// the sprite would leave its slot visible.
void AttackUI::HideAllHeavyAttacksButtons() {
    System::Collections::Generic::List<UISprite*>* buttons = get_AllHeavyAttacksButtons();
    for (int32_t i = 0; i < buttons->get_Count(); ++i) {
        UISprite* sprite = buttons->get_Item(i);
        if (sprite == nullptr) managed::ThrowNullReference();
        sprite->get_transform()->get_parent()->get_gameObject()->SetActive(false);
    }
    exButton->get_transform()->get_parent()->get_gameObject()->SetActive(false);
}

// The hiding has to come first: SetCoolTimeAndShowButton only ever shows slots, so one left from
// an earlier set of attacks would stay on screen.
void AttackUI::SetSpecialAttackCoolTime(Battle::CoolTime* coolTime, bool hasExAttack) {
    HideAllHeavyAttacksButtons();
    SetCoolTimeAndShowButton(coolTime, hasExAttack);
}

void AttackUI::SetCoolTimeAndShowButton(Battle::CoolTime* ct, bool hasExAttack) {
    if (ct == nullptr) managed::ThrowNullReference();
    attackButton->set_spriteName(ct->get_NormalAtkIconSpriteName());
    Battle::AttackCoolTime* const heavy[3] = {ct->get_HeavyAttackCT1(), ct->get_HeavyAttackCT2(),
                                              ct->get_HeavyAttackCT3()};
    ChargeButton* const charge[3] = {heavyAttack1ChargeButton.Get(), heavyAttack2ChargeButton.Get(),
                                     heavyAttack3ChargeButton.Get()};
    // These pick which entry of attackButtons an attack uses and stay fixed per attack, while
    // position below decides where on the arc that entry goes.
    const int32_t slots[3] = {attackButtonNumber1, attackButtonNumber2, attackButtonNumber3};
    // Present heavy attacks take the arc's positions in order, leaving no gap for a missing one.
    int32_t position = 0;
    // With attacks 1 and 3 present and 2 missing, they take positions 0 and 1, and the EX button,
    // if there is one, takes position 2.
    for (int k = 0; k < 3; ++k) {
        if (heavy[k] == nullptr) continue;
        if (charge[k] == nullptr) managed::ThrowNullReference();
        charge[k]->set_AttackCT(heavy[k]);
        SetEachButton(heavy[k]->get_ButtonOnSpriteName(), slots[k], position);
        ++position;
    }
    if (hasExAttack) SetEachButton(System::String::Empty(), exNumber4, position);
}

// Angles start at -15 degrees and grow by 39 per position: 0 gives -15, 1 gives 24, 2 gives 63 and
// 3 gives 102. In the right-handed layout position 0 sits at about centre.x - 0.97 and centre.y -
// 0.26 radii, and later positions swing round to higher y. Left-handed play flips only the x
// offset. The centre is a local position, so the slots must share a parent with the attack
// button's own parent.
void AttackUI::SetEachButton(System::String* spriteName, int32_t buttonIndex, int32_t attackNumber) {
    const Vector3 centre = attackButton->get_transform()->get_parent()->get_localPosition();
    const double theta = (attackNumber * 39.0 - 15.0) * 3.14159265358979323846 / 180.0;
    if (attackButtons == nullptr) managed::ThrowNullReference();
    UISprite* sprite = (*attackButtons)[buttonIndex];
    if (sprite == nullptr) managed::ThrowNullReference();
    // A zero-length name keeps the sprite's present image; the EX button relies on this. Null is
    // passed on to the setter.
    if (spriteName == nullptr || spriteName->Length() != 0) sprite->set_spriteName(spriteName);
    const float sign = isLeftHanded ? -1.0f : 1.0f;
    MorvaEngine::Transform* slot = sprite->get_transform()->get_parent();
    slot->set_localPosition(Vector3{centre.x - sign * ArcRadius * float(std::cos(theta)),
                                    centre.y + ArcRadius * float(std::sin(theta)), 0});
    slot->get_gameObject()->SetActive(true);
}

void AttackUI::SetCharaStatusForExButton(UI::CharacterStatus* status) { exAttackCharge->set_CharacterStatus(status); }

// The effect plays even when no handler is registered, but not while IsActive is false.
void AttackUI::AttackButtonPressed() {
    if (!IsActive) return;
    if (OnAttackButtonPressed != nullptr) OnAttackButtonPressed->Invoke();
    Play(clickAttackEffect.Get());
}

// Shared path of the three heavy buttons; name and number tell the receiver which one was pressed.
// It starts no charge and plays no effect itself: those follow from the cool time's own callbacks.
void AttackUI::HeavyPressed(ChargeButton* button, HeavyAttackHandler* handler, const char* name, int32_t number) {
    if (!IsActive) return;
    if (button == nullptr) managed::ThrowNullReference();
    Battle::AttackCoolTime* ct = button->get_AttackCT();
    // A press while the attack still charges does nothing.
    if (ct == nullptr || !ct->get_IsClickable()) return;
    if (handler != nullptr) handler->Invoke(System::String::New(name), number);
}

void AttackUI::SpecialAttack1ButtonPressed() {
    HeavyPressed(heavyAttack1ChargeButton.Get(), OnHeavyAttack1ButtonPressed, "Sp1", 1);
}
void AttackUI::SpecialAttack2ButtonPressed() {
    HeavyPressed(heavyAttack2ChargeButton.Get(), OnHeavyAttack2ButtonPressed, "Sp2", 2);
}
void AttackUI::SpecialAttack3ButtonPressed() {
    HeavyPressed(heavyAttack3ChargeButton.Get(), OnHeavyAttack3ButtonPressed, "Sp3", 3);
}

void AttackUI::EXButtonPressed() {
    if (!IsActive) return;
    // Reported whatever the button shows: the receiver decides.
    if (OnEXButtonPressed != nullptr) OnEXButtonPressed->Invoke(exAttackCharge.Get());
}

}  // namespace Vantor::Games::QuestBattle::UI

namespace qui = Vantor::Games::QuestBattle::UI;

// The cached text and its bits are not bound, as Update can rebuild them at any time.
MORVA_BIND(qui::ChargeButton) {
    MORVA_FIELD(buttonOff);
    MORVA_FIELD(coolTimeLabel);
    MORVA_FIELD(clickEffect);
    MORVA_FIELD(coolTimeEndEffect);
    MORVA_FIELD(attackCT, managed::FieldAttr::Private);
    MORVA_PROPERTY(AttackCT);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(ChargeStart);
    MORVA_METHOD(ChargeEnd);
}

// isEnabled is bound as private beside the IsEnabled property, whose setter also updates
// buttonOff.
MORVA_BIND(qui::ChargeExButton) {
    MORVA_FIELD(buttonOff);
    MORVA_FIELD(isEnabled, managed::FieldAttr::Private);
    MORVA_FIELD(characterStatus, managed::FieldAttr::Private);
    MORVA_PROPERTY(IsEnabled);
    MORVA_PROPERTY(CharacterStatus);
    MORVA_METHOD(Start);
    MORVA_METHOD(ExGaugeEmpty);
    MORVA_METHOD(ExGaugeFull);
}

// HeavyPressed is left out of the bindings; the three SpecialAttack methods are the bound ways
// into it.
MORVA_BIND(qui::AttackUI) {
    MORVA_FIELD(OnAttackButtonPressed);
    MORVA_FIELD(OnHeavyAttack1ButtonPressed);
    MORVA_FIELD(OnHeavyAttack2ButtonPressed);
    MORVA_FIELD(OnHeavyAttack3ButtonPressed);
    MORVA_FIELD(OnEXButtonPressed);
    MORVA_FIELD(IsActive);
    MORVA_FIELD(attackButtonNumber1);
    MORVA_FIELD(attackButtonNumber2);
    MORVA_FIELD(attackButtonNumber3);
    MORVA_FIELD(exNumber4);
    MORVA_FIELD(isLeftHanded, managed::FieldAttr::Private);
    MORVA_FIELD(attackButton);
    MORVA_FIELD(heavyAttack1Button);
    MORVA_FIELD(heavyAttack2Button);
    MORVA_FIELD(heavyAttack3Button);
    MORVA_FIELD(exButton);
    MORVA_FIELD(exAttackCharge);
    MORVA_FIELD(heavyAttack1ChargeButton);
    MORVA_FIELD(heavyAttack2ChargeButton);
    MORVA_FIELD(heavyAttack3ChargeButton);
    MORVA_FIELD(attackButtons);
    MORVA_FIELD(exBombs);
    MORVA_FIELD(autoButtonFrameTransform);
    MORVA_FIELD(clickAttackEffect);
    MORVA_FIELD(allHeavyAttacksButtons, managed::FieldAttr::Private);
    MORVA_GETTER(AttackButton);
    MORVA_GETTER(HeavyAttack1Button);
    MORVA_GETTER(EXButton);
    MORVA_GETTER(AllHeavyAttacksButtons);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(BombStockUpdated);
    MORVA_METHOD(GetExBombPosition);
    MORVA_METHOD(GetCurrentExBombPosition);
    MORVA_METHOD(HideAllHeavyAttacksButtons);
    MORVA_METHOD(SetSpecialAttackCoolTime);
    MORVA_METHOD(SetCoolTimeAndShowButton);
    MORVA_METHOD(SetEachButton);
    MORVA_METHOD(SetCharaStatusForExButton);
    MORVA_METHOD(AttackButtonPressed);
    MORVA_METHOD(SpecialAttack1ButtonPressed);
    MORVA_METHOD(SpecialAttack2ButtonPressed);
    MORVA_METHOD(SpecialAttack3ButtonPressed);
    MORVA_METHOD(EXButtonPressed);
}
