/*
 * Shows the friend, social-network, request and search lists and loads the scene around them.
 * FriendScene registers its tasks, and its Initialize creates the view model and the command,
 * binds the view and only then asks for the lists, so the handlers are in place when data arrives.
 * A change in a view-model list calls the matching OnChange method, which destroys the old rows
 * and spawns new ones holding the same command. Taps go the other way, from the view to the
 * command. The scene's picture tasks also start the endless sway of the empty-list pictures.
 */
#include "game/menus/friend/FriendView.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/Ad.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/common/StringUtils.h"
#include "game/common/UI/TabController.h"
#include "game/common/User.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "game/menus/data-linking/DataLinkingCommand.h"
#include "game/menus/friend/FriendCommand.h"
#include "game/menus/friend/FriendListItems.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::Friend {
namespace {
using System::String;

// For messages that need no answer: an empty title, one text and the default button sound.
void OneMessagePopup(const char* key) {
    Common::CommonPopup::get_Instance()->Open(String::Empty(), I18n::GetMessage(key), Common::ButtonSoundType::Default);
}
}  // namespace

void FriendView::Initialize(FriendCommand* friendCommand, FriendViewModel* friendViewModel) {
    // The command and view model are stored before anything is bound, because the handlers read
    // both.
    command = friendCommand;
    viewModel = friendViewModel;
    FriendView* self = this;
    using Lists = FriendViewModel::FriendBindableList;
    // Turns a member function into a list handler. The change arguments are dropped, since each
    // OnChange method reads the whole list again. The alive check covers a view destroyed before
    // the view model lets go of its handlers.
    const auto onList = [self](void (FriendView::*handler)()) {
        return managed::NewDelegate<Lists::Handler>([self, handler](System::Object*, Lists::Args*) {
            if (managed::IsAlive(self)) (self->*handler)();
        });
    };
    friendViewModel->get_FriendList()->Bind(onList(&FriendView::OnChangeFriend));
    friendViewModel->get_SNSList()->Bind(onList(&FriendView::OnChangeSNSFriend));
    friendViewModel->get_RecieveDemandList()->Bind(onList(&FriendView::OnChangeDemandFriend));
    friendViewModel->get_SearchList()->Bind(onList(&FriendView::OnChangeSearchFriend));
    friendViewModel->get_FriendCount()->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::BindableObject<int32_t>::Args* e) {
            if (managed::IsAlive(self)) self->OnChangeFriendCount(e->get_NewValue());
        }));
    friendViewModel->get_SortText()->Bind(managed::NewDelegate<Pinwale::BindableObject<String*>::Handler>(
        [self](System::Object*, Pinwale::BindableObject<String*>::Args* e) {
            if (managed::IsAlive(self)) self->OnChangeSort(e->get_NewValue());
        }));
    Model::PlayerModel* player = Common::User::get_Player();
    if (userIdLabel && player != nullptr) userIdLabel->set_text(Utils::StringUtils::FormatPlayerId(player->get_Id()));
    // Shows the present count straight away instead of waiting for the first change.
    OnChangeFriendCount(friendViewModel->get_FriendCount()->get_Value());
    Model::SceneParameter* bag = Common::SceneManager::get_Instance()->GetParameter(Common::Scenes::Friend);
    // Another visit may have left a tab to open. Without one the default is the friend tab, and
    // nothing has to be switched.
    const Tab kept = bag->Get<Tab>("tabIndex", Tab::Friend);
    if (kept != Tab::Friend) {
        // Removed once read, so the kept tab applies to this opening only and the next one starts
        // on the friend tab again.
        bag->Remove(MORVA_LITERAL("tabIndex"));
        // Both sides are told: the command keeps its own tab index, and the tab control changes
        // what is on screen.
        friendCommand->SetTabIndex(int32_t(kept));
        if (tab) tab->SwitchTab(int32_t(kept), false);
    }
    MorvaEngine::TextAsset* source = characterFileterSource.Get();
    // Without a character source there is no matcher, and OnInputChange then leaves the typed text
    // as it is.
    matcher = source != nullptr
                  ? managed::New<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher>(source->get_bytes())
                  : nullptr;
}

void FriendView::DestroyRows(UIGrid* grid) {
    if (!managed::IsAlive(grid)) return;
    MorvaEngine::Transform* rows = grid->get_transform();
    // Runs from the last child to the first because detaching a row shortens the child list.
    // Counting upwards would skip every second row.
    for (int32_t i = rows->get_childCount() - 1; i >= 0; --i) {
        MorvaEngine::Transform* row = rows->GetChild(i);
        // Detached before Destroy, so the old rows have already left the grid when new ones are
        // spawned and laid out, whenever the destruction itself takes place.
        row->set_parent(nullptr);
        MorvaEngine::Object::Destroy(row->get_gameObject());
    }
}

// Rebuilds one tab from scratch. The caller picks the prefab and the message for an empty list,
// and asks through updateButtons whether the action button should follow the record's status.
void FriendView::UpdateGrid(System::Collections::Generic::List<Friend*>* list, UIGrid* grid, UIScrollView* scroll,
                            MorvaEngine::GameObject* emptyMessage, MorvaEngine::GameObject* emptyObject,
                            String* prefabPath, Tab tabIndex, bool updateButtons) {
    // Comes before the empty check, so a list that has become empty also loses its old rows.
    DestroyRows(grid);
    if (list == nullptr || list->get_Count() == 0) {
        if (managed::IsAlive(emptyMessage)) emptyMessage->SetActive(true);
        // Sets the object upright relative to its parent, dropping any rotation it has picked up.
        if (managed::IsAlive(emptyObject))
            emptyObject->get_transform()->set_localRotation(MorvaEngine::Quaternion::get_identity());
        return;
    }
    if (managed::IsAlive(emptyMessage)) emptyMessage->SetActive(false);
    for (int32_t i = 0; i < list->get_Count(); ++i) {
        Friend* record = list->get_Item(i);
        MorvaEngine::GameObject* row = Common::SpawnScenePrefab(
            prefabPath, managed::IsAlive(grid) ? grid->get_transform() : nullptr, Pellings::LifeTimeEnum::Medium);
        if (row == nullptr) return;  // the load has reported it
        // A prefab without this component leaves a bare row in the grid; its record gets no
        // GridItem.
        FriendListItemView* item = row->GetComponent<FriendListItemView>();
        if (item == nullptr) continue;
        // The fields are set directly instead of through Initialize, but the order is the same:
        // references first, then SetFirstViewData, which reads them.
        item->command = command.Get();
        item->friendModel = record;
        item->SetFirstViewData(tabIndex);
        // Lets code that holds only the record find its row. The link is renewed on each rebuild,
        // since the former row is destroyed.
        record->set_GridItem(row->get_transform());
        if (updateButtons) item->ButtonInfoUpdate();
    }
    // Laid out once after the loop, when all rows are children of the grid; the scroll then goes
    // back to its start.
    if (managed::IsAlive(grid)) grid->Reposition();
    if (managed::IsAlive(scroll)) scroll->ResetPosition();
}

// Passes false for updateButtons, so the friend tab keeps the buttons as the prefab sets them.
void FriendView::OnChangeFriend() {
    auto* friends = viewModel->get_FriendList()->AsList();
    UpdateGrid(friends, gridFriend.Get(), scrollFriend.Get(), noFriendsMessage.Get(), noFriendsObj.Get(),
               MORVA_LITERAL(FriendListItemPrefabPath), Tab::Friend, false);
    // Writing the count to the view model, not to the label, lets the handler bound in Initialize
    // draw it through OnChangeFriendCount.
    viewModel->get_FriendCount()->set_Value(friends->get_Count());
}

void FriendView::OnChangeSNSFriend() {
    if (containerSNS) {
        // The invite button is looked up by its name in the layout and hidden while InReview
        // holds. If the name is not found, nothing happens.
        if (MorvaEngine::Transform* invite = containerSNS->get_transform()->Find(MORVA_LITERAL("InviteButton")))
            invite->get_gameObject()->SetActive(!Common::AppleReviewManager::InReview());
    }
    // UpdateGrid handles only the one message it is given. Both are hidden first, so signing in
    // with an empty list does not leave the invitation beside the "no friends" message.
    if (noSnsFriendMessage) noSnsFriendMessage->SetActive(false);
    if (snsInviteMessage) snsInviteMessage->SetActive(false);
    auto* link = managed::New<DataLinking::DataLinkingCommand>(DataLinking::DataLinkingServiceType::Facebook, nullptr);
    const bool signedIn = link->IsSignIn();
    // An empty list has two meanings: signed in, no friends were found; not signed in, the player
    // is invited to link an account. Only this tab asks for buttons by status.
    UpdateGrid(viewModel->get_SNSList()->AsList(), gridSNS.Get(), scrollSNS.Get(),
               signedIn ? noSnsFriendMessage.Get() : snsInviteMessage.Get(), noSnsFriendObj.Get(),
               MORVA_LITERAL(FriendListItemPrefabPath), Tab::SNS, true);
}

void FriendView::OnChangeDemandFriend() {
    auto* requests = viewModel->get_RecieveDemandList()->AsList();
    UpdateGrid(requests, gridDemand.Get(), scrollDemand.Get(), noDemandMessage.Get(), noDemandObj.Get(),
               MORVA_LITERAL(DemandListItemPrefabPath), Tab::Demand, false);
    // The button and the badge depend on the number of requests, so both are refreshed with every
    // change, a change to an empty list included.
    DisplayDeleteButton();
    UpdateDemandCount(requests->get_Count());
}

// Does the work of UpdateGrid for search rows, which are another component and choose their button
// inside SetFirstViewData.
void FriendView::OnChangeSearchFriend() {
    DestroyRows(gridSearch.Get());
    auto* results = viewModel->get_SearchList()->AsList();
    if (results->get_Count() == 0) {
        if (noSearchMessage) noSearchMessage->SetActive(true);
        return;
    }
    if (noSearchMessage) noSearchMessage->SetActive(false);
    for (int32_t i = 0; i < results->get_Count(); ++i) {
        Friend* record = results->get_Item(i);
        MorvaEngine::GameObject* row = Common::SpawnScenePrefab(MORVA_LITERAL(SearchListItemPrefabPath),
                                                                gridSearch ? gridSearch->get_transform() : nullptr,
                                                                Pellings::LifeTimeEnum::Medium);
        if (row == nullptr) return;
        // Unlike in UpdateGrid, GridItem is set below even when the component is missing.
        if (SearchListItemView* item = row->GetComponent<SearchListItemView>()) {
            item->command = command.Get();
            item->friendModel = record;
            item->SetFirstViewData();
        }
        record->set_GridItem(row->get_transform());
    }
    if (gridSearch) gridSearch->Reposition();
    if (scrollSearch) scrollSearch->ResetPosition();
}

// The order is friend, social network, request, search. GetScrollViewList keeps the same order, so
// one index picks a grid and its scroll view; change both together.
System::Collections::Generic::List<UIGrid*>* FriendView::GetGridList() {
    auto* grids = managed::New<System::Collections::Generic::List<UIGrid*>>();
    for (UIGrid* grid : {gridFriend.Get(), gridSNS.Get(), gridDemand.Get(), gridSearch.Get()}) grids->Add(grid);
    return grids;
}

System::Collections::Generic::List<UIScrollView*>* FriendView::GetScrollViewList() {
    auto* scrolls = managed::New<System::Collections::Generic::List<UIScrollView*>>();
    for (UIScrollView* scroll : {scrollFriend.Get(), scrollSNS.Get(), scrollDemand.Get(), scrollSearch.Get()})
        scrolls->Add(scroll);
    return scrolls;
}

void FriendView::OnChangeFriendCount(int32_t count) {
    if (!friendCount) return;
    // Starts at 0 in case the lookup does not fill it. With 12 friends and a master value of 50
    // the label reads "12/50".
    int32_t maximum = 0;
    Common::TryMasterConstantInt("player.friend_max", maximum);
    friendCount->set_text(String::New(std::to_string(count) + "/" + std::to_string(maximum)));
}

void FriendView::OnChangeSort(String* text) {
    if (sortLabel) sortLabel->set_text(text);
}

void FriendView::OnChangeTab(int32_t index) {
    if (command) command->SetTabIndex(index);
}

void FriendView::OnClickSortButton() {
    if (command) command->Sort();
}

void FriendView::OnClickLinkSNS() {
    if (command) command->DoLinkSNS();
}

void FriendView::OnClickInvite() {
    if (command) command->DoInvite();
}

void FriendView::OnClickRemoveAllButton() {
    // The popup holds the command itself, not the view, so OK does not depend on the view still
    // being there.
    FriendCommand* target = command.Get();
    auto* cancel = managed::New<Common::PopupButton>(
        I18n::GetMessage("ui_cancel"),
        managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }),
        Common::ButtonSoundType::No);
    auto* ok =
        managed::New<Common::PopupButton>(I18n::GetMessage("ui_ok"), managed::NewDelegate<System::Action>([target] {
                                              if (target != nullptr) target->DoRemoveAllDemand();
                                              Common::CommonPopup::get_Instance()->Close();
                                          }),
                                          Common::ButtonSoundType::Yes);
    Common::CommonPopup::get_Instance()->Open(I18n::GetMessage("friend_confirm"),
                                              I18n::GetMessage("friend_demand_all_cancel_message"), cancel, ok, false,
                                              false);
}

void FriendView::OnClickSimpleSearchButton() {
    // A simple search has no text to check, so an empty string is passed and none of the popups
    // below can appear.
    if (command) command->DoSearch(SearchType::Simple, String::Empty(), nullptr);
}

// Gives the callers a string in every case: a missing input field or a null value reads as empty.
String* FriendView::SearchText() {
    String* text = searchParam ? searchParam->get_value() : nullptr;
    return text != nullptr ? text : String::Empty();
}

void FriendView::OnClickSearchByNameButton() {
    String* text = SearchText();
    // Forbidden words are checked before blank text, and each case has its own message; in both,
    // nothing is sent.
    if (Utils::StringUtils::HasNgWord(text)) {
        OneMessagePopup("error_exception_forbidden-words");
        return;
    }
    // The trimmed copy serves only for this test. The search below receives the text as typed,
    // outer spaces included.
    if (String::IsNullOrEmpty(managed::StringOps::Trim(text))) {
        OneMessagePopup("friend_search_description");
        return;
    }
    if (command) command->DoSearch(SearchType::Name, text, nullptr);
}

// Returns the cleaned text when it reads as a 64-bit number, otherwise null. "12a" fails, and so
// does a number above 9223372036854775807.
String* FriendView::SearchIdFromInput(String* typed) {
    String* cleaned = Utils::StringUtils::TrimBlank(typed);
    int64_t id = 0;
    // The parsed number is only a check and is dropped, because DoSearch takes the id as text.
    if (String::IsNullOrEmpty(cleaned) || !managed::corlib::TryParseInt64(cleaned->View(), id)) return nullptr;
    return cleaned;
}

void FriendView::OnClickSearchByIdButton() {
    String* id = SearchIdFromInput(SearchText());
    if (id == nullptr) {
        OneMessagePopup("friend_search_description");
        return;
    }
    if (command) command->DoSearch(SearchType::Id, id, nullptr);
}

void FriendView::OnInputChange() {
    if (!searchParam || !matcher) return;
    String* value = SearchText();
    String* filtered = matcher->Filter(value);
    // Written back only when the filter removed something. Should set_value report a change
    // itself, the next pass finds the text unchanged and stops here.
    if (!String::Equals(filtered, value)) searchParam->set_value(filtered);
}

void FriendView::DisplayDeleteButton() {
    // Also called from the scene's picture task, so it has to cope with a view that has no view
    // model yet.
    if (!demandDeleteButton || !viewModel) return;
    const bool shown = viewModel->get_RecieveDemandList()->get_Count() >= RemoveAllDemandMinimum;
    demandDeleteButton->get_gameObject()->SetActive(shown);
    // Visibility and the button's enabled state change together, so a hidden button is not left
    // enabled.
    demandDeleteButton->set_Enable(shown);
}

// Shows the number of open requests, or hides the badge when there are none. The number label is
// not updated while hidden.
void FriendView::UpdateDemandCount(int32_t count) {
    if (!isNewBadge) return;
    if (count < 1) {
        isNewBadge->get_gameObject()->SetActive(false);
        return;
    }
    isNewBadge->get_gameObject()->SetActive(true);
    MorvaEngine::Transform* badge = isNewBadge->get_transform();
    // Read before SetRect, because afterwards the position may already be a different one.
    const MorvaEngine::Vector3 at = badge->get_localPosition();
    // Setting the rectangle moves the widget; the badge keeps its place.
    isNewBadge->SetRect(at.x, at.y, float(count < 10 ? BadgeInitWidth : BadgeLongWidth),
                        float(isNewBadge->get_height()));
    badge->set_localPosition(at);
    if (isNewDemandCount) isNewDemandCount->set_text(String::New(std::to_string(count)));
}

// --- FriendScene ---

void FriendScene::RegisteringTaskPhase() {
    FriendScene* self = this;
    // This task completes when the friend lists have loaded, the four picture tasks when their
    // texture has arrived. A further task must call CompleteTask as well.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadNoFriendsImage(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadSnsInviteImage(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadNoSnsFriendImage(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadNoDemandImage(); }));
}

void FriendScene::Initialize() {
    friendViewModel = managed::New<FriendViewModel>();
    // The command takes the view model and the view in its constructor, so the view model is
    // created first. The view in turn receives the finished command one line below.
    friendCommand = managed::New<FriendCommand>(friendViewModel.Get(), friendView.Get());
    if (friendView) friendView->Initialize(friendCommand.Get(), friendViewModel.Get());
    FriendScene* self = this;
    // Loading starts last, after the view has bound its handlers; lists arriving earlier would
    // change without being drawn.
    friendCommand->LoadFriendLists(managed::NewDelegate<System::Action>([self] {
                                       if (managed::IsAlive(self)) self->CompleteTask();
                                   }),
                                   nullptr);
}

// Loads one picture for both the image and its shadow. rock chooses the movement: true tilts the
// picture, false moves it up and down.
void FriendScene::LoadPicture(const char* path, UITexture* picture, UITexture* shadow, bool rock) {
    FriendScene* self = this;
    auto* loaded = managed::NewDelegate<Common::RawImageLoader::Callback>(
        [self, picture, shadow, rock](String*, MorvaEngine::Texture2D* texture) {
            // The load may finish after the scene is gone, and then neither the widgets nor the
            // task may be touched.
            if (!managed::IsAlive(self)) return;
            if (managed::IsAlive(picture)) {
                picture->set_mainTexture(texture);
                if (rock)
                    self->RotateNoImage(picture->get_gameObject());
                else
                    self->MoveToNoImage(picture->get_gameObject());
            }
            if (managed::IsAlive(shadow)) shadow->set_mainTexture(texture);
            // Called even when one of the widgets no longer exists, so a missing picture does not
            // hold up the scene's loading.
            self->CompleteTask();
        });
    Common::RawImageLoader::LoadAsync(String::New(path), loaded);
}

void FriendScene::LoadNoFriendsImage() {
    LoadPicture("Characters/0117/stand", noFriendsImage.Get(), noFriendsShadowImage.Get(), true);
}
void FriendScene::LoadSnsInviteImage() {
    LoadPicture("Characters/0116/stand", snsInviteImage.Get(), snsInviteShadowImage.Get(), false);
}
void FriendScene::LoadNoSnsFriendImage() {
    LoadPicture("Characters/0117/stand", noSnsFriendImage.Get(), noSnsFriendShadowImage.Get(), false);
}
void FriendScene::LoadNoDemandImage() {
    // Does nothing until FriendView::Initialize has set the view model; later list changes refresh
    // the button anyway.
    if (friendView) friendView->DisplayDeleteButton();
    LoadPicture("Characters/0117/stand", noDemandImage.Get(), noDemandShadwoImage.Get(), true);
}

// Waits half a second and then calls the method named by next on this scene's object, with obj as
// its parameter. The name is plain text, so renaming one of the four step methods without its
// string is not caught by the compiler.
void FriendScene::NextStep(MorvaEngine::GameObject* obj, const char* next) {
    TweenKit::Tween::ValueTo(
        obj, TweenKit::MakeHash("from", 0.0f, "to", 100.0f, "time", 0.5f, "onupdate", "UpdateHandler", "oncomplete",
                                next, "oncompletetarget", get_gameObject(), "oncompleteparams", obj));
}

// Tilts by 20 degrees, and half a second later RotateTo turns the same 20 back, so a full swing
// takes one second and no angle builds up. The two call each other until obj is destroyed.
void FriendScene::RotateNoImage(MorvaEngine::GameObject* obj) {
    if (!managed::IsAlive(obj)) return;
    obj->get_transform()->Rotate(0.0f, 0.0f, 20.0f);
    NextStep(obj, "RotateTo");
}
void FriendScene::RotateTo(MorvaEngine::GameObject* obj) {
    if (!managed::IsAlive(obj)) return;
    obj->get_transform()->Rotate(0.0f, 0.0f, -20.0f);
    NextStep(obj, "RotateNoImage");
}
// The up-and-down pair works the same way: 0.05 up in world space, then 0.05 down in MoveTo. World
// space keeps the movement vertical even if the picture is tilted.
void FriendScene::MoveToNoImage(MorvaEngine::GameObject* obj) {
    if (!managed::IsAlive(obj)) return;
    obj->get_transform()->Translate(MorvaEngine::Vector3{0.0f, 0.05f, 0.0f}, MorvaEngine::Space::World);
    NextStep(obj, "MoveTo");
}
void FriendScene::MoveTo(MorvaEngine::GameObject* obj) {
    if (!managed::IsAlive(obj)) return;
    obj->get_transform()->Translate(MorvaEngine::Vector3{0.0f, -0.05f, 0.0f}, MorvaEngine::Space::World);
    NextStep(obj, "MoveToNoImage");
}

MORVA_BIND(FriendScene) {
    using namespace managed;
    // Used for RegisteringTaskPhase alone; the other methods are bound without explicit flags.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(friendView);
    MORVA_FIELD(friendViewModel);
    MORVA_FIELD(friendCommand);
    MORVA_FIELD(noFriendsImage);
    MORVA_FIELD(noFriendsShadowImage);
    MORVA_FIELD(snsInviteImage);
    MORVA_FIELD(snsInviteShadowImage);
    MORVA_FIELD(noSnsFriendImage);
    MORVA_FIELD(noSnsFriendShadowImage);
    MORVA_FIELD(noDemandImage);
    // The spelling has to match the member's, as in the picture task above.
    MORVA_FIELD(noDemandShadwoImage);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(LoadNoFriendsImage);
    MORVA_METHOD(LoadSnsInviteImage);
    MORVA_METHOD(LoadNoSnsFriendImage);
    MORVA_METHOD(LoadNoDemandImage);
    // These four are the steps that NextStep calls by name, each taking the moving object as obj.
    MORVA_METHOD(RotateNoImage).Params("obj");
    MORVA_METHOD(RotateTo).Params("obj");
    MORVA_METHOD(MoveToNoImage).Params("obj");
    MORVA_METHOD(MoveTo).Params("obj");
}

MORVA_BIND(FriendView) {
    MORVA_FIELD(command);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(containerFriend);
    MORVA_FIELD(containerSNS);
    MORVA_FIELD(containerDemand);
    MORVA_FIELD(gridFriend);
    MORVA_FIELD(gridSNS);
    MORVA_FIELD(gridDemand);
    MORVA_FIELD(gridSearch);
    MORVA_FIELD(scrollFriend);
    MORVA_FIELD(scrollSNS);
    MORVA_FIELD(scrollDemand);
    MORVA_FIELD(scrollSearch);
    MORVA_FIELD(friendCount);
    MORVA_FIELD(noFriendsMessage);
    MORVA_FIELD(snsInviteMessage);
    MORVA_FIELD(noSnsFriendMessage);
    MORVA_FIELD(noDemandMessage);
    MORVA_FIELD(noSearchMessage);
    MORVA_FIELD(noFriendsObj);
    MORVA_FIELD(noSnsFriendObj);
    MORVA_FIELD(noDemandObj);
    MORVA_FIELD(demandDeleteButton);
    MORVA_FIELD(userIdLabel);
    MORVA_FIELD(sortLabel);
    MORVA_FIELD(searchParam);
    MORVA_FIELD(characterFileterSource);
    MORVA_FIELD(isNewBadge);
    MORVA_FIELD(isNewDemandCount);
    MORVA_FIELD(tab);
    MORVA_FIELD(matcher);
    MORVA_METHOD(Initialize).Params("friendCommand, friendViewModel");
    MORVA_METHOD(OnChangeFriend);
    MORVA_METHOD(OnChangeSNSFriend);
    MORVA_METHOD(OnChangeDemandFriend);
    MORVA_METHOD(OnChangeSearchFriend);
    MORVA_METHOD(GetGridList);
    MORVA_METHOD(GetScrollViewList);
    MORVA_METHOD(OnChangeFriendCount).Params("count");
    MORVA_METHOD(OnChangeSort).Params("text");
    MORVA_METHOD(OnChangeTab).Params("index");
    MORVA_METHOD(OnClickTab);
    MORVA_METHOD(OnClickSortButton);
    MORVA_METHOD(OnClickLinkSNS);
    MORVA_METHOD(OnClickInvite);
    MORVA_METHOD(OnClickRemoveAllButton);
    MORVA_METHOD(OnClickSimpleSearchButton);
    MORVA_METHOD(OnClickSearchByNameButton);
    MORVA_METHOD(OnClickSearchByIdButton);
    MORVA_METHOD(OnInputChange);
    MORVA_METHOD(DisplayDeleteButton);
    MORVA_METHOD(UpdateDemandCount).Params("count");
}

}  // namespace Vantor::Menus::Friend
