/*
 * Splits a popup into a plain model, a bindable view model, a command object and a tree of views,
 * with a scene that refers to one of each. The command holds the model and the view model, while
 * the main view holds the view model and the command but has no field for the plain model. The
 * main and sub lists run as mirrored fields through the model, the view model and the view, so a
 * change to one side should be checked against its twin. Each card carries its own item model and
 * has a click callback that takes that model, so a tap can be handled without searching for the
 * section.
 */
#pragma once
// The world map popup over the stage select: the story's sections as a strip of cards (key visual, name, a progress
// badge per difficulty, locked, coming-soon or cleared), the memory picture of the selected section behind it, a
// tap moving the stage select to a section at the player's last place there (or closing for the current one), the
// unlock of a section opened just now with its new-difficulty notice, and the switch between the main and sub lists.
#include <cstdint>
#include <string_view>

#include "game/common/BaseScene.h"
#include "game/menus/quest-stage-select/QuestStageSelectCommand.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
// Only pointers and wrapped references to these types appear below, so declarations are enough
// here. A source file that reaches into one of them has to include its full header.
class Action;
class String;
namespace Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace Collections::Generic
}  // namespace System
namespace Pinwale {
class ILogger;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace MorvaEngine {
class Animator;
class GameObject;
class Renderer;
class Transform;
}  // namespace MorvaEngine
class UICenterOnChild;
class UIGrid;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UITexture;

namespace Vantor::Menus::QuestStageSelect::QuestWorldMap {

// Main is zero, so a zero-initialised value means the main list.
enum class WorldMapType : int32_t { Main = 0, Sub = 1 };
// The enum is registered under a name nested in QuestWorldMapScene, although in C++ it sits at
// namespace scope. The values are listed again here, so a new one has to be added in both places.
MORVA_ENUM_NAMED("Vantor.Menus.QuestStageSelect.QuestWorldMap", WorldMapType, "QuestWorldMapScene/WorldMapType", Main,
                 Sub)

using PlayableSections = System::Collections::Generic::Dictionary<int32_t, PlayableMap*>;
using RateSections = System::Collections::Generic::Dictionary<int32_t, RateMap*>;

// State of one section, as shown by one card. Before Initialize runs, an item has id 0 and is
// neither playable nor coming soon.
class QuestWorldMapItemModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.QuestWorldMap", QuestWorldMapItemModel, System::Object)
  public:
    // A section missing from either map counts as not playable, with no progress.
    void Initialize(Model::Orvels::MMainQuestSection* section, Level level, PlayableMap* playable, RateMap* progress);

    int32_t Id = 0;
    bool IsPlayable = false;
    bool IsComingSoon = false;
    // Holds the answer per difficulty, where IsPlayable is a single flag for the whole section.
    managed::Ptr<PlayableMap> PlayableDifficulty;
    managed::Ptr<System::String> KeyVisualImagePath;
    managed::Ptr<RateMap> ProgressPercents;
};

// The main and sub halves are independent: each has its own list, current item and difficulty, so
// both selections can be held at once.
class QuestWorldMapModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.QuestWorldMap", QuestWorldMapModel, System::Object)
  public:
    using ItemList = System::Collections::Generic::List<QuestWorldMapItemModel*>;
    managed::Ptr<ItemList> MainSections;
    managed::Ptr<QuestWorldMapItemModel> MainCurrentSection;
    // Kept beside the item because QuestWorldMapItemModel has no field for a chosen difficulty. It
    // is Normal until something sets it.
    Level MainCurrentSectionDifficulty = Level::Normal;
    managed::Ptr<ItemList> SubSections;
    managed::Ptr<QuestWorldMapItemModel> SubCurrentSection;
    Level SubCurrentSectionDifficulty = Level::Normal;
};

// Bindable counterpart of QuestWorldMapModel, with the shown list type added. The two current
// difficulties have no bindable here, so a change to them in the model cannot be observed through
// this object.
class QuestWorldMapViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.QuestWorldMap", QuestWorldMapViewModel, System::Object)
  public:
    using Items = Pinwale::BindableList<QuestWorldMapItemModel*>;
    using Item = Pinwale::BindableObject<QuestWorldMapItemModel*>;
    using Type = Pinwale::BindableObject<WorldMapType>;
    QuestWorldMapViewModel();
    managed::Ptr<Items> MainSections;
    managed::Ptr<Items> SubSections;
    managed::Ptr<Item> MainCurrentSection;
    managed::Ptr<Item> SubCurrentSection;
    managed::Ptr<Type> MapType;
};

class QuestWorldMapCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.QuestWorldMap", QuestWorldMapCommand, System::Object)
  public:
    QuestWorldMapCommand(QuestWorldMapViewModel* viewModel, QuestWorldMapModel* model);
    // Takes neither a view model nor a model, so an object made this way has to be given both
    // before a method that uses them is called.
    explicit QuestWorldMapCommand(managed::NoConstructorTag) {}
    void GenerateSectionList();
    void GenerateSubSectionList();
    void UpdateMainCurrentSection();
    void UpdateSubCurrentSection();
    // The type is a plain integer, so a caller holding a WorldMapType must cast it; a scoped enum
    // does not convert by itself.
    void ItemSelection(QuestWorldMapItemModel* item, int32_t type);
    // Moves the stage select to the section, at the player's last place there on the current difficulty.
    static void PrepareWorldMap(int32_t sectionId);
    void PrepareSubWorldMap() {}
    void GotoEventQuestPrepare() {}

    managed::Ptr<Pinwale::ILogger> logger;
    managed::Ptr<QuestWorldMapViewModel> viewModel;
    managed::Ptr<QuestWorldMapModel> model;
};

// MemoryView takes cards as arguments and each card keeps a MemoryView, so one of the two has to
// be declared before its definition.
class QuestWorldMapItemView;

class MemoryView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.QuestWorldMap", MemoryView, MorvaEngine::MonoBehaviour)
  public:
    // The placeholder is in the managed format style, not printf style: filled with 3 it gives
    // "WorldMap/Memories/memories_3".
    static constexpr const char* MemoryTextureFotmat = "WorldMap/Memories/memories_{0}";
    void OpenMemory(QuestWorldMapItemView* card);
    void UnLockMemory(QuestWorldMapItemView* card);
    void CloseMemory(QuestWorldMapItemView* card);
    void SelectMemory();

    managed::Ref<MorvaEngine::Animator> animator;
    // An engine renderer, unlike the card's symbolTexture, which is a UI widget.
    managed::Ref<MorvaEngine::Renderer> renderer;
    managed::Ref<QuestWorldMapItemView> mainItemView;

  private:
    void Load(QuestWorldMapItemView* card, const char* flag);
};

// One badge, for one difficulty. In the text from RateText, the open flag matters only at 0 or
// less: (false, 0) gives "-", (true, 0) gives "0%", and (false, 45) still gives "45%".
class QuestWorldMapProgressView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.QuestWorldMap", QuestWorldMapProgressView, MorvaEngine::MonoBehaviour)
  public:
    void SetProgress(Level level, bool open, int32_t percent);
    // 1..99 "n%", 100 or more "[ffff00]100%", 0 or less "n%" when open and "-" when not.
    static System::String* RateText(bool open, int32_t percent);

    managed::Ref<UISprite> difficultySprite;
    managed::Ref<UISprite> bgSprite;
    managed::Ref<UISprite> maskSprite;
    // The full-rate text from RateText starts with an NGUI colour tag that is not closed. A label
    // showing it needs colour markup enabled, or the tag appears as text, and anything appended
    // after it takes the same colour.
    managed::Ref<UILabel> clearRateLabel;
};

class QuestWorldMapItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.QuestWorldMap", QuestWorldMapItemView, MorvaEngine::MonoBehaviour)
  public:
    using Clicked = Pinwale::Action<QuestWorldMapItemModel*>;
    using MoveCenter = Pinwale::Action<QuestWorldMapItemView*>;

    // Takes the end and click callbacks, but not moveCenterCallback or hardOpenPopup, so a caller
    // cannot supply those two through this call.
    void Initialize(QuestWorldMapItemModel* model, MemoryView* memory, System::Action* initializeEnd, Clicked* clicked,
                    bool newlyOpened);
    void OnClicked();
    void UnLock();
    void Select();
    void Deselect();
    void GenerateProgressGrid();
    // Returns an enumerator, so the notice is a sequence of steps that something has to drive, in
    // the manner of a coroutine.
    managed::Enumerator NewDifficultyOpenNotification(int32_t prevSectionId);

    managed::Ref<UITexture> symbolTexture;
    managed::Ref<UILabel> sectionNameLabel;
    managed::Ref<MorvaEngine::GameObject> lockObj;
    managed::Ref<MorvaEngine::GameObject> comingSoonObj;
    managed::Ref<UISprite> clearSprite;
    managed::Ref<UISprite> selectSprite;
    managed::Ref<UISprite> lockMaskSprite;
    managed::Ref<UISprite> comingSoonMaskSprite;
    managed::Ref<UIGrid> progressGrid;
    managed::Ref<MorvaEngine::GameObject> progressPrefab;
    managed::Ref<MorvaEngine::Animator> unLockEffect;
    float springStrength = 8.0f;
    managed::Ptr<System::Action> initializeEnd;
    managed::Ptr<Clicked> clicked;
    managed::Ptr<MoveCenter> moveCenterCallback;
    managed::Ptr<System::Action> hardOpenPopup;
    // Stored separately from the IsComingSoon of the item model, so changing one does not change
    // the other.
    bool isComingSoon = false;
    bool isSelectDisable = false;
    managed::Ref<UIScrollView> parentScrollView;
    managed::Ref<UIGrid> parentGrid;
    managed::Ref<MemoryView> memoryView;
    managed::Ref<MorvaEngine::GameObject> untargetableObject;
    managed::Ptr<QuestWorldMapItemModel> Model;
};

class QuestWorldMapView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.QuestWorldMap", QuestWorldMapView, MorvaEngine::MonoBehaviour)
  public:
    using CardList = System::Collections::Generic::List<QuestWorldMapItemView*>;
    using StringList = System::Collections::Generic::List<System::String*>;

    void Initialize(QuestWorldMapViewModel* viewModel, QuestWorldMapCommand* command, WorldMapType type,
                    System::Action* initializeEnd);
    void ChangeStoryButtonClicked();
    void CloseWorldMap();
    void NewSectionOpenDirection() {}
    void UpdateSelectedMainItemView(QuestWorldMapItemView* card);
    void UpdateSelectedSubItemView(QuestWorldMapItemView* card);
    void UpdateUnSelectMainItemView();
    void SlideSelfPosition(QuestWorldMapItemModel* model);

    managed::Ref<MorvaEngine::GameObject> mainSectionListObject;
    managed::Ref<MorvaEngine::GameObject> subSectionListObject;
    managed::Ref<UIScrollView> mainSectionListScrollView;
    managed::Ref<UIScrollView> subSectionListScrollView;
    managed::Ref<UIGrid> mainSectionListGrid;
    managed::Ref<UIGrid> subSectionListGrid;
    managed::Ref<MorvaEngine::GameObject> typeChangeButton;
    managed::Ref<UILabel> typeChangeButtonLabel;
    managed::Ref<MorvaEngine::GameObject> worldMapItemViewPrefab;
    managed::Ref<UIPanel> mainSectionPanel;
    managed::Ref<UIPanel> subSectionPanel;
    managed::Ref<UISprite> mainSectionScrollBarSprite;
    managed::Ref<UISprite> subSectionScrollBarSprite;
    managed::Ref<MorvaEngine::Transform> leftAnchorXPosition;
    managed::Ref<MorvaEngine::Transform> rightAnchorXPosition;
    managed::Ref<UICenterOnChild> centerOnChildMain;
    managed::Ref<UICenterOnChild> centerOnChildSub;
    managed::Ref<MemoryView> memoryView;
    managed::Ptr<CardList> mainSectionItemViewTempList;
    managed::Ptr<CardList> subSectionItemViewTempList;
    managed::Ref<QuestWorldMapItemView> selectedMainItemView;
    managed::Ref<QuestWorldMapItemView> selectedSubItemView;
    managed::Ref<QuestWorldMapItemView> oldMainItemView;
    managed::Ref<QuestWorldMapItemView> oldSubItemView;
    float distanceX = 0.0f;
    // Holds names instead of a count, which lets it tell which entries are present; Loaded takes
    // its step as text too.
    managed::Ptr<StringList> loadingList;
    // A field and not just an argument, so that it can still be reached after Initialize has
    // returned.
    managed::Ptr<System::Action> initializeEndCallback;
    int32_t NewOpenSectionId = 0;
    managed::Ptr<QuestWorldMapViewModel> viewModel;
    managed::Ptr<QuestWorldMapCommand> command;

  private:
    void Loaded(const char* step);
    void BuildMainCards();
    void BuildSubCards();
    void Display(WorldMapType type);
};

class QuestWorldMapScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.QuestStageSelect.QuestWorldMap", QuestWorldMapScene, Vantor::Common::BasePopupScene)
  public:
    void Initialize();
    void InitializeEndCallback();

    managed::Ref<QuestWorldMapView> view;
    managed::Ptr<QuestWorldMapViewModel> viewModel;
    managed::Ptr<QuestWorldMapCommand> command;
    managed::Ptr<QuestWorldMapModel> model;

  protected:
    // Marked override, so the build fails if the signature in the base class changes.
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::QuestStageSelect::QuestWorldMap
