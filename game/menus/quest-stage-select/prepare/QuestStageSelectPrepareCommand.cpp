/*
 * Prepares a quest battle from the player's choices of team, friend to follow and boost items,
 * then stores what the battle scene needs. The Get and Select methods fill and edit the view
 * model's bindable lists, and the selection flags live on the list entries themselves. The Check
 * methods are written as continuations: each runs its next action at once when nothing stands in
 * the way, and otherwise can leave the decision to a popup button. RequestGotoQuest reads the
 * selections back, sends them, and on a response stores the battle's scene parameter and a saved
 * copy before it reports success. GotoQuest does nothing until such a response has arrived.
 */
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/QuestBattleApi.h"
#include "game/api/TeamApi.h"
#include "game/common/AppTime.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/StoredValues.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MProduct.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/time-buff-item/TimeBuffItemPopup.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/MaintenanceInfo.h"
#include "game/model/PlayerModel.h"
#include "game/model/PreDrawnDrops.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Menus::QuestStageSelect::Prepare {
namespace {
using System::String;
using Vantor::Common::ButtonSoundType;
using Vantor::Common::CommonPopup;
using Vantor::Common::PopupButton;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Prefs = Vantor::Common::PlayerPrefsManager;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;

// Looks up a localized text by its key; args carries the values for texts with placeholders and
// stays null for the others.
String* Message(const char* key, System::Object* args = nullptr) {
    return Vantor::I18n::GetMessage(String::New(key), args);
}

// Gives 0 when the master constant cannot be read, so callers need no failure branch. The limits
// taken in the constructor come through here, and a limit of 0 makes CheckCoin and CheckOrb treat
// an amount of 0 as already full.
int32_t ConstantOrZero(const char* id) {
    int32_t value = 0;
    return Vantor::Common::TryMasterConstantInt(id, value) ? value : 0;
}

// Wraps a lambda as a managed action. The delegate runs long after the method that built it has
// returned, so bodies must capture by value, never by reference to locals.
template <class F>
System::Action* Do(F body) {
    return managed::NewDelegate<System::Action>(std::move(body));
}

void ClosePopup() { CommonPopup::get_Instance()->Close(); }

}  // namespace

// Runs onFailed ahead of the base handling, so RequestGotoQuest's pending flag is already cleared
// when the base class deals with the error. The base class still decides the result.
bool QuestPlayRequest::BeforeHandleErrorCode(Vantor::Common::HTTPResponseWrapper* response) {
    if (onFailed != nullptr) onFailed->Invoke();
    return QuestBattleApi::BeforeHandleErrorCode(response);
}

// --- QuestItemItemModel ---

void QuestItemItemModel::set_ContentId(int32_t value) {
    // An unchanged id keeps the row already loaded and skips the master data lookup. The row may
    // be null after a load, which is why the getters below test data first.
    if (value == contentId) return;
    contentId = value;
    data = Model::Orvels::MImmediatelyContentShop::LoadFromPK(value);
}

// Never returns null: a missing row or a row without a type gives the empty string, so callers can
// compare it directly.
String* QuestItemItemModel::get_ContentType() const {
    String* type = data ? data->get_ContentType() : nullptr;
    return type != nullptr ? type : String::Empty();
}

// Without a loaded row the price is 0.
int32_t QuestItemItemModel::get_Price() const { return data ? data->get_Price() : 0; }

int32_t QuestItemItemModel::get_IncreaseRate() const {
    // The rate is stored as text in the row's content parameter. No row or no parameter means a
    // rate of 0, and a text such as "15" gives 15.
    String* parameter = data ? data->get_ContentParameter() : nullptr;
    if (parameter == nullptr) return 0;
    int32_t rate = 0;  // unreadable: the item shows and sends no increase
    ::Vantor::Common::StoredValues::TryReadInt32(parameter, rate, "a boost item's content_parameter",
                                                 "no increase is shown");
    return rate;
}

// Translates the row's name key into the key of a short stat label. The keys compared are all
// different, so at most one test replaces the default; an unknown or missing name therefore shows
// the attack label.
String* QuestItemItemModel::get_Name() const {
    String* name = data ? data->get_Name() : nullptr;
    const std::string key = name != nullptr ? name->ToUTF8() : std::string();
    const char* message = "common_atk";
    if (key == "buff_item_name_def_up") message = "common_def";
    if (key == "buff_item_name_hp_up") message = "common_hp";
    if (key == "buff_item_name_crt_up") message = "common_crt";
    if (key == "shop_team_battle_point_up") message = "ui_teambattle_winpoint";
    return Message(message);
}

// --- QuestStageSelectPrepareViewModel ---

QuestStageSelectPrepareViewModel::QuestStageSelectPrepareViewModel()
    : Teams(managed::New<TeamBindableList>()),
      FollowableFriends(managed::New<FriendBindableList>()),
      BuffItems(managed::New<ItemBindableList>()),
      ErrorMessage(managed::New<Pinwale::BindableObject<String*>>()),
      IsTimeBuffItemPanelVisible(managed::New<Pinwale::BindableObject<bool>>(false)),
      TimeBuffItemIncreaseValue(managed::New<Pinwale::BindableObject<int32_t>>(0)),
      TimeBuffItemExpiredRest(managed::New<Pinwale::BindableObject<int64_t>>(0)),
      HasFriends(managed::New<Pinwale::BindableObject<bool>>(false)),
      GotoQuestButtonTexture(managed::New<Pinwale::BindableObject<MorvaEngine::Texture2D*>>()) {}

// --- QuestStageSelectPrepareCommand ---

QuestStageSelectPrepareCommand::QuestStageSelectPrepareCommand(QuestStageSelectPrepareViewModel* viewModel,
                                                               QuestStageSelectPrepareModel* model)
    : logger(Pinwale::Logger::Get<QuestStageSelectPrepareCommand>()),
      viewModel(viewModel),
      model(model),
      maxCoinNum(ConstantOrZero("player.coin_max")),
      maxFriendPointNum(ConstantOrZero("player.friend_point_max")),
      maxOrbNum(ConstantOrZero("player.soul_piece_max")) {}

// Copies the list held by User into a new one, so editing the view model's list does not add to or
// remove from User's. The team objects are shared, though: the main flag set by SetMainTeam is
// seen through both. With no teams held, Edit gets an empty list.
void QuestStageSelectPrepareCommand::GetTeamListFromMemory() {
    auto* teams = managed::New<System::Collections::Generic::List<Model::TeamModel*>>();
    if (auto* held = Vantor::Common::User::get_Teams()) teams->AddRange(held);
    viewModel->Teams->Edit(teams);
}

// Asks the server for the teams and returns at once; the view model's list changes when the
// response callback runs. A failure leaves the list alone and publishes the error code as text.
void QuestStageSelectPrepareCommand::GetTeamListFromServer() {
    QuestStageSelectPrepareCommand* self = this;
    managed::New<Vantor::Common::Api::TeamApi>()->GetTeamList(
        managed::NewDelegate<Pinwale::Action<Model::TeamListResponse*>>([self](Model::TeamListResponse* response) {
            self->viewModel->Teams->Edit(response->get_Teams());
            self->logger->Debug(String::Concat(MORVA_LITERAL(">> success: "), response->ToString()));
        }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [self](Vantor::Common::HTTPResponseWrapper* error) {
                // A failure without a response object is reported as code "0".
                const std::string code = std::to_string(error != nullptr ? error->get_ErrorCode() : 0);
                self->ForceUpdateErrorString(String::New(code));
                self->logger->Debug(String::New(">> error: " + code));
            }));
}

// Takes the friends from the quest state already held by the model; no request is made. Missing
// main quest state or a missing friend array gives an empty list, while a missing quest state is
// logged and leaves the previous list in place.
void QuestStageSelectPrepareCommand::GetFollowableFriends() {
    Model::AllQuestStateResponse* state = model->QuestState.Get();
    if (state == nullptr) {
        logger->Fatal(MORVA_LITERAL(">> Error: QuestState is null!"));
    } else {
        // The list is new but its entries are the state's own objects, so a selection flag set on
        // one of them outlasts a refill from the same state. followFriendId is not touched here
        // either.
        auto* friends = managed::New<System::Collections::Generic::List<FriendModel*>>();
        Model::MainQuestCurrentStateResponse* main = state->mainQuestStateResponse;
        if (auto* following = main != nullptr ? main->get_FriendsFollowing() : nullptr)
            for (int32_t i = 0; i < following->Length(); ++i) friends->Add((*following)[i]);
        viewModel->FollowableFriends->Edit(friends);
    }
    // Runs on both paths, so the flag matches whatever list is in place, including one kept after
    // the error above.
    viewModel->HasFriends->set_Value(viewModel->FollowableFriends->get_Count() > 0);
}

// Builds one fresh model per shop row whose content type is among QuestEnableBuffItemNames.
// Calling it again replaces the models, so selections made on the earlier ones are not carried
// over.
void QuestStageSelectPrepareCommand::GetBuffItems() {
    auto* items = managed::New<System::Collections::Generic::List<QuestItemItemModel*>>();
    managed::ForEach<Model::Orvels::MImmediatelyContentShop*>(
        Model::Orvels::MImmediatelyContentShop::LoadAll(nullptr)->GetEnumerator(),
        [items](Model::Orvels::MImmediatelyContentShop* row) {
            String* type = row->get_ContentType();
            for (const char* name : QuestEnableBuffItemNames)
                if (type != nullptr && type->EqualsUtf8(name)) {
                    auto* item = managed::New<QuestItemItemModel>();
                    item->set_ContentId(row->get_Id());
                    items->Add(item);
                    // Leaves the name loop after the first match, so a row is added once at most.
                    break;
                }
            // True keeps the iteration going to the next row; CheckAp's product search returns
            // false to stop early.
            return true;
        });
    viewModel->BuffItems->Edit(items);
}

// Finds a friend's position by player id, as the bindable list is updated by index. Entries that
// are null or have no player are skipped; -1 means not found.
int32_t QuestStageSelectPrepareCommand::FriendIndex(int32_t playerId) {
    auto* friends = viewModel->FollowableFriends.Get();
    for (int32_t i = 0; i < friends->get_Count(); ++i) {
        FriendModel* entry = friends->get_Item(i);
        if (entry != nullptr && entry->get_Player() != nullptr && entry->get_Player()->get_ID() == playerId) return i;
    }
    return -1;
}

// Works as a toggle with at most one friend chosen through it. With friend 7 chosen, pressing 7
// again clears the choice, while pressing 9 clears 7 and then chooses 9.
void QuestStageSelectPrepareCommand::SelectFriend(int32_t playerId) {
    if (followFriendId != -1) {
        // Must be read before DeselectFriend, which resets followFriendId to -1.
        const bool same = followFriendId == playerId;
        DeselectFriend();
        if (same) return;
    }
    SelectFriendInternal(playerId);
}

void QuestStageSelectPrepareCommand::SelectFriendInternal(int32_t playerId) {
    const int32_t index = FriendIndex(playerId);
    // An id that is not in the list selects nothing and leaves followFriendId as it was. Coming
    // from SelectFriend, that is -1, because the earlier choice has been cleared by then.
    if (index < 0) return;
    FriendModel* entry = viewModel->FollowableFriends->get_Item(index);
    entry->set_IsSelected(true);
    followFriendId = playerId;
    // The flag was changed on the entry, not through the list, so Update is what tells the list
    // that this position has changed.
    viewModel->FollowableFriends->Update(index, entry);
}

// Clears both records of the choice: the entry's flag, which the view and CheckFriendPoint read,
// and followFriendId, which is sent with the play request.
void QuestStageSelectPrepareCommand::DeselectFriend() {
    if (followFriendId == -1) return;
    const int32_t index = FriendIndex(followFriendId);
    if (index >= 0) {
        FriendModel* entry = viewModel->FollowableFriends->get_Item(index);
        entry->set_IsSelected(false);
        viewModel->FollowableFriends->Update(index, entry);
    }
    // Reset even when the friend is no longer in the list, so an id that has left it cannot be
    // sent with the next request.
    followFriendId = -1;
}

// Sets the flag on every team, which leaves exactly one main team: index 1 of three gives false,
// true, false. An index out of range changes nothing, so the earlier main team stays in force.
void QuestStageSelectPrepareCommand::SetMainTeam(int32_t index) {
    auto* teams = viewModel->Teams.Get();
    if (index < 0 || index >= teams->get_Count()) return;
    for (int32_t i = 0; i < teams->get_Count(); ++i) teams->get_Item(i)->set_IsMain(i == index);
}

// Null when no team is flagged as main; callers have to test for it, as RequestGotoQuest does.
Model::TeamModel* QuestStageSelectPrepareCommand::get_MainTeam() {
    const int32_t index = get_MainTeamIndex();
    return index >= 0 ? viewModel->Teams->get_Item(index) : nullptr;
}

// The first flagged team wins, and -1 means none. The index is searched for on each call rather
// than stored, so it follows changes to the list.
int32_t QuestStageSelectPrepareCommand::get_MainTeamIndex() {
    auto* teams = viewModel->Teams.Get();
    for (int32_t i = 0; i < teams->get_Count(); ++i)
        if (teams->get_Item(i) != nullptr && teams->get_Item(i)->get_IsMain()) return i;
    return -1;
}

// A null or empty type counts as the main quest, so the request and the saved preferences always
// carry a non-empty type.
String* QuestStageSelectPrepareCommand::get_QuestType() {
    String* type = model->QuestType.Get();
    return String::IsNullOrEmpty(type) ? MORVA_LITERAL("Main") : type;
}

// --- time buff ---

void QuestStageSelectPrepareCommand::BuyTimeBuffItemAsync() {
    // The result arrives later through OnCompleteTimeBuffItemPopup; a false return from the
    // opening call is logged as there being no item to offer.
    QuestStageSelectPrepareCommand* self = this;
    auto* onComplete = managed::NewDelegate<SceneManager::ParameterAction>(
        [self](Model::SceneParameter* result) { self->OnCompleteTimeBuffItemPopup(result); });
    if (!::Vantor::Menus::TimeBuffItem::OpenTimeBuffItemPopup(onComplete))
        logger->Fatal(MORVA_LITERAL(">> Error: TimeBuffItem is Empty"));
}

void QuestStageSelectPrepareCommand::OnCompleteTimeBuffItemPopup(Model::SceneParameter* result) {
    // A null result, or one whose item is null, leaves the current buff and its panel unchanged.
    if (result == nullptr) return;
    auto* used = result->Get<Model::UsedTimeBuffItemModel*>("result_item");
    if (used == nullptr) return;
    model->CurrentTimeBuffItem = used;
    UpdateTimeBuffItemState();
}

// Recomputes the panel from the current item and the clock. The remaining time is a snapshot taken
// at the call, so a running countdown needs repeated calls.
void QuestStageSelectPrepareCommand::UpdateTimeBuffItemState() {
    Model::UsedTimeBuffItemModel* item = model->CurrentTimeBuffItem.Get();
    // With no item, the panel keeps its present state; it is not hidden here.
    if (item == nullptr) return;
    const managed::corlib::DateTimeOffset now = Vantor::Common::AppTime::get_LocalTimeNow();
    // An item expiring exactly now counts as expired. Only the visibility changes, and the last
    // rest and increase values stay in the view model.
    if (item->get_ExpirationDate() <= now) {
        viewModel->IsTimeBuffItemPanelVisible->set_Value(false);
        return;
    }
    viewModel->IsTimeBuffItemPanelVisible->set_Value(true);
    // The rest is in ticks of 100 nanoseconds, so one minute left is 600,000,000. The test above
    // keeps it greater than zero.
    viewModel->TimeBuffItemExpiredRest->set_Value((item->get_ExpirationDate() - now).ticks);
    viewModel->TimeBuffItemIncreaseValue->set_Value(Model::TimeBuffItemModel::get_IncreasedRate());
}

// Publishes an error text even when it equals the last one. If code "500" arrives twice in a row,
// the second goes through ForceUpdate instead of a set with an unchanged value.
void QuestStageSelectPrepareCommand::ForceUpdateErrorString(String* text) {
    if (String::Equals(viewModel->ErrorMessage->get_Value(), text)) {
        viewModel->ErrorMessage->ForceUpdate();
        return;
    }
    viewModel->ErrorMessage->set_Value(text);
}

// --- the go button's checks ---

void QuestStageSelectPrepareCommand::ShowOverLimitWarning(const char* kindKey, System::Action* cancel,
                                                          System::Action* next) {
    auto* values = managed::New<Texts>();
    // The kind is itself a localized text, filled into the shared message, so one message serves
    // coins, friend points and orbs.
    values->set_Item(MORVA_LITERAL("kind"), Message(kindKey));
    auto* left = managed::New<PopupButton>(Message("ui_cancel"), Do([cancel] {
                                               // Both buttons close before they invoke their
                                               // action. The popup is a single shared instance, and
                                               // the action may open it again for the next check's
                                               // warning; closing afterwards would shut that new
                                               // popup.
                                               ClosePopup();
                                               if (cancel != nullptr) cancel->Invoke();
                                           }),
                                           ButtonSoundType::No);
    auto* right = managed::New<PopupButton>(Message("ui_ok"), Do([next] {
                                                ClosePopup();
                                                if (next != nullptr) next->Invoke();
                                            }),
                                            ButtonSoundType::Yes);
    CommonPopup::get_Instance()->Open(Message("ui_confirm_title"), Message("quest_prepare_confirm_item-over", values),
                                      left, right, false, false);
}

// Warns once the balance has reached the limit: with a limit of 1000, 999 coins go straight on and
// 1000 open the warning. A missing player counts as holding 0 coins.
void QuestStageSelectPrepareCommand::CheckCoin(System::Action* cancel, System::Action* next) {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    if ((player != nullptr ? player->get_Coin() : 0) < maxCoinNum) {
        if (next != nullptr) next->Invoke();
        return;
    }
    ShowOverLimitWarning("common_coin", cancel, next);
}

// Judges the balance as it would be after the follow reward. The first parameter is the team
// index, which plays no part, since the reward is the same constant for every friend.
void QuestStageSelectPrepareCommand::CheckFriendPoint(int32_t, System::Action* cancel, System::Action* next) {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    // Held in 64 bits, so adding the reward cannot overflow near the top of the 32-bit range.
    int64_t points = player != nullptr ? player->get_FriendPoint() : 0;
    if (followFriendId != -1) {
        const int32_t index = FriendIndex(followFriendId);
        FriendModel* chosen = index >= 0 ? viewModel->FollowableFriends->get_Item(index) : nullptr;
        // The reward is counted only if the chosen friend is still listed and flagged, so a stale
        // id adds nothing.
        if (chosen != nullptr && chosen->get_IsSelected()) points += ConstantOrZero("quest.follow_friend_friend_point");
    }
    // Landing exactly on the limit is allowed, unlike in CheckCoin. With a limit of 1000 and a
    // reward of 10, a balance of 990 gives 1000 and goes on, while 991 gives 1001 and warns.
    if (points <= maxFriendPointNum) {
        if (next != nullptr) next->Invoke();
        return;
    }
    ShowOverLimitWarning("common_friendpoint_full", cancel, next);
}

// Orbs are the items whose effect id contains SOUL_PIECE. Each kind is measured against the limit
// on its own, not as a sum: with a limit of 100, two kinds at 60 pass and one kind at 100 warns.
void QuestStageSelectPrepareCommand::CheckOrb(System::Action* cancel, System::Action* next) {
    std::vector<int32_t> orbIds;
    managed::ForEach<Model::Orvels::MItem*>(
        Model::Orvels::MItem::LoadAll(MORVA_LITERAL("effect_id like '%SOUL_PIECE%'"))->GetEnumerator(),
        [&orbIds](Model::Orvels::MItem* item) {
            orbIds.push_back(item->get_Id());
            return true;
        });
    // Stays false when the player holds no item list, so the check then goes straight on. Once it
    // is true, the outer loop stops.
    bool over = false;
    if (Vantor::Common::User::ItemList* items = Vantor::Common::User::get_Items()) {
        for (int32_t i = 0; i < items->get_Count() && !over; ++i) {
            Model::BaseItemModel* item = items->get_Item(i);
            if (item == nullptr) continue;
            for (int32_t id : orbIds)
                if (item->get_MItemId() == id && item->get_Amount() >= maxOrbNum) over = true;
        }
    }
    if (!over) {
        if (next != nullptr) next->Invoke();
        return;
    }
    ShowOverLimitWarning("common_orb", cancel, next);
}

// Decides how the stamina for the battle is paid and passes next a product id: 0 when stamina is
// left, or the id of the refill to buy along with the battle. When next is not called, the player
// has cancelled, gone to a purchase, or no refill product was found.
void QuestStageSelectPrepareCommand::CheckAp(ApAction* next) {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    auto proceed = [next](int32_t productId) {
        if (next != nullptr) next->Invoke(productId);
    };
    // Any stamina above zero is enough here; the quest's own cost is not compared. A missing
    // player falls through to the refill path with 0 gold.
    if (player != nullptr && player->get_Ap() > 0) {
        Model::MaintenanceInfo* maintenance = Vantor::Common::Game::get_MaintenanceInfo();
        const int64_t start = maintenance != nullptr ? maintenance->get_MaintStartTime() : 0;
        // A start time of 0 means no maintenance is set, so the battle goes ahead without asking.
        // Any other value asks first, however far off the start is.
        if (start == 0) {
            proceed(0);
            return;
        }
        logger->Debug(MORVA_LITERAL("popup open"));
        auto* values = managed::New<Texts>();
        // The start is shown as hours and minutes on a 24-hour clock, for example 21:05, without
        // the date.
        values->set_Item(MORVA_LITERAL("maint_start_time"),
                         String::NewUtf16(Vantor::Common::AppTime::FromUnixTime(start, true).ToString(u"HH:mm")));
        auto* no = managed::New<PopupButton>(Message("ui_no"), Do([] { ClosePopup(); }), ButtonSoundType::No);
        // The one button that acts before it closes its popup.
        auto* yes = managed::New<PopupButton>(Message("ui_yes"), Do([proceed] {
                                                  proceed(0);
                                                  ClosePopup();
                                              }),
                                              ButtonSoundType::Yes);
        CommonPopup::get_Instance()->Open(Message("ui_common_maint_confirm_caption"),
                                          Message("ui_quest_prepare_maint_confirm_message", values), no, yes, false,
                                          false);
        return;
    }
    // The refill on offer is the first ticket product whose quantity equals the refresh constant;
    // the search stops at that row. A product without a quantity counts as 0.
    const int32_t refreshAp = ConstantOrZero("player.refresh_ap_max");
    Model::Orvels::MProduct* product = nullptr;
    managed::ForEach<Model::Orvels::MProduct*>(Model::Orvels::MProduct::GetSoulticketProduct()->GetEnumerator(),
                                               [&](Model::Orvels::MProduct* row) {
                                                   if (row->get_ContentQuantity().GetValueOrDefault() != refreshAp)
                                                       return true;
                                                   product = row;
                                                   return false;
                                               });
    if (product == nullptr) {
        logger->Error(MORVA_LITERAL("product が null です"));
        // Without a matching product there is no price to show, so the method ends after the log:
        // no popup opens and next is not called.
        return;
    }
    const int32_t price = product->get_Price();
    const int32_t gold = player != nullptr ? player->get_Gold() : 0;
    // Gold equal to the price is enough: 50 gold for a price of 50 opens this popup with 0 shown
    // as the remainder.
    if (gold >= price) {
        const int32_t quantity = product->get_ContentQuantity().GetValueOrDefault();
        const int32_t productId = product->get_Id();
        auto* values = managed::New<Texts>();
        values->set_Item(MORVA_LITERAL("gold_value"), managed::corlib::FormatString(u"{0:n0}", price));
        values->set_Item(MORVA_LITERAL("ap_value"), managed::corlib::FormatString(u"{0:n0}", quantity));
        auto* popup = Vantor::Common::QuantityConfirmPopup::get_Instance();
        // This popup is a different instance from CommonPopup, so its buttons need their own close
        // action; ClosePopup would leave it open.
        auto closeQuantity = [] { Vantor::Common::QuantityConfirmPopup::get_Instance()->Close(); };
        auto* cancel = managed::New<PopupButton>(Message("ui_cancel"), Do([closeQuantity] { closeQuantity(); }),
                                                 ButtonSoundType::No);
        // Leads to the header's ticket purchase and does not call next, so the player has to start
        // the quest again afterwards.
        auto* purchase =
            managed::New<PopupButton>(Message("ui_quest_prepare_goto-ap-purchase_button"), Do([closeQuantity] {
                                          closeQuantity();
                                          if (auto* header = Menus::Common::Command::MenuHeaderCommand::get_Instance())
                                              header->BuyTicketAsync(nullptr);
                                      }),
                                      ButtonSoundType::None);
        // Nothing is bought here. The product id is handed on, and RequestGotoQuest sends it with
        // the play request.
        auto* battle = managed::New<PopupButton>(Message("ui_quest_prepare_goto-battle_button"),
                                                 Do([closeQuantity, proceed, productId] {
                                                     closeQuantity();
                                                     proceed(productId);
                                                 }),
                                                 ButtonSoundType::Yes);
        popup->Open(Message("ui_common_purchase_confirm_caption"),
                    Message("ui_quest_prepare_notenough_ap_popup", values),
                    Vantor::Common::QuantityConfirmPopup::UseItemType::Gold, gold, gold - price, cancel, purchase,
                    battle, false);
        return;
    }
    // Reached when the gold does not cover the price. The popup offers the gold shop or cancel,
    // and neither button continues to the battle.
    auto* values = managed::New<Texts>();
    values->set_Item(MORVA_LITERAL("gold_value"), managed::corlib::FormatString(u"{0:n0}", price));
    auto* cancel = managed::New<PopupButton>(Message("ui_cancel"), Do([] { ClosePopup(); }), ButtonSoundType::No);
    auto* shop =
        managed::New<PopupButton>(Message("ui_quest_prepare_goto-gold-purchase_button"), Do([] {
                                      ClosePopup();
                                      if (auto* header = Menus::Common::Command::MenuHeaderCommand::get_Instance())
                                          header->BuyGoldAsync(nullptr);
                                  }),
                                  ButtonSoundType::Yes);
    CommonPopup::get_Instance()->Open(Message("ui_common_purchase_confirm_caption"),
                                      Message("ui_quest_prepare_notenough_ap_gold_popup", values), cancel, shop, false,
                                      false);
}

// --- the play request and the battle's parameter ---

void QuestStageSelectPrepareCommand::RequestGotoQuest(int32_t teamIndex, System::Action* success, int32_t apProductId) {
    // A second press while the first request is out would spend the stamina or the refill twice.
    if (isRequesting) return;
    // The chosen team is flagged first and then read back through get_MainTeam, so the view model
    // and the request agree on the team. An index out of range sends the team that was already
    // main.
    SetMainTeam(teamIndex);
    Model::TeamModel* mainTeam = get_MainTeam();
    Model::Orvels::IQuest* quest = model->QuestData.Get();
    // This test comes before isRequesting is set, so returning here does not block a later press.
    if (mainTeam == nullptr || quest == nullptr) {
        logger->Error(MORVA_LITERAL(">> error: no main team or quest; nothing is sent"));
        return;
    }
    // Gathered in a vector first because the managed array needs its length when it is created.
    // With nothing selected, an empty array is sent, not null.
    std::vector<int32_t> selected;
    auto* items = viewModel->BuffItems.Get();
    for (int32_t i = 0; i < items->get_Count(); ++i)
        if (items->get_Item(i) != nullptr && items->get_Item(i)->get_IsSelected())
            selected.push_back(items->get_Item(i)->get_ContentId());
    auto* itemIds = managed::Array<int32_t>::New(static_cast<int32_t>(selected.size()));
    for (size_t i = 0; i < selected.size(); ++i) itemIds->Get()[i] = selected[i];

    auto* api = managed::New<QuestPlayRequest>();
    QuestStageSelectPrepareCommand* self = this;
    // Clears the pending flag on failure so that the player can try again; without it, the guard
    // at the top would turn away every later press.
    api->onFailed = Do([self] { self->isRequesting = false; });
    // Taken once, so the type stored for the battle scene is the one that was sent, even if the
    // model changes while the request is out.
    String* questType = get_QuestType();
    // Set before the call, not after it: a callback that ran during the call would clear the flag
    // first, and setting it afterwards would leave it stuck at true.
    isRequesting = true;
    // The callback captures api both to keep the request object reachable and to read the
    // response's raw JSON from it. followFriendId goes out as -1 when no friend is chosen.
    api->GetQuestBattlePlay(managed::NewDelegate<Vantor::Common::Api::QuestBattleApi::PlayCallback>(
                                [self, api, questType, success](Model::QuestBattlePlayResponse* response) {
                                    self->isRequesting = false;
                                    // Storing comes before isInitialized and success, because
                                    // success may call GotoQuest at once and the battle scene's
                                    // parameter has to be in place by then.
                                    SceneManager::get_Instance()->StoreParameter(
                                        Scenes::QuestBattle, GenerateSceneParameter(response, questType));
                                    self->SaveSceneParam(api->get_QuestBattleStartJson());
                                    self->isInitialized = true;
                                    if (success != nullptr) success->Invoke();
                                }),
                            nullptr, quest->get_Id(), mainTeam->get_Id(), static_cast<int32_t>(model->Difficulty),
                            itemIds, followFriendId, questType, apProductId);
}

// Passes no parameter to the scene change, as the play callback has already stored one for the
// battle scene.
void QuestStageSelectPrepareCommand::GotoQuest() {
    if (!isInitialized) return;
    SceneManager::get_Instance()->NextScene(Scenes::QuestBattle, nullptr, nullptr, true);
}

// Copies the play response into the parameter SceneManager gives for the battle scene; values
// already in it under other keys stay. A null response returns it as it came. The key strings and
// the value types are a contract with whoever reads them, so change both sides together.
Model::SceneParameter* QuestStageSelectPrepareCommand::GenerateSceneParameter(Model::QuestBattlePlayResponse* response,
                                                                              String* questType) {
    Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle);
    if (response == nullptr) return parameter;
    parameter->Set<int32_t>("play_log_id", response->get_PlayLogId());
    parameter->Set<int32_t>("stage_id", response->get_StageId());
    parameter->Set<int32_t>("quest_id", response->get_QuestId());
    parameter->Set<System::Object*>("characters", response->get_PlayerCharacters());
    parameter->Set<System::Object*>("following_friend", response->get_FollowingFriend());
    parameter->Set<Model::PreDroppedBoxes>("pre_dropped_boxes", response->get_PreDroppedBoxes());
    parameter->Set<System::Object*>("pre_enemy_dropped_contents", response->get_PreEnemyDroppedContents());
    parameter->Set<System::Object*>("pre_dropped_soul_pieces", response->get_PreDroppedSoulpieces());
    parameter->Set<System::Object*>("used_buff_items", response->get_UseBuffItems());
    parameter->Set<bool>("exp_up_item", response->get_UseExpUpItem());
    parameter->Set<String*>("quest_type", questType);
    parameter->Set<bool>("has_cleared_any_level", response->get_HasClearedAnyLevel());
    return parameter;
}

// Writes a copy of the battle's start to the player preferences in three parts: the raw play
// response, the stage's display values as JSON, and the quest type. A tutorial battle writes
// nothing and leaves an earlier copy as it is.
void QuestStageSelectPrepareCommand::SaveSceneParam(String* playResponseJson) {
    if (Vantor::Managers::TutorialManager::get_Instance()->get_IsTutorial()) return;
    Model::SceneParameter* stage = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    auto* values = managed::New<managed::json::JsonObject>();
    // Both helpers reuse the stage scene's key as the JSON key, with an empty string or false for
    // a value that is not there, so the JSON has the same nine keys each time.
    auto text = [&](const char* key) { values->set_Item(String::New(key), stage->Get<String*>(key, String::Empty())); };
    auto flag = [&](const char* key) {
        // The bool is boxed because the JSON object holds managed objects.
        values->set_Item(String::New(key), managed::Box<bool>(stage->Get<bool>(key, false)));
    };
    text("quest_title");
    flag("stage_mission1_clear_flg");
    flag("stage_mission2_clear_flg");
    flag("stage_mission3_clear_flg");
    text("stage_mission1_text");
    text("stage_mission2_text");
    text("stage_mission3_text");
    text("quest_progression");
    text("quest_stage_element_sprite_name");
    // A missing response is stored as an empty string, which also overwrites the JSON of an
    // earlier battle.
    Prefs::SetBinaryString(MORVA_LITERAL(Prefs::PrefsQuestSceneParam),
                           playResponseJson != nullptr ? playResponseJson : String::Empty());
    Prefs::SetBinaryString(MORVA_LITERAL(Prefs::PrefsQuestSceneUIParam), managed::json::WriteString(values));
    Prefs::SetString(MORVA_LITERAL(Prefs::PrefsQuestSceneQuestType), get_QuestType());
    // One save after all three values are set, so the parts of one battle are written out
    // together.
    Prefs::Save();
}

// The bind blocks from here on register members with the managed runtime under their C++ names, so
// renaming a member means changing its line here too. The method is marked virtual because the API
// base class calls it as a hook.
MORVA_BIND(QuestPlayRequest) {
    MORVA_FIELD(onFailed);
    MORVA_METHOD(BeforeHandleErrorCode, managed::MethodAttr::Public | managed::MethodAttr::Virtual).Params("response");
}

MORVA_BIND(QuestStageSelectPrepareModel) {
    MORVA_FIELD(QuestData);
    MORVA_FIELD(QuestState);
    MORVA_FIELD(Difficulty);
    MORVA_FIELD(CurrentTimeBuffItem);
    MORVA_FIELD(QuestType);
}

MORVA_BIND(QuestItemItemModel) {
    MORVA_FIELD(data);
    MORVA_FIELD(IsSelected);
    // ContentId is bound as a property because it has a setter, the one that loads the row; the
    // values derived from that row have getters alone.
    MORVA_PROPERTY(ContentId);
    MORVA_GETTER(ContentType);
    MORVA_GETTER(Price);
    MORVA_GETTER(IncreaseRate);
    MORVA_GETTER(Name);
}

// The fields are bound as the bindable objects themselves. The constructor creates each of them,
// so views can subscribe before any value has been loaded.
MORVA_BIND(QuestStageSelectPrepareViewModel) {
    MORVA_FIELD(Teams);
    MORVA_FIELD(FollowableFriends);
    MORVA_FIELD(BuffItems);
    MORVA_FIELD(ErrorMessage);
    MORVA_FIELD(IsTimeBuffItemPanelVisible);
    MORVA_FIELD(TimeBuffItemIncreaseValue);
    MORVA_FIELD(TimeBuffItemExpiredRest);
    MORVA_FIELD(HasFriends);
    MORVA_FIELD(GotoQuestButtonTexture);
}

// FriendIndex and ShowOverLimitWarning have no entry; within this class they serve as helpers to
// the bound methods.
MORVA_BIND(QuestStageSelectPrepareCommand) {
    MORVA_FIELD(logger);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(model);
    MORVA_FIELD(maxCoinNum);
    MORVA_FIELD(maxFriendPointNum);
    MORVA_FIELD(maxOrbNum);
    // These three carry the state between calls: the chosen friend, whether a play response has
    // arrived, and whether a request is out. They are bound as private because the methods above
    // keep them consistent.
    MORVA_FIELD(followFriendId, managed::FieldAttr::Private);
    MORVA_FIELD(isInitialized, managed::FieldAttr::Private);
    MORVA_FIELD(isRequesting, managed::FieldAttr::Private);
    MORVA_METHOD(GetTeamListFromMemory);
    MORVA_METHOD(GetTeamListFromServer);
    MORVA_METHOD(GetFollowableFriends);
    MORVA_METHOD(GetBuffItems);
    MORVA_METHOD(SelectFriend).Params("playerId");
    MORVA_METHOD(SelectFriendInternal).Params("playerId");
    MORVA_METHOD(DeselectFriend);
    MORVA_METHOD(SetMainTeam).Params("index");
    MORVA_GETTER(MainTeam);
    MORVA_GETTER(MainTeamIndex);
    MORVA_GETTER(QuestType);
    MORVA_METHOD(BuyTimeBuffItemAsync);
    MORVA_METHOD(OnCompleteTimeBuffItemPopup).Params("result");
    MORVA_METHOD(UpdateTimeBuffItemState);
    MORVA_METHOD(ForceUpdateErrorString).Params("text");
    MORVA_METHOD(CheckCoin).Params("cancel, next");
    // The parameter names are listed in the order of the C++ signature; teamIndex names the one
    // left unnamed in the definition.
    MORVA_METHOD(CheckFriendPoint).Params("teamIndex, cancel, next");
    MORVA_METHOD(CheckOrb).Params("cancel, next");
    MORVA_METHOD(CheckAp).Params("next");
    MORVA_METHOD(RequestGotoQuest).Params("teamIndex, success, apProductId");
    MORVA_METHOD(GotoQuest);
    MORVA_METHOD(GenerateSceneParameter).Params("response, questType");
    MORVA_METHOD(SaveSceneParam).Params("playResponseJson");
}

}  // namespace Vantor::Menus::QuestStageSelect::Prepare
