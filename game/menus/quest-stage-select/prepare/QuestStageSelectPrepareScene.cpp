/*
 * Runs the quest preparation screen. The scene reads the chosen quest from the stage selection's
 * scene parameter, creates the view model, model and command, and passes them to the view. The
 * view binds handlers to the view model, then asks the command for teams, friends and buff items;
 * the handlers redraw the grids and labels as those lists and values change. Loading consists of
 * two registered tasks, one ended by the view's named reports and one by the localized button
 * image. The go button runs the command's checks one after another, sends the play request, shows
 * the battle effect and only then leaves for the battle.
 */
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/AspectCameras.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/UI/TabController.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/quest-stage-select/event-select/EventQuestItemModel.h"
#include "game/menus/quest-stage-select/prepare/PrepareListItems.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/menus/team-edit/TeamEditScene.h"
#include "game/model/CharacterModel.h"
#include "game/model/CurrentQuest.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::QuestStageSelect::Prepare {
namespace {
using MorvaEngine::GameObject;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using FriendArgs = Pinwale::ListChangedEventArgs<FriendModel*>;
using TeamArgs = Pinwale::ListChangedEventArgs<Model::TeamModel*>;
using ItemArgs = Pinwale::ListChangedEventArgs<QuestItemItemModel*>;

// args fills the placeholders of the localized text; null is for texts that have none.
String* PrepareText(const char* key, System::Object* args = nullptr) {
    return Vantor::I18n::GetMessage(String::New(key), args);
}

void DestroyChildren(MorvaEngine::Transform* parent) { Vantor::Common::DestroyChildren(parent); }

// Returns null without a grid or when the prefab does not load, so callers test the result before
// asking it for a component. The scale is set after the parenting, so the tile ends at scale one
// whatever the prefab or the old parent gave it.
GameObject* AddToGrid(const char* path, UIGrid* grid) {
    if (grid == nullptr) return nullptr;
    auto* item = Vantor::I18n::ResourcesLoad<GameObject>(String::New(path), grid->get_transform());
    if (item == nullptr) return nullptr;  // the load has reported the missing prefab
    item->SetActive(true);
    item->get_transform()->SetParent(grid->get_transform(), false);
    item->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
    return item;
}

// Copies the bound list into a plain one that can be sorted and walked apart from it. A null list
// gives an empty copy; null entries are copied too and are skipped by the users of the copy.
QuestStageSelectPrepareView::FriendList* Entries(QuestStageSelectPrepareViewModel::FriendBindableList* list) {
    auto* entries = managed::New<QuestStageSelectPrepareView::FriendList>();
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i) entries->Add(list->get_Item(i));
    return entries;
}

// The popup's only button closes it; the button's own sound is turned off.
void PopupWithClose(String* title, String* message) {
    auto* close = managed::New<Vantor::Common::PopupButton>(
        PrepareText("ui_close"),
        managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); }),
        Vantor::Common::ButtonSoundType::None);
    Vantor::Common::CommonPopup::get_Instance()->Open(title, message, close, false);
}
}  // namespace

// --- QuestStageSelectPrepareView ---

const char* QuestStageSelectPrepareView::ErrorMessageKey(String* code) {
    // The code arrives as text and is compared as text. Null means that there is no message of its
    // own for it, and the ErrorMessage handler then shows the received text unchanged.
    const std::string text = code != nullptr ? code->ToUTF8() : std::string();
    if (text == "4503") return "error_exception_cant-play-character-max";
    if (text == "5103") return "error_exception_not-enough-coin";
    if (text == "5108") return "error_exception_not-enough-ap";
    return nullptr;
}

// Days are folded into the hours, since the format has no place for them: 1 day, 2 hours, 3
// minutes and 4 seconds gives 1 * 24 + 2 and shows as 26:03:04. Below one hour the hour part is
// dropped, so 5 minutes and 9 seconds shows as 5:09.
String* QuestStageSelectPrepareView::RestText(int64_t ticks) {
    const managed::corlib::TimeSpan rest(ticks);
    const int64_t days = rest.ticks / managed::corlib::TimeSpan::TicksPerDay;
    const int64_t hours = days * 24 + rest.Hours();
    const int32_t minutes = rest.Minutes();
    const int32_t seconds = static_cast<int32_t>((rest.ticks / managed::corlib::TimeSpan::TicksPerSecond) % 60);
    // Hours() is only the part within the day, so the day test is needed as well: at exactly 24
    // hours Hours() is 0, and without that test the text would read 0:00 instead of 24:00:00.
    if (rest.Hours() > 0 || days >= 1)
        return managed::corlib::FormatString(u"[FFFF00]{0:0}:{1:00}:{2:00}", hours, minutes, seconds);
    return managed::corlib::FormatString(u"[FFFF00]{0:0}:{1:00}", minutes, seconds);
}

// Splits the friends into those that can be followed and the rest, sorts each group by itself and
// joins them, followable ones first. With a closed friend at level 30 and open ones at 10 and 20
// the result is 20, 10, 30. Null entries are dropped here, so readers of the result need not test
// for them.
QuestStageSelectPrepareView::FriendList* QuestStageSelectPrepareView::FriendOrder(FriendList* entries) {
    // In memory the collector scans: the entries list may be gone by the time the ordered one is made.
    std::vector<FriendModel*, managed::GcAllocator<FriendModel*>> open;
    std::vector<FriendModel*, managed::GcAllocator<FriendModel*>> closed;
    for (int32_t i = 0; entries != nullptr && i < entries->get_Count(); ++i) {
        FriendModel* entry = entries->get_Item(i);
        if (entry == nullptr) continue;
        (entry->get_CanFollow() ? open : closed).push_back(entry);
    }
    // Higher leader level first, then higher rarity; a missing leader counts as 0 for both. The
    // comparisons must stay strict, because std::sort requires that equal elements compare false
    // both ways. Friends equal in both values have no guaranteed order.
    auto key = [](FriendModel* a, FriendModel* b) {
        Model::CharacterModel* la = a->get_LeaderCharacter();
        Model::CharacterModel* lb = b->get_LeaderCharacter();
        const int32_t levelA = la != nullptr ? la->get_Level() : 0;
        const int32_t levelB = lb != nullptr ? lb->get_Level() : 0;
        if (levelA != levelB) return levelA > levelB;
        return (la != nullptr ? la->get_Rarity() : 0) > (lb != nullptr ? lb->get_Rarity() : 0);
    };
    std::sort(open.begin(), open.end(), key);
    std::sort(closed.begin(), closed.end(), key);
    auto* ordered = managed::New<FriendList>();
    for (FriendModel* entry : open) ordered->Add(entry);
    for (FriendModel* entry : closed) ordered->Add(entry);
    return ordered;
}

// The name is matched as text against the scene's loading list, so a name changed here must be
// changed there too.
void QuestStageSelectPrepareView::Report(const char* name) {
    if (initializeEndCallback.Get() != nullptr) initializeEndCallback->Invoke(String::New(name));
}

// Switches the object above the label, so whatever else sits under that parent appears and
// disappears with it. A null label or one without a parent is left alone.
void QuestStageSelectPrepareView::ShowParentOf(UILabel* label, bool shown) {
    if (label == nullptr) return;
    MorvaEngine::Transform* parent = label->get_transform()->get_parent();
    if (parent != nullptr) parent->get_gameObject()->SetActive(shown);
}

// The order matters: the fields are stored first because the handlers read them without a null
// test, the bindings come next, and the data is asked for last, so that the handlers are in place
// when the lists change.
void QuestStageSelectPrepareView::Initialize(QuestStageSelectPrepareViewModel* model,
                                             QuestStageSelectPrepareCommand* prepareCommand, ReportAction* report) {
    logger = Pinwale::Logger::Get<QuestStageSelectPrepareView>();
    viewModel = model;
    command = prepareCommand;
    initializeEndCallback = report;
    // The labels start in the state of no running time buff; the bindings below switch them over
    // once the command publishes one.
    if (timeBuffItemCaptionLabel) timeBuffItemCaptionLabel->set_text(PrepareText(timeBuffItemBuyCaptionKey));
    if (hasNoFriendsLabel) hasNoFriendsLabel->set_text(PrepareText(hasNoFriendsKey));
    if (timeBuffItemNotSetLabel) timeBuffItemNotSetLabel->get_gameObject()->SetActive(true);
    ShowParentOf(timeBuffItemRestValueLabel.Get(), false);
    ShowParentOf(timeBuffItemIncreaseValueLabel.Get(), false);
    if (timeBuffItemIncreaseValueLabel) timeBuffItemIncreaseValueLabel->set_text(MORVA_LITERAL("--%"));
    if (timeBuffItemRestValueLabel) timeBuffItemRestValueLabel->set_text(MORVA_LITERAL("[FFFFFF]--:--"));

    // The handlers hold a bare pointer to the view and can be called after the view is destroyed,
    // for instance by a late server answer, so those using self test IsAlive first.
    QuestStageSelectPrepareView* self = this;
    // Edit means new contents and rebuilds the rows; Update keeps the rows and refills them in
    // sorted order, which leaves the scroll position as it is.
    viewModel->FollowableFriends->Bind(
        managed::NewDelegate<QuestStageSelectPrepareViewModel::FriendBindableList::Handler>(
            [self](System::Object*, FriendArgs* e) {
                if (!managed::IsAlive(self) || e == nullptr) return;
                if (e->get_Kind() == Pinwale::ListChangedEventKind::Edit)
                    self->CreateFriendView(Entries(self->viewModel->FollowableFriends.Get()));
                else if (e->get_Kind() == Pinwale::ListChangedEventKind::Update)
                    self->UpdateFriendView(Entries(self->viewModel->FollowableFriends.Get()));
            }));
    // Reports only that the handler is bound. The friends themselves may arrive later, so loading
    // does not wait for them.
    Report("FollowableFriendsBind");
    viewModel->Teams->Bind(managed::NewDelegate<QuestStageSelectPrepareViewModel::TeamBindableList::Handler>(
        [self](System::Object*, TeamArgs* e) {
            if (!managed::IsAlive(self) || e == nullptr || e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
            // Opens the main team's tab; an index of -1 is ignored by OnTabClicked. Tabs without a
            // team are then locked: with two teams and three tabs, indices 0 and 1 stay open and 2
            // is locked.
            self->OnTabClicked(self->command->get_MainTeamIndex());
            const int32_t teams = self->viewModel->Teams->get_Count();
            if (self->tab)
                for (int32_t i = 0; i < self->tab->get_TabCount(); ++i) self->tab->SetTabBtnLock(i, i >= teams);
        }));
    Report("TeamsBind");
    viewModel->BuffItems->Bind(managed::NewDelegate<QuestStageSelectPrepareViewModel::ItemBindableList::Handler>(
        [self](System::Object*, ItemArgs* e) {
            if (managed::IsAlive(self) && e != nullptr && e->get_Kind() == Pinwale::ListChangedEventKind::Edit)
                self->CreateBuffItemView();
        }));
    Report("BuffItemsBind");
    // Uses only static functions and therefore captures no view. Known codes become localized
    // messages, while other text goes into the popup as it came.
    viewModel->ErrorMessage->Bind(managed::NewDelegate<Pinwale::BindableObject<String*>::Handler>(
        [](System::Object*, Pinwale::PropertyChangedEventArgs<String*>* e) {
            String* code = e != nullptr ? e->get_NewValue() : nullptr;
            const char* key = ErrorMessageKey(code);
            PopupWithClose(PrepareText("ui_error"), key != nullptr ? PrepareText(key) : code);
        }));
    // Swaps the caption, the background and the labels between the buying and the running state.
    // The not-set label and the two value labels are opposites, so they must be switched together.
    viewModel->IsTimeBuffItemPanelVisible->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<bool>* e) {
            if (!managed::IsAlive(self) || e == nullptr) return;
            const bool on = e->get_NewValue();
            if (self->timeBuffItemCaptionLabel)
                self->timeBuffItemCaptionLabel->set_text(
                    PrepareText(on ? timeBuffItemUsingCaptionKey : timeBuffItemBuyCaptionKey));
            if (self->timeBuffItemBgSprite)
                self->timeBuffItemBgSprite->set_spriteName(on ? MORVA_LITERAL("seat_10") : MORVA_LITERAL("seat_3"));
            if (self->timeBuffItemNotSetLabel) self->timeBuffItemNotSetLabel->get_gameObject()->SetActive(!on);
            self->ShowParentOf(self->timeBuffItemRestValueLabel.Get(), on);
            self->ShowParentOf(self->timeBuffItemIncreaseValueLabel.Get(), on);
        }));
    // Arrives as ticks and is formatted by RestText. It also reveals its own label, so a new rest
    // time becomes visible without waiting for the panel's visibility to change.
    viewModel->TimeBuffItemExpiredRest->Bind(managed::NewDelegate<Pinwale::BindableObject<int64_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int64_t>* e) {
            if (!managed::IsAlive(self) || e == nullptr) return;
            if (self->timeBuffItemRestValueLabel)
                self->timeBuffItemRestValueLabel->set_text(RestText(e->get_NewValue()));
            if (self->timeBuffItemNotSetLabel) self->timeBuffItemNotSetLabel->get_gameObject()->SetActive(false);
            self->ShowParentOf(self->timeBuffItemRestValueLabel.Get(), true);
        }));
    // A value of 15 shows as +15%. As with the rest time, a new value hides the not-set label and
    // reveals its own.
    viewModel->TimeBuffItemIncreaseValue->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
            if (!managed::IsAlive(self) || e == nullptr) return;
            if (self->timeBuffItemNotSetLabel) self->timeBuffItemNotSetLabel->get_gameObject()->SetActive(false);
            if (self->timeBuffItemIncreaseValueLabel)
                self->timeBuffItemIncreaseValueLabel->set_text(
                    String::New("[00FF00]+" + std::to_string(e->get_NewValue()) + "%"));
            self->ShowParentOf(self->timeBuffItemIncreaseValueLabel.Get(), true);
        }));
    // The label says that there are no friends, hence the negated value.
    viewModel->HasFriends->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<bool>* e) {
            if (managed::IsAlive(self) && self->hasNoFriendsLabel && e != nullptr)
                self->hasNoFriendsLabel->get_gameObject()->SetActive(!e->get_NewValue());
        }));

    // Teams already held by the user data are reused; a null or empty list is fetched from the
    // server instead. Either way the result reaches the screen through the Teams binding above.
    Vantor::Common::User::TeamList* held = Vantor::Common::User::get_Teams();
    if (held != nullptr && held->get_Count() > 0)
        command->GetTeamListFromMemory();
    else
        command->GetTeamListFromServer();
    // The scene sets this texture in OnCompletedTasks, after both loading tasks have ended, so the
    // binding made here is there to receive it.
    viewModel->GotoQuestButtonTexture->Bind(
        managed::NewDelegate<Pinwale::BindableObject<MorvaEngine::Texture2D*>::Handler>(
            [self](System::Object*, Pinwale::PropertyChangedEventArgs<MorvaEngine::Texture2D*>* e) {
                if (managed::IsAlive(self) && self->gotoQuestButtonTexture && e != nullptr)
                    self->gotoQuestButtonTexture->set_mainTexture(e->get_NewValue());
            }));
    command->GetFollowableFriends();
    command->GetBuffItems();
    auto* tutorial = Managers::TutorialManager::get_Instance();
    // In the tutorial the go button alone is turned back on and marked with an arrow. Its click
    // then ends the tutorial step instead of running the checks and starting a battle.
    if (tutorial->get_IsTutorial()) {
        tutorial->DisableAllButton();
        if (gotoQuestButton) {
            // Back on after the tutorial turned every button off (its own flag, which its click reads).
            gotoQuestButton->set_enabled(true);
            gotoQuestButton->set_Enable(true);
            tutorial->CreateDownRightArrow(gotoQuestButton->get_transform(), 0.0f);
        }
    }
    // The method is given by name, so the literal must match the method's name and the one in
    // CancelInvoke. The first run comes at once, then one each second, which keeps the remaining
    // time counting down.
    InvokeRepeating(MORVA_LITERAL("UpdateTimeBuffItemState"), 0.0f, 1.0f);
    // Last of the four reports, so the scene's loading list runs empty here and its task completes
    // inside this call. Setup the screen needs before it is shown belongs above this line.
    Report("Initialize");
}

// Labels at most three tabs, counting from one: index 0 gets the team word followed by 1.
void QuestStageSelectPrepareView::Start() {
    if (!tab) return;
    for (int32_t i = 0; i < 3 && i < tab->get_TabCount(); ++i)
        tab->SetTabBtnText(i, String::Concat(PrepareText("common_team"), String::New(std::to_string(i + 1))));
}

// Ends the repeating call begun in Initialize, so it does not outlive the view.
void QuestStageSelectPrepareView::OnDestroy() { CancelInvoke(MORVA_LITERAL("UpdateTimeBuffItemState")); }

// Called by name once a second; before Initialize has stored a command it does nothing.
void QuestStageSelectPrepareView::UpdateTimeBuffItemState() {
    if (command.Get() != nullptr) command->UpdateTimeBuffItemState();
}

void QuestStageSelectPrepareView::OnBuyTimeBuffItemButtonClicked() {
    if (command.Get() != nullptr) command->BuyTimeBuffItemAsync();
}

// Shows the team of a tab. Indices outside the list are ignored, among them the -1 that stands for
// no main team, so the Teams handler can pass its index on unchecked.
void QuestStageSelectPrepareView::OnTabClicked(int32_t index) {
    auto* teams = viewModel->Teams.Get();
    if (index < 0 || index >= teams->get_Count()) return;
    Model::TeamModel* team = teams->get_Item(index);
    // A team without characters cannot be chosen. The popup names it by its number on the tab,
    // index + 1, and the screen returns to the main team.
    if (team == nullptr || team->get_Characters() == nullptr || team->get_Characters()->get_Count() == 0) {
        auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
        values->set_Item(MORVA_LITERAL("value"), String::New(std::to_string(index + 1)));
        PopupWithClose(PrepareText("ui_error"), PrepareText("ui_quest_prepare_not_select_empty_team", values));
        // The main team is taken without a second test for emptiness; CreateTeamView copes with a
        // null team or one without characters.
        index = command->get_MainTeamIndex();
        if (index < 0) return;
    }
    // The tab is switched along with the drawing because the go button later takes the team from
    // the tab controller's current index; the two must not drift apart.
    if (tab) tab->SwitchTab(index, true);
    CreateTeamView(index);
}

// Rebuilds the character grid from nothing, so it can be called again for any index. An index
// outside the list or a missing grid leaves the screen as it was.
void QuestStageSelectPrepareView::CreateTeamView(int32_t index) {
    auto* teams = viewModel->Teams.Get();
    if (index < 0 || index >= teams->get_Count() || !teamCharactersGrid) return;
    DestroyChildren(teamCharactersGrid->get_transform());
    Model::TeamModel* team = teams->get_Item(index);
    Model::TeamModel::CharacterList* characters = team != nullptr ? team->get_Characters() : nullptr;
    // Starts at the number of characters held, which stands if TryGetTeamCharacterMax does not
    // change it. With 5 slots and 3 characters, indices 0 to 2 get characters and 3 and 4 are
    // drawn empty.
    int32_t slots = characters != nullptr ? characters->get_Count() : 0;
    TeamEdit::TeamEditScene::TryGetTeamCharacterMax(slots);
    QuestStageSelectPrepareView* self = this;
    for (int32_t i = 0; i < slots; ++i) {
        GameObject* slot = AddToGrid(CharacterThumbnailPrefabPath, teamCharactersGrid.Get());
        auto* view = slot != nullptr ? slot->GetComponent<Vantor::Common::CharacterThumbnailView>() : nullptr;
        if (view == nullptr) continue;
        if (characters != nullptr && i < characters->get_Count()) {
            view->Initialize(characters->get_Item(i),
                             managed::NewDelegate<Vantor::Common::CharacterThumbnailView::ClickCallback>(
                                 [self](Model::CharacterModel* c) { self->OnCharacterClicked(c); }),
                             Vantor::Common::AbstractDragDropItem::ItemType::Item);
            view->VisibleLoupe(true);
        } else {
            // An empty slot still gets a thumbnail, so it keeps its place in the grid.
            view->Initialize(nullptr);
        }
    }
    teamCharactersGrid->Reposition();
    // The friend rows refresh their points each time a team is drawn. They are updated in place,
    // without rebuilding the list or moving its scroll position.
    if (followableFriendsGrid) {
        MorvaEngine::Transform* rows = followableFriendsGrid->get_transform();
        for (int32_t i = 0; i < rows->get_childCount(); ++i)
            if (auto* row = rows->GetChild(i)->GetComponent<FriendItemView>()) row->UpdateFriendPoint();
    }
}

// Opens the character's detail screen and names this screen as its parent scene.
void QuestStageSelectPrepareView::OnCharacterClicked(Model::CharacterModel* character) {
    if (character == nullptr) return;
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::CharacterDetail);
    parameter->Set<Scenes>("parentScene", Scenes::QuestSelectPrepare);
    // Despite its key this entry carries the character's id, not the model.
    parameter->Set<int32_t>("select_chr_model", character->get_Id());
    auto* teams = viewModel->Teams.Get();
    // The character's own team index picks the team; one outside the list, such as a negative
    // index, passes null.
    const int32_t teamIndex = character->get_TeamIndex();
    parameter->Set<Model::TeamModel*>(
        "select_team_model", teamIndex >= 0 && teamIndex < teams->get_Count() ? teams->get_Item(teamIndex) : nullptr);
    scenes->NextScene(Scenes::CharacterDetail, parameter, nullptr, true);
}

// Draws one row for each friend whose leader exists and is visible, in the order of the list. The
// follow action captures the command, not the view, because choosing a friend needs nothing from
// the view.
void QuestStageSelectPrepareView::CreateFriendView(FriendList* entries) {
    if (!followableFriendsGrid) return;
    DestroyChildren(followableFriendsGrid->get_transform());
    QuestStageSelectPrepareCommand* owner = command.Get();
    for (int32_t i = 0; entries != nullptr && i < entries->get_Count(); ++i) {
        FriendModel* entry = entries->get_Item(i);
        // UpdateFriendView applies the same leader test. The two must stay alike, or the refilled
        // rows no longer match the friends drawn here.
        if (entry == nullptr || entry->get_LeaderCharacter() == nullptr || !entry->get_LeaderCharacter()->get_Visible())
            continue;
        GameObject* row = AddToGrid(FriendPrefabPath, followableFriendsGrid.Get());
        if (auto* view = row != nullptr ? row->GetComponent<FriendItemView>() : nullptr)
            view->Initialize(entry, owner->get_MainTeam(),
                             managed::NewDelegate<FriendItemView::FollowAction>(
                                 [owner](int32_t playerId) { owner->SelectFriend(playerId); }),
                             false);
    }
    // The grid is laid out before the scroll view is reset, so the reset works with the rows in
    // their final places.
    followableFriendsGrid->Reposition();
    if (followableFriendsScrollView) followableFriendsScrollView->ResetPosition();
}

// Refills the existing rows with the friends in FriendOrder's order and neither adds nor removes a
// row. It therefore suits changes that keep the set of visible friends, such as a new choice; a
// different set needs CreateFriendView.
void QuestStageSelectPrepareView::UpdateFriendView(FriendList* entries) {
    if (!followableFriendsGrid) return;
    FriendList* ordered = FriendOrder(entries);
    MorvaEngine::Transform* rows = followableFriendsGrid->get_transform();
    QuestStageSelectPrepareCommand* owner = command.Get();
    int32_t next = 0;
    for (int32_t i = 0; i < rows->get_childCount(); ++i) {
        auto* view = rows->GetChild(i)->GetComponent<FriendItemView>();
        if (view == nullptr) continue;
        // Steps over friends without a visible leader, without using up a row: with A, a hidden B
        // and C on two rows, row 0 gets A and row 1 gets C. next runs apart from i for this
        // reason.
        while (next < ordered->get_Count() && (ordered->get_Item(next)->get_LeaderCharacter() == nullptr ||
                                               !ordered->get_Item(next)->get_LeaderCharacter()->get_Visible()))
            ++next;
        if (next >= ordered->get_Count()) break;
        view->Initialize(ordered->get_Item(next++), owner->get_MainTeam(),
                         managed::NewDelegate<FriendItemView::FollowAction>(
                             [owner](int32_t playerId) { owner->SelectFriend(playerId); }),
                         true);
    }
}

// Adds up the prices afresh rather than adjusting a running sum, so repeated selecting and
// deselecting cannot make it drift: prices 100, 200 and 300 with the first and last selected give
// 400. With nothing selected the header gets 0.
void QuestStageSelectPrepareView::UpdateBuffTotal() {
    int32_t total = 0;
    auto* items = viewModel->BuffItems.Get();
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (items->get_Item(i) != nullptr && items->get_Item(i)->get_IsSelected())
            total += items->get_Item(i)->get_Price();
    if (auto* header = Menus::Common::MenuHeaderManager::GetController()) header->set_BuffItemTotalPurchase(total);
}

// Rebuilds the item tiles and resets the scroll position after the grid is laid out.
void QuestStageSelectPrepareView::CreateBuffItemView() {
    if (!buffItemsGrid) return;
    DestroyChildren(buffItemsGrid->get_transform());
    QuestStageSelectPrepareView* self = this;
    // One delegate is shared by the tiles. It needs no argument, because UpdateBuffTotal reads the
    // selection from the items themselves.
    auto* total = managed::NewDelegate<System::Action>([self] {
        if (managed::IsAlive(self)) self->UpdateBuffTotal();
    });
    auto* items = viewModel->BuffItems.Get();
    for (int32_t i = 0; i < items->get_Count(); ++i) {
        GameObject* tile = AddToGrid(BuffItemPrefabPath, buffItemsGrid.Get());
        if (auto* view = tile != nullptr ? tile->GetComponent<QuestItemItemView>() : nullptr)
            view->Initialize(items->get_Item(i), total);
    }
    buffItemsGrid->Reposition();
    if (buffItemsScrollView) {
        buffItemsScrollView->ResetPosition();
        buffItemsScrollView->disableDragIfFits = true;
    }
}

// Entry point of the start sequence. The tutorial and the character limit are settled here; the
// remaining conditions are left to the command's checks.
void QuestStageSelectPrepareView::OnGotoQuestButtonClicked() {
    auto* tutorial = Managers::TutorialManager::get_Instance();
    if (tutorial->get_IsTutorial()) {
        tutorial->EndStageSelectPrepare();
        return;
    }
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    Vantor::Common::User::CharacterList* owned = Vantor::Common::User::get_Characters();
    // Having reached the limit is enough to stop: with a maximum of 100, owning 100 opens the
    // popup and owning 99 goes on. The test is skipped while the player or the character list is
    // null.
    if (player != nullptr && owned != nullptr && owned->get_Count() >= player->get_MaxCharacter()) {
        SceneManager* scenes = SceneManager::get_Instance();
        Model::SceneParameter* parameter = scenes->GetParameter(Scenes::CharactersLimitConfirmPopup);
        parameter->Set<bool>("isLimitedCharacters", true);
        scenes->NextScene(Scenes::CharactersLimitConfirmPopup, parameter, nullptr, true);
        return;
    }
    QuestStageSelectPrepareView* self = this;
    QuestStageSelectPrepareCommand* owner = command.Get();
    // Read once for the friend point check. Without a tab controller the main team's index is
    // used, which can be -1.
    const int32_t tabIndex = tab ? tab->GetCurrentTabIndex() : owner->get_MainTeamIndex();
    // The chain is built from its end, since each step needs the following one as its continue
    // action. It runs as coin, friend point, orb, AP and then the battle effect. The view may be
    // gone by the time the last step is reached, hence the IsAlive test.
    auto* ap = managed::NewDelegate<QuestStageSelectPrepareCommand::ApAction>([self](int32_t productId) {
        if (managed::IsAlive(self)) self->PlayGoToBattleEffect(productId);
    });
    auto* orb = managed::NewDelegate<System::Action>([owner, ap] { owner->CheckAp(ap); });
    auto* friendPoint = managed::NewDelegate<System::Action>([owner, orb] { owner->CheckOrb(nullptr, orb); });
    auto* coin = managed::NewDelegate<System::Action>(
        [owner, tabIndex, friendPoint] { owner->CheckFriendPoint(tabIndex, nullptr, friendPoint); });
    // Starts the chain. The steps after it run only when the one before invokes its continue
    // action, so returning from this call does not mean that the checks have passed.
    owner->CheckCoin(nullptr, coin);
}

// Sends the play request and, once it succeeds, shows the effect and moves to the battle.
// productId is the result of CheckAp and is passed on untouched. The team index is read again
// here, so the request uses the tab that is current at this moment.
void QuestStageSelectPrepareView::PlayGoToBattleEffect(int32_t productId) {
    QuestStageSelectPrepareView* self = this;
    QuestStageSelectPrepareCommand* owner = command.Get();
    const int32_t tabIndex = tab ? tab->GetCurrentTabIndex() : owner->get_MainTeamIndex();
    // A press while the request is out sends nothing; the command keeps the one in flight.
    if (owner->get_IsRequesting()) return;
    // The success action runs only after the server's answer, so nothing on the screen changes for
    // a request that fails.
    owner->RequestGotoQuest(
        tabIndex, managed::NewDelegate<System::Action>([self, owner] {
            if (!managed::IsAlive(self)) return;
            if (self->gotoBattleAnimation) {
                // The end action is handed over before the object is made active, so it is in
                // place when the animation starts.
                self->gotoBattleAnimation->Initialize(managed::NewDelegate<System::Action>([self, owner] {
                    if (managed::IsAlive(self) && self->gotoBattleAnimation)
                        self->gotoBattleAnimation->get_gameObject()->SetActive(false);
                    // Outside the IsAlive test on purpose of the flow: the play request has
                    // already succeeded, so the battle is entered even if the view is gone by now.
                    owner->GotoQuest();
                }));
                self->gotoBattleAnimation->get_gameObject()->SetActive(true);
            } else {
                // Without an animation there is no end to wait for, and the battle is entered at
                // once.
                owner->GotoQuest();
            }
            if (self->apSprite) self->apSprite->get_gameObject()->SetActive(false);
            // Blocks touches while the effect plays, so no other button can be pressed between the
            // successful request and the scene change.
            if (self->touchBlocker) self->touchBlocker->get_gameObject()->SetActive(true);
        }),
        productId);
    // Played as the request is sent, not when it is answered, so the press is heard at once.
    if (auto* sound = Vantor::Common::SoundManager::get_Instance())
        sound->PlaySe(Vantor::Common::SeEvent::StageStart, nullptr);
}

// --- QuestStageSelectPrepareScene ---

void QuestStageSelectPrepareScene::RegisteringTaskPhase() {
    // Each of the two tasks must lead to its own CompleteTask call: Initialize through the view's
    // reports or its missing-view branch, LoadLocalizedImage through its callback. A path without
    // that call would leave the loading unfinished.
    QuestStageSelectPrepareScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadLocalizedImage(); }));
}

// Back action for a main quest. The event flag is removed because BackToEventQuest may have left
// it in the same stored parameter.
void QuestStageSelectPrepareScene::BackToMainQuest() {
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* stage = scenes->GetParameter(Scenes::QuestStageSelect);
    stage->Remove(MORVA_LITERAL("event_quest_open"));
    // Section, area and stage joined by hyphens: section 2, area 3, stage 4 gives 2-3-4.
    stage->Set<String*>("next_stage", String::New(std::to_string(Model::CurrentMainQuest::get_CurrentSection()) + "-" +
                                                  std::to_string(Model::CurrentMainQuest::get_CurrentArea()) + "-" +
                                                  std::to_string(Model::CurrentMainQuest::get_CurrentStage())));
    // Stored before the change of scene, since NextScene is given no parameter of its own.
    scenes->StoreParameter(Scenes::QuestStageSelect, stage);
    scenes->NextScene(Scenes::QuestStageSelect, nullptr, nullptr, true);
}

// Back action for an event quest. It prepares two scenes: the stage selection, which is opened, is
// told to open the event quests, and the event selection is told to open the quest detail.
void QuestStageSelectPrepareScene::BackToEventQuest() {
    SceneManager* scenes = SceneManager::get_Instance();
    Model::SceneParameter* event = scenes->GetParameter(Scenes::EventQuestSelect);
    event->Set<bool>("quest_detail_open", true);
    scenes->StoreParameter(Scenes::EventQuestSelect, event);
    Model::SceneParameter* stage = scenes->GetParameter(Scenes::QuestStageSelect);
    stage->Set<bool>("event_quest_open", true);
    scenes->StoreParameter(Scenes::QuestStageSelect, stage);
    scenes->NextScene(Scenes::QuestStageSelect, nullptr, nullptr, true);
}

// Builds the screen's objects from the stage selection's parameter. The model is filled before the
// command receives it, and the view comes last because it uses both at once.
void QuestStageSelectPrepareScene::Initialize() {
    viewModel = managed::New<QuestStageSelectPrepareViewModel>();
    model = managed::New<QuestStageSelectPrepareModel>();
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    auto* current = parameter->Get<Model::Orvels::MMainQuest*>("current_quest", nullptr);
    auto* state = parameter->Get<Model::AllQuestStateResponse*>("quest_state", nullptr);
    const Level mainDifficulty = parameter->Get<Level>("main_difficulty", Level::Normal);
    const Level eventDifficulty = parameter->Get<Level>("event_difficulty", Level::Normal);
    auto* eventQuest = parameter->Get<EventSelect::EventQuestItemModel*>("event_current_quest", nullptr);
    // A parameter without a type counts as a main quest.
    String* questType = parameter->Get<String*>("quest_type", MORVA_LITERAL("Main"));
    model->QuestType = questType;
    model->QuestState = state;
    const std::string type = questType != nullptr ? questType->ToUTF8() : std::string();
    auto* header = Menus::Common::MenuHeaderManager::GetController();
    // The type decides the quest, the difficulty and where the header's back button leads. A type
    // in neither branch leaves QuestData null, Difficulty at Normal and the back action as it was.
    if (type == "Main") {
        if (header != nullptr)
            header->ActionClickBack = managed::NewDelegate<System::Action>([] { BackToMainQuest(); });
        model->QuestData = current;
        model->Difficulty = mainDifficulty;
    } else if (type == "Limited" || type == "Guerrilla" || type == "Weekly") {
        if (header != nullptr)
            header->ActionClickBack = managed::NewDelegate<System::Action>([] { BackToEventQuest(); });
        // The event list passes an item model, so the quest is taken out of it; without an item
        // the quest stays null.
        model->QuestData = eventQuest != nullptr ? eventQuest->IQuest.Get() : nullptr;
        model->Difficulty = eventDifficulty;
    }
    // Both the state and its main quest part may be absent; the model then has no current time
    // buff.
    if (state != nullptr && state->mainQuestStateResponse != nullptr)
        model->CurrentTimeBuffItem = state->mainQuestStateResponse->get_CurrentTimeBuffItem();
    command = managed::New<QuestStageSelectPrepareCommand>(viewModel.Get(), model.Get());
    loadingList = managed::New<System::Collections::Generic::List<String*>>();
    // One entry for each Report call in the view's Initialize, with the same spelling. A name that
    // is never reported would keep the list from emptying and the loading from ending.
    for (const char* name : {"Initialize", "FollowableFriendsBind", "TeamsBind", "BuffItemsBind"})
        loadingList->Add(String::New(name));
    QuestStageSelectPrepareScene* self = this;
    // Removes the reported name, wherever it stands, and completes the task when none is left.
    // Each name is to be reported once: a further report after the list is empty would call
    // CompleteTask again.
    auto* report = managed::NewDelegate<QuestStageSelectPrepareView::ReportAction>([self](String* name) {
        auto* list = self->loadingList.Get();
        for (int32_t i = 0; i < list->get_Count(); ++i)
            if (String::Equals(list->get_Item(i), name)) {
                list->RemoveAt(i);
                break;
            }
        if (list->get_Count() == 0) self->CompleteTask();
    });
    // Without a view nobody would report, so the task is completed here after logging the error,
    // and loading can end.
    if (!view) {
        Pinwale::Logger::Get<QuestStageSelectPrepareScene>()->Error(
            MORVA_LITERAL("the preparation screen has no view"));
        CompleteTask();
        return;
    }
    // The reports come back during this call, so the loading list has to be filled beforehand.
    view->Initialize(viewModel.Get(), command.Get(), report);
}

// The texture is only kept here. The view model is made by the other task, so handing the texture
// over waits until both have ended.
void QuestStageSelectPrepareScene::LoadLocalizedImage() {
    QuestStageSelectPrepareScene* self = this;
    Vantor::Common::LocalizeImageLoader::LoadAsync(MORVA_LITERAL(GotoQuestImage),
                                                   managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                       [self](String*, MorvaEngine::Texture2D* texture) {
                                                           if (!managed::IsAlive(self)) return;
                                                           self->gotoQuestTexture = texture;
                                                           self->CompleteTask();
                                                       }));
}

// Passes the texture to the view's binding before the base class finishes the loading, so the
// button has its image by then. The view model is null if Initialize has not run.
void QuestStageSelectPrepareScene::OnCompletedTasks(bool success) {
    if (viewModel.Get() != nullptr) viewModel->GotoQuestButtonTexture->set_Value(gotoQuestTexture.Get());
    Vantor::Common::BaseScene::OnCompletedTasks(success);
}

// Registers the view's fields and methods under their names. UpdateTimeBuffItemState is also named
// in the literals for InvokeRepeating and CancelInvoke, so renaming it means changing those as
// well.
MORVA_BIND(QuestStageSelectPrepareView) {
    MORVA_FIELD(logger);
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(initializeEndCallback);
    MORVA_FIELD(touchBlocker);
    MORVA_FIELD(teamCharactersGrid);
    MORVA_FIELD(followableFriendsScrollView);
    MORVA_FIELD(followableFriendsGrid);
    MORVA_FIELD(buffItemsGrid);
    MORVA_FIELD(buffItemsScrollView);
    MORVA_FIELD(tab);
    MORVA_FIELD(buyTimeBuffItemButton);
    MORVA_FIELD(gotoQuestButton);
    MORVA_FIELD(gotoQuestButtonTexture);
    MORVA_FIELD(timeBuffItemCaptionLabel);
    MORVA_FIELD(timeBuffItemIncreaseValueLabel);
    MORVA_FIELD(timeBuffItemRestValueLabel);
    MORVA_FIELD(timeBuffItemNotSetLabel);
    MORVA_FIELD(hasNoFriendsLabel);
    MORVA_FIELD(timeBuffItemBgSprite);
    MORVA_FIELD(gotoBattleAnimation);
    MORVA_FIELD(apSprite);
    MORVA_METHOD(Initialize).Params("viewModel, command, initializeEndCallback");
    MORVA_METHOD(Start);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(OnTabClicked).Params("index");
    MORVA_METHOD(OnGotoQuestButtonClicked);
    MORVA_METHOD(OnBuyTimeBuffItemButtonClicked);
    MORVA_METHOD(UpdateTimeBuffItemState);
    MORVA_METHOD(CreateTeamView).Params("index");
    MORVA_METHOD(PlayGoToBattleEffect).Params("productId");
}

MORVA_BIND(QuestStageSelectPrepareScene) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(command);
    MORVA_FIELD(view);
    MORVA_FIELD(gotoQuestTexture);
    MORVA_FIELD(loadingList);
    // These two carry explicit attributes that mark them as virtual; the two task methods below
    // use the default ones.
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(OnCompletedTasks, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(LoadLocalizedImage);
}

}  // namespace Vantor::Menus::QuestStageSelect::Prepare
