/*
 * Declares the popup as a scene that holds a view model and a command, plus a view with one
 * selector for each orb size. The view model publishes its values as bindable objects, which the
 * command and the view reach through the same view model pointer. Feeding calls on the command
 * report back through a bool action, while the scene's caller is served by an action that takes a
 * character. Orb sizes are passed as 0, 1 and 2, or as three amounts in that same order.
 */
#pragma once
// The exp-orb popup of the board's special node: counters for the small, medium and large exp orbs (hold to
// repeat, refused past what is held and once the maximum level's exp is reached), the level and exp preview, and
// the feeding request with its gauge animation; the board learns of every feeding through its callback.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
// The types declared from here on appear below only as pointers, handles and template arguments,
// so declarations are enough. Code that calls into them has to include their full headers.
template <class T>
class List;
}
namespace Pinwale {
template <class T>
class BindableObject;
template <class... A>
class Action;
}  // namespace Pinwale
namespace MorvaEngine {
class BoxCollider;
class GameObject;
class Texture2D;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
namespace Orvels {
class MCharacterLevelTable;
class MItem;
class MSoulPiece;
}  // namespace Orvels
}  // namespace Vantor::Model
namespace Vantor::Common {
class CommonThumbnailHolder;
}
class TweenAlpha;
class TweenWidth;
class UIButton;
class UILabel;
class UIProgressBar;
class UISprite;
class UITexture;

namespace Vantor::Menus::SoulPiece::View::PowerUp::Exp {

class ExpSelectionPopupView;

// State shared by the popup's parts. The getters are const and there are no setters, but they hand
// out pointers to mutable bindable objects, so a holder of the view model can still change the
// values inside. The three arrays run in parallel: index 1 is the medium orb, its chosen amount
// and its held amount.
class ExpSelectionPopupViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp.Exp", ExpSelectionPopupViewModel, System::Object)
  public:
    using CharacterValue = Pinwale::BindableObject<Model::CharacterModel*>;
    using TextureValue = Pinwale::BindableObject<MorvaEngine::Texture2D*>;
    using IntValue = Pinwale::BindableObject<int32_t>;
    using ItemValue = Pinwale::BindableObject<Model::Orvels::MItem*>;

    // The pointers start null and every other method declared here is const, so this constructor
    // is the one place in the class that can fill them.
    ExpSelectionPopupViewModel();

    CharacterValue* get_Character() const { return character; }
    TextureValue* get_ExpMaxBalloonTexture() const { return expMaxBalloonTexture; }
    IntValue* get_TotalExp() const { return totalExp; }
    ItemValue* get_SmallOrb() const { return orbs[0]; }
    ItemValue* get_MediumOrb() const { return orbs[1]; }
    ItemValue* get_LargeOrb() const { return orbs[2]; }
    IntValue* get_SmallOrbSelectionAmount() const { return selections[0]; }
    IntValue* get_MediumOrbSelectionAmount() const { return selections[1]; }
    IntValue* get_LargeOrbSelectionAmount() const { return selections[2]; }
    IntValue* get_SmallOrbPossession() const { return possessions[0]; }
    IntValue* get_MediumOrbPossession() const { return possessions[1]; }
    IntValue* get_LargeOrbPossession() const { return possessions[2]; }
    // By size: 0 small, 1 medium, 2 large.
    ItemValue* Orb(int32_t size) const { return orbs[size]; }
    // The size goes straight into the array without a range check, so it must be 0, 1 or 2.
    // Selection(2) returns the same object as get_LargeOrbSelectionAmount().
    IntValue* Selection(int32_t size) const { return selections[size]; }
    IntValue* Possession(int32_t size) const { return possessions[size]; }

  private:
    CharacterValue* character = nullptr;
    TextureValue* expMaxBalloonTexture = nullptr;
    IntValue* totalExp = nullptr;
    ItemValue* orbs[3] = {};
    IntValue* selections[3] = {};
    IntValue* possessions[3] = {};
};

class ExpSelectionPopupCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp.Exp", ExpSelectionPopupCommand, System::Object)
  public:
    using ResultAction = Pinwale::Action<Model::CharacterModel*>;
    using SuccessAction = Pinwale::Action<bool>;
    using IntList = System::Collections::Generic::List<int32_t>;

    ExpSelectionPopupCommand(ExpSelectionPopupViewModel* viewModel, Model::CharacterModel* character,
                             MorvaEngine::Texture2D* expMaxTexture, ResultAction* callback);
    // Sets no member, so the handles keep their empty default and the getters have nothing to
    // return until the fields are filled some other way.
    explicit ExpSelectionPopupCommand(managed::NoConstructorTag) {}

    void ApplyExpMaxBalloonTexture(MorvaEngine::Texture2D* texture);
    void ApplyCurrentItemToView();
    int32_t CalculateTotalExp();
    // Without a level-table row at or past the maximum level there is no cap.
    bool CheckLevelMax();
    // The three amounts share one type, so a call with two sizes swapped still compiles. The order
    // is small, medium, large, like the indexes 0, 1 and 2 of the view model.
    void StrengthenExp(int32_t small, int32_t medium, int32_t large, SuccessAction* success);
    // Both lists have the same type as well, so ids and quantities must be passed in this order.
    void UseSpecialNode(IntList* itemIds, IntList* quantities, SuccessAction* success);
    void UpdateCharacter();
    // The special node's template row: its orb items are the three exp orbs.
    Model::Orvels::MSoulPiece* get_SpecialSoulPiece() const { return specialSoulPiece.Get(); }
    Model::CharacterModel* get_Character() const { return character.Get(); }

  private:
    managed::Ptr<Model::Orvels::MSoulPiece> specialSoulPiece;
    managed::Ptr<ExpSelectionPopupViewModel> viewModel;
    managed::Ptr<Model::CharacterModel> character;
    managed::Ptr<Model::CharacterModel> response;
    managed::Ptr<ResultAction> expUpdateExecuted;
};

// The counter for a single orb size. A new one starts disabled, with its amount, held count and
// maximum all 0, so the owner has to hand over the item and the limits through Initialize and the
// setters.
class ExpOrbSelector : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp.Exp", ExpOrbSelector, MorvaEngine::MonoBehaviour)
  public:
    using ValueAction = Pinwale::Action<int32_t>;
    // The amount replaces {0} behind a multiplication sign, so 5 reads as ×5.
    static constexpr const char* amountFormat = "\u00d7{0}";
    static constexpr float holdTime = 0.5f;
    // Shorter than the 0.5 of holdTime, so the repeats of a hold follow each other faster than the
    // wait before it counts as one.
    static constexpr float holdingValueChangeInterval = 0.2f;

    managed::Ref<Vantor::Common::CommonThumbnailHolder> thumbnail;
    managed::Ref<UILabel> possessionLabel;
    managed::Ref<UILabel> selectionLabel;
    managed::Ref<MorvaEngine::GameObject> minusButton;
    managed::Ref<MorvaEngine::GameObject> plusButton;
    managed::Ptr<ValueAction> ValueChanged;
    // A public field with a plain setter: a write only stores the flag and triggers no redraw,
    // clamp or callback.
    bool IsLimitMode = false;

    void Initialize(Model::Orvels::MItem* item);
    void set_Possession(int32_t value);
    void set_MaxValue(int32_t value);
    void set_CurrentValue(int32_t value);
    void set_IsCharacterLevelMax(bool value);
    void set_IsEnabled(bool value);
    void set_IsLimitMode(bool value) { IsLimitMode = value; }
    int32_t get_CurrentValue() const { return current; }
    bool get_IsEnabled() const { return isEnabled; }
    void IncreaseAmount();
    void DecreaseAmount();
    void PlusButtonClick();
    void MinusButtonClick();
    void ButtonRelease();
    void Update();

  private:
    void Announce();
    void ShowEnabled();

    int32_t possession = 0;
    int32_t maxValue = 0;
    int32_t current = 0;
    bool isLevelMax = false;
    bool isEnabled = false;
    bool pressed = false;
    float pressTime = 0.0f;
    float holdingIntervalCounter = 0.0f;
    // One flag records the direction of a press, so plus and minus can't both be noted as held.
    bool increaseMode = false;
};

// Keeps the view model and the command alive for the popup in its own handles; the view takes the
// same two objects through its Initialize.
class ExpSelectionPopupScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp.Exp", ExpSelectionPopupScene, Vantor::Common::BasePopupScene)
  public:
    managed::Ref<ExpSelectionPopupView> view;

    void Initialize();
    void OnClickCancel();
    ExpSelectionPopupViewModel* get_ViewModel() const { return viewModel.Get(); }
    ExpSelectionPopupCommand* get_Command() const { return command.Get(); }

  protected:
    void RegisteringTaskPhase() override;

  private:
    managed::Ptr<ExpSelectionPopupViewModel> viewModel;
    managed::Ptr<ExpSelectionPopupCommand> command;
};

// Until Initialize hands over the view model and the command, both handles are empty, so it must
// run before handlers that need either of them.
class ExpSelectionPopupView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.SoulPiece.View.PowerUp.Exp", ExpSelectionPopupView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> totalExpLabel;
    managed::Ref<UISprite> expMaxBalloonSprite;
    managed::Ref<UITexture> expMaxTexture;
    managed::Ref<UILabel> currentLevelLabel;
    managed::Ref<UILabel> afterLevelLabel;
    managed::Ref<TweenAlpha> afterLevelAlphaTween;
    managed::Ref<UILabel> leftExpLabel;
    managed::Ref<ExpOrbSelector> smallSelector, mediumSelector, largeSelector;
    managed::Ref<UIProgressBar> currentExpBar, additionalExpBar;
    managed::Ref<UISprite> currentExpBarSprite, additionalExpBarSprite;
    managed::Ref<UILabel> progressLabel;
    managed::Ref<TweenWidth> progressWidthTween;
    managed::Ref<UISprite> animatedExpBarSprite;
    managed::Ref<UIButton> strengthenButton;
    managed::Ref<MorvaEngine::GameObject> levelMaxPanel;
    managed::Ref<MorvaEngine::GameObject> gaugeMaxEffect;
    managed::Ref<MorvaEngine::GameObject> levelUpAnimation;
    managed::Ref<MorvaEngine::GameObject> touchBlocker;

    void Initialize(ExpSelectionPopupViewModel* viewModel, ExpSelectionPopupCommand* command);
    void OnClickOk();
    void UpdateExp(Model::CharacterModel* character, int32_t exp);
    Model::Orvels::MCharacterLevelTable* GetLevelTableFromExp(int32_t exp);
    // Static, so a row can be looked up by level without a view, unlike the lookup by exp above.
    static Model::Orvels::MCharacterLevelTable* GetLevelTableFromLevel(int32_t level);
    void CheckLimitMode();
    void SetEnableStrengthenButton(bool enabled);
    void GaugeAnimationFinished();
    void AnimationFinished();
    void InActiveGaugeMaxEffect();
    void ShowFirstLevelUpPopup();
    bool get_IsLevelUp() const { return isLevelUp; }
    // What SetEnableStrengthenButton last asked for (the button itself answers only with a live collider).
    bool get_StrengthenEnabled() const { return strengthenEnabled; }
    // Takes the same size index as the view model's Orb, Selection and Possession.
    ExpOrbSelector* Selector(int32_t size) const;

  private:
    // The parameters of these three handlers match what the character value, the total exp value
    // and the command's success action carry.
    void OnCharacter(Model::CharacterModel* character);
    void OnTotalExp(int32_t total);
    void OnStrengthened(bool reachedMaxLevel);

    managed::Ptr<ExpSelectionPopupViewModel> viewModel;
    managed::Ptr<ExpSelectionPopupCommand> command;
    bool isLevelUp = false;
    bool isLevelMaxMode = false;
    bool beingLevelMax = false;
    bool strengthenEnabled = false;
};

}  // namespace Vantor::Menus::SoulPiece::View::PowerUp::Exp
