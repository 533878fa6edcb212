#pragma once
// The team-edit screen's view: the team tabs, the main team's slots and effects, and the player's characters
// as a grid of thumbnails. Drags ask the command whether a move is allowed, show the allowed slots, make the
// move through the command and redraw from the view model's change events; leaving saves through the command
// (or, without edits, signals the leave at once). During the first-play tutorial it runs a guided variant.
#include <cstdint>

#include "game/common/ListReach.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class Action;
class Object;
class String;
}  // namespace System
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Pinwale {
class ILogger;
template <class T>
class ListChangedEventArgs;
template <class T>
class PropertyChangedEventArgs;
}  // namespace Pinwale
namespace MorvaEngine {
class GameObject;
}
class UIGrid;
class UILabel;
class UIScrollView;
class UISprite;
namespace Vantor::Common {
class AbstractDragDropItem;
class CharacterThumbnailView;
class SortCharacterPanel;
}  // namespace Vantor::Common
namespace Vantor::Common::UI {
class TabController;
}
namespace Vantor::Model {
class CharacterModel;
class TeamModel;
}  // namespace Vantor::Model

namespace Vantor::Menus::TeamEdit {

class TeamEditCommand;
class TeamEditViewModel;
class TeamEffectView;

class TeamEditView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.TeamEdit", TeamEditView, MorvaEngine::MonoBehaviour)
  public:
    enum class NextScene : int32_t { None = 0, BackScene = 1, CharacterDetail = 2, MyPage = 3 };

    static constexpr const char* CharacterThumbnailPrefabPath = "Common/CharacterThumbnail";
    static constexpr const char* CharacterThumbnailEmptyPrefabPath = "Default/Prefabs/Common/CharacterThumbnailEmpty";
    static constexpr const char* TeamEffectContainerPrefabPath = "Default/Prefabs/Menus/TeamEdit/TeamEffectContainer";
    static constexpr const char* NotDragMaskPrefabPath = "Default/Prefabs/Menus/TeamEdit/TeamEditNotDrag";
    static constexpr const char* CharactersBgName = "CharactersBg";
    // A list cell whose thumbnail waits until the cell comes near the list's view.
    static constexpr const char* WaitingCellName = "CharacterWaiting";

    using ThumbList = System::Collections::Generic::List<Vantor::Common::CharacterThumbnailView*>;
    using CellList = System::Collections::Generic::List<MorvaEngine::GameObject*>;
    using CharacterList = System::Collections::Generic::List<Model::CharacterModel*>;
    using EffectViewList = System::Collections::Generic::List<TeamEffectView*>;

    TeamEditView();
    explicit TeamEditView(managed::NoConstructorTag) {}

    void Initialize(TeamEditViewModel* model, TeamEditCommand* teamEditCommand);
    void Awake();
    void Start();
    void LateUpdate();

    void OnChangeTab(int32_t index);
    void OnClickTab(int32_t index);
    void OnClickSort();
    void OnCompletedTransition() {}
    void OnClickExtendMaxCharacter();
    void OnClickTeamEffectsWeb();
    void OnClickTeamCharacterThumbnail(Model::CharacterModel* character);
    void OnClickListCharacterThumbnail(Model::CharacterModel* character);

    bool OnDragDropStartThumb(Vantor::Common::AbstractDragDropItem* item);
    bool OnDragDropMoveThumb(Vantor::Common::AbstractDragDropItem*) { return true; }
    bool OnDragDropReleaseThumb(Vantor::Common::AbstractDragDropItem* item, MorvaEngine::GameObject* surface);

    // The header's back and home actions of this view.
    void OnClickBack();
    void OnClickMyPage();

    void CreateTeamsView();
    void CreateCharactersView();
    void UpdateCharactersIcon();
    void UpdateTabLock();

    NextScene get_NextSceneValue() const { return nextScene; }
    // The list's thumbnails made so far, in the list's order (under a clipping view, those that have come near it).
    ThumbList* get_CharacterThumbs() const { return characterThumbs.Get(); }
    // The characters whose thumbnails wait, in the list's order.
    CharacterList* get_WaitingCharacters() const { return waitingCharacters.Get(); }
    bool get_RequireResetPosition() const { return requireResetPosition; }

    managed::Ref<UIGrid> teamCharactersGrid;
    managed::Ref<UIGrid> charactersGrid;
    managed::Ref<UILabel> charactersNum;
    managed::Ref<Vantor::Common::SortCharacterPanel> sortPanel;
    managed::Ref<Vantor::Common::UI::TabController> tab;
    managed::Ptr<EffectViewList> teamEffectViews;
    managed::Ref<MorvaEngine::GameObject> dropAreaMask;
    managed::Ref<MorvaEngine::GameObject> backButton;
    managed::Ref<MorvaEngine::GameObject> tutorialUI;
    managed::Ref<MorvaEngine::GameObject> tutorialEndUI;
    managed::Ref<UISprite> extendCharacterButtonSprite;

  private:
    void OnChangeTeams(System::Object* sender, Pinwale::ListChangedEventArgs<Model::TeamModel*>* e);
    void OnChangeCharacters(System::Object* sender, Pinwale::ListChangedEventArgs<Model::CharacterModel*>* e);
    void OnChangeMaxCharacter();
    void UpdateCharactersNumLabel();
    void OnUpdateTeamsSuccess();
    void OnError(System::String* text);
    void ErrorPopupOk(int32_t type, System::String* message);
    void SaveOrLeave();
    void ResetDropStatus();
    void ThumbnailActions(Vantor::Common::CharacterThumbnailView* thumb);
    void MakeLists();
    // A list thumbnail of the character at the grid's end, with its click and drag actions.
    Vantor::Common::CharacterThumbnailView* MakeListThumbnail(Model::CharacterModel* character);
    // Makes the thumbnails of the waiting cells within reach of the list's view.
    void ShowCellsInView();
    // The character's team marks from the teams being edited.
    void MarkTeams(Model::CharacterModel* character);
    // Its marks, and the thumbnail's team and link icons from them.
    void UpdateCharacterIcon(Vantor::Common::CharacterThumbnailView* thumb);
    bool Join(Vantor::Common::CharacterThumbnailView* dragged, Model::CharacterModel* target);
    void StartTutorial();
    void OnTutorialBack();
    // A theater player added to this object, closed and destroyed when the play ends.
    void PlayTheater(int32_t theaterId, System::Action* onFinished);
    ThumbList* SlotThumbs();

    managed::Ref<UIScrollView> charactersScrollView;
    managed::Ptr<TeamEditViewModel> viewModel;
    managed::Ptr<TeamEditCommand> command;
    managed::Ptr<ThumbList> characterThumbs;
    managed::Ptr<CellList> waitingCells;
    managed::Ptr<CharacterList> waitingCharacters;
    // The character the tutorial keeps from being dragged (its master id), for thumbnails made later.
    managed::Ptr<System::String> fixedInTutorial;
    Vantor::Common::ListReach reach;
    Pinwale::ILogger* logger = nullptr;
    NextScene nextScene = NextScene::None;
    int32_t maxCharacterStorageSize = 0;
    bool requireResetPosition = false;
};

MORVA_ENUM_NAMED("Vantor.Menus.TeamEdit", TeamEditView::NextScene, "TeamEditView/NextScene", None, BackScene,
                 CharacterDetail, MyPage)

}  // namespace Vantor::Menus::TeamEdit
