/*
 * Runs the battle's attack buttons, their cool-time displays and the hit-point gauges over
 * characters. AttackUI::SetUp lays out the buttons a character can use and gives each heavy
 * attack's cool time to its ChargeButton. A heavy press is checked against that same cool time and
 * then passed to the handlers added through the add_ methods. A gauge takes its first values from
 * the character's status, subscribes to later hit-point changes, and is moved to the character's
 * place on screen while it is visible.
 */
#include "game/battle/coop/CoopUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/coop/CoopFlow.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EffectManager.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/model/CharacterElementType.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Games::CoQuestBattle::Core::UI {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using String = System::String;

// What is shown, hidden and moved: the parent object each button sprite sits in.
Transform* Holder(UISprite* sprite) {
    // A reference can outlive the object it names, so the check is for alive, not just for null.
    // The result is also null for a sprite without a parent, and callers test for that.
    if (!managed::IsAlive(sprite)) return nullptr;
    return sprite->get_transform()->get_parent();
}

void ShowHolder(UISprite* sprite, bool on) {
    if (Transform* holder = Holder(sprite)) holder->get_gameObject()->SetActive(on);
}

void ShowLabel(UILabel* label, bool on) {
    if (managed::IsAlive(label)) label->get_gameObject()->SetActive(on);
}

void UiLog(const char* text) { MorvaEngine::Debug::LogWarning(String::New(text)); }
}  // namespace

// ---- the attack panel ----

bool AttackUI::OnInitialize() {
    // The buttons stay hidden until SetUp shows the ones the character has.
    HideAllAttackButtons();
    IsAttackButtonPressing = false;
    // Handedness is read once, here. SetUp depends on it, so it must come later, and a changed
    // preference has no effect on the layout until this runs again.
    isLeftHanded = Vantor::Common::PlayerPrefsManager::GetBool(MORVA_LITERAL(HandPreferenceKey), false);
    if (isLeftHanded) {
        if (auto* anchor = GetComponent<UIAnchor>()) {
            anchor->side = UIAnchor::Side::BottomLeft;
            anchor->set_enabled(true);
        }
        if (Transform* holder = Holder(attackButton.Get())) {
            Vector3 p = holder->get_localPosition();
            // Mirrors the main button, for example from x = -120 to x = 120.
            // RepositionAttackButton takes this position as the centre of the arc, so the flip has
            // to come first and happen only once; a second flip would undo it.
            p.x = -p.x;
            holder->set_localPosition(p);
        }
    }
    return false;
}

void AttackUI::SetUp(SharedCharacter* character) {
    RepositionAttackButton(character);
    SetCoolTimeToHeavyAttack(character);
}

// Places a button on a circle around the main one, 39 degrees apart from a start of -15, so steps
// 0 to 3 sit at -15, 24, 63 and 102 degrees. For a right-handed player step 1 lies about 0.91 of
// the radius to the left and 0.41 up. Step 3 is past the vertical and so slightly to the right.
// The left-handed layout flips only the horizontal part.
Vector3 AttackUI::ArcPosition(Vector3 centre, int32_t step, bool leftHanded) {
    const float sign = leftHanded ? -1.0f : 1.0f;
    const float angle = float(39 * step - 15) * (3.14159265358979f / 180.0f);
    return Vector3{centre.x - sign * std::cos(angle) * ArcRadius, centre.y + std::sin(angle) * ArcRadius, 0};
}

// Sets the sprites, positions and visibility for one character. It only shows buttons and hides
// none, so call HideAllAttackButtons before switching to a character with fewer attacks, or the
// old ones stay on screen.
void AttackUI::RepositionAttackButton(SharedCharacter* character) {
    if (character == nullptr) return;
    auto* normal = character->FindNormalAttackInfoByNo(1);
    if (attackButton) attackButton->set_spriteName(normal != nullptr ? normal->get_SpriteName() : nullptr);
    Transform* centreHolder = Holder(attackButton.Get());
    // The arc is measured from the main button's holder, so without it no other button can be
    // placed.
    if (centreHolder == nullptr) return;
    centreHolder->get_gameObject()->SetActive(true);
    const Vector3 centre = centreHolder->get_localPosition();
    SpriteList* heavies = get_heavyAttackButtons();
    // Three charge buttons exist: a fourth heavy attack gets no button.
    const int32_t count = std::min(character->get_HeavyAttackCount(), 3);
    // The loop runs one step past the heavy attacks, and that last step is for the EX button,
    // which takes the next free place. With two heavy attacks they get steps 0 and 1 and EX gets
    // step 2, at 63 degrees; with none, EX gets step 0.
    for (int32_t i = 0; i <= count; ++i) {
        UISprite* sprite = nullptr;
        if (i < count) {
            sprite = heavies->get_Item(i);
            auto* heavy = character->FindHeavyAttackInfoByNo(i + 1);
            if (managed::IsAlive(sprite)) sprite->set_spriteName(heavy != nullptr ? heavy->get_SpriteName() : nullptr);
        } else {
            if (!character->get_CanUseExSkill()) break;
            sprite = exButton.Get();
        }
        if (Transform* holder = Holder(sprite)) {
            holder->set_localPosition(ArcPosition(centre, i, isLeftHanded));
            holder->get_gameObject()->SetActive(true);
        }
    }
}

void AttackUI::SetCoolTimeToHeavyAttack(SharedCharacter* character) {
    if (character == nullptr) return;
    ChargeButtonList* charges = get_heavyAttackChargeButtons();
    // Uses the same limit of three as the layout, because the list has three entries. Attacks are
    // numbered from 1 and the list from 0, hence n - 1.
    const int32_t count = std::min(character->get_HeavyAttackCount(), 3);
    for (int32_t n = 1; n <= count; ++n) {
        ChargeButton* charge = charges->get_Item(n - 1);
        if (managed::IsAlive(charge)) charge->SetUp(character->GetHeavyAttackCoolTime(n));
    }
}

void AttackUI::HideAllAttackButtons() {
    ShowHolder(attackButton.Get(), false);
    HideAllHeavyAttacksButtons();
}

void AttackUI::HideAllHeavyAttacksButtons() {
    for (UISprite* sprite : *get_heavyAttackButtons()) ShowHolder(sprite, false);
    ShowHolder(exButton.Get(), false);
}

void AttackUI::Update() {
    // Handlers run once per frame for as long as the button is held, not once per press, so they
    // must cope with repeated calls.
    if (IsAttackButtonPressing && OnAttackButtonPressed) OnAttackButtonPressed->Invoke();
}

// The number must be 1 to 3, as it picks both the list entry and the event. A press is dropped
// when the button has no cool time or is still recharging. Otherwise number 2, for example, calls
// the second event with "Sp2" and 2. The cool time is only read here, not started.
void AttackUI::SpecialAttackButtonPressed(int32_t number) {
    ChargeButton* charge = get_heavyAttackChargeButtons()->get_Item(number - 1);
    if (!managed::IsAlive(charge) || !charge->AttackCoolTime || !charge->AttackCoolTime->get_CanAttack()) return;
    HeavyAttackEvent* handler = number == 1   ? OnHeavyAttack1ButtonPressed.Get()
                                : number == 2 ? OnHeavyAttack2ButtonPressed.Get()
                                              : OnHeavyAttack3ButtonPressed.Get();
    if (handler != nullptr) handler->Invoke(String::New("Sp" + std::to_string(number)), number);
}

void AttackUI::EXButtonPressed() {
    // No cool time is checked on this path, unlike the heavy attacks.
    if (OnEXButtonPressed) OnEXButtonPressed->Invoke();
}

void AttackUI::add_OnAttackButtonPressed(System::Action* handler) {
    // Combine returns a new delegate holding the old handlers and the new one, so the result must
    // be stored back. Adding the same handler twice makes it run twice.
    OnAttackButtonPressed = managed::Combine(OnAttackButtonPressed.Get(), handler);
}
void AttackUI::add_OnHeavyAttack1ButtonPressed(HeavyAttackEvent* handler) {
    OnHeavyAttack1ButtonPressed = managed::Combine(OnHeavyAttack1ButtonPressed.Get(), handler);
}
void AttackUI::add_OnHeavyAttack2ButtonPressed(HeavyAttackEvent* handler) {
    OnHeavyAttack2ButtonPressed = managed::Combine(OnHeavyAttack2ButtonPressed.Get(), handler);
}
void AttackUI::add_OnHeavyAttack3ButtonPressed(HeavyAttackEvent* handler) {
    OnHeavyAttack3ButtonPressed = managed::Combine(OnHeavyAttack3ButtonPressed.Get(), handler);
}
void AttackUI::add_OnEXButtonPressed(System::Action* handler) {
    OnEXButtonPressed = managed::Combine(OnEXButtonPressed.Get(), handler);
}

// The order is a rule: index 0 is heavy attack 1, and the layout relies on it. A new list is built
// on each call, so changing it does not affect the panel. Entries can be null, so users check
// them.
AttackUI::SpriteList* AttackUI::get_heavyAttackButtons() {
    auto* list = managed::New<SpriteList>();
    list->Add(heavyAttack1Button.Get());
    list->Add(heavyAttack2Button.Get());
    list->Add(heavyAttack3Button.Get());
    return list;
}

// Must keep the same order as the sprite list, so that one attack number finds both the sprite and
// its charge button.
AttackUI::ChargeButtonList* AttackUI::get_heavyAttackChargeButtons() {
    auto* list = managed::New<ChargeButtonList>();
    list->Add(heavyAttack1ChargeButton.Get());
    list->Add(heavyAttack2ChargeButton.Get());
    list->Add(heavyAttack3ChargeButton.Get());
    return list;
}

// Holds the normal attack first and then the three heavy ones. The EX button is not part of it.
AttackUI::SpriteList* AttackUI::get_attackButtons() {
    auto* list = managed::New<SpriteList>();
    list->Add(attackButton.Get());
    for (UISprite* s : *get_heavyAttackButtons()) list->Add(s);
    return list;
}

// ---- the buttons' displays ----

void ChargeButton::Start() {
    if (buttonOff) buttonOff->set_fillAmount(0);
    ShowLabel(coolTimeLabel.Get(), false);
}

// Ties the button to one attack's cool time. With null the button is left without one: Update then
// does nothing and AttackUI ignores its presses.
void ChargeButton::SetUp(CoolTime* coolTime) {
    AttackCoolTime = coolTime;
    if (coolTime == nullptr) return;
    // Old handlers are cleared first so that repeated set-ups do not pile up. This removes every
    // handler on the two events, so anyone else who listens to this cool time must subscribe
    // afterwards.
    coolTime->ClearOnStart();
    coolTime->ClearOnCompleted();
    // The cool time may already be running, and its start event has then passed, so the label is
    // set from the current state.
    ShowLabel(coolTimeLabel.Get(), !coolTime->get_CanAttack());
    coolTime->AddOnStart(managed::NewDelegate<System::Action>(this, &ChargeButton::ChargeStart));
    coolTime->AddOnCompleted(managed::NewDelegate<System::Action>(this, &ChargeButton::ChargeEnd));
}

int32_t ChargeButton::RemainingSeconds(float maxValue, float currentValue) {
    // Rounds up, so with a maximum of 5 and a current value of 3.2 the remaining 1.8 shows as 2.
    // The label reaches 0 only when the current value reaches the maximum.
    return int32_t(std::ceil(maxValue - currentValue));
}

void ChargeButton::Update() {
    if (!AttackCoolTime) return;
    if (buttonOff) buttonOff->set_fillAmount(AttackCoolTime->get_CurrentProgress());
    // The text is refreshed even while the label is hidden, so it is not left over from an earlier
    // recharge when the label appears.
    if (coolTimeLabel)
        coolTimeLabel->set_text(String::New(
            std::to_string(RemainingSeconds(AttackCoolTime->get_MaxValue(), AttackCoolTime->get_CurrentValue()))));
}

void ChargeButton::ChargeStart() {
    // The cool time holds this delegate and can still call it after the button has been destroyed.
    if (managed::IsAlive(this)) ShowLabel(coolTimeLabel.Get(), true);
}

void ChargeButton::ChargeEnd() {
    if (managed::IsAlive(this)) ShowLabel(coolTimeLabel.Get(), false);
}

// Leaves the button off, with its cover shown. A status has to be assigned after this for the
// button to come on.
void ChargeExButton::Start() {
    isEnabled = false;
    if (buttonOff) buttonOff->get_gameObject()->SetActive(true);
}

// Assigning a status turns the button on at once. From then on the two gauge methods below switch
// it.
void ChargeExButton::set_CharacterStatus(Status* value) {
    characterStatus = value;
    set_IsEnabled(true);
}

void ChargeExButton::set_IsEnabled(bool value) {
    isEnabled = value;
    UiLog("SET BUTTON");
    // buttonOff is the cover for the disabled state, so its visibility is the opposite of the
    // value.
    if (buttonOff) buttonOff->get_gameObject()->SetActive(!value);
}

void ChargeExButton::ExGaugeEmpty() {
    UiLog("EX GAUGE EMPTY");
    set_IsEnabled(false);
}

void ChargeExButton::ExGaugeFull() {
    UiLog("EX GAUGE FULL");
    set_IsEnabled(true);
}

// ---- the hit-point gauges ----

StatusGaugeUI* StatusGaugeUI::Create(SharedCharacter* character, String* name) {
    // Null comes back when the prefab cannot be loaded, and also when the loaded object has no
    // StatusGaugeUI component, so callers must check the result.
    GameObject* go = Vantor::Managers::EffectManager::I18nLoadGameObject(MORVA_LITERAL(PrefabPath));
    if (go == nullptr) return nullptr;
    Transform* t = go->get_transform();
    UIController* ui = UIController::get_Instance();
    t->set_parent(ui != nullptr ? ui->get_GaugeUI() : nullptr);
    // Changing the parent keeps the world placement and rewrites the local values, so scale and
    // position are reset after it, not before.
    t->set_localScale(Vector3{1, 1, 1});
    t->set_localPosition(Vector3{0, 0, 0});
    auto* gauge = go->GetComponent<StatusGaugeUI>();
    if (gauge != nullptr) gauge->Setup(character, name);
    return gauge;
}

// Needs a character with a status, as neither is checked. Call it once per gauge, because each
// call adds another hit-point handler.
void StatusGaugeUI::Setup(SharedCharacter* character, String* name) {
    Owner = character;
    Target = character->get_transform();
    set_NameLabel(name);
    auto* status = character->get_Status();
    set_Level(status->get_Level());
    set_HPMax(status->get_HpMax());
    set_HP(status->get_Hp());
    const auto element = status->get_ElementType();
    // A character without an element is displayed as Atk.
    set_CharacterElementType(
        element == Vantor::Common::CharacterElementType::None ? Vantor::Common::CharacterElementType::Atk : element);
    using HpHandler = Vantor::Games::Common::Character::Status::CharacterStatus::HpHandler;
    // Combine keeps the handlers already on the status; assigning the new delegate alone would cut
    // them off.
    status->set_OnUpdateHp(
        managed::Combine(status->get_OnUpdateHp(), managed::NewDelegate<HpHandler>(this, &StatusGaugeUI::OnUpdateHp)));
}

void StatusGaugeUI::OnUpdateHp(int32_t hp, int32_t hpMax) {
    if (!managed::IsAlive(this)) return;  // destroyed at 0; its status still calls
    set_HPMax(hpMax);
    set_HP(hp);
    // Any hit-point change brings a hidden gauge back, and BaseLateUpdate later hides it again. At
    // 0 or below, the whole gauge object is destroyed instead.
    set_IsVisible(true);
    if (hp < 1) MorvaEngine::Object::Destroy(get_gameObject());
}

void StatusGaugeUI::BaseLateUpdate() {
    if (!IsDynamic || !Target || !get_IsVisible()) return;
    // Time adds up only while the gauge is visible, because the line above returns otherwise. It
    // goes back to zero on hiding, so the next showing starts a full count.
    timeBeforeHide += MorvaEngine::Time::get_deltaTime();
    if (!IsAlwaysVisible && timeBeforeHide >= timeToHide) {
        timeBeforeHide = 0;
        set_IsVisible(false);
        return;
    }
    UIController* ui = UIController::get_Instance();
    MorvaEngine::Camera* uiCamera = ui != nullptr ? ui->get_UICamera() : nullptr;
    MorvaEngine::Camera* mainCamera = MorvaEngine::Camera::get_main();
    if (mainCamera == nullptr) {
        // Camera::get_main finds only an enabled camera tagged as the main one, so the battle
        // controller's camera serves as the fallback.
        if (Controller* controller = Controller::get_Instance()) mainCamera = controller->get_MainCamera();
    }
    if (uiCamera == nullptr || mainCamera == nullptr) return;
    // The character and the gauge are seen by different cameras, so the screen is the common
    // ground: the main camera turns the world position into a screen point, and the UI camera
    // turns that into a position in its own space. The point's depth, measured from the main
    // camera, is carried along.
    get_transform()->set_position(uiCamera->ScreenToWorldPoint(mainCamera->WorldToScreenPoint(Target->get_position())));
}

MORVA_BIND(UIController) {
    MORVA_FIELD(LoadingUI);
    MORVA_FIELD(FadeUI);
    MORVA_FIELD(UICamera);
    MORVA_FIELD(GaugeUI);
}
MORVA_BIND(ChargeButton) {
    MORVA_FIELD(buttonOff);
    MORVA_FIELD(coolTimeLabel);
    MORVA_FIELD(AttackCoolTime);
    MORVA_METHOD(SetUp);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(ChargeStart);
    MORVA_METHOD(ChargeEnd);
}
MORVA_BIND(ChargeExButton) {
    MORVA_FIELD(buttonOff);
    MORVA_FIELD(isEnabled);
    MORVA_FIELD(characterStatus);
    MORVA_METHOD(Start);
    MORVA_PROPERTY(IsEnabled);
    MORVA_PROPERTY(CharacterStatus);
    MORVA_METHOD(ExGaugeEmpty);
    MORVA_METHOD(ExGaugeFull);
}
MORVA_BIND(AttackUI) {
    MORVA_FIELD(OnAttackButtonPressed);
    MORVA_FIELD(OnHeavyAttack1ButtonPressed);
    MORVA_FIELD(OnHeavyAttack2ButtonPressed);
    MORVA_FIELD(OnHeavyAttack3ButtonPressed);
    MORVA_FIELD(OnEXButtonPressed);
    MORVA_FIELD(isLeftHanded);
    MORVA_FIELD(attackButton);
    MORVA_FIELD(heavyAttack1Button);
    MORVA_FIELD(heavyAttack2Button);
    MORVA_FIELD(heavyAttack3Button);
    MORVA_FIELD(exButton);
    MORVA_FIELD(heavyAttack1ChargeButton);
    MORVA_FIELD(heavyAttack2ChargeButton);
    MORVA_FIELD(heavyAttack3ChargeButton);
    MORVA_FIELD(exBombs);
    MORVA_FIELD(IsAttackButtonPressing);
    MORVA_METHOD(SetUp);
    MORVA_METHOD(RepositionAttackButton);
    MORVA_METHOD(SetCoolTimeToHeavyAttack);
    MORVA_METHOD(HideAllAttackButtons);
    MORVA_METHOD(HideAllHeavyAttacksButtons);
    MORVA_METHOD(Update);
    MORVA_METHOD(AttackButtonPressed);
    MORVA_METHOD(AttackButtonReleased);
    MORVA_METHOD(SpecialAttack1ButtonPressed);
    MORVA_METHOD(SpecialAttack2ButtonPressed);
    MORVA_METHOD(SpecialAttack3ButtonPressed);
    MORVA_METHOD(EXButtonPressed);
    MORVA_GETTER(heavyAttackButtons);
    MORVA_GETTER(heavyAttackChargeButtons);
    MORVA_GETTER(attackButtons);
}
MORVA_BIND(StatusGaugeUI) {
    MORVA_FIELD(Owner);
    MORVA_METHOD(Create);
    MORVA_METHOD(Setup);
    // Bound as virtual, unlike the other two methods here.
    MORVA_METHOD(BaseLateUpdate, managed::kVirtualMethod);
}

}  // namespace Vantor::Games::CoQuestBattle::Core::UI
