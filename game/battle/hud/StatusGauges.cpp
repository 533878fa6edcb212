/*
 * Pushes battle state into the quest HUD's widgets, partly when a CharacterStatus reports a change
 * and partly each frame. A status calls its OnUpdated handlers, which lead to StatusUI::UpdateUI
 * or the virtual GaugeUI::StatusUpdated; these copy HP, level and element into labels and sprite
 * fills. The frame callbacks then handle what needs time: the trailing bar, the heal number, the
 * cool-time shadow, gauge hiding and the placing of widgets over their characters. StatusUI
 * replaces the status's handler while a gauge adds its own, so a panel must be bound before gauges
 * are created for the same status. The bindings at the end list the members for the managed side.
 */
#include "game/battle/hud/StatusGauges.h"

#include <span>
#include <string>

#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/CoolTime.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/GameConstant.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/store/MConstant.h"
#include "game/model/CharacterModel.h"
#include "game/model/ObtainableThings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/anim/TweenColor.h"
#include "ui-toolkit/core/anim/UITweener.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Games::QuestBattle::UI {
namespace {
using MorvaEngine::Vector3;

System::String* S(const std::string& text) { return System::String::New(text); }

// Builds the atlas name from the enum's number, so a type with value 2 gives "ch_element_2_m";
// renumbering the enum would change which sprite is picked.
System::String* ElementSprite(::Vantor::Common::CharacterElementType type) {
    return S("ch_element_" + std::to_string(int32_t(type)) + "_m");
}

// For constants the HUD can't do without: a missing id throws here, naming it, instead of failing
// later on a null pointer. BossGaugeUI::Initialize has a fallback and so loads its constant
// directly.
Model::Orvels::MConstant* RequiredConstant(const char* id) {
    Model::Orvels::MConstant* constant = Model::Orvels::MConstant::LoadById(id);
    if (constant == nullptr) {
        managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("No constant %s", id);
    }
    return constant;
}

// The HUD's camera, through which widgets follow their characters; null outside a battle.
MorvaEngine::Camera* HudCamera() {
    // Looked up again on each call, so no camera is kept after its battle; callers must skip their
    // frame when this gives null.
    UIController* hud = UIController::get_Instance();
    return hud != nullptr ? hud->CurrentUICamera.Get() : nullptr;
}

// Converts before dividing, since integer division would give 0 for any partial bar: 30 of 120
// gives 0.25. A maximum of 0, as before the first status, gives an empty bar.
float Ratio(int32_t part, int32_t whole) { return whole == 0 ? 0.0f : float(part) / float(whole); }
}  // namespace

// ---- StatusUI ----

void StatusUI::Awake() {
    // Unreadable: the trail keeps its 0 and stays where the gauge was.
    ::Vantor::Common::StoredValues::TryReadSingle(
        RequiredConstant("quest.ui.hp_background_reduction_speed")->get_Value(), hpBackGroundReductionSpeed,
        "the master constant quest.ui.hp_background_reduction_speed", "the hit point trail stands still");
}

// Binds by assigning both handlers, which drops whatever was subscribed to this status before,
// gauges included. The closing UpdateUI fills the panel at once instead of waiting for the first
// change.
void StatusUI::set_CharacterStatus(CharacterStatus* value) {
    if (value == nullptr) managed::ThrowNullReference();
    healPoints->get_gameObject()->SetActive(false);
    StatusUI* self = this;
    value->OnUpdated = managed::NewDelegate<CharacterStatus::UpdatedHandler>(
        [self](CharacterStatus* status) { self->UpdateUI(status); });
    value->OnHeal = managed::NewDelegate<CharacterStatus::HealHandler>(
        [self](int32_t points, bool isSoulSkill) { self->DisplayHealPoints(points, isSoulSkill); });
    UpdateUI(value);
}

// Stores the status first because the refresh steps below take no argument and read
// characterStatus. It is also the OnUpdated handler, so every part is redrawn whichever value
// changed.
void StatusUI::UpdateUI(CharacterStatus* status) {
    characterStatus = status;
    UpdatePortrait();
    UpdateHPBar();
    UpdateHPPoints();
    UpdateCharacterElement();
    UpdateLevelLabel();
}

void StatusUI::UpdatePortrait() {
    Model::CharacterModel* model = characterStatus->CharaModel;
    if (model == nullptr) managed::ThrowNullReference();
    // Initialize comes before get_Thumbnail, whose view is then set to its quest look; a holder
    // that still has no view is treated as an error.
    holder->Initialize(static_cast<Model::IObtainableThings*>(model->get_Master()));
    ::Vantor::Common::CommonThumbnailView* view = holder->get_Thumbnail();
    if (view == nullptr) managed::ThrowNullReference();
    view->SetQuestThumbnail();
    // The mask marks a character with no HP left, and a later update with HP above 0 takes it off
    // again.
    view->VisibleMask(characterStatus->get_HP() == 0);
}

// Works with UpdateHPBackground to show damage as a trail. When HP drops from 80% to 50%, a trail
// at or below 0.8 is first put at 0.8, then the bar jumps to 0.5 and the trail sinks towards it
// over the next frames. A second hit during that time leaves the higher trail where it is.
void StatusUI::UpdateHPBar() {
    // Has to be read before the new fill is set below, or the trail would start at the new value
    // and show no damage.
    const float before = hp_bar->get_fillAmount();
    // A heal never leaves the trailing bar below the bar itself.
    if (hp_bar_background && hp_bar_background->get_fillAmount() <= before) hp_bar_background->set_fillAmount(before);
    hp_bar->set_fillAmount(Ratio(characterStatus->get_HP(), characterStatus->get_HPMax()));
    // Listeners get the current HP on each refresh, even when only the level or another value
    // changed.
    if (OnHpUpdated != nullptr) OnHpUpdated->Invoke(characterStatus->get_HP());
}

// Lowers the trail by a share of the bar per second: at speed 0.1, going from 0.8 to 0.5 takes
// about three seconds. When the trail has reached the bar or lies under it, as after a heal, it
// snaps to the bar's fill; this also corrects a last step that went slightly too far.
void StatusUI::UpdateHPBackground() {
    if (!hp_bar_background) return;
    const float fill = hp_bar->get_fillAmount();
    const float trailing = hp_bar_background->get_fillAmount();
    if (trailing - fill <= 0) {
        hp_bar_background->set_fillAmount(fill);
    } else {
        hp_bar_background->set_fillAmount(trailing - hpBackGroundReductionSpeed * MorvaEngine::Time::get_deltaTime());
    }
}

void StatusUI::UpdateHPPoints() {
    if (!hp_points) return;
    hp_points->set_text(
        S(std::to_string(characterStatus->get_HP()) + " / " + std::to_string(characterStatus->get_HPMax())));
}

void StatusUI::UpdateCharacterElement() {
    if (characterElementTypeSprite)
        characterElementTypeSprite->set_spriteName(ElementSprite(characterStatus->get_CharacterElementType()));
}

void StatusUI::UpdateLevelLabel() {
    if (levelLabel) levelLabel->set_text(S("Lv." + std::to_string(characterStatus->get_Level())));
}

// Shows the number and lets HealEffectUpdate hide it again. The elapsed time is not reset here, so
// a heal that arrives 1.5 seconds into another's display replaces the text and stays for the
// remaining half second. Soul skill heals also get an effect on the portrait.
void StatusUI::DisplayHealPoints(int32_t points, bool isSoulSkill) {
    healPoints->set_text(S("+" + std::to_string(points)));
    healPoints->get_gameObject()->SetActive(true);
    isHealing = true;
    if (!isSoulSkill) return;
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    // The effect is only decoration: without a manager or a loaded object the heal number still
    // shows.
    if (effects == nullptr) return;
    MorvaEngine::Transform* holderTransform = holder->get_transform();
    MorvaEngine::GameObject* fx = effects->EmitFromABForUI(
        MORVA_LITERAL("Effects/Game/Common/Battle/FX_SOE/FX_SOE_002"), holderTransform->get_localPosition());
    if (fx == nullptr) return;
    MorvaEngine::Transform* t = fx->get_transform();
    // Parented before scale and position are set, because both are local values and only mean the
    // intended place once the holder is the parent.
    t->set_parent(holderTransform);
    t->set_localScale(Vector3{1, 1, 1});
    UIWidget* widget = holder->get_ThumbnailWidget();
    // Without a widget both sizes are 0 and the effect sits at the holder's origin. The halves
    // below are integer divisions, so a width of 101 gives 50.
    const int32_t w = widget != nullptr ? widget->get_width() : 0;
    const int32_t h = widget != nullptr ? widget->get_height() : 0;
    // The lower right corner of the thumbnail.
    t->set_localPosition(Vector3{float(w / 2), -float(h / 2), 0});
}

// The three steps are independent of each other; the cool time needs a bound status, while the
// trail and the heal number only use the panel's own widgets and timers.
void StatusUI::Update() {
    UpdateCoolTime();
    UpdateHPBackground();
    HealEffectUpdate(MorvaEngine::Time::get_deltaTime());
}

void StatusUI::UpdateCoolTime() {
    // The shadow keeps its last fill once the character has no HP, and is left alone until both a
    // cool time and a status are set.
    if (coolTime == nullptr || characterStatus == nullptr || characterStatus->get_HP() == 0) return;
    thumbShadowSprite->set_fillAmount(coolTime->get_ChargeProgressCharacterCT());
}

void StatusUI::HealEffectUpdate(float dt) {
    if (!isHealing) return;
    currentHealEffectTime += dt;
    // Resetting the time together with the flag gives the next heal its full display time.
    if (currentHealEffectTime > healEffectTime) {
        currentHealEffectTime = 0;
        isHealing = false;
        healPoints->get_gameObject()->SetActive(false);
    }
}

// ---- GaugeUI ----

GaugeUI* GaugeUI::CreateGaugeUI(System::String* prefabPath, MorvaEngine::Transform* parent,
                                MorvaEngine::Transform* target, CharacterStatus* status) {
    // Checked before anything is loaded, so a null status leaves no half-built gauge in the scene.
    if (status == nullptr) managed::ThrowNullReference();
    MorvaEngine::GameObject* go = Managers::EffectManager::I18nLoadGameObject(prefabPath);
    if (go == nullptr) managed::ThrowNullReference();
    MorvaEngine::Transform* t = go->get_transform();
    // The parent comes first, since the scale and position that follow are relative to it.
    t->set_parent(parent);
    t->set_localScale(Vector3{1, 1, 1});
    t->set_localPosition(Vector3{0, 0, 0});
    // A component already on the prefab is kept along with the sprites and labels assigned to it.
    // One added here has those references unset, which is why the setters test them before use.
    GaugeUI* gauge = go->GetComponent<GaugeUI>();
    if (gauge == nullptr) gauge = go->AddComponent<GaugeUI>();
    gauge->Target = target;
    gauge->set_CharacterElementType(status->get_CharacterElementType());
    gauge->set_Level(status->get_Level());
    // The virtual update, so a boss gauge hears with its own.
    status->OnUpdated =
        managed::Combine(status->OnUpdated, managed::NewDelegate<CharacterStatus::UpdatedHandler>(
                                                [gauge](CharacterStatus* s) { gauge->StatusUpdated(s); }));
    // Fills and shows the gauge at once; for a BossGaugeUI this first call also builds its bars.
    gauge->StatusUpdated(status);
    return gauge;
}

// Sets the starting state from the flag: a gauge that isn't always visible is put away here until
// a status update shows it.
void GaugeUI::Start() { set_IsVisible(IsAlwaysVisible); }

// Follows the target by projecting its world position to the screen with the main camera and back
// to the world with the HUD's. A gauge that isn't dynamic returns at once, so it is neither moved
// nor timed out here.
void GaugeUI::BaseLateUpdate() {
    if (!IsDynamic || !Target) return;
    MorvaEngine::Camera* uiCamera = HudCamera();
    MorvaEngine::Camera* mainCamera = MorvaEngine::Camera::get_main();
    // Time counts only in frames where both cameras exist and the gauge is visible, so hidden
    // frames don't use up the next display.
    if (uiCamera == nullptr || mainCamera == nullptr || !get_IsVisible()) return;
    // Status updates do not restart the count: a gauge hides three seconds after it was first shown.
    timeBeforeHide += MorvaEngine::Time::get_deltaTime();
    if (!IsAlwaysVisible && timeBeforeHide >= timeToHide) {
        timeBeforeHide = 0;
        set_IsVisible(false);
        // Returning keeps the placement below from pulling the gauge back from its hide position
        // in the same frame.
        return;
    }
    get_transform()->set_position(uiCamera->ScreenToWorldPoint(mainCamera->WorldToScreenPoint(Target->get_position())));
}

// Sets the maximum before the HP because both setters redraw: going from 50/100 to 80/200 passes
// through 0.25 and ends at the right 0.4. Overrides depend on the same order.
void GaugeUI::StatusUpdated(CharacterStatus* status) {
    if (status == nullptr) managed::ThrowNullReference();
    set_HPMax(status->get_HPMax());
    set_HP(status->get_HP());
    set_IsVisible(true);
}

void GaugeUI::SetFill(float value) {
    if (gaugeForeground) gaugeForeground->set_fillAmount(value);
}

void GaugeUI::set_HPMax(int32_t value) {
    hpMax = value;
    SetFill(Ratio(hp, hpMax));
}

// Damage beyond the remaining HP counts as 0, so the fill doesn't turn negative. There is no upper
// limit here; HP above the maximum gives a ratio above 1.
void GaugeUI::set_HP(int32_t value) {
    hp = value < 0 ? 0 : value;
    SetFill(Ratio(hp, hpMax));
}

void GaugeUI::set_IsVisible(bool value) {
    isVisible = value;
    SetVisible(value);
}

// Hides by moving the gauge to hidePosition and leaves its object active. Showing does nothing
// here, because BaseLateUpdate places a visible gauge over its target.
void GaugeUI::SetVisible(bool value) {
    if (!value) get_transform()->set_localPosition(hidePosition);
}

// The string is stored even without a label, so the getter works for gauges that show no name.
void GaugeUI::set_NameLabel(System::String* value) {
    nameLabelStr = value;
    if (nameLabel) nameLabel->set_text(value);
}

void GaugeUI::set_Level(int32_t value) {
    level = value;
    if (levelLabel) levelLabel->set_text(S("Lv." + std::to_string(value)));
}

void GaugeUI::set_CharacterElementType(::Vantor::Common::CharacterElementType value) {
    characterElementType = value;
    if (characterElementTypeSprite) characterElementTypeSprite->set_spriteName(ElementSprite(value));
}

// Removes the whole game object with its sprites and labels, not just this component.
void GaugeUI::DestroyGaugeUI() { MorvaEngine::Object::Destroy(get_gameObject()); }

// ---- BossGaugeUI ----

float BossGauge::CalcFillAoumnt(int32_t value) const {
    // Fill within this bar's own range: HP 400 in the bar from 250 to 500 gives 150/250, or 0.6.
    return hpMax == hpMin ? 0.0f : float(value - hpMin) / float(hpMax - hpMin);
}

void BossGaugeUI::StatusUpdated(CharacterStatus* status) {
    if (status == nullptr) managed::ThrowNullReference();
    // The bars are built on the first status, since their ranges need the boss's maximum. They are
    // built once; a later maximum doesn't change them.
    if (gaugeList == nullptr) Initialize(status);
    // The inherited setter draws HP against the whole maximum; set_HP must follow so that the fill
    // of the current bar replaces it.
    set_HPMax(status->get_HPMax());
    set_HP(status->get_HP());
    // A beaten boss loses its gauge entirely, and the early return keeps it from being shown
    // again.
    if (hp < 1) {
        MorvaEngine::Object::Destroy(get_gameObject());
        return;
    }
    set_IsVisible(true);
}

// Splits the maximum into equal bars, with index 0 for the lowest HP. With a maximum of 1000 and a
// constant of 400, three bars are needed; each covers 333 HP, giving (0, 333], (333, 666] and
// (666, 1000]. The constant thus decides how many bars there are, not their exact width.
void BossGaugeUI::Initialize(CharacterStatus* status) {
    const int32_t max = status->get_HPMax();
    Model::Orvels::MConstant* constant = Model::Orvels::MConstant::LoadById("boss_hp_gauge_split_num");
    int32_t perBarUnit = 0;
    // Zeroed again on failure so that a missing or unparsable value takes the single-bar path
    // below.
    if (constant == nullptr || !managed::corlib::TryParseInt32(constant->get_Value(), perBarUnit)) perBarUnit = 0;
    int32_t bars = 1;
    if (perBarUnit <= 0 || max < 1) {
        // A division by zero or a bar count of 0 would follow; one bar covers the whole maximum instead.
        MorvaEngine::Debug::LogError(S("boss gauge: one bar (split constant " + std::to_string(perBarUnit) +
                                       ", HP maximum " + std::to_string(max) + ")"));
    } else {
        // Rounds up, so a remainder gets a bar of its own: 1000 by 300 gives 4. The cap then
        // limits the count; 1000 by 100 would need 10 and with a cap of 5 gets five bars of 200.
        const int32_t count = max / perBarUnit + (max % perBarUnit != 0 ? 1 : 0);
        bars = count < maxGaugeNum ? count : maxGaugeNum;
    }
    splitHPNum = max / bars;
    // The pattern is "gauge_boss{0}" when unset; a prefab that leaves it out reads it back empty, which names no
    // sprite (the bar drew nothing, or the atlas's first sprite in white): the default then too.
    System::String* pattern =
        !System::String::IsNullOrEmpty(spriteNameBossGauge) ? spriteNameBossGauge : MORVA_LITERAL("gauge_boss{0}");
    gaugeList = managed::New<System::Collections::Generic::List<BossGauge*>>();
    for (int32_t i = 0; i < bars; ++i) {
        // The last bar ends at the true maximum and takes in what the integer division dropped;
        // otherwise full HP could lie above all bars.
        const int32_t top = i == bars - 1 ? max : (i + 1) * splitHPNum;
        // Sprite numbers start at 1, so with the default pattern the lowest bar uses
        // "gauge_boss1".
        System::Object* number = managed::Box(i + 1);
        System::String* sprite = managed::corlib::StringFormat(pattern, std::span<System::Object* const>(&number, 1));
        gaugeList->Add(managed::New<BossGauge>(top, i * splitHPNum, sprite));
    }
    // Starts at the highest bar, as for a boss at full HP; the set_HP that follows in
    // StatusUpdated can move it down by one.
    currentGaugeIndex = bars - 1;
    currentGauge = gaugeList->get_Item(currentGaugeIndex);
    SetFrontGauge();
    SetGaugeBackGround();
}

void BossGaugeUI::SetFrontGauge() { gaugeForeground->set_spriteName(currentGauge->spriteName); }

// Puts the next lower bar's sprite behind the current one, so it appears as the front bar empties.
// The lowest bar has nothing beneath it, so the background is switched off.
void BossGaugeUI::SetGaugeBackGround() {
    if (currentGaugeIndex > 0) {
        GaugeBackGround->get_gameObject()->SetActive(true);
        GaugeBackGround->set_spriteName(gaugeList->get_Item(currentGaugeIndex - 1)->spriteName);
    } else {
        GaugeBackGround->get_gameObject()->SetActive(false);
    }
}

// Picks the bar, then fills it. With bars of 250, going from HP 600 to 400 leaves (500, 750] for
// (250, 500] and fills it to 0.6. At exactly 500 the bar also changes, since the lower limit is
// exclusive, and the new one is full.
void BossGaugeUI::set_HP(int32_t value) {
    hp = value < 0 ? 0 : value;
    if (currentGauge == nullptr) return;  // before the first status update
    // One bar per update: a hit that skips a bar shows the next one empty until the next update.
    if (!currentGauge->IsEffectiveGauge(hp) && currentGaugeIndex > 0) {
        --currentGaugeIndex;
        currentGauge = gaugeList->get_Item(currentGaugeIndex);
        SetGaugeSprite();
    }
    SetFill(currentGauge->CalcFillAoumnt(hp));
}

// ---- LowHPWarningEffect ----

void LowHPWarningEffect::Start() {
    lowHPWarningTopSprite->get_gameObject()->SetActive(false);
    lowHPWarningBottomSprite->get_gameObject()->SetActive(false);
}

// Can be called repeatedly while the warning is up: the sprites are simply activated again, and
// the check on the top tween prevents a second pair from being added.
void LowHPWarningEffect::Show() {
    lowHPWarningTopSprite->get_gameObject()->SetActive(true);
    lowHPWarningBottomSprite->get_gameObject()->SetActive(true);
    if (topTweenColor) return;
    auto pulse = [](UISprite* sprite) {
        auto* tween = sprite->get_gameObject()->AddComponent<TweenColor>();
        tween->from = MorvaEngine::Color{1, 1, 1, 1};
        tween->to = MorvaEngine::Color{1, 1, 1, 0};
        // Runs back and forth between opaque and transparent white, so the border keeps pulsing
        // until Hide removes the tween.
        tween->style = UITweenerStyle::PingPong;
        return tween;
    };
    topTweenColor = pulse(lowHPWarningTopSprite.operator->());
    bottomTweenColor = pulse(lowHPWarningBottomSprite.operator->());
}

// Destroys the tweens as well as hiding the sprites. Clearing the references lets the next Show
// get past its check and add new ones.
void LowHPWarningEffect::Hide() {
    lowHPWarningTopSprite->get_gameObject()->SetActive(false);
    lowHPWarningBottomSprite->get_gameObject()->SetActive(false);
    if (topTweenColor) MorvaEngine::Object::Destroy(topTweenColor.Get());
    if (bottomTweenColor) MorvaEngine::Object::Destroy(bottomTweenColor.Get());
    topTweenColor = nullptr;
    bottomTweenColor = nullptr;
}

// ---- BuffItemsUI ----

void BuffItemsUI::InitAllIcons() {
    for (UISprite* icon : {buffIconExpSprite.Get(), buffIconHpSprite.Get(), buffIconCriticalSprite.Get(),
                           buffIconAttackSprite.Get(), buffIconDefenceSprite.Get(), buffIconFrindSprite.Get()})
        SetDisableIcon(icon);
}

// Packs the active icons from the left in list order, then the friend, then the experience item.
// The list {2, 9, 1} with both flags set gives attack at 0, HP at 28, friend at 56 and experience
// at 84; the unknown 9 takes no slot.
void BuffItemsUI::SetBuffItemsIcon(bool bringFriend, bool useExpUpItem,
                                   System::Collections::Generic::List<int32_t>* itemList) {
    // Clears the previous selection first, since the code below only turns icons on.
    InitAllIcons();
    int32_t p = 0;
    if (itemList != nullptr) {
        for (int32_t id : *itemList) {
            UISprite* icon = id == 1   ? buffIconHpSprite.Get()
                             : id == 2 ? buffIconAttackSprite.Get()
                             : id == 3 ? buffIconDefenceSprite.Get()
                             : id == 4 ? buffIconCriticalSprite.Get()
                                       : nullptr;
            // Separates two causes of a null icon: a known id whose sprite isn't assigned is an
            // error, while an id outside 1 to 4 is skipped.
            if (icon == nullptr && id >= 1 && id <= 4) managed::ThrowNullReference();
            if (icon == nullptr) continue;
            SetEnableIcon(p++, icon);
        }
    }
    if (bringFriend) SetEnableIcon(p++, buffIconFrindSprite.Get());
    // The last slot, so p isn't advanced; an icon added after this one needs the increment.
    if (useExpUpItem) SetEnableIcon(p, buffIconExpSprite.Get());
}

void BuffItemsUI::SetEnableIcon(int32_t indexNumber, UISprite* sprite) {
    if (sprite == nullptr) managed::ThrowNullReference();
    sprite->set_alpha(1);
    sprite->get_transform()->set_localPosition(Vector3{float(indexNumber * BetweenWidth), 0, 0});
}

// Hides through alpha and leaves the object active, so SetEnableIcon only has to restore alpha and
// position.
void BuffItemsUI::SetDisableIcon(UISprite* sprite) {
    if (sprite == nullptr) managed::ThrowNullReference();
    sprite->set_alpha(0);
    sprite->get_transform()->set_localPosition(Vector3{0, 0, 0});
}

// ---- FriendName ----

void FriendName::Init(MorvaEngine::Transform* t, System::String* name, float y) {
    target = t;
    upY = y;
    nameLabel->set_text(name);
    set_IsVisible(false);
}

void FriendName::set_IsVisible(bool value) {
    isVisible = value;
    nameLabel->get_gameObject()->SetActive(value);
}

void FriendName::LateUpdate() {
    if (!isVisible || !target) return;
    MorvaEngine::Camera* uiCamera = HudCamera();
    MorvaEngine::Camera* mainCamera = MorvaEngine::Camera::get_main();
    if (uiCamera == nullptr || mainCamera == nullptr) return;
    const Vector3 at = target->get_position();
    // The height is added in the world before projection, so upY is in world units and its size on
    // screen depends on the main camera.
    get_transform()->set_position(
        uiCamera->ScreenToWorldPoint(mainCamera->WorldToScreenPoint(Vector3{at.x, at.y + upY, at.z})));
}

}  // namespace Vantor::Games::QuestBattle::UI

namespace ui = Vantor::Games::QuestBattle::UI;

// Lists the members by name for the managed side, so a member that is renamed or added in the
// class must be changed here too.
MORVA_BIND(ui::StatusUI) {
    MORVA_FIELD(OnHpUpdated);
    MORVA_FIELD(holder);
    MORVA_FIELD(thumbShadowSprite);
    MORVA_FIELD(hp_bar);
    MORVA_FIELD(hp_bar_background);
    MORVA_FIELD(hp_points);
    MORVA_FIELD(healPoints);
    MORVA_FIELD(characterElementTypeSprite);
    MORVA_FIELD(levelLabel);
    MORVA_FIELD(isHealing);
    MORVA_FIELD(healEffectTime);
    MORVA_FIELD(currentHealEffectTime);
    MORVA_FIELD(characterStatus);
    MORVA_FIELD(hpBackGroundReductionSpeed);
    MORVA_FIELD(coolTime);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_PROPERTY(CharacterStatus);
    MORVA_PROPERTY(CoolTime);
    MORVA_METHOD(UpdateUI).Params("status");
    MORVA_METHOD(UpdatePortrait);
    MORVA_METHOD(UpdateHPBar);
    MORVA_METHOD(UpdateHPBackground);
    MORVA_METHOD(UpdateHPPoints);
    MORVA_METHOD(UpdateCharacterElement);
    MORVA_METHOD(UpdateLevelLabel);
    MORVA_METHOD(DisplayHealPoints).Params("points, isSoulSkill");
    MORVA_METHOD(UpdateCoolTime);
    MORVA_METHOD(HealEffectUpdate).Params("dt");
}

// The portraits are set in the scene and read through the getters.
MORVA_BIND(ui::CharacterStatusUI) {
    // Declared private to the managed side, although the C++ members are public.
    MORVA_FIELD(firstPortrait, managed::FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(secondPortrait, managed::FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(thirdPortrait, managed::FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(firstPortraitCenterSprite, managed::FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_GETTER(FirstPortrait);
    MORVA_GETTER(SecondPortrait);
    MORVA_GETTER(ThirdPortrait);
    MORVA_GETTER(FirstPortraitCenterSprite);
}

MORVA_BIND(ui::GaugeUI) {
    using namespace managed;
    MORVA_FIELD(Target);
    MORVA_FIELD(IsDynamic);
    MORVA_FIELD(IsAlwaysVisible);
    MORVA_FIELD(gaugeForeground);
    MORVA_FIELD(gaugeBackground);
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(levelLabel);
    MORVA_FIELD(characterElementTypeSprite);
    MORVA_FIELD(hidePosition);
    MORVA_FIELD(isVisible);
    MORVA_FIELD(hp);
    MORVA_FIELD(hpMax);
    MORVA_FIELD(timeBeforeHide);
    MORVA_FIELD(nameLabelStr);
    MORVA_FIELD(level);
    MORVA_FIELD(characterElementType);
    MORVA_METHOD(CreateGaugeUI).Params("prefabPath, parent, target, status");
    MORVA_METHOD(Start);
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(BaseLateUpdate, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(StatusUpdated, MethodAttr::Public | MethodAttr::Virtual).Params("status");
    // HP and IsVisible are bound as separate virtual methods because subclasses override them; the
    // plain pairs below are bound as properties.
    MORVA_METHOD(get_HP, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(set_HP, MethodAttr::Public | MethodAttr::Virtual).Params("value");
    MORVA_METHOD(get_IsVisible, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(set_IsVisible, MethodAttr::Public | MethodAttr::Virtual).Params("value");
    MORVA_PROPERTY(HPMax);
    MORVA_PROPERTY(NameLabel);
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(CharacterElementType);
    MORVA_METHOD(SetVisible).Params("value");
    MORVA_METHOD(DestroyGaugeUI);
}

MORVA_BIND(ui::EnemyGaugeUI) {
    using namespace managed;
    MORVA_METHOD(get_IsVisible, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(set_IsVisible, MethodAttr::Public | MethodAttr::Virtual).Params("value");
}

MORVA_BIND(ui::BossGauge) {
    MORVA_FIELD(hpMax);
    MORVA_FIELD(hpMin);
    MORVA_FIELD(spriteName);
    MORVA_GETTER(HPMax);
    MORVA_GETTER(MinHP);
    MORVA_GETTER(SpriteName);
    // The names given to Params are separate from the C++ ones; the parameter is called value in
    // the class.
    MORVA_METHOD(IsEffectiveGauge).Params("hp");
    MORVA_METHOD(CalcFillAoumnt).Params("hp");
}

MORVA_BIND(ui::BossGaugeUI) {
    using namespace managed;
    MORVA_FIELD(GaugeBackGround);
    MORVA_FIELD(spriteNameBossGauge);
    MORVA_FIELD(maxGaugeNum);
    MORVA_FIELD(splitHPNum);
    MORVA_FIELD(gaugeList);
    MORVA_FIELD(currentGaugeIndex);
    MORVA_FIELD(currentGauge);
    // Overrides are bound again in the subclass, with the same virtual flags as in GaugeUI.
    MORVA_METHOD(StatusUpdated, MethodAttr::Public | MethodAttr::Virtual).Params("status");
    MORVA_METHOD(get_HP, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_METHOD(set_HP, MethodAttr::Public | MethodAttr::Virtual).Params("value");
    MORVA_METHOD(Initialize).Params("status");
    MORVA_METHOD(SetFrontGauge);
    MORVA_METHOD(SetGaugeBackGround);
    MORVA_METHOD(SetGaugeSprite);
}

MORVA_BIND(ui::LowHPWarningEffect) {
    MORVA_FIELD(lowHPWarningTopSprite);
    MORVA_FIELD(lowHPWarningBottomSprite);
    MORVA_FIELD(topTweenColor);
    MORVA_FIELD(bottomTweenColor);
    MORVA_METHOD(Start);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
}

MORVA_BIND(ui::BuffItemsUI) {
    MORVA_FIELD(buffIconExpSprite);
    MORVA_FIELD(buffIconHpSprite);
    MORVA_FIELD(buffIconCriticalSprite);
    MORVA_FIELD(buffIconAttackSprite);
    MORVA_FIELD(buffIconDefenceSprite);
    MORVA_FIELD(buffIconFrindSprite);
    MORVA_METHOD(InitAllIcons);
    MORVA_METHOD(SetBuffItemsIcon).Params("bringFriend, useExpUpItem, itemList");
    MORVA_METHOD(SetEnableIcon).Params("indexNumber, sprite");
    MORVA_METHOD(SetDisableIcon).Params("sprite");
}

MORVA_BIND(ui::FriendName) {
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(target);
    MORVA_FIELD(isVisible);
    MORVA_FIELD(upY);
    MORVA_METHOD(Init).Params("t, name, y");
    MORVA_PROPERTY(IsVisible);
    MORVA_METHOD(LateUpdate);
}
