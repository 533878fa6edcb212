/*
 * Declares widgets that hold references to sprites and labels and copy battle state into them.
 * StatusUI and the GaugeUI family are driven by a CharacterStatus: its change event sets the
 * values, and the frame callbacks animate or place the result. GaugeUI keeps its HP, visibility
 * and status handling virtual, so BossGaugeUI can swap the single fill for a list of BossGauge
 * ranges while creation and following stay shared. The remaining widgets know no status and show
 * what their caller passes in.
 */
#pragma once
// The quest HUD's character panels and gauges: a player character's panel (portrait, HP bar with the trailing
// damage bar, numbers, element, level, switch cool-time shadow, heal numbers), the portrait anchors, the HP
// gauges that follow characters (the boss's split into stacked bars), the low-HP border, the row of buff
// icons and the friend's name tag.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class Transform;
}
class TweenColor;
class UILabel;
class UISprite;
namespace Vantor::Common {
class CommonThumbnailHolder;
// The fixed underlying type lets GaugeUI hold the enum by value without its full definition.
enum class CharacterElementType : int32_t;
}  // namespace Vantor::Common
namespace Vantor::Games::QuestBattle::Battle {
class CoolTime;
}

namespace Vantor::Games::QuestBattle::UI {
class CharacterStatus;

// One player character's panel. Values change when the bound status reports an update; Update only
// advances the trail, the heal number and the cool-time shadow.
class StatusUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", StatusUI, MorvaEngine::MonoBehaviour)
  public:
    using HpHandler = Pinwale::Action<int32_t>;

    // The trailing bar's speed comes from "quest.ui.hp_background_reduction_speed"; KeyNotFoundException
    // without it.
    void Awake();
    void Update();

    CharacterStatus* get_CharacterStatus() const { return characterStatus; }
    // Binds the status, replacing its update and heal handlers with this panel's.
    void set_CharacterStatus(CharacterStatus* value);
    Battle::CoolTime* get_CoolTime() const { return coolTime; }
    // May stay null, in which case the shadow isn't touched.
    void set_CoolTime(Battle::CoolTime* value) { coolTime = value; }

    void UpdateUI(CharacterStatus* status);
    void UpdatePortrait();
    void UpdateHPBar();
    void UpdateHPBackground();
    void UpdateHPPoints();
    void UpdateCharacterElement();
    void UpdateLevelLabel();
    void DisplayHealPoints(int32_t points, bool isSoulSkill);
    void UpdateCoolTime();
    void HealEffectUpdate(float dt);

    // Optional; called with the current HP at the end of each bar refresh.
    HpHandler* OnHpUpdated = nullptr;
    // The holder, hp_bar and healPoints are used without a check and must be assigned. The
    // trailing bar, the HP numbers, the element sprite and the level label may be left out.
    managed::Ref<::Vantor::Common::CommonThumbnailHolder> holder;
    managed::Ref<UISprite> thumbShadowSprite;
    managed::Ref<UISprite> hp_bar;
    managed::Ref<UISprite> hp_bar_background;
    managed::Ref<UILabel> hp_points;
    managed::Ref<UILabel> healPoints;
    managed::Ref<UISprite> characterElementTypeSprite;
    managed::Ref<UILabel> levelLabel;
    bool isHealing = false;
    // Seconds a heal number stays up, measured by currentHealEffectTime while isHealing is set.
    float healEffectTime = 2.0f;
    float currentHealEffectTime = 0;
    CharacterStatus* characterStatus = nullptr;
    // Share of the full bar that the trail loses per second; 0 keeps it in place after damage.
    float hpBackGroundReductionSpeed = 0;
    Battle::CoolTime* coolTime = nullptr;
};

// Holds no logic; it only hands out the portrait sprites that other HUD code uses as anchors.
class CharacterStatusUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", CharacterStatusUI, MorvaEngine::MonoBehaviour)
  public:
    UISprite* get_FirstPortrait() const { return firstPortrait.Get(); }
    UISprite* get_SecondPortrait() const { return secondPortrait.Get(); }
    UISprite* get_ThirdPortrait() const { return thirdPortrait.Get(); }
    UISprite* get_FirstPortraitCenterSprite() const { return firstPortraitCenterSprite.Get(); }

    managed::Ref<UISprite> firstPortrait;
    managed::Ref<UISprite> secondPortrait;
    managed::Ref<UISprite> thirdPortrait;
    managed::Ref<UISprite> firstPortraitCenterSprite;
};

// An HP gauge that follows a target and hides itself after a while. Create it with CreateGaugeUI,
// which also subscribes it to the status.
class GaugeUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", GaugeUI, MorvaEngine::MonoBehaviour)
  public:
    static constexpr float timeToHide = 3.0f;

    // The status must not be null; a prefab path that loads nothing is a data error (NullReferenceException).
    static GaugeUI* CreateGaugeUI(System::String* prefabPath, MorvaEngine::Transform* parent,
                                  MorvaEngine::Transform* target, CharacterStatus* status);

    void Start();
    // Forwards to the virtual method, so a subclass changes the frame step by overriding
    // BaseLateUpdate.
    void LateUpdate() { BaseLateUpdate(); }
    virtual void BaseLateUpdate();
    virtual void StatusUpdated(CharacterStatus* status);
    virtual int32_t get_HP() { return hp; }
    virtual void set_HP(int32_t value);
    virtual bool get_IsVisible() { return isVisible; }
    virtual void set_IsVisible(bool value);
    int32_t get_HPMax() const { return hpMax; }
    void set_HPMax(int32_t value);
    System::String* get_NameLabel() const { return nameLabelStr; }
    void set_NameLabel(System::String* value);
    int32_t get_Level() const { return level; }
    void set_Level(int32_t value);
    ::Vantor::Common::CharacterElementType get_CharacterElementType() const { return characterElementType; }
    void set_CharacterElementType(::Vantor::Common::CharacterElementType value);
    // Only moves the gauge and leaves isVisible as it is; use set_IsVisible to keep the two in
    // step.
    void SetVisible(bool value);
    void DestroyGaugeUI();

    // Once this reference tests false, the gauge stops moving and its hide timer stops too.
    managed::Ref<MorvaEngine::Transform> Target;
    bool IsDynamic = true;
    bool IsAlwaysVisible = false;
    managed::Ref<UISprite> gaugeForeground;
    managed::Ref<UISprite> gaugeBackground;
    managed::Ref<UILabel> nameLabel;
    managed::Ref<UILabel> levelLabel;
    managed::Ref<UISprite> characterElementTypeSprite;
    // A local position, relative to the gauge's parent, that serves as the hidden state.
    MorvaEngine::Vector3 hidePosition{0, 1000, 0};
    bool isVisible = false;
    int32_t hp = 0;
    int32_t hpMax = 0;
    // Seconds shown so far; goes back to 0 when the time limit hides the gauge.
    float timeBeforeHide = 0;
    System::String* nameLabelStr = nullptr;
    int32_t level = 0;
    ::Vantor::Common::CharacterElementType characterElementType{};

  protected:
    // Takes a ratio from 0 to 1, for the whole HP here and for the current bar in BossGaugeUI.
    void SetFill(float value);
};

// Its overrides only call the base, so it behaves exactly like GaugeUI; the separate type gives
// enemy prefabs their own component.
class EnemyGaugeUI : public GaugeUI {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", EnemyGaugeUI, GaugeUI)
  public:
    bool get_IsVisible() override { return GaugeUI::get_IsVisible(); }
    void set_IsVisible(bool value) override { GaugeUI::set_IsVisible(value); }
};

// One bar of a boss gauge: the HP range it covers and the sprite that draws it.
class BossGauge : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", BossGauge, System::Object)
  public:
    BossGauge() = default;
    BossGauge(int32_t max, int32_t min, System::String* sprite) : hpMax(max), hpMin(min), spriteName(sprite) {}
    int32_t get_HPMax() const { return hpMax; }
    int32_t get_MinHP() const { return hpMin; }
    System::String* get_SpriteName() const { return spriteName; }
    // The lower limit is exclusive and the upper inclusive, so neighbouring bars don't overlap:
    // with (0, 250] and (250, 500], HP 250 belongs to the lower one.
    bool IsEffectiveGauge(int32_t value) const { return hpMin < value && value <= hpMax; }
    // 0 for a bar without width (a boss whose maximum is 0).
    float CalcFillAoumnt(int32_t value) const;

    int32_t hpMax = 0;
    int32_t hpMin = 0;
    System::String* spriteName = nullptr;
};

// Shows a boss's HP as stacked bars used up from the top one down, and destroys its own object
// when HP reaches 0.
class BossGaugeUI : public GaugeUI {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", BossGaugeUI, GaugeUI)
  public:
    void StatusUpdated(CharacterStatus* status) override;
    int32_t get_HP() override { return hp; }
    void set_HP(int32_t value) override;
    // A missing or non-positive split constant, or a maximum below 1, gives one bar (0, max] and one error line.
    void Initialize(CharacterStatus* status);
    void SetFrontGauge();
    void SetGaugeBackGround();
    void SetGaugeSprite() {
        SetFrontGauge();
        SetGaugeBackGround();
    }

    managed::Ref<UISprite> GaugeBackGround;
    System::String* spriteNameBossGauge = nullptr;  // "gauge_boss{0}" when unset
    // Upper limit on the bars; a boss that would need more gets wider ones instead.
    int32_t maxGaugeNum = 5;
    // HP per bar, rounded down; the top bar also takes the remainder.
    int32_t splitHPNum = 0;
    // Ordered from lowest to highest HP. Null until the first status update, which StatusUpdated
    // uses as the sign to build it.
    System::Collections::Generic::List<BossGauge*>* gaugeList = nullptr;
    int32_t currentGaugeIndex = 0;
    // The entry at currentGaugeIndex; the two must change together.
    BossGauge* currentGauge = nullptr;
};

// A pulsing border at the top and bottom; the tweens exist only between Show and Hide.
class LowHPWarningEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", LowHPWarningEffect, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void Show();
    void Hide();

    managed::Ref<UISprite> lowHPWarningTopSprite;
    managed::Ref<UISprite> lowHPWarningBottomSprite;
    // Also tells Show whether the pulse is already running.
    managed::Ref<TweenColor> topTweenColor;
    managed::Ref<TweenColor> bottomTweenColor;
};

class BuffItemsUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", BuffItemsUI, MorvaEngine::MonoBehaviour)
  public:
    // Local x distance between icon slots, so slot 2 lies at 56.
    static constexpr int32_t BetweenWidth = 28;

    void InitAllIcons();
    void SetBuffItemsIcon(bool bringFriend, bool useExpUpItem, System::Collections::Generic::List<int32_t>* itemList);
    void SetEnableIcon(int32_t indexNumber, UISprite* sprite);
    void SetDisableIcon(UISprite* sprite);

    managed::Ref<UISprite> buffIconExpSprite;
    managed::Ref<UISprite> buffIconHpSprite;
    managed::Ref<UISprite> buffIconCriticalSprite;
    managed::Ref<UISprite> buffIconAttackSprite;
    managed::Ref<UISprite> buffIconDefenceSprite;
    managed::Ref<UISprite> buffIconFrindSprite;
};

// A name tag that follows a character; call Init before showing it, since that sets the target and
// the text.
class FriendName : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", FriendName, MorvaEngine::MonoBehaviour)
  public:
    void Init(MorvaEngine::Transform* t, System::String* name, float y);
    bool get_IsVisible() const { return isVisible; }
    void set_IsVisible(bool value);
    void LateUpdate();

    managed::Ref<UILabel> nameLabel;
    managed::Ref<MorvaEngine::Transform> target;
    bool isVisible = false;
    float upY = 0;
};

}  // namespace Vantor::Games::QuestBattle::UI
