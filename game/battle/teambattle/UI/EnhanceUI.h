/*
 * Gives a battle intro's enhancement steps their components: data goes in through Setup methods
 * that take a TeamSetupInfo, and each animation is started by a call that takes a completion
 * action. EnhanceUI is the entry point and holds one title band plus a tactics panel and an
 * effects panel for each side, so a step is made of three animations whose ends are merged into
 * one callback. The title, a tactics panel and a single effect slot each keep an animator, its
 * finished-event bridge and the pending action together, so the action outlives the call that
 * passed it in. Effects nest one level deeper, from the side's panel to its slots to their stat
 * lines.
 */
#pragma once
// The enhancement steps of the team battle's intro: a title band, each side's tactics panel (sliding in
// from its own side) and each side's team effects (one to three mirrored slots with their stat lines).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class Animator;
class Texture;
}  // namespace MorvaEngine
namespace Vantor::Common {
class AnimatorFinishedEventBridge;
}
namespace Vantor::Model::Orvels {
class MTeamEffect;
}
class UILabel;
class UISprite;
class UITexture;
class UIWidget;

namespace Vantor::Games::TeamBattleCore::UI {

class TeamSetupInfo;

// One animator and one state name serve both steps, while the texture names, texture caches and
// completion actions come in pairs, one for tactics and one for team effects. Anything added for
// one step usually needs its twin for the other.
class EnhanceTitleUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", EnhanceTitleUI, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* AnimationStateName = "UI_BAT_003";

    EnhanceTitleUI();
    void Setup();
    void PlayTacticsAnimation(System::Action* callback);
    void PlayTeamEffectsAnimation(System::Action* callback);
    void OnFinishedTacticsAnimation();
    void OnFinishedTeamEffectsAnimation();
    void ReleaseTexture();

    managed::Ref<MorvaEngine::Animator> effectAnimator;
    managed::Ref<::Vantor::Common::AnimatorFinishedEventBridge> finishedEventBridge;
    managed::Ref<UITexture> hightlightTexture;
    managed::Ref<UITexture> effectTextTexture;
    System::String* tacticsTitleTextureName = nullptr;
    System::String* teamEffectsTitleTextureName = nullptr;
    // Each step has its own cached texture, so both titles can be held at the same time. Show
    // takes the texture itself rather than a name, which lets one routine serve both.
    managed::Ref<MorvaEngine::Texture> tacticsTextureCache;
    managed::Ref<MorvaEngine::Texture> teamEffectsTextureCache;
    // Kept apart from the team effects action below, so storing the callback of one step cannot
    // overwrite the one still pending for the other.
    managed::Ptr<System::Action> onCompletedTacticsAnimation;
    managed::Ptr<System::Action> onCompletedTeamEffectsAnimation;

  private:
    void Show(MorvaEngine::Texture* texture);
};

class TacticsEnhanceUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", TacticsEnhanceUI, MorvaEngine::MonoBehaviour)
  public:
    void Setup(TeamSetupInfo* info);
    void PlayAnimation(System::Action* callback);
    void OnFinishedAnimation();
    void CompleteAnimation();
    // The background of a tactic (1 to 3); empty for any other value.
    static System::String* BackgroundSpriteName(int32_t tactics);

    managed::Ref<UIWidget> widget;
    managed::Ref<UISprite> titleBg;
    managed::Ref<UILabel> titleLabel;
    managed::Ref<UILabel> descriptionLabel;
    managed::Ref<MorvaEngine::Animator> tacticsAnimator;
    managed::Ref<::Vantor::Common::AnimatorFinishedEventBridge> animatorBridge;
    managed::Ptr<System::Action> onCompletedAnimation;
    // Held per instance, where the title band uses a constant, so the panels of the two sides can
    // play different states. It is null until assigned.
    System::String* stateName = nullptr;
};

// One row of a slot: icon, attribute name and value. Setup receives the value as an integer
// although a label displays it, so turning it into text belongs here and not to the caller.
class TeamEffectsDescriptionItemUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", TeamEffectsDescriptionItemUI, MorvaEngine::MonoBehaviour)
  public:
    void Setup(System::String* icon, System::String* attribute, int32_t value);
    void SetActive(bool flag);

    managed::Ref<UISprite> iconSprite;
    managed::Ref<UILabel> attributeLabel;
    managed::Ref<UILabel> valueLabel;
};

// One effect slot. The effect is first flattened into Item records and the rows in
// descriptionItems display them; with five possible bonuses an effect yields at most five records.
// An effect with only attack and HP bonuses yields two, attack first.
class TeamEffectsSingleUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", TeamEffectsSingleUI, MorvaEngine::MonoBehaviour)
  public:
    // One stat line of an effect.
    class Item : public System::Object {
        // The nested type is registered under its slash-separated name, because the bare token
        // Item would not say which class it belongs to.
        MORVA_CLASS_NAMED("Vantor.Games.TeamBattleCore.UI", Item, "TeamEffectsSingleUI/Item", System::Object)
      public:
        System::String* AttributeName = nullptr;
        System::String* IconName = nullptr;
        int32_t Value = 0;
    };
    using ItemList = System::Collections::Generic::List<Item*>;

    TeamEffectsSingleUI();
    void Setup(bool isMine, Model::Orvels::MTeamEffect* effect);
    // One line per non-zero bonus, in the order attack, defence, HP, critical, skill points.
    static ItemList* GetDescriptionItemsFromModel(Model::Orvels::MTeamEffect* effect);
    void PlayAnimation(System::Action* callback);
    void OnFinishedAnimation();
    void CompleteAnimation();

    managed::Ref<UIWidget> widget;
    managed::Ref<UILabel> title;
    managed::Ptr<System::Collections::Generic::List<TeamEffectsDescriptionItemUI*>> descriptionItems;
    managed::Ref<MorvaEngine::Animator> teamEffectsAnimator;
    managed::Ref<::Vantor::Common::AnimatorFinishedEventBridge> animatorBridge;
    managed::Ptr<System::Action> onCompletedAnimation;
    System::String* stateName = nullptr;
};

// One side's group of effect slots. The slots sit in a list, and the offsets at the end of the
// class exist for groups of two and three, with none for a single slot.
class TeamEffectsEnhanceUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", TeamEffectsEnhanceUI, MorvaEngine::MonoBehaviour)
  public:
    TeamEffectsEnhanceUI();
    void Awake();
    void Setup(TeamSetupInfo* info);
    void AdjustPosition(bool isMine);
    void PlayAnimation(System::Action* callback);
    void CompleteAnimation();

    int32_t get_TeamEffectsCount();
    // Worked out from the count on each call instead of being stored, so the two cannot disagree:
    // a count of 0 gives true, a count of 1 gives false.
    bool get_IsSkipAnimation() { return get_TeamEffectsCount() == 0; }

    managed::Ptr<System::Collections::Generic::List<TeamEffectsSingleUI*>> teamEffectsSingles;
    // The three-slot offsets are larger than the two-slot ones below, 64 and 48 against 40 and 16.
    int32_t threeItemVirticalOffset = 64;
    int32_t threeItemHorizontalOffset = 48;
    int32_t twoItemVirticalOffset = 40;
    int32_t twoItemHorizontalOffset = 16;
};

// The buff items the player used, as icons on his panel.
class BuffItemsUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", BuffItemsUI, MorvaEngine::MonoBehaviour)
  public:
    BuffItemsUI();
    // TeamSetupInfo fills its buff items for the player's own side only; an opponent's info
    // carries an empty list, not a null one.
    void Setup(TeamSetupInfo* info);
    // The icon of a content type; empty for one without.
    static System::String* SpriteNameOf(System::String* contentType);
    float get_Alpha();
    void set_Alpha(float value);

    managed::Ref<UIWidget> widget;
    managed::Ptr<System::Collections::Generic::List<UISprite*>> buffItemSprites;
};

class EnhanceUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.UI", EnhanceUI, MorvaEngine::MonoBehaviour)
  public:
    void Setup(TeamSetupInfo* mine, TeamSetupInfo* opponent);
    void PlayTacticsAnimation(System::Action* callback);
    void PlayTeamEffectsAnimation(System::Action* callback);
    void CompleteTacticsAnimation();
    void CompleteTeamEffectsAnimation();
    void ReleaseTexture();

    // Skipping is asked for per side as well as for the whole step, since one side may have
    // effects while the other has none.
    bool get_IsSkipMyTeamTeamEffectsEnhance();
    bool get_IsSkipOpponentTeamTeamEffectsEnhance();
    bool get_IsSkipTeamEffectsEnhance();

    managed::Ref<EnhanceTitleUI> title;
    managed::Ref<TacticsEnhanceUI> myTeamTactics;
    managed::Ref<TacticsEnhanceUI> opponentTeamTactics;
    managed::Ref<TeamEffectsEnhanceUI> myTeamTeamEffects;
    managed::Ref<TeamEffectsEnhanceUI> opponentTeamTeamEffects;
    // Three stands for the title band plus one panel per side. The merged completion waits until
    // all have reported, so a step with fewer reports than expected would never reach its
    // callback.
    int32_t maxAnimationCount = 3;

  private:
    // One completion action for the three animations of a step: the callback once all have reported.
    System::Action* CountedCompletion(System::Action* callback);
};

}  // namespace Vantor::Games::TeamBattleCore::UI
