/*
 * Runs the friend screen's requests and keeps its rows in order. FriendCommand sends each request
 * through an API object, and the answers that carry lists end in the view model's bindable lists,
 * which the command and the sorters share. The sorters then compare the records of one list and
 * move the row objects attached to them, leaving the list itself alone. Lists therefore have to be
 * replaced before they are sorted. Only the full load sorts by itself; after other answers the
 * order is renewed when Sort is called.
 */
#include "game/menus/friend/FriendCommand.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/FriendApis.h"
#include "game/api/JsonReader.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/data-linking/DataLinkingCommand.h"
#include "game/menus/friend/FriendView.h"
#include "game/model/InvitationModels.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::Friend {
namespace {
using System::String;
using FriendItems = System::Collections::Generic::List<Friend*>;

// The message with the record's name as "name".
String* NamedMessage(const char* key, Friend* record) {
    // A null record or a record without a name still gives a message, with an empty text in the
    // name's place.
    auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    String* name = record != nullptr ? record->get_PlayerName() : nullptr;
    values->set_Item(MORVA_LITERAL("name"), name != nullptr ? name : String::Empty());
    return I18n::GetMessage(String::New(key), values);
}

// A list missing from an answer counts as empty, so the bindable list is cleared instead of being
// handed null.
FriendItems* OrEmpty(FriendItems* list) { return list != nullptr ? list : managed::New<FriendItems>(); }

// Failures are the request layer's to report; the lists and the screen stay as they were.
Common::Api::BaseApiRequest::ErrorCallback* Ignored() {
    // A new delegate that does nothing, for requests whose caller has no error action to run.
    return managed::NewDelegate<Common::Api::BaseApiRequest::ErrorCallback>([](Common::HTTPResponseWrapper*) {});
}
}  // namespace

// --- FriendViewModel ---

FriendViewModel::FriendViewModel()
    : friendList(managed::New<FriendBindableList>(true)),
      snsList(managed::New<FriendBindableList>(true)),
      sendDemandList(managed::New<FriendBindableList>(true)),
      recieveDemandList(managed::New<FriendBindableList>(true)),
      searchList(managed::New<FriendBindableList>(true)),
      friendCount(managed::New<Pinwale::BindableObject<int32_t>>(0)),
      sortText(managed::New<Pinwale::BindableObject<String*>>()) {}

// --- Sorting ---

BaseFriendSort::BaseFriendSort(FriendViewModel* model, UIGrid* tabGrid, UIScrollView* tabScroll)
    : viewModel(model),
      grid(tabGrid),
      scroll(tabScroll),
      mCharacter(managed::New<CharacterList>()),
      rarityById(managed::New<System::Collections::Generic::Dictionary<int32_t, int32_t>>()) {
    // The lambda captures these two pointers instead of the sorter. The list keeps the records,
    // while the dictionary gives LeaderRarity a lookup by id without a search through the list for
    // each comparison.
    CharacterList* characters = mCharacter;
    auto* rarities = rarityById;
    // The bare column as the condition: the rows whose rarity is not 0.
    managed::ForEach<Model::Orvels::MCharacter*>(
        Model::Orvels::MCharacter::LoadAll(MORVA_LITERAL("rarity"))->GetEnumerator(),
        [characters, rarities](Model::Orvels::MCharacter* character) {
            characters->Add(character);
            // set_Item replaces the entry if an id comes up twice, where Add on a dictionary would
            // fail.
            rarities->set_Item(character->get_Id(), character->get_Rarity());
            return true;
        });
}

// The result starts at 0 and stays so for a null record, for an unknown character, and for a
// sorter made through the NoConstructorTag constructor, which has no dictionary.
int32_t BaseFriendSort::LeaderRarity(Friend* record) {
    int32_t rarity = 0;
    if (record != nullptr && rarityById != nullptr) rarityById->TryGetValue(record->get_LeaderCharacterId(), &rarity);
    return rarity;
}

// Both records must be non-null. Each rule decides only when the values differ, otherwise the next
// one is asked, and the player id comes last. So 0 is returned only for equal player ids, and the
// order of different players doesn't depend on whether the sort is stable.
int32_t BaseFriendSort::CompareFriend(Friend* x, Friend* y) {
    // Compares instead of subtracting, so large ids can't overflow into the wrong sign.
    const auto byId = [x, y] {
        return x->get_PlayerId() < y->get_PlayerId() ? -1 : x->get_PlayerId() > y->get_PlayerId() ? 1 : 0;
    };
    switch (sortType) {
        case SortType::Level: {
            // The higher level goes first: 30 against 20 returns -1 and puts x ahead.
            if (x->get_Level() != y->get_Level()) return x->get_Level() > y->get_Level() ? -1 : 1;
            // Looked up only after a tie in level. With both at level 30, a leader of rarity 5
            // goes before one of rarity 4.
            const int32_t rx = LeaderRarity(x), ry = LeaderRarity(y);
            if (rx != ry) return rx > ry ? -1 : 1;
            // The smaller LastLogin value goes first, the reverse of level and rarity: 60 comes
            // before 3600.
            if (x->get_LastLogin() != y->get_LastLogin()) return x->get_LastLogin() < y->get_LastLogin() ? -1 : 1;
            return byId();
        }
        case SortType::Demand:
            // The larger AllowLimit goes first, so 500 comes before 100.
            if (x->get_AllowLimit() != y->get_AllowLimit()) return x->get_AllowLimit() > y->get_AllowLimit() ? -1 : 1;
            return byId();
        case SortType::LoginDate:
            if (x->get_LastLogin() != y->get_LastLogin()) return x->get_LastLogin() < y->get_LastLogin() ? -1 : 1;
            return byId();
    }
    // Reached only when sortType holds a value outside the three enumerators; the order is then by
    // player id alone.
    return byId();
}

// A null bindable list is treated as empty. Reorder still runs then, so the grid is laid out and
// the scroll position reset even without records.
void BaseFriendSort::SortList(FriendViewModel::FriendBindableList* list) {
    FriendItems* sorted = list != nullptr ? list->AsList() : managed::New<FriendItems>();
    BaseFriendSort* self = this;
    sorted->Sort([self](Friend* a, Friend* b) { return self->CompareFriend(a, b); });
    Reorder(sorted);
}

// Goes upward from 0, so the rows already placed in front are not disturbed by the ones placed
// after them. A record without a row is skipped but still uses up its index: with A, B and C where
// B has no row, A gets 0 and C gets 2.
void BaseFriendSort::Reorder(FriendItems* sorted) {
    for (int32_t i = 0; i < sorted->get_Count(); ++i)
        if (MorvaEngine::Transform* row = sorted->get_Item(i)->get_GridItem()) row->SetSiblingIndex(i);
    // Comes after the loop because the layout has to see the final child order. Grid and scroll
    // view are both optional, as the controller passes null for a tab that lacks one.
    if (grid) grid->Reposition();
    if (scroll) scroll->ResetPosition();
}

SortFriend::SortFriend(FriendViewModel* model, UIGrid* tabGrid, UIScrollView* tabScroll)
    : BaseFriendSort(model, tabGrid, tabScroll) {
    // Replaces the base class's default of LoginDate.
    sortType = SortType::Level;
}
void SortFriend::Sort() { SortList(viewModel->get_FriendList()); }

SortSNS::SortSNS(FriendViewModel* model, UIGrid* tabGrid, UIScrollView* tabScroll)
    : BaseFriendSort(model, tabGrid, tabScroll) {
    sortType = SortType::Level;
}
void SortSNS::Sort() { SortList(viewModel->get_SNSList()); }

SortDemand::SortDemand(FriendViewModel* model, UIGrid* tabGrid, UIScrollView* tabScroll)
    : BaseFriendSort(model, tabGrid, tabScroll) {
    // Demands are ordered by their remaining time, so this sorter uses neither level nor rarity.
    sortType = SortType::Demand;
}
// Sorts the received demands. The sent ones have no sorter here and keep the order of the server's
// answer.
void SortDemand::Sort() { SortList(viewModel->get_RecieveDemandList()); }

SortSearch::SortSearch(FriendViewModel* model, UIGrid* tabGrid, UIScrollView* tabScroll)
    : BaseFriendSort(model, tabGrid, tabScroll) {
    sortType = SortType::Level;
}
// Does the steps of SortList itself, so that the sorted list passes through SortingExcecute, which
// is registered as a method of its own. Unlike SortList it needs the search list to be non-null.
void SortSearch::Sort() {
    FriendItems* sorted = viewModel->get_SearchList()->AsList();
    SortSearch* self = this;
    sorted->Sort([self](Friend* a, Friend* b) { return self->CompareFriend(a, b); });
    SortingExcecute(sorted);
}
void SortSearch::SortingExcecute(FriendItems* sorted) { Reorder(sorted); }

// Builds one sorter per tab. Grids and scroll views are read once, here, so the view's lists must
// be filled by the time this runs.
FriendSortController::FriendSortController(FriendViewModel* viewModel, GridList* grids, ScrollViewList* scrollViews)
    : friendSortList(managed::New<System::Collections::Generic::List<BaseFriendSort*>>()) {
    // A null list or one that is too short gives null, and the sorter then leaves out that part of
    // the layout step.
    const auto gridAt = [grids](int32_t i) {
        return grids != nullptr && i < grids->get_Count() ? grids->get_Item(i) : nullptr;
    };
    const auto scrollAt = [scrollViews](int32_t i) {
        return scrollViews != nullptr && i < scrollViews->get_Count() ? scrollViews->get_Item(i) : nullptr;
    };
    // The order of these four calls must follow the values of Tab, since Sort uses the tab as the
    // index: Demand is 2 and finds SortDemand as the third entry.
    friendSortList->Add(managed::New<SortFriend>(viewModel, gridAt(0), scrollAt(0)));
    friendSortList->Add(managed::New<SortSNS>(viewModel, gridAt(1), scrollAt(1)));
    friendSortList->Add(managed::New<SortDemand>(viewModel, gridAt(2), scrollAt(2)));
    friendSortList->Add(managed::New<SortSearch>(viewModel, gridAt(3), scrollAt(3)));
}

// The tab must be one of the four enumerators; its value goes into the list without a range check.
void FriendSortController::Sort(Tab currentTab) { friendSortList->get_Item(int32_t(currentTab))->Sort(); }

// Orders the hidden tabs along with the visible one, so that switching tabs after a full load
// shows rows already in order.
void FriendSortController::SortAll(Tab) {
    for (int32_t i = 0; i < friendSortList->get_Count(); ++i) friendSortList->get_Item(i)->Sort();
}

// --- FriendCommand ---

FriendCommand::FriendCommand(FriendViewModel* fViewModel, FriendView* view) : friendViewModel(fViewModel) {
    // One button shared by all the result popups of this command. It closes whichever popup is
    // open at the time of the press.
    closePopupButton = managed::New<Common::PopupButton>(
        I18n::GetMessage("ui_close"),
        managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }),
        Common::ButtonSoundType::Default);
    // Without a view the sorters are still created, with no grid or scroll view to lay out.
    sortController = managed::New<FriendSortController>(fViewModel, view != nullptr ? view->GetGridList() : nullptr,
                                                        view != nullptr ? view->GetScrollViewList() : nullptr);
}

// The response must not be null; callers check that or have just created it. Without withSearch
// the search tab keeps the results it is showing.
void FriendCommand::ReplaceLists(FriendListResponse* response, bool withSearch) {
    friendViewModel->get_FriendList()->Edit(OrEmpty(response->FriendList));
    friendViewModel->get_SNSList()->Edit(OrEmpty(response->SNSFriendList));
    friendViewModel->get_SendDemandList()->Edit(OrEmpty(response->SendDemandFriendList));
    friendViewModel->get_RecieveDemandList()->Edit(OrEmpty(response->ReceiveDemandFriendList));
    if (withSearch) friendViewModel->get_SearchList()->Edit(OrEmpty(response->SearchFriendList));
}

void FriendCommand::LoadFriendLists(System::Action* OnFinished, System::Action* OnError) {
    FriendCommand* self = this;
    auto* loaded =
        managed::NewDelegate<Common::Api::FriendApi::ListCallback>([self, OnFinished](FriendListResponse* r) {
            // A null answer leaves the lists untouched and runs neither of the caller's actions.
            if (r == nullptr) return;
            self->ReplaceLists(r, true);
            // Follows the replacement because the rows to move belong to the new records. The
            // caller's action comes last and finds the lists filled and sorted.
            self->sortController->SortAll(self->currentTab);
            if (OnFinished != nullptr) OnFinished->Invoke();
        });
    // OnError is optional, like OnFinished; DoLinkSNS passes null for it.
    auto* failed =
        managed::NewDelegate<Common::Api::BaseApiRequest::ErrorCallback>([OnError](Common::HTTPResponseWrapper*) {
            if (OnError != nullptr) OnError->Invoke();
        });
    managed::New<Common::Api::FriendApi>()->GetLists(loaded, failed);
}

// Common end of the five one-friend operations, which receive the answer as raw text and have it
// parsed here. The lists come first, then the record's id, then the popup, so successAction finds
// all of them up to date.
void FriendCommand::OnOperationAnswer(Operation operation, Friend* record, ResponseType responseType, String* answer,
                                      System::Action* successAction) {
    FriendListResponse* response = FriendListResponse::CreateFromJson(managed::New<Common::Api::JsonReader>(answer));
    // Only an answer of type ListAll replaces the search results; with other types they stay as
    // they are.
    ReplaceLists(response, responseType == ResponseType::ListAll);
    // A later cancel or refuse of this record names the new request.
    if (record != nullptr && (operation == Operation::SendDemand || operation == Operation::AllowDemand ||
                              operation == Operation::CancelDemand))
        record->set_Id(response->sendDemandResultId);
    // Both tables are indexed by the value of Operation and must keep its order. CancelDemand, for
    // example, is 3 and picks the cancel caption here and "friend_cancel_message" below. A new
    // operation needs an entry in each.
    static const char* const kTitles[] = {
        "ui_common_frined_remove_success_caption", "ui_common_frined_demand_success_caption",
        "ui_common_frined_allow_success_caption", "ui_common_frined_cancel_success_caption",
        "ui_common_frined_remove_demand_success_caption"};
    static const char* const kMessages[] = {"friend_remove_message", "friend_demand_message", "friend_allow_message",
                                            "friend_cancel_message", "friend_remove_demand_message"};
    Common::CommonPopup::get_Instance()->Open(I18n::GetMessage(kTitles[int(operation)]),
                                              NamedMessage(kMessages[int(operation)], record), closePopupButton, false);
    // Runs as soon as the popup has been opened, without waiting for the player to close it.
    if (successAction != nullptr) successAction->Invoke();
}

// Builds the success callback of a one-friend operation. It expects responseType and successAction
// under exactly these names in the calling method, and the second argument must be a plain
// variable name, because it is also placed in the lambda's capture list.
#define MORVA_FRIEND_ANSWER(operation, record)                                               \
    managed::NewDelegate<Common::Api::FriendApi::TextCallback>(                              \
        [self = this, record, responseType, successAction](String* answer) {                 \
            self->OnOperationAnswer(operation, record, responseType, answer, successAction); \
        })

// Names the friend by player id. The record must be non-null, as in the four operations that
// follow.
void FriendCommand::DoRemoveFriend(Friend* record, ResponseType responseType, System::Action* successAction) {
    managed::New<Common::Api::FriendApi>()->RemoveFriend(
        record->get_PlayerId(), responseType, MORVA_FRIEND_ANSWER(Operation::RemoveFriend, record), Ignored());
}

// Goes by player id, as the request's own id only comes with the answer, where OnOperationAnswer
// stores it in the record.
void FriendCommand::DoSendDemand(Friend* record, ResponseType responseType, System::Action* successAction) {
    managed::New<Common::Api::FriendApi>()->SendDemand(record->get_PlayerId(), responseType,
                                                       MORVA_FRIEND_ANSWER(Operation::SendDemand, record), Ignored());
}

// Names the request, not the player: get_Id is the demand's id, whereas get_PlayerId is the
// person's.
void FriendCommand::DoAllowDemand(Friend* target, ResponseType responseType, System::Action* successAction) {
    managed::New<Common::Api::FriendApi>()->AllowDemand(target->get_Id(), responseType,
                                                        MORVA_FRIEND_ANSWER(Operation::AllowDemand, target), Ignored());
}

// Relies on the id kept from an earlier answer: if sending returned sendDemandResultId 77, the
// record now holds 77 and that is the request cancelled here.
void FriendCommand::DoCancelDemand(Friend* record, ResponseType responseType, System::Action* successAction) {
    managed::New<Common::Api::FriendApi>()->CancelDemand(
        record->get_Id(), responseType, MORVA_FRIEND_ANSWER(Operation::CancelDemand, record), Ignored());
}

// The refusal takes its id as text, so 42 is sent as "42".
void FriendCommand::DoRemoveDemand(Friend* target, ResponseType responseType, System::Action* successAction) {
    managed::New<Common::Api::FriendApi>()->RefuseDemand(String::New(std::to_string(target->get_Id())), responseType,
                                                         MORVA_FRIEND_ANSWER(Operation::RemoveDemand, target),
                                                         Ignored());
}

#undef MORVA_FRIEND_ANSWER

// Refuses all received demands at once. There is no single record to name, so the lists are
// replaced, search results included, without a result popup.
void FriendCommand::DoRemoveAllDemand() {
    FriendCommand* self = this;
    managed::New<Common::Api::FriendApi>()->RefuseAllReceiveDemand(
        managed::NewDelegate<Common::Api::FriendApi::ListCallback>([self](FriendListResponse* r) {
            if (r != nullptr) self->ReplaceLists(r, true);
        }),
        Ignored());
}

// Results replace only the search list; the other tabs are not touched. The new rows are not
// sorted here, which is left to a later Sort.
void FriendCommand::DoSearch(SearchType type, String* param, System::Action* OnFinished) {
    FriendCommand* self = this;
    auto* found =
        managed::NewDelegate<Common::Api::FriendApi::ListCallback>([self, type, OnFinished](FriendListResponse* r) {
            // A null answer is handled like a search that found nobody.
            FriendItems* results = r != nullptr ? OrEmpty(r->SearchFriendList) : managed::New<FriendItems>();
            // An empty result of a name or id search shows a message and stops there, so the
            // earlier results stay and OnFinished is not run. A Simple search has no message: it
            // clears the list and finishes normally.
            if (results->get_Count() == 0 && type != SearchType::Simple) {
                const char* message = type == SearchType::Name ? "friend_search_by_name_notexist_message"
                                                               : "friend_search_by_id_notexist_message";
                Common::CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_common_frined_search_caption"),
                                                          I18n::GetMessage(message), self->closePopupButton, false);
                return;
            }
            self->friendViewModel->get_SearchList()->Edit(results);
            if (OnFinished != nullptr) OnFinished->Invoke();
        });
    // OnFinished also runs after a failed request, so the caller must not take it as a sign of new
    // results.
    auto* failed =
        managed::NewDelegate<Common::Api::BaseApiRequest::ErrorCallback>([OnFinished](Common::HTTPResponseWrapper*) {
            if (OnFinished != nullptr) OnFinished->Invoke();
        });
    managed::New<Common::Api::FriendApi>()->SearchFriend(SearchTypeName(type), param, found, failed);
}

// Sorts the visible tab only, as last set through SetTabIndex.
void FriendCommand::Sort() { sortController->Sort(currentTab); }

// Asks for the player's details first and changes the scene only once they have arrived; a failure
// or a null answer leaves the friend screen in place.
void FriendCommand::TransitPlayerDetail(Friend* record) {
    FriendCommand* self = this;
    auto* shown = managed::NewDelegate<Common::Api::FriendApi::DetailCallback>([self](FriendTeamInfoResponse* answer) {
        if (answer == nullptr) return;
        Common::SceneManager* scenes = Common::SceneManager::get_Instance();
        Model::SceneParameter* friendBag = scenes->GetParameter(Common::Scenes::Friend);
        // Stored with the Friend scene's own parameter, apart from the data for the next scene.
        // The tab is read when the answer arrives, so a switch made in the meantime counts.
        friendBag->Set("tabIndex", self->currentTab);
        scenes->StoreParameter(Common::Scenes::Friend, friendBag);
        Model::SceneParameter* bag = scenes->GetParameter(Common::Scenes::OtherMenuStatus);
        bag->Set("team", answer->Team);
        // An answer without a team still opens the scene, with null for both the team and its
        // characters.
        bag->Set("characters", answer->Team != nullptr ? answer->Team->get_Characters() : nullptr);
        bag->Set("friend", answer->Friend);
        bag->Set("profile", answer->Profile);
        bag->Set("leagueId", answer->leagueId);
        bag->Set("rank", answer->rank);
        scenes->StoreParameter(Common::Scenes::OtherMenuStatus, bag);
        // Last, because the bag has to be complete and stored before the scene that reads it is
        // started.
        scenes->NextScene(Common::Scenes::OtherMenuStatus, bag, nullptr, true);
    });
    managed::New<Common::Api::FriendApi>()->DetailFriend(record->get_PlayerId(), shown, Ignored());
}

// Fetches the invitation info before opening the popup, which finds it in its scene parameter
// under "invitationInfo". The cast hands it over as a plain object.
void FriendCommand::DoInvite() {
    auto* shown = managed::NewDelegate<Pinwale::Action<Common::Api::FriendsInvitationInfoResponse*>>(
        [](Common::Api::FriendsInvitationInfoResponse* info) {
            Common::SceneManager* scenes = Common::SceneManager::get_Instance();
            Model::SceneParameter* bag = scenes->GetParameter(Common::Scenes::FriendInvitationPopup);
            bag->Set("invitationInfo", static_cast<System::Object*>(info));
            scenes->NextScene(Common::Scenes::FriendInvitationPopup, bag, nullptr, true);
        });
    managed::New<Common::Api::FriendsInvitationApi>()->GetInfo(shown, Ignored());
}

// Shared by both ways linking can fail: the service's initialization and the link itself. The text
// is fixed and doesn't go through I18n.
void FriendCommand::OpenSnsLinkError() {
    Common::CommonPopup::get_Instance()->Open(String::Empty(), MORVA_LITERAL("Facebook Link Error"),
                                              Common::ButtonSoundType::Default);
}

// Runs as a chain of callbacks: initialize the service, link the account, reload the friend lists,
// then show the success popup. The callbacks are built in reverse, since each step needs the next
// one ready.
void FriendCommand::DoLinkSNS() {
    using DataLinking::DataLinkingCommand;
    auto* link = managed::New<DataLinkingCommand>(DataLinking::DataLinkingServiceType::Facebook, nullptr);
    FriendCommand* self = this;
    auto* linked = managed::NewDelegate<DataLinking::ActivateCallback>([self](bool) {
        // The popup is the load's finishing action, so it appears over lists that are already
        // renewed. With null as the error action, a failed reload shows no success message.
        self->LoadFriendLists(managed::NewDelegate<System::Action>([self] {
                                  Common::CommonPopup::get_Instance()->Open(
                                      I18n::GetMessage("ui_datalink_finish_caption"),
                                      I18n::GetMessage("friend_link_facebook_message"), self->closePopupButton, false);
                              }),
                              nullptr);
    });
    auto* failed = managed::NewDelegate<DataLinking::ActivateCallback>([self](bool) { self->OpenSnsLinkError(); });
    // Link is called on the same object only after Initialize has succeeded, which is why the
    // delegate captures it.
    link->Initialize(managed::NewDelegate<System::Action>([link, linked, failed] { link->Link(linked, failed); }),
                     managed::NewDelegate<System::Action>([self] { self->OpenSnsLinkError(); }));
}

// --- Registration ---

MORVA_BIND(FriendViewModel) {
    MORVA_PROPERTY(FriendList);
    MORVA_PROPERTY(SNSList);
    MORVA_PROPERTY(SendDemandList);
    MORVA_PROPERTY(RecieveDemandList);
    MORVA_PROPERTY(SearchList);
    MORVA_PROPERTY(FriendCount);
    MORVA_PROPERTY(SortText);
}

// Sort is registered as virtual here and in the four subclasses, matching the C++ overrides.
MORVA_BIND(BaseFriendSort) {
    MORVA_FIELD(sortType);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(grid);
    MORVA_FIELD(scroll);
    MORVA_FIELD(mCharacter);
    MORVA_METHOD(Sort, managed::kVirtualMethod);
    MORVA_METHOD(CompareFriend).Params("x, y");
}
MORVA_BIND(SortFriend) { MORVA_METHOD(Sort, managed::kVirtualMethod); }
MORVA_BIND(SortSNS) { MORVA_METHOD(Sort, managed::kVirtualMethod); }
MORVA_BIND(SortDemand) { MORVA_METHOD(Sort, managed::kVirtualMethod); }
MORVA_BIND(SortSearch) {
    MORVA_METHOD(Sort, managed::kVirtualMethod);
    MORVA_METHOD(SortingExcecute).Params("list");
}
MORVA_BIND(FriendSortController) {
    MORVA_FIELD(friendSortList);
    MORVA_METHOD(Sort).Params("currentTab");
    MORVA_METHOD(SortAll).Params("currentTab");
}

// The parameter names given here can differ from the C++ ones: "friend" is a keyword in C++, so
// the methods call that parameter record.
MORVA_BIND(FriendCommand) {
    MORVA_FIELD(friendViewModel, managed::FieldAttr::Private);
    MORVA_FIELD(closePopupButton, managed::FieldAttr::Private);
    MORVA_FIELD(currentTab, managed::FieldAttr::Private);
    MORVA_FIELD(sortController, managed::FieldAttr::Private);
    MORVA_METHOD(LoadFriendLists).Params("OnFinished, OnError");
    MORVA_METHOD(DoRemoveFriend).Params("friend, responseType, successAction");
    MORVA_METHOD(DoSendDemand).Params("friend, responseType, successAction");
    MORVA_METHOD(DoAllowDemand).Params("target, responseType, successAction");
    MORVA_METHOD(DoCancelDemand).Params("friend, responseType, successAction");
    MORVA_METHOD(DoRemoveDemand).Params("target, responseType, successAction");
    MORVA_METHOD(DoRemoveAllDemand);
    MORVA_METHOD(DoSearch).Params("type, param, OnFinished");
    MORVA_METHOD(SetTabIndex).Params("index");
    MORVA_METHOD(Sort);
    MORVA_METHOD(TransitPlayerDetail).Params("friend");
    MORVA_METHOD(DoInvite);
    MORVA_METHOD(DoLinkSNS);
}

}  // namespace Vantor::Menus::Friend
