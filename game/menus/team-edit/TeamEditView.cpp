/*
 * Draws the team-edit screen and turns taps and drags into calls on the command. Initialize binds
 * handlers to the view model's lists and values, and those handlers rebuild the team slots and the
 * character list when the model changes; after a drag has altered a team, the slots are rebuilt
 * directly. Thumbnails of a long list are made late, when LateUpdate finds their cells near the
 * visible area. Leaving goes through nextScene: a click sets the target, SaveOrLeave raises
 * UpdateTeamsSuccess or asks the command to save, and OnUpdateTeamsSuccess changes the scene.
 * Tabs, drags and rebuilds need the model and command that Initialize sets.
 */
#include "game/menus/team-edit/TeamEditView.h"

#include <algorithm>
#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/battle/hud/TutorialOverlays.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/ListReach.h"
#include "game/common/ObjectImages.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SortConditions.h"
#include "game/common/SortPanels.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/TutorialManager.h"
#include "game/common/UI/TabController.h"
#include "game/common/UIParts.h"
#include "game/common/User.h"
#include "game/common/WebViewPopup.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/store/MConstant.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/menus/team-edit/TeamEditScene.h"
#include "game/menus/team-edit/TeamEffectViews.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::TeamEdit {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::AbstractDragDropItem;
using Vantor::Common::CharacterThumbnailView;
using Vantor::Common::CommonPopup;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Model::CharacterModel;
using Vantor::Model::TeamModel;

constexpr int32_t kTheaterBaseDepth = 300;
// Thumbnails in one row of the character list; CreateCharactersView pads the last row with empty
// cells up to a multiple of it.
constexpr int32_t kListRow = 4;

// Answers null both for a null object and for one without the component, so a failed prefab load
// and a drop on something else need just one check.
CharacterThumbnailView* ThumbOf(GameObject* go) {
    return go != nullptr ? go->GetComponent<CharacterThumbnailView>() : nullptr;
}

// Children are taken out of the grid before they go, so a rebuild in the same frame neither counts nor lays
// out the ones still waiting for their end-of-frame destruction.
void ClearChildren(Transform* parent) {
    // Hidden first, so nothing of them draws in the frame they wait out at the scene's root.
    for (int32_t i = 0; i < parent->get_childCount(); ++i) parent->GetChild(i)->get_gameObject()->SetActive(false);
    Vantor::Common::DestroyChildren(parent);
}

void SetCollider(GameObject* go, bool enabled) {
    if (go == nullptr) return;
    if (auto* collider = go->GetComponent<MorvaEngine::Collider>()) collider->set_enabled(enabled);
}

// Compares the identity id and not the model's own id, so two different characters of the box can
// match. An empty slot (null) matches nothing, not even another empty slot.
bool SameIdentity(CharacterModel* a, CharacterModel* b) {
    return a != nullptr && b != nullptr && String::Equals(a->get_CharaIdentityId(), b->get_CharaIdentityId());
}
}  // namespace

TeamEditView::TeamEditView()
    : teamEffectViews(managed::New<EffectViewList>()),
      characterThumbs(managed::New<ThumbList>()),
      waitingCells(managed::New<CellList>()),
      waitingCharacters(managed::New<CharacterList>()) {}

// Awake and Initialize both call this, so the lists exist whichever runs first; the second call
// keeps the lists and what they hold. teamEffectViews is not made here, and the code that reads it
// checks it first.
void TeamEditView::MakeLists() {
    // Components are made without running the constructor; the lists start empty here instead.
    if (!characterThumbs) characterThumbs = managed::New<ThumbList>();
    if (!waitingCells) waitingCells = managed::New<CellList>();
    if (!waitingCharacters) waitingCharacters = managed::New<CharacterList>();
}

void TeamEditView::Awake() {
    MakeLists();
    if (charactersGrid) {
        // Only the grid's direct parent is asked, so the scroll view has to sit exactly one level
        // above the grid.
        if (Transform* parent = charactersGrid->get_transform()->get_parent())
            charactersScrollView = parent->GetComponent<UIScrollView>();
    }
}

void TeamEditView::Start() {
    logger = Pinwale::Logger::Get("TeamEditView");
    // OnClickSort takes an active panel for one that is already open, so the panel has to start
    // inactive.
    if (sortPanel) sortPanel->get_gameObject()->SetActive(false);
    if (tab) {
        // Indexes count from 0 and labels from 1, so tab 0 reads the common_team text followed by
        // 1. At most three tabs are labelled, and a bar with fewer stops at its own count.
        for (int32_t i = 0; i < 3 && i < tab->get_TabCount(); ++i)
            tab->SetTabBtnText(
                i, String::Concat(Vantor::I18n::GetMessage("common_team"), String::New(std::to_string(i + 1))));
    }
    // CreateTeamsView switches the rows on again once it draws a main team.
    if (teamEffectViews) {
        for (TeamEffectView* row : *teamEffectViews)
            if (row != nullptr) row->get_gameObject()->SetActive(false);
    }
}

void TeamEditView::LateUpdate() {
    // Serves the request of CreateCharactersView once. The grid is laid out first so that the
    // scroll view resets against the finished layout, and ShowCellsInView comes last so that it
    // tests the cells at the position the list then has.
    if (requireResetPosition) {
        requireResetPosition = false;
        if (charactersGrid) charactersGrid->Reposition();
        if (charactersScrollView) charactersScrollView->ResetPosition();
    }
    ShowCellsInView();
}

// Binds first and loads second: the handlers have to be in place before the teams and characters
// enter the model, because the first drawing of both comes from those changes. The header and the
// tutorial follow once there is something to show.
void TeamEditView::Initialize(TeamEditViewModel* model, TeamEditCommand* teamEditCommand) {
    viewModel = model;
    command = teamEditCommand;
    MakeLists();
    TeamEditView* self = this;
    using TeamArgs = TeamEditViewModel::TeamBindableList::Args;
    using CharacterArgs = TeamEditViewModel::CharacterBindableList::Args;
    model->Teams->Bind(managed::NewDelegate<TeamEditViewModel::TeamBindableList::Handler>(
        [self](System::Object* s, TeamArgs* e) { self->OnChangeTeams(s, e); }));
    model->Characters->Bind(managed::NewDelegate<TeamEditViewModel::CharacterBindableList::Handler>(
        [self](System::Object* s, CharacterArgs* e) { self->OnChangeCharacters(s, e); }));
    model->MaxCharacter->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::BindableObject<int32_t>::Args*) { self->OnChangeMaxCharacter(); }));
    model->UpdateTeamsSuccess->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [self](System::Object*, Pinwale::BindableObject<bool>::Args*) { self->OnUpdateTeamsSuccess(); }));
    model->ErrorString->Bind(managed::NewDelegate<Pinwale::BindableObject<String*>::Handler>(
        [self](System::Object*, Pinwale::BindableObject<String*>::Args* e) { self->OnError(e->get_NewValue()); }));

    int32_t storage = 0;
    // When the constant cannot be read the field keeps the value it had, and
    // UpdateCharactersNumLabel compares with that.
    if (Vantor::Common::TryMasterConstantInt("player.max_characters", storage)) maxCharacterStorageSize = storage;

    if (User::CharacterList* characters = User::get_Characters()) {
        // The masters and image records of the whole box are loaded in one batch here, ahead of
        // the rebuild below, instead of one by one as thumbnails come into view.
        CharacterModel::LoadMasters(characters);
        auto* paths = managed::New<System::Collections::Generic::List<String*>>();
        for (CharacterModel* c : *characters)
            if (c != nullptr) paths->Add(Vantor::Common::CharacterImage::GetThumbnailPath(c->get_Resource2dId()));
        Model::Orvels::MRawImage::LoadByPaths(paths);
    }
    // A list that User already holds is shown at once; otherwise the command requests it and the
    // bound handler draws it on arrival. Teams and characters may arrive in either order:
    // CreateCharactersView marks its thumbnails from the teams present, and CreateTeamsView
    // refreshes those marks.
    if (User::TeamList* teams = User::get_Teams()) {
        model->Teams->Edit(teams);
    } else {
        command->RequestGetTeamList();
    }
    if (User::get_Characters() != nullptr) {
        command->SortCharacters(model->SortCondition);
    } else {
        command->RequestGetCharacterList();
    }
    if (Model::PlayerModel* player = User::get_Player()) model->MaxCharacter->set_Value(player->get_MaxCharacter());

    // Drops the target of an earlier visit. OnUpdateTeamsSuccess treats None like BackScene,
    // through its default branch.
    nextScene = NextScene::None;
    if (Menus::Common::MenuHeaderController* header = Menus::Common::MenuHeaderManager::GetController()) {
        header->ActionClickBack = managed::Combine(
            header->ActionClickBack, managed::NewDelegate<System::Action>([self] { self->OnClickBack(); }));
        header->ActionClickMyPage = managed::Combine(
            header->ActionClickMyPage, managed::NewDelegate<System::Action>([self] { self->OnClickMyPage(); }));
    }
    // Comes last because StartTutorial replaces the back handler hooked above and locks thumbnails
    // that the loading steps have made.
    if (Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
        tutorial != nullptr && tutorial->get_IsTutorial())
        StartTutorial();
}

// --- Tabs and the team area ---

void TeamEditView::OnChangeTeams(System::Object*, Pinwale::ListChangedEventArgs<TeamModel*>* e) {
    // Only an Edit of the list redraws. Code that alters a team in place, such as a join or a
    // removal, therefore calls CreateTeamsView itself.
    if (e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
    // The bar calls OnChangeTab back on the forced switch; a screen without one redraws the same way.
    if (tab) {
        tab->SwitchTab(command->GetMainTeamIndex(), true);
    } else {
        OnChangeTab(command->GetMainTeamIndex());
    }
    UpdateTabLock();
}

// Locks the tabs that have no team: with 2 teams and 3 tabs, tabs 0 and 1 are open and tab 2 is
// locked. The limit starts as the tab count, which serves when the master has no team limit; tabs
// at or past the limit keep the lock state they had.
void TeamEditView::UpdateTabLock() {
    if (!tab) return;
    const int32_t count = viewModel->Teams->get_Count();
    int32_t max = tab->get_TabCount();
    TeamEditScene::TryGetTeamMax(max);
    for (int32_t i = 0; i < max && i < tab->get_TabCount(); ++i) tab->SetTabBtnLock(i, i >= count);
}

// An index without a team changes nothing here and is left to OnClickTab. When the index is the
// main team already, as on the forced switch from OnChangeTeams, SetMainTeam is skipped and only
// the redraw remains.
void TeamEditView::OnChangeTab(int32_t index) {
    if (index >= viewModel->Teams->get_Count()) return;
    if (index != command->GetMainTeamIndex()) command->SetMainTeam(index);
    CreateTeamsView();
}

// The counterpart of OnChangeTab for tabs without a team: with 2 teams held, a click on index 2
// asks for an extension, while index 1 does nothing here.
void TeamEditView::OnClickTab(int32_t index) {
    if (index >= viewModel->Teams->get_Count()) command->RequestExtendMaxTeam();
}

// Serves team slots and list thumbnails alike, so a drag can start on either side; the handlers
// tell the sides apart by the item type given to the thumbnail's Initialize. CreateTeamsView does
// not pass empty slots here, so they get no drag handlers.
void TeamEditView::ThumbnailActions(CharacterThumbnailView* thumb) {
    TeamEditView* self = this;
    thumb->set_DragDropEnable(true);
    thumb->set_ActionDragDropStart(managed::NewDelegate<AbstractDragDropItem::StartAction>(
        [self](AbstractDragDropItem* item) { return self->OnDragDropStartThumb(item); }));
    thumb->set_ActionDragDropMove(managed::NewDelegate<AbstractDragDropItem::MoveAction>(
        [self](AbstractDragDropItem* item, Vector3) { return self->OnDragDropMoveThumb(item); }));
    thumb->set_ActionDragDropRelease(managed::NewDelegate<AbstractDragDropItem::ReleaseAction>(
        [self](AbstractDragDropItem* item, GameObject* surface) {
            return self->OnDragDropReleaseThumb(item, surface);
        }));
}

// Throws the slots away and makes them anew from the main team, so code that has changed the team
// needs only this call afterwards: the effect rows, the drop marks and the list's icons are
// refreshed with it. Without a slot grid it does nothing at all.
void TeamEditView::CreateTeamsView() {
    if (!teamCharactersGrid) return;
    ClearChildren(teamCharactersGrid->get_transform());
    TeamEditView* self = this;
    for (int32_t t = 0; t < viewModel->Teams->get_Count(); ++t) {
        TeamModel* team = viewModel->Teams->get_Item(t);
        if (team == nullptr || !team->get_IsMain()) continue;
        // The members may just have changed through a drag, so the effects are worked out again
        // before they are read.
        team->UpdateTeamEffects();
        TeamModel::EffectList* effects = team->get_TeamEffects();
        const int32_t effectCount = effects != nullptr ? effects->Count() : 0;
        // Rows are filled or blanked, so none keeps the effect of the team shown before: with 3
        // rows and 1 effect, row 0 shows it and rows 1 and 2 show nothing. Effects beyond the last
        // row are not shown.
        for (int32_t j = 0; teamEffectViews && j < teamEffectViews->Count(); ++j) {
            TeamEffectView* row = (*teamEffectViews)[j];
            if (row == nullptr) continue;
            row->get_gameObject()->SetActive(true);
            if (j < effectCount) {
                row->Initialize((*effects)[j]);
            } else {
                row->CreateNothing();
            }
        }
        TeamModel::CharacterList* members = team->get_Characters();
        // Starts as the member count and becomes the master's team size when that can be read.
        // With a size of 5 and 2 members, slots 2 to 4 come out empty; a null entry among the
        // members gives an empty slot too.
        int32_t slots = members != nullptr ? members->Count() : 0;
        TeamEditScene::TryGetTeamCharacterMax(slots);
        for (int32_t j = 0; j < slots; ++j) {
            auto* go = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(CharacterThumbnailPrefabPath),
                                                               teamCharactersGrid->get_transform());
            CharacterThumbnailView* thumb = ThumbOf(go);
            if (thumb == nullptr) continue;
            CharacterModel* member = members != nullptr && j < members->Count() ? (*members)[j] : nullptr;
            if (member != nullptr) {
                member->set_IsMainTeam(true);
                member->set_Visible(true);
                thumb->Initialize(member,
                                  managed::NewDelegate<CharacterThumbnailView::ClickCallback>(
                                      [self](CharacterModel* c) { self->OnClickTeamCharacterThumbnail(c); }),
                                  AbstractDragDropItem::ItemType::Item);
                ThumbnailActions(thumb);
                thumb->SetInTeamIcon(false, true);
                thumb->VisibleLimitBreakLevel(true);
                thumb->VisibleMaxLevel(true);
            } else {
                // An empty slot is still a thumbnail, without a click handler, so that a character
                // can be dropped on it; this is why Join accepts a null target.
                thumb->Initialize(nullptr, nullptr, AbstractDragDropItem::ItemType::Item);
            }
        }
    }
    // The grid lays out only at its start and when asked: new slots would otherwise all sit at its origin.
    teamCharactersGrid->Reposition();
    ResetDropStatus();
    UpdateCharactersIcon();
}

// --- The character list ---

void TeamEditView::OnChangeCharacters(System::Object*, Pinwale::ListChangedEventArgs<CharacterModel*>* e) {
    if (e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
    CreateCharactersView();
    // The count follows the list as well as the box's size: a list that arrives after the size (a box read from the
    // server) left the count of the list before it.
    UpdateCharactersNumLabel();
}

// Answers null when the prefab gives no thumbnail component, and the callers then pass over the
// character. The new thumbnail is parented to the grid at its origin; the right place comes from
// the next layout or, for a replaced cell, from ShowCellsInView.
CharacterThumbnailView* TeamEditView::MakeListThumbnail(CharacterModel* character) {
    Transform* grid = charactersGrid->get_transform();
    auto* go = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(CharacterThumbnailPrefabPath), grid);
    CharacterThumbnailView* thumb = ThumbOf(go);
    if (thumb == nullptr) return nullptr;
    go->get_transform()->set_localPosition(Vector3{0, 0, 0});
    TeamEditView* self = this;
    thumb->Initialize(character, managed::NewDelegate<CharacterThumbnailView::ClickCallback>([self](CharacterModel* c) {
                          self->OnClickListCharacterThumbnail(c);
                      }),
                      AbstractDragDropItem::ItemType::ItemInList);
    ThumbnailActions(thumb);
    thumb->VisibleMaxLevel(true);
    thumb->VisibleLimitBreakLevel(true);
    return thumb;
}

void TeamEditView::CreateCharactersView() {
    if (!charactersGrid) return;
    Transform* grid = charactersGrid->get_transform();
    ClearChildren(grid);
    // The three lists are cleared together: waitingCells and waitingCharacters are parallel, entry
    // i of one belonging to entry i of the other, and characterThumbs must not keep thumbnails
    // that have just been removed.
    characterThumbs->Clear();
    waitingCells->Clear();
    waitingCharacters->Clear();
    // Under a clipping view only the first thumbnail is made at once; every other character has a cell of the
    // thumbnail's size that waits until it comes within reach of the view (ShowCellsInView), so that the grid and
    // the scroll view's bounds are those of the whole list.
    const bool whenShown = Vantor::Common::ListClips(charactersScrollView.Get());
    // While shape is null, characters get real thumbnails at once. It is set only under a clipping
    // view, from the first thumbnail that has a widget to measure; without clipping it stays null
    // and the whole list is made here.
    UIWidget* shape = nullptr;
    int32_t listed = 0;
    for (int32_t i = 0; i < viewModel->Characters->get_Count(); ++i) {
        CharacterModel* character = viewModel->Characters->get_Item(i);
        if (character == nullptr || !character->get_Visible()) continue;
        if (shape != nullptr) {
            auto* cell = managed::New<GameObject>(MORVA_LITERAL(WaitingCellName));
            cell->set_layer(grid->get_gameObject()->get_layer());
            cell->get_transform()->SetParent(grid, false);
            auto* widget = cell->AddComponent<UIWidget>();
            widget->set_pivot(shape->get_pivot());
            widget->set_width(shape->get_width());
            widget->set_height(shape->get_height());
            waitingCells->Add(cell);
            waitingCharacters->Add(character);
            ++listed;
            continue;
        }
        CharacterThumbnailView* thumb = MakeListThumbnail(character);
        if (thumb == nullptr) continue;
        characterThumbs->Add(thumb);
        ++listed;
        if (whenShown) {
            shape = thumb->GetComponent<UIWidget>();
            if (!managed::IsAlive(shape)) shape = nullptr;
        }
    }
    // Waiting cells count as well as thumbnails. With 10 listed the remainder is 2, so 2 fillers
    // complete the row; with 12 it is 0 and none are made.
    const int32_t remainder = listed % kListRow;
    for (int32_t i = 0; remainder != 0 && i < kListRow - remainder; ++i) {
        auto* filler = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(CharacterThumbnailEmptyPrefabPath), grid);
        if (filler == nullptr) continue;
        // OnDragDropReleaseThumb knows a drop on the empty part of the list by this name.
        filler->set_name(MORVA_LITERAL(CharactersBgName));
        filler->get_transform()->set_localScale(Vector3{1, 1, 1});
        filler->get_transform()->set_localPosition(Vector3{0, 0, 0});
    }
    requireResetPosition = true;
    UpdateCharactersIcon();
    if (waitingCells->Count() > 0) {
        // Laid out now, so that the cells in view are made in this frame.
        charactersGrid->Reposition();
        reach.Forget();
        ShowCellsInView();
    }
}

void TeamEditView::ShowCellsInView() {
    if (waitingCells->Count() == 0 || !charactersGrid) return;
    UIPanel* view = Vantor::Common::ListPanel(charactersScrollView.Get());
    if (!managed::IsAlive(view) || !charactersGrid->get_gameObject()->get_activeInHierarchy() || !reach.Begin(view))
        return;
    Transform* grid = charactersGrid->get_transform();
    const float halfWidth = charactersGrid->cellWidth * 0.5f, halfHeight = charactersGrid->cellHeight * 0.5f;
    // i moves on only past a cell that keeps waiting; when an entry is removed, the next one
    // slides into the same index. That makes i the number of cells still waiting in front of the
    // current one, which the insert position below relies on.
    for (int32_t i = 0; i < waitingCells->Count();) {
        GameObject* cell = (*waitingCells)[i];
        Transform* at = managed::IsAlive(cell) ? cell->get_transform() : nullptr;
        if (at != nullptr && !reach.Near(view, grid, at->get_localPosition(), halfWidth, halfHeight)) {
            ++i;
            continue;
        }
        CharacterModel* character = (*waitingCharacters)[i];
        // Both lists lose the entry before the thumbnail is made, so they stay parallel and a
        // failed prefab load is not tried again in every frame.
        waitingCells->RemoveAt(i);
        waitingCharacters->RemoveAt(i);
        // A cell that was destroyed elsewhere has no place to hand over, so its entry goes and
        // nothing is made for it.
        if (at == nullptr) continue;
        // The thumbnail takes the cell's place in the grid and in the list of thumbnails.
        int32_t index = 0;
        while (index < grid->get_childCount() && grid->GetChild(index) != at) ++index;
        // The position is read while the cell is still in the grid. The cell then leaves its
        // parent at once, because Destroy takes effect only at the end of the frame and the cell
        // would hold its place among the children until then.
        const Vector3 place = at->get_localPosition();
        at->SetParent(nullptr, false);
        MorvaEngine::Object::Destroy(cell);
        CharacterThumbnailView* thumb = MakeListThumbnail(character);
        if (thumb == nullptr) continue;
        Transform* made = thumb->get_transform();
        // index serves twice: as the place among the grid's children and, less the i cells still
        // waiting before it, as the place in characterThumbs. A cell at child 7 with 2 waiting
        // cells before it gives list position 5.
        made->SetSiblingIndex(index);
        // The grid is not laid out again for this thumbnail, so it is put where the cell stood.
        made->set_localPosition(place);
        // The cells before it are thumbnails but for the i waiting ones still before it.
        characterThumbs->Insert(std::min(std::max(index - i, 0), characterThumbs->Count()), thumb);
        // StartTutorial can lock only the thumbnails that exist when it runs; one made later by
        // scrolling gets the same lock here.
        if (fixedInTutorial && character != nullptr &&
            String::Equals(String::New(std::to_string(character->get_MCharacterId())), fixedInTutorial.Get()))
            thumb->set_DragDropEnable(false);
        UpdateCharacterIcon(thumb);
    }
}

// Works both flags out from false, so a character just taken out of a team loses its marks.
// Members are matched by id and not by object. With main index 0, a character found only in team 1
// ends up in a team but not in the main one.
void TeamEditView::MarkTeams(CharacterModel* character) {
    const int32_t mainIndex = command->GetMainTeamIndex();
    character->set_IsInTeam(false);
    character->set_IsMainTeam(false);
    for (int32_t t = 0; t < viewModel->Teams->get_Count(); ++t) {
        TeamModel* team = viewModel->Teams->get_Item(t);
        if (team == nullptr || team->get_Characters() == nullptr) continue;
        for (CharacterModel* member : *team->get_Characters()) {
            if (member == nullptr || member->get_Id() != character->get_Id()) continue;
            character->set_IsInTeam(true);
            if (t == mainIndex) character->set_IsMainTeam(true);
        }
    }
}

void TeamEditView::UpdateCharacterIcon(CharacterThumbnailView* thumb) {
    CharacterModel* character = thumb != nullptr ? thumb->get_Character() : nullptr;
    if (character == nullptr) return;
    // The flags have to be fresh before they are read for the icons on the next lines.
    MarkTeams(character);
    thumb->SetInTeamIcon(character->get_IsInTeam(), character->get_IsMainTeam());
    // The link mark shows only while the character is in no team; for a team member it gives way
    // to the team icon.
    thumb->VisibleLink(character->get_LinkedParentCharacter() != nullptr && !character->get_IsInTeam());
    for (TeamEditNotDragView* notDrag : *thumb->GetComponentsInChildren<TeamEditNotDragView>(true))
        if (notDrag != nullptr) MorvaEngine::Object::Destroy(notDrag->get_gameObject());
}

void TeamEditView::UpdateCharactersIcon() {
    if (!charactersGrid) return;
    auto* thumbs = charactersGrid->GetComponentsInChildren<CharacterThumbnailView>(true);
    for (CharacterThumbnailView* thumb : *thumbs) UpdateCharacterIcon(thumb);
    // The characters whose thumbnails wait keep their team marks too: the rules and other screens read them.
    for (CharacterModel* character : *waitingCharacters)
        if (character != nullptr) MarkTeams(character);
}

void TeamEditView::OnChangeMaxCharacter() { UpdateCharactersNumLabel(); }

// Writes the held count over the capacity, such as 45/60; the count includes characters that the
// list leaves out as not visible. The extend button has the enabled colour while the capacity is
// below the storage limit and the disabled one once it has reached it.
void TeamEditView::UpdateCharactersNumLabel() {
    const int32_t max = viewModel->MaxCharacter->get_Value();
    if (charactersNum) {
        charactersNum->set_text(
            String::New(std::to_string(viewModel->Characters->get_Count()) + "/" + std::to_string(max)));
    }
    if (extendCharacterButtonSprite) {
        const MorvaEngine::Color32 colour = max < maxCharacterStorageSize ? Vantor::Common::UIParts::get_EnableColor()
                                                                          : Vantor::Common::UIParts::get_DisableColor();
        extendCharacterButtonSprite->set_color(colour.ToColor());
    }
}

void TeamEditView::OnClickExtendMaxCharacter() { command->RequestExtendMaxCharacter(); }

void TeamEditView::OnClickTeamEffectsWeb() {
    if (Vantor::Common::WebViewPopup* web = Vantor::Common::WebViewPopup::get_Instance()) web->OpenTeamEffect();
}

void TeamEditView::OnClickSort() {
    if (!sortPanel) return;
    GameObject* panel = sortPanel->get_gameObject();
    // A second tap while the panel is open is ignored, so neither the opening animation nor the
    // panel's setup starts over.
    if (panel->get_activeSelf()) return;
    panel->SetActive(true);
    panel->get_transform()->set_localScale(Vector3{0.0001f, 0.0001f, 0.0001f});
    // OnCompletedTransition is passed by name, so a rename has to change this text and the entry
    // in the bindings together.
    Vantor::Utils::TransitionUtils::PopupScaleIn(panel, Vector3{1, 1, 1}, MORVA_LITERAL("OnCompletedTransition"),
                                                 get_gameObject());
    // The delegate holds the command and not the view: a new order reaches the screen through the
    // bound Characters list and OnChangeCharacters.
    TeamEditCommand* sorter = command.Get();
    sortPanel->Initialize(managed::NewDelegate<Vantor::Common::SortCharacterPanel::SortAction>(
                              [sorter](Vantor::Common::SortCharacterCondition* c) { sorter->SortCharacters(c); }),
                          viewModel->SortCondition);
}

// --- Drag and drop ---

TeamEditView::ThumbList* TeamEditView::SlotThumbs() {
    // Collected from the grid on each call, since CreateTeamsView replaces the slots. Empty slots
    // are included, and without a grid the result is an empty list, so callers can loop without a
    // null check.
    auto* slots = managed::New<ThumbList>();
    if (!teamCharactersGrid) return slots;
    for (CharacterThumbnailView* thumb : *teamCharactersGrid->GetComponentsInChildren<CharacterThumbnailView>(true))
        if (thumb != nullptr) slots->Add(thumb);
    return slots;
}

// Takes back what OnDragDropStartThumb shows. It runs when a drag starts, when it is released and
// after the slots are rebuilt.
void TeamEditView::ResetDropStatus() {
    if (dropAreaMask) dropAreaMask->SetActive(false);
    for (CharacterThumbnailView* slot : *SlotThumbs()) {
        slot->VisibleFocus(false);
        slot->VisibleMask(false);
    }
}

// Shows where the dragged thumbnail may go: slots that would accept it get the focus, the others
// the mask. The answers come from the command's checks, which are asked again on release before
// the team is changed.
bool TeamEditView::OnDragDropStartThumb(AbstractDragDropItem* item) {
    auto* dragged = dynamic_cast<CharacterThumbnailView*>(item);
    ThumbList* slots = SlotThumbs();
    if (dragged != nullptr) dragged->VisibleSelect(true);
    ResetDropStatus();
    CharacterModel* character = dragged != nullptr ? dragged->get_Character() : nullptr;
    // A character from the list would join the team in the slot's place, while one from a slot
    // would trade places within the team, so the two cases ask different checks.
    if (item->get_Type() == AbstractDragDropItem::ItemType::ItemInList) {
        for (CharacterThumbnailView* slot : *slots) {
            const bool allowed = command->CheckChangeJoinCharacter(character, slot->get_Character());
            slot->VisibleFocus(allowed);
            slot->VisibleMask(!allowed);
        }
    } else {
        for (CharacterThumbnailView* slot : *slots) {
            const bool allowed = command->CheckChangeOrderCharacter(character, slot->get_Character());
            slot->VisibleFocus(allowed);
            slot->VisibleMask(!allowed);
        }
        // Only a character dragged from a slot can be taken out of the team, so the drop area
        // appears in this branch alone, and only if the command allows the removal.
        if (command->CheckRemoveTeamCharacter(character) && dropAreaMask) {
            dropAreaMask->SetActive(true);
            Vantor::Utils::TransitionUtils::AlphaIn(dropAreaMask.Get(), 0.2f, nullptr);
        }
    }
    UpdateCharactersIcon();
    return true;
}

// Decides by what lies under the release point. A thumbnail is a slot or a list entry, told apart
// by GetSurfaceStatus; another object matters only if its name marks it as the list's background.
// With nothing under the point the answer is false and the team stays as it was.
bool TeamEditView::OnDragDropReleaseThumb(AbstractDragDropItem* item, GameObject* surface) {
    // Comes before any decision, so that the early return also leaves the slots unmarked.
    ResetDropStatus();
    if (surface == nullptr) return false;
    auto* dragged = dynamic_cast<CharacterThumbnailView*>(item);
    CharacterModel* character = dragged != nullptr ? dragged->get_Character() : nullptr;
    if (CharacterThumbnailView* target = ThumbOf(surface)) {
        if (auto* sound = Vantor::Common::SoundManager::get_Instance())
            sound->PlaySe(Vantor::Common::SeEvent::Replace, nullptr);
        switch (item->GetSurfaceStatus(target)) {
            case AbstractDragDropItem::SurfaceStatus::ItemToItem:
                if (command->CheckChangeOrderCharacter(character, target->get_Character()))
                    command->ChangeOrderCharacter(character, target->get_Character());
                UpdateCharactersIcon();
                return true;
            case AbstractDragDropItem::SurfaceStatus::ListToItem:
                // Join refreshes the view itself and supplies the answer, in the tutorial as well.
                return Join(dragged, target->get_Character());
            case AbstractDragDropItem::SurfaceStatus::ItemToList:
                if (command->CheckRemoveTeamCharacter(item, surface)) {
                    command->RemoveTeamCharacter(character);
                    // The slots still show the removed member, so they are rebuilt; a refused
                    // removal changes no team and needs only the icons.
                    CreateTeamsView();
                } else {
                    UpdateCharactersIcon();
                }
                return true;
            case AbstractDragDropItem::SurfaceStatus::Idle:
                UpdateCharactersIcon();
                return true;
        }
        return true;
    }
    // Drops on the fillers of the last row land here. The marker may stand anywhere in the name,
    // so a longer name that contains it counts too.
    String* name = surface->get_name();
    if (name != nullptr && name->ToUTF8().find(CharactersBgName) != std::string::npos &&
        command->CheckRemoveTeamCharacter(item, surface)) {
        command->RemoveTeamCharacter(character);
        CreateTeamsView();
    } else {
        UpdateCharactersIcon();
    }
    return true;
}

// Puts a character from the list into the slot of target, or into an empty slot when target is
// null. It answers false only for a tutorial drop on the member with index 0; a refused join
// answers true like a completed one.
bool TeamEditView::Join(CharacterThumbnailView* dragged, CharacterModel* target) {
    CharacterModel* character = dragged != nullptr ? dragged->get_Character() : nullptr;
    if (!command->CheckChangeJoinCharacter(character, target)) {
        TeamModel* main = command->GetMainTeam();
        // Finds out whether the refusal needs an explanation. The popup is for a main team that
        // already has a member of the same identity; if the slot's own character shares that
        // identity, the loop does not run and no popup opens.
        bool sameIdentity = false;
        if (main != nullptr && main->get_Characters() != nullptr &&
            (target == nullptr || !SameIdentity(target, character)))
            for (CharacterModel* member : *main->get_Characters())
                sameIdentity = sameIdentity || SameIdentity(member, character);
        if (sameIdentity)
            CommonPopup::get_Instance()->Open(
                Vantor::I18n::GetMessage("ui_teamedit_team-join_exists-same-character_dialog"),
                Vantor::Common::ButtonSoundType::Default);
        UpdateCharactersIcon();
        return true;
    }
    Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    if (tutorial != nullptr && tutorial->get_IsTutorial()) {
        if (tutorialUI) tutorialUI->SetActive(false);
        // In the tutorial the member with index 0 must keep its place: nothing joins, a theater
        // plays instead, and the guide hidden above returns when it ends so that the player can
        // try again.
        if (target != nullptr && target->get_CharacterIndex() == 0) {
            TeamEditView* self = this;
            PlayTheater(9330, managed::NewDelegate<System::Action>([self] {
                            if (self->tutorialUI) self->tutorialUI->SetActive(true);
                        }));
            return false;
        }
        command->JoinCharacter(character, target);
        CreateTeamsView();
        TeamEditView* self = this;
        // After the tutorial's join only the way back is to be open. When the theater ends, all
        // colliders go off first and the back button's is then switched on; the other order would
        // switch it off again.
        PlayTheater(9320, managed::NewDelegate<System::Action>([self] {
                        if (auto* manager = Vantor::Managers::TutorialManager::get_Instance())
                            manager->DisableAllCollider();
                        if (GameObject* back = self->backButton.Get()) {
                            if (auto* button = back->GetComponent<Vantor::Common::ButtonController>())
                                button->set_enabled(true);
                            SetCollider(back, true);
                        }
                        if (auto* manager = Vantor::Managers::TutorialManager::get_Instance();
                            manager != nullptr && self->tutorialEndUI)
                            manager->CreateUpLeftArrow(self->tutorialEndUI->get_transform());
                    }));
        return true;
    }
    // This popup only informs: the join below goes ahead all the same.
    if (character != nullptr && character->get_LinkedParentCharacter() != nullptr)
        CommonPopup::get_Instance()->Open(Vantor::I18n::GetMessage("ui_teamedit_team-join_linked-character_dialog"),
                                          Vantor::Common::ButtonSoundType::Default);
    command->JoinCharacter(character, target);
    CreateTeamsView();
    return true;
}

// --- Leaving and saving ---

void TeamEditView::SaveOrLeave() {
    // Without edits there is nothing to save, so the success notice is raised by hand and both
    // ways end in OnUpdateTeamsSuccess. That method reads nextScene, so callers set the target
    // before they come here.
    if (command->get_IsEdited()) {
        command->RequestUpdateTeamList();
    } else {
        viewModel->UpdateTeamsSuccess->ForceUpdate();
    }
}

void TeamEditView::OnClickBack() {
    nextScene = NextScene::BackScene;
    SaveOrLeave();
    const Scenes current = SceneManager::get_Instance()->get_CurrentScene();
    if (current == Scenes::CharacterDetail || current == Scenes::CharaGachaResult) nextScene = NextScene::MyPage;
}

void TeamEditView::OnClickMyPage() {
    nextScene = NextScene::MyPage;
    SaveOrLeave();
}

void TeamEditView::OnClickTeamCharacterThumbnail(CharacterModel* character) {
    Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    // During the tutorial a tap must not lead away from the screen, so the detail opens only
    // outside it.
    if (character == nullptr || (tutorial != nullptr && tutorial->get_IsTutorial())) return;
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::CharacterDetail);
    bag->Set<int32_t>(SceneParamKey::SelectChrModel, character->get_Id());
    // The main team goes along only when a team slot was tapped; the list's handler passes just
    // the character id.
    bag->Set<TeamModel*>(SceneParamKey::SelectTeamModel, command->GetMainTeam());
    manager->StoreParameter(Scenes::CharacterDetail, bag);
    nextScene = NextScene::CharacterDetail;
    SaveOrLeave();
}

void TeamEditView::OnClickListCharacterThumbnail(CharacterModel* character) {
    Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    if (character == nullptr || (tutorial != nullptr && tutorial->get_IsTutorial())) return;
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::CharacterDetail);
    bag->Set<int32_t>(SceneParamKey::SelectChrModel, character->get_Id());
    // The bag is stored before SaveOrLeave, because the scene change follows from that call and
    // the detail screen reads its parameters from the bag.
    manager->StoreParameter(Scenes::CharacterDetail, bag);
    nextScene = NextScene::CharacterDetail;
    SaveOrLeave();
}

void TeamEditView::OnUpdateTeamsSuccess() {
    // User takes over the edited teams before the scene changes, so the next screen finds the new
    // line-up there.
    User::set_Teams(viewModel->Teams->AsList());
    SceneManager* manager = SceneManager::get_Instance();
    switch (nextScene) {
        case NextScene::CharacterDetail:
            manager->NextScene(Scenes::CharacterDetail, nullptr, nullptr, true);
            break;
        case NextScene::MyPage:
            manager->NextScene(Scenes::MyPage, nullptr, nullptr, true);
            break;
        // Covers BackScene and also None, when no click has set a target.
        default:
            manager->BackScene();
            break;
    }
}

void TeamEditView::OnError(String* text) { ErrorPopupOk(static_cast<int32_t>(ErrorType::CommError), text); }

void TeamEditView::ErrorPopupOk(int32_t type, String* message) {
    CommonPopup::get_Instance()->Open(MORVA_LITERAL("CommError"), message, Vantor::Common::ButtonSoundType::Default);
    // The logger is made in Start; an error that comes before it still opens the popup but is not
    // logged. The log gets only the number of the error type, while the text goes to the popup.
    if (logger != nullptr) logger->Error(String::New("Error" + std::to_string(type)));
}

// --- The tutorial variant ---

void TeamEditView::StartTutorial() {
    TeamEditView* self = this;
    // Assigned and not combined: the usual OnClickBack must not run in the tutorial, where leaving
    // goes through OnTutorialBack. The scene adds its own back handler after this.
    if (Menus::Common::MenuHeaderController* header = Menus::Common::MenuHeaderManager::GetController())
        header->ActionClickBack = managed::NewDelegate<System::Action>([self] { self->OnTutorialBack(); });
    // Needs no null check, because Initialize calls StartTutorial only after it has found an
    // instance that is in the tutorial.
    Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    tutorial->DisableAllButton();
    // The back button stays closed until the theater after the tutorial's join has ended (see
    // Join).
    SetCollider(backButton.Get(), false);
    if (Model::Orvels::MConstant* initial = Model::Orvels::MConstant::LoadFromPK(MORVA_LITERAL("init.characters"))) {
        String* id = initial->get_Value();
        // Kept so that ShowCellsInView can lock thumbnails made later. The constant's whole text
        // is compared with the master character id written as text, so an id of 101 matches only
        // the text 101.
        fixedInTutorial = id;
        for (CharacterThumbnailView* thumb : *characterThumbs) {
            CharacterModel* c = thumb->get_Character();
            if (c != nullptr && String::Equals(String::New(std::to_string(c->get_MCharacterId())), id))
                thumb->set_DragDropEnable(false);
        }
        ThumbList* slots = SlotThumbs();
        // The same character is locked in the first slot too, so that it can be dragged neither
        // from the list nor out of that place.
        if (slots->Count() > 0) {
            CharacterThumbnailView* first = (*slots)[0];
            CharacterModel* c = first->get_Character();
            if (c != nullptr && String::Equals(String::New(std::to_string(c->get_MCharacterId())), id))
                first->set_DragDropEnable(false);
        }
    }
    if (tutorialUI) tutorialUI->SetActive(false);
    // The guide stays hidden while the theater plays; the finger is placed only after the guide is
    // active again.
    PlayTheater(
        9310, managed::NewDelegate<System::Action>([self] {
            if (!self->tutorialUI) return;
            self->tutorialUI->SetActive(true);
            if (auto* finger = self->tutorialUI->GetComponentInChildren<Vantor::Games::QuestBattle::UI::FingerDashUI>())
                finger->SetFingerPosition(Vector3{120, -90, 0}, Vector3{10, -90, 0});
        }));
}

void TeamEditView::OnTutorialBack() {
    // Does not go through SaveOrLeave: the tutorial manager receives the model and finishes the
    // edit. The target is set first, so a success notice that follows goes back one scene.
    nextScene = NextScene::BackScene;
    if (auto* tutorial = Vantor::Managers::TutorialManager::get_Instance()) tutorial->EndTeamEdit(viewModel.Get());
}

// Each call adds a controller of its own to this object, which removes itself when it finishes, so
// none is left over for the next theater. onFinished may be null.
void TeamEditView::PlayTheater(int32_t theaterId, System::Action* onFinished) {
    auto* theater = get_gameObject()->AddComponent<Vantor::Menus::CharacterTheater::CharacterTheaterController>();
    theater->OnFinished = managed::NewDelegate<System::Action>([theater, onFinished] {
        // The caller's action runs before Close and Destroy, while the theater still exists.
        if (onFinished != nullptr) onFinished->Invoke();
        theater->Close();
        MorvaEngine::Object::Destroy(theater);
    });
    // Started only after OnFinished is set, so that even a theater that ends at once is closed and
    // removed.
    theater->DisplayEffectCharacterTheater(theaterId, kTheaterBaseDepth);
}

// Awake, Start, LateUpdate and the click handlers are not called by the methods above; they are
// reached through their entries here, so a renamed method needs its entry renamed with it.
MORVA_BIND(TeamEditView) {
    MORVA_FIELD(teamCharactersGrid);
    MORVA_FIELD(charactersGrid);
    MORVA_FIELD(charactersNum);
    MORVA_FIELD(sortPanel);
    MORVA_FIELD(tab);
    MORVA_FIELD(teamEffectViews);
    MORVA_FIELD(dropAreaMask);
    MORVA_FIELD(backButton);
    MORVA_FIELD(tutorialUI);
    MORVA_FIELD(tutorialEndUI);
    MORVA_FIELD(extendCharacterButtonSprite);
    MORVA_FIELD(charactersScrollView, managed::FieldAttr::Private);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(characterThumbs, managed::FieldAttr::Private);
    MORVA_FIELD(waitingCells, managed::FieldAttr::Private);
    MORVA_FIELD(waitingCharacters, managed::FieldAttr::Private);
    MORVA_FIELD(fixedInTutorial, managed::FieldAttr::Private);
    MORVA_FIELD(nextScene, managed::FieldAttr::Private);
    MORVA_FIELD(maxCharacterStorageSize, managed::FieldAttr::Private);
    MORVA_FIELD(requireResetPosition, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(LateUpdate);
    MORVA_METHOD(OnChangeTab);
    MORVA_METHOD(OnClickTab);
    MORVA_METHOD(OnClickSort);
    MORVA_METHOD(OnCompletedTransition);
    MORVA_METHOD(OnClickExtendMaxCharacter);
    MORVA_METHOD(OnClickTeamEffectsWeb);
    MORVA_METHOD(OnClickTeamCharacterThumbnail);
    MORVA_METHOD(OnClickListCharacterThumbnail);
    MORVA_METHOD(OnDragDropStartThumb);
    MORVA_METHOD(OnDragDropMoveThumb);
    MORVA_METHOD(OnDragDropReleaseThumb);
    MORVA_METHOD(CreateTeamsView);
    MORVA_METHOD(CreateCharactersView);
    MORVA_METHOD(UpdateCharactersIcon);
}

}  // namespace Vantor::Menus::TeamEdit
