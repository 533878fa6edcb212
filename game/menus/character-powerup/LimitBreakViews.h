/*
 * Declares classes through which a change in the view model reaches the screen. Views are handed
 * their data in Initialize and then react through handlers that take a sender and a change
 * argument, so the model does not have to know the widgets. The chosen characters travel as one
 * kind of bindable list, which both the candidate grid and its cells work with. LimitBreakInfoView
 * holds the gauge, the gauge exposes its tweener, and the tweener exposes callback lists for loops
 * and for the finish. Initialize has to come before the other calls, since it supplies the
 * calculator, lists or view model they work on.
 */
#pragma once
// The limit-break tab's views: the scene that wires the tab, its reference holder, the base-character panel with
// the tab's controls and the result animation's handlers, the gauge with its preview bars and tweener, the
// candidate grid and its cells, and the animation's state machine with its overlay.
#include <cstdint>

#include "game/menus/character-powerup/LimitBreakModel.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
}
namespace MorvaEngine {
class BoxCollider;
class GameObject;
class Texture;
class Transform;
}  // namespace MorvaEngine
namespace Pinwale {
// Names are enough for these templates because the header only uses them behind pointers. A source
// file that invokes a handler or reads an event argument needs the full definitions.
template <class... A>
class Action;
template <class T>
class EventHandler;
template <class T>
class ListChangedEventArgs;
template <class T>
class PropertyChangedEventArgs;
}  // namespace Pinwale
namespace Vantor::Common {
// SortCharacterCondition, which LimitBreakInfoView uses below, is not in this list, so it has to
// arrive through one of the includes. Removing an include can therefore break that class.
class AbstractDragDropItem;
class CharacterThumbnailHolder;
class CharacterThumbnailView;
class SortCharacterPanel;
}  // namespace Vantor::Common
namespace Vantor::Menus::CharacterTheater {
class CharacterTheaterController;
}
class EventDelegate;
class TweenWidth;
class UIEventTrigger;
class UIGrid;
class UILabel;
class UISprite;
class UITexture;

namespace Vantor::Menus::LimitBreak {

// Declared ahead because UIManager, the first class below, refers to views that are defined later
// in the header.
class LimitBreakEffectManager;
class LimitBreakInfoView;
class MaterialCharactersView;
class LimitBreakAnimView;

using CharacterList = System::Collections::Generic::List<Model::CharacterModel*>;
using CharacterListArgs = Pinwale::ListChangedEventArgs<Model::CharacterModel*>;

// A meeting point for the tab's parts: code that has no reference to a view can reach it through
// the static get_Instance. It has no data fields besides public references, so the state of the
// tab lives in the views themselves.
class UIManager : public MorvaEngine::MonoBehaviour {
    // The arguments repeat the C++ namespace in dotted form, the class name and the base class.
    // Renaming the class, moving it or changing its base means changing this line too.
    MORVA_CLASS("Vantor.Menus.LimitBreak", UIManager, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    static UIManager* get_Instance();

    managed::Ref<LimitBreakAnimView> AnimationController;
    managed::Ref<MaterialCharactersView> CharactersView;
    managed::Ref<LimitBreakInfoView> limitBreakInfoView;
    managed::Ref<UILabel> MaterialCharacterQuantity;
    managed::Ref<UIEventTrigger> AddStorageBtn;
    managed::Ref<UIEventTrigger> SortBtn;
};

// Animates a gauge width from one value to another, with separate callbacks for a completed loop
// and for the end. The caller sets both ends first and then calls Tween; the setters only store
// numbers and start nothing.
class GaugeTweener : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", GaugeTweener, MorvaEngine::MonoBehaviour)
  public:
    using CallbackList = System::Collections::Generic::List<EventDelegate*>;

    void Initialize(GaugeCalculator* calculator);
    void Tween();

    int32_t get_FromValue() const { return FromValue; }
    void set_FromValue(int32_t v) { FromValue = v; }
    int32_t get_ToValue() const { return ToValue; }
    void set_ToValue(int32_t v) { ToValue = v; }
    // Hands out the tweener's own list, not a copy, so a callback added by the caller is seen by
    // the tweener, and one left in it stays for later tweens unless something removes it.
    CallbackList* get_OnFinish() const { return OnFinish.Get(); }
    CallbackList* get_OnLoop() const { return OnLoop.Get(); }

    managed::Ref<TweenWidth> tweener;

  private:
    // Takes its starting point as an argument, apart from the stored FromValue, so a pass can
    // begin somewhere other than where the whole tween began.
    void DoTween(int32_t fromCurrent);
    // Static, so it can only work on the list it is given and cannot read the tween's progress.
    static void Invoke(CallbackList* list);
    void AddOneShots(CallbackList* list);

    managed::Ptr<GaugeCalculator> gaugeCalculator;
    // Private working numbers with no accessors. They are kept apart from FromValue and ToValue,
    // so progress over the gauge does not have to overwrite the range the caller asked for.
    int32_t fromOnGauge = 0;
    int32_t toOnGauge = 0;
    int32_t loopCount = 0;
    int32_t FromValue = 0;
    int32_t ToValue = 0;
    managed::Ptr<CallbackList> OnFinish;
    managed::Ptr<CallbackList> OnLoop;
};

// Keeps the current value and the previewed value separately, so a preview can change without
// touching the real one. One GaugeCalculator serves the view and is also what
// GaugeTweener::Initialize expects, which keeps still and moving bars on the same scale.
class LimitBreakGaugeView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakGaugeView, MorvaEngine::MonoBehaviour)
  public:
    using SpriteList = System::Collections::Generic::List<UISprite*>;

    void Initialize(int32_t currentValue, int32_t maxGaugeValue, int32_t maxLoopCount);
    void UpdateGauge();
    // Bars past the configured list are not drawn.
    void UpdatePreviewGauge();
    void Tween();
    // The odd spelling is part of the name that callers use, so correcting it means changing each
    // call as well.
    int32_t GetValueOngGauge(int32_t value);

    int32_t get_CurrentValue() const { return CurrentValue; }
    // Only stores the number. The bar keeps its old width until UpdateGauge is called.
    void set_CurrentValue(int32_t v) { CurrentValue = v; }
    int32_t get_CurrentPreviewValue() const { return CurrentPreviewValue; }
    // Also a plain store: call UpdatePreviewGauge afterwards to bring the preview bars in line.
    void set_CurrentPreviewValue(int32_t v) { CurrentPreviewValue = v; }
    GaugeTweener* get_Tweener() const { return Tweener.Get(); }
    GaugeCalculator* get_Calculator() const { return gaugeCalculator.Get(); }

    managed::Ref<UISprite> gaugeBar;
    // The length of this list caps the preview. With two bars configured, a preview that would
    // need three shows two.
    managed::Ptr<SpriteList> previewGaugeBars;
    // Starts at 0, so a real width has to be supplied before the bars are drawn.
    int32_t maxGaugeWidth = 0;

  private:
    void DrawBar(UISprite* bar, int32_t value);

    managed::Ptr<GaugeCalculator> gaugeCalculator;
    int32_t CurrentValue = 0;
    int32_t CurrentPreviewValue = 0;
    managed::Ref<GaugeTweener> Tweener;
};

// One candidate in the grid, with its markers, selection number and drag handling. It stores its
// character and its selection handler but has no field for the selected list, which is why UnBind
// must be given that list. Unbind a cell before discarding it, or the list can go on calling a
// handler whose cell is gone.
class CellView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", CellView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* LabelStringBaseDictKey = "ui_limitbreak_base";
    static constexpr const char* LabelStringLinkDictKey = "ui_limitbreak_link_setting";
    static constexpr const char* LabelStringTeamDictKey = "ui_limitbreak_team_setting";
    using BindSelection = Pinwale::Action<CellView*>;

    // Takes the cell's whole starting state at once. The base identity has no field of its own, so
    // a cell cannot be asked later which identity it was compared with.
    void Intialize(Model::CharacterModel* character, bool isBase, System::String* baseIdentityId,
                   BindSelection* bindSelection, int32_t selectedIndex);
    void OnCharacterSelected(Model::CharacterModel* character);
    void OnUpdateSelectedCharacter(System::Object* sender, CharacterListArgs* change);
    void UnBind(LimitBreakViewModel::CharacterBindableList* list);

    bool get_IsBaseCharacter() const { return _isBasecharacter; }
    // Unlike the gauge's setters, the ones in this class are not bare stores. Go through them
    // rather than writing the underscore fields, or the overlays may no longer match the flags.
    void set_IsBaseCharacter(bool value);
    bool get_IsUseCharaLink() const { return _isUseCharaLink; }
    void set_IsUseCharaLink(bool value);
    bool get_IsInTeam() const { return _isInTeam; }
    void set_IsInTeam(bool value);
    bool get_IsBonus() const { return _isBonus; }
    void set_IsBonus(bool value);
    bool get_IsSelected() const { return _isSelected; }
    void set_IsSelected(bool value);
    int32_t get_SelectedNumber() const { return _selectedNumber; }
    void set_SelectedNumber(int32_t value);
    // No field backs this property or the next, so their answers are worked out on each call and
    // can change as the cell's state does.
    bool get_IsDragDropEnabled() const;
    bool get_CanMaterialize() const;
    Model::CharacterModel* get_Character() const { return character.Get(); }
    Pinwale::EventHandler<CharacterListArgs>* get_SelectionHandler() const;

    managed::Ref<MorvaEngine::GameObject> overlay;
    managed::Ref<MorvaEngine::GameObject> bonusOverlay;
    managed::Ref<MorvaEngine::GameObject> basedOverlay;
    managed::Ref<UILabel> basedOverlayLabel;
    managed::Ref<MorvaEngine::GameObject> selectedOverlay;
    managed::Ref<UILabel> selectedOverlayNumberLabel;
    managed::Ref<Vantor::Common::CharacterThumbnailHolder> thumbnailHolder;

  private:
    // The key picks the text for the marker, which lets several states share one overlay label
    // instead of each having its own.
    void SetMarker(bool value, const char* key);
    void UpdateOverlay();
    bool OnDragStart(Vantor::Common::AbstractDragDropItem* item);
    bool OnDragRelease(Vantor::Common::AbstractDragDropItem* item, MorvaEngine::GameObject* target);

    managed::Ptr<Model::CharacterModel> character;
    // Kept so that the very handler that was attached can be found again for detaching. A newly
    // made handler might not match the attached one.
    managed::Ptr<Pinwale::EventHandler<CharacterListArgs>> selectionHandler;
    bool _isBasecharacter = false;
    bool _isUseCharaLink = false;
    bool _isInTeam = false;
    bool _isBonus = false;
    bool _isSelected = false;
    // Starts at -1, which is no valid list index, so a cell that has not been numbered cannot be
    // confused with the one at index 0.
    int32_t _selectedNumber = -1;
};

// Turns the list of material characters into grid cells. It stores the base character and the
// selected list because each new cell needs them, while the material list is passed to BuildCells
// as an argument.
class MaterialCharactersView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", MaterialCharactersView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* CellPrefabPath = "Menus/LimitBreak/Cell";

    void Initialize(Model::CharacterModel* baseCharacter,
                    LimitBreakViewModel::CharacterBindableList* materialCharacters,
                    LimitBreakViewModel::CharacterBindableList* selectedCharacters);
    void OnMaterialCharacterEditted(System::Object* sender, CharacterListArgs* change);
    // While kept, an edit of the list leaves the cells (and the scroll) as they are: the power-up screen keeps its
    // hidden tab's cells through the refresh of a commit it leaves after.
    bool get_KeepsCells() const { return keepsCells; }
    // Only stores the flag. Clearing it does not rebuild anything, so edits made while it was set
    // stay invisible until the cells are next built.
    void set_KeepsCells(bool value) { keepsCells = value; }

    managed::Ref<UIGrid> grid;

  private:
    void BuildCells(LimitBreakViewModel::CharacterBindableList* list);
    void RemoveAllCells();

    managed::Ptr<Model::CharacterModel> baseCharacter;
    managed::Ptr<LimitBreakViewModel::CharacterBindableList> selectedCharacters;
    bool keepsCells = false;
};

// Follows the animation state through OnUpdatedState and runs the longer steps as enumerators, so
// they can spread over several frames. It keeps no copy of the state, only the overlay object, so
// the bindable passed to Initialize remains the one source of truth.
class LimitBreakAnimView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakAnimView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* OverlayPrefabPath = "Menus/LimitBreak/Overlayer";

    void Initialize(Pinwale::BindableObject<AnimationState>* animeState);
    void OnUpdatedState(System::Object* sender, Pinwale::PropertyChangedEventArgs<AnimationState>* change);
    managed::Enumerator StartAnimation();
    managed::Enumerator Materialize();
    MorvaEngine::GameObject* get_Overlayer() const { return overlayer.Get(); }

  private:
    managed::Ref<MorvaEngine::GameObject> overlayer;
};

// The tab's main panel: it shows the base character, the chosen materials and the simulated gain,
// and takes the button presses. It also plays the result, moving from the material effects to the
// gauge and then to the finishing effect. The view model supplies the data, while the simulator
// result and the level counters are held here for the duration of the display.
class LimitBreakInfoView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakInfoView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* PopupTitle = "ui_limitbreak_warning";
    static constexpr const char* PopupRarityMessage = "ui_limitbreak_warning_rare_message";
    static constexpr const char* PopupHaveCoinMessage = "ui_limitbreak_warning_have_medal_message";
    using SpriteArray = managed::Array<UISprite*>;
    using LabelList = System::Collections::Generic::List<UILabel*>;
    using ThumbnailList = System::Collections::Generic::List<Vantor::Common::CharacterThumbnailView*>;

    void Initialize(LimitBreakViewModel* viewModel, MorvaEngine::Texture* limitBreakTexture);
    void UpdatePowerupParent(MorvaEngine::GameObject* parent);
    void UpdateCharacterModel();
    void OpenSortPanel();
    void OpenFirstViewTutorial(Vantor::Menus::CharacterTheater::CharacterTheaterController* theater);
    void OnReleaseLimitBreakBtn();
    void OnClickExtendMaxCharacter();
    void OnCompletedTransition() {}
    void UpdateStorageSize(int32_t count, int32_t storage);
    void UpdateLimitBreakSprite(bool flag);
    void UpdateLimitBreakLvSprites(int32_t count, bool up, int32_t from);
    void InitBaseCharacterStatusLabels(Model::CharacterModel* character);
    void UpdateGaugeLabel(int32_t gain);
    void RecieveSortCharacterCondition(Vantor::Common::SortCharacterCondition* condition);

    // Bindings.
    void OnUpdatedBaseCharacter(System::Object* sender, Pinwale::PropertyChangedEventArgs<Model::CharacterModel*>* e);
    void OnUpdatedSelectedCharacter(System::Object* sender, CharacterListArgs* change);
    void OnAnimStateResulting(System::Object* sender, Pinwale::PropertyChangedEventArgs<AnimationState>* e);
    // The event carries a single number, whereas UpdateStorageSize needs both a count and a
    // capacity, so the other value has to come from elsewhere.
    void OnUpdateStorageSize(System::Object* sender, Pinwale::PropertyChangedEventArgs<int32_t>* e);
    void OnError(System::Object* sender, Pinwale::PropertyChangedEventArgs<System::String*>* e);

    // The result animation.
    // One effect run per chosen material, all started in this frame.
    void LimitBreakAnimation();
    // With three materials, three of these enumerators are in progress together, and num tells
    // them apart. They share the view's fields, so anything that must happen once per animation
    // needs a check on shared state.
    managed::Enumerator CreateFirstEffectsCoroutine(int32_t num);
    void GaugeUpDirection();
    // Separate from the finish handler because a gain can fill the gauge more than once: work for
    // each level belongs here, and work for the end of the tween in OnGaugeTweenFinished.
    void OnGaugeTweenLooped();
    void OnGaugeTweenFinished();
    managed::Enumerator CreateFinishEffect();

    static Vantor::Common::SortCharacterCondition* get_sortCondition();
    // Returns a copy, so changing it has no effect on the view. get_SelectedThumbnails differs: it
    // returns the view's own list.
    LimitBreakSimulator::Result get_SimulatorResult() const { return simulatorResult; }
    ThumbnailList* get_SelectedThumbnails() const { return selectedCharacterThumbnailList.Get(); }
    bool get_LimitBreakLvUpFlg() const { return limitBreakLvUpFlg; }
    int32_t get_TempAnimLv() const { return tempAnimLv; }
    MorvaEngine::GameObject* get_LevelUpEffectObject() const { return levelUpEffectObject.Get(); }
    LimitBreakEffectManager* get_LevelUpEffectManager() const { return levelUpEffectManager.Get(); }

    managed::Ref<Vantor::Common::CharacterThumbnailHolder> baseCharacterInfo;
    managed::Ref<UILabel> totalGainExp;
    managed::Ref<LimitBreakGaugeView> gauge;
    managed::Ref<UILabel> necessaryCoin;
    managed::Ref<MorvaEngine::BoxCollider> limitBreakButtonCollider;
    managed::Ptr<SpriteArray> limitBreakLvSprites;
    managed::Ptr<SpriteArray> limitBreakLvUpSprites;
    managed::Ref<UILabel> prevHpLabel;
    managed::Ref<UILabel> prevAtkLabel;
    managed::Ref<UILabel> prevDefLabel;
    managed::Ref<UILabel> prevCrtLabel;
    managed::Ref<UILabel> prevSpLabel;
    managed::Ref<UILabel> lvLabel;
    managed::Ref<UILabel> characterStorageSizeLabel;
    managed::Ref<UIGrid> selectedCharacterThumbnailGrid;
    managed::Ref<MorvaEngine::GameObject> moveToSlotObject;
    managed::Ref<MorvaEngine::GameObject> moveToListObject;
    managed::Ref<MorvaEngine::GameObject> selectedCharacterThumbnailPrefab;
    managed::Ref<UILabel> gaugeLabel;
    managed::Ref<Vantor::Common::SortCharacterPanel> sortPanel;
    managed::Ref<MorvaEngine::GameObject> bornEffectPrefab;
    managed::Ref<MorvaEngine::GameObject> absorptionEffectPrefab;
    managed::Ref<MorvaEngine::GameObject> gaugeMaxEffectPrefab;
    managed::Ref<MorvaEngine::GameObject> limitBreakEffectPrefab;
    managed::Ref<MorvaEngine::GameObject> gaugeMaxBaseEffectPrefab;
    managed::Ref<MorvaEngine::GameObject> trajectoryEffectPrefab;
    managed::Ref<MorvaEngine::Transform> baseCharacterPos;
    managed::Ref<MorvaEngine::Transform> animationRootTrans;
    managed::Ref<MorvaEngine::Transform> gaugeMaxEffectGaugePos;
    managed::Ref<MorvaEngine::Transform> gaugeMaxEffectBaseCharaPos;
    managed::Ref<MorvaEngine::Transform> effectLimitBreakTransformRef;
    managed::Ref<UITexture> limitBreakTexture;
    managed::Ref<LimitBreakEffectManager> levelUpEffectManager;
    managed::Ref<UISprite> storageBuyButton;

  private:
    void UpdateSelectedCharacterThumbnails(CharacterList* list);
    Vantor::Common::CharacterThumbnailView* InstantiateSelectedCharacterThumbnail(Model::CharacterModel* character);
    void PrepareLevelUpEffect();
    void CloseLevelUpEffect();
    void RequestAfterConfirm();
    MorvaEngine::GameObject* Spawn(MorvaEngine::GameObject* prefab, MorvaEngine::Vector3 position, float life);
    void OnArrived(MorvaEngine::GameObject* trajectory);
    int32_t MaterialCount() const;

    managed::Ptr<LimitBreakViewModel> viewModel;
    managed::Ref<MorvaEngine::GameObject> levelUpEffectObject;
    managed::Ptr<LimitBreakSimulator> simulator;
    // All zeros and false until a simulation is stored, so an early read gives no gain rather than
    // garbage.
    LimitBreakSimulator::Result simulatorResult{0, 0, 0, false};
    managed::Ptr<ThumbnailList> selectedCharacterThumbnailList;
    bool limitBreakLvUpFlg = false;
    // These two refer to models and do not snapshot their numbers. If both pointed to one object
    // that was updated in place, the values from before the limit break would be lost.
    managed::Ptr<Model::CharacterModel> oldBaseCharacterModel;
    managed::Ptr<Model::CharacterModel> newBaseCharacterModel;
    // The counters and flags from here on belong to the view, not to one animation, so values from
    // an earlier run remain until they are set again.
    int32_t tempAnimLv = 0;
    int32_t baseLimitBreakLv = 0;
    int32_t limitBreakBeforeLvUp = 0;
    bool gaugeUpDirectionFlg = false;
    int32_t maxStorageSize = 0;
};

// The entry point of the tab. Initialize receives the texture, the same type
// LimitBreakInfoView::Initialize takes beside the view model, and OnDestroy undoes the wiring at
// the end.
class LimitBreakScene : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.LimitBreak", LimitBreakScene, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(MorvaEngine::Texture* limitBreakTexture);
    // The tab's views go with the screen: the view model drops their bindings, and both commands' instances let go
    // of the model (the account's characters as candidates), which nothing but the closed tab uses.
    void OnDestroy();

    managed::Ref<UIManager> uiManager;
    managed::Ptr<LimitBreakApiCommand> requestCommand;
};

}  // namespace Vantor::Menus::LimitBreak
