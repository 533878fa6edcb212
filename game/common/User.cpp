/*
 * Holds the signed-in player's data in statics local to this file and offers static accessors to
 * it. The plain setters just store a value, while UpdatePlayer also stamps the record, redraws the
 * menu header and reconsiders the AP notification. The current team and its leader are not stored:
 * each read searches the team list, so they follow whatever list was set last.
 * UpperLimitPossessionChecker works over the same state in two steps: its constructor reads the
 * limits for a kind, and CheckOverflow later compares them with the stock held at that moment.
 */
#include "game/common/User.h"

#include <cstdint>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/plugins/ClientPlugin.h"
#include "game/common/ConstantValues.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/store/MConstant.h"
#include "game/model/CharacterModel.h"
#include "game/model/DataLinkModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RewardContent.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace Vantor::Common {
namespace {
using Model::CharacterModel;
using Model::PlayerModel;

// Clear puts null back into these holders, except s_characters, so code that calls the getters has
// to be ready for null.
managed::StaticRoot<PlayerModel> s_player{managed::StaticImage::Game};
managed::StaticRoot<User::TeamList> s_teams{managed::StaticImage::Game};
managed::StaticRoot<User::CharacterList> s_characters{managed::StaticImage::Game};
managed::StaticRoot<User::ItemList> s_items{managed::StaticImage::Game};
managed::StaticRoot<Model::DataLinkModel> s_dataLink{managed::StaticImage::Game};
managed::StaticRoot<Model::UsedTimeBuffItemModel> s_usingExpUpItem{managed::StaticImage::Game};
// Of these five numbers Clear resets only the chapter id; the others keep their value until a
// setter replaces them.
int32_t s_currentQuestChapterId = 0;
int32_t s_canUseExCount = 0;
int32_t s_playerAttackDamageRate = 0;
int32_t s_enemyAttackDamageRate = 0;
int32_t s_landingNewsId = 0;

}  // namespace

PlayerModel* User::get_Player() { return s_player.Get(); }
// Stores the pointer and nothing else: no time stamp, no header refresh, no change to the
// notification. UpdatePlayer does those as well.
void User::set_Player(PlayerModel* value) { s_player = value; }
User::TeamList* User::get_Teams() { return s_teams.Get(); }
void User::set_Teams(TeamList* value) { s_teams = value; }
User::CharacterList* User::get_Characters() { return s_characters.Get(); }
void User::set_Characters(CharacterList* value) { s_characters = value; }
int32_t User::get_CurrentQuestChapterId() { return s_currentQuestChapterId; }
void User::set_CurrentQuestChapterId(int32_t value) { s_currentQuestChapterId = value; }
User::ItemList* User::get_Items() { return s_items.Get(); }
void User::set_Items(ItemList* value) { s_items = value; }
Model::DataLinkModel* User::get_DataLink() { return s_dataLink.Get(); }
void User::set_DataLink(Model::DataLinkModel* value) { s_dataLink = value; }
int32_t User::get_CanUseExCount() { return s_canUseExCount; }
void User::set_CanUseExCount(int32_t value) { s_canUseExCount = value; }
int32_t User::get_PlayerAttackDamageRate() { return s_playerAttackDamageRate; }
void User::set_PlayerAttackDamageRate(int32_t value) { s_playerAttackDamageRate = value; }
int32_t User::get_EnemyAttackDamageRate() { return s_enemyAttackDamageRate; }
void User::set_EnemyAttackDamageRate(int32_t value) { s_enemyAttackDamageRate = value; }
Model::UsedTimeBuffItemModel* User::get_UsingExpUpItem() { return s_usingExpUpItem.Get(); }
void User::set_UsingExpUpItem(Model::UsedTimeBuffItemModel* value) { s_usingExpUpItem = value; }
int32_t User::get_LandingNewsId() { return s_landingNewsId; }
void User::set_LandingNewsId(int32_t value) { s_landingNewsId = value; }

Model::TeamModel* User::get_CurrentTeam() {
    TeamList* teams = s_teams.Get();
    if (teams == nullptr) return nullptr;
    // Null entries are skipped and the first team flagged as main wins. With the flags false,
    // true, true the team at index 1 is returned.
    for (int32_t i = 0; i < teams->Count(); ++i) {
        if ((*teams)[i] != nullptr && (*teams)[i]->get_IsMain()) return (*teams)[i];
    }
    return nullptr;
}

// Goes through get_CurrentTeam, so it yields null in three cases: no main team, a main team
// without a member list, or a list in which no member is flagged as leader.
CharacterModel* User::get_CurrentLeader() {
    Model::TeamModel* team = get_CurrentTeam();
    if (team == nullptr || team->get_Characters() == nullptr) return nullptr;
    Model::TeamModel::CharacterList* members = team->get_Characters();
    for (int32_t i = 0; i < members->Count(); ++i) {
        if ((*members)[i] != nullptr && (*members)[i]->get_IsLeader()) return (*members)[i];
    }
    return nullptr;
}

// Replaces whatever record was there. Clear drops the record, so this has to run again before
// get_DataLink gives an object.
void User::Initialize() { s_dataLink = managed::New<Model::DataLinkModel>(); }

void User::UpdatePlayer(PlayerModel* player) {
    // No player is a NullReferenceException, and the player in hand stays.
    managed::Ptr<PlayerModel> checked = player;
    // The stamp goes on the new record before it is published, so code reading s_player does not
    // meet it with an older stamp.
    checked->set_UpdateAppTime(MorvaEngine::Time::get_realtimeSinceStartup());
    // Must come before the two calls below: SetApMaxLocalNotification takes the player from
    // s_player, and would otherwise work out the notice from the previous record.
    s_player = player;
    Menus::Common::MenuHeaderManager::get_Instance()->UpdateView();
    SetApMaxLocalNotification();
}

void User::UpdateCharacters(CharacterModel* character) {
    CharacterList* box = s_characters.Get();
    if (box == nullptr) return;
    for (int32_t i = 0; i < box->Count(); ++i) {
        if ((*box)[i] != nullptr && (*box)[i]->get_Id() == character->get_Id()) {
            // Writing into the slot keeps the box's order and count. The search stops at the first
            // match, so a later entry with the same id would stay as it is.
            box->set_Item(i, character);
            return;
        }
    }
}

void User::AddCharacters(CharacterModel* character) {
    // The box is created on the first add, so no setter call is needed beforehand. Ids are not
    // compared here: adding a character whose id is already present leaves two entries, and
    // SubCharacters by id then throws.
    if (s_characters.Get() == nullptr) s_characters = managed::New<CharacterList>();
    s_characters->Add(character);
}

void User::SubCharacters(CharacterModel* character) {
    if (s_characters.Get() != nullptr) s_characters->Remove(character);
}

// Searches the whole box before removing anything, so a duplicate id throws with the box
// untouched. With ids 5, 7, 7 and id 7, index 1 is noted, index 2 raises the exception, and all
// three entries remain. With ids 5, 7, 9 the loop ends with found at 1 and that entry is removed.
void User::SubCharacters(int32_t id) {
    CharacterList* box = s_characters.Get();
    if (box == nullptr) return;
    // -1 stands for "no match yet"; index 0 is a valid hit, which is why the tests below use >= 0.
    int32_t found = -1;
    for (int32_t i = 0; i < box->Count(); ++i) {
        if ((*box)[i] == nullptr || (*box)[i]->get_Id() != id) continue;
        if (found >= 0)
            managed::ThrowNew<System::InvalidOperationException>("Sequence contains more than one matching element");
        found = i;
    }
    if (found >= 0) box->RemoveAt(found);
}

// Unlike SubCharacters by id, this stops at the first match and does not notice duplicates.
CharacterModel* User::FindCharacter(int32_t id) {
    CharacterList* box = s_characters.Get();
    if (box == nullptr) return nullptr;
    for (int32_t i = 0; i < box->Count(); ++i) {
        if ((*box)[i] != nullptr && (*box)[i]->get_Id() == id) return (*box)[i];
    }
    return nullptr;
}

void User::SetApMaxLocalNotification() {
    // A preference that was not saved counts as off. Leaving here neither schedules nor cancels,
    // so a notice set earlier is not touched by this call.
    if (!PlayerPrefsManager::GetBool(MORVA_LITERAL(PlayerPrefsManager::PrefsOptionPushActionPointHeal), false)) return;
    int32_t refreshApMax = 0;
    // Both constants are needed for the rest time. If either cannot be read the method ends before
    // reaching the plugin, and an existing notice stays as it was.
    if (!TryMasterConstantInt("player.refresh_ap_max", refreshApMax)) return;
    int32_t refreshApInterval = 0;
    if (!TryMasterConstantInt("player.refresh_ap_interval", refreshApInterval, "no AP notice is set")) return;
    PlayerModel* player = s_player.Get();
    const int32_t rest = player->GetUnitRestTime(refreshApMax, refreshApInterval);
    Plugin::VantorClientObject* plugin = Game::get_VantorClientObject();
    // A rest time of 1 or more means AP is still refilling, so the notice is set with the seconds
    // from get_ApRestSecond. At 0 or below there is nothing left to wait for, and a notice under
    // the same key is withdrawn.
    if (rest >= 1) {
        plugin->SetLocalNotificationInterval(Plugin::VantorClientObject::KeyLocalNotificationApRest,
                                             I18n::GetMessage(MORVA_LITERAL("push_ap_refresh_title"), nullptr),
                                             I18n::GetMessage(MORVA_LITERAL("push_ap_refresh_msg"), nullptr),
                                             player->get_ApRestSecond());
    } else {
        plugin->CancelLocalNotification(Plugin::VantorClientObject::KeyLocalNotificationApRest);
    }
}

// Nulls the references and does not modify the objects behind them, so a caller still holding the
// old player or team list sees it unchanged.
void User::Clear() {
    s_player = nullptr;
    s_teams = nullptr;
    s_items = nullptr;
    s_dataLink = nullptr;
    s_usingExpUpItem = nullptr;
    s_currentQuestChapterId = 0;
}

namespace {
// A limit that cannot be read counts every amount as over it: nothing is asked for that the stock might lose.
int32_t PossessionLimit(const char* id) {
    int32_t limit = 0;
    // INT32_MIN lies below any realistic sum of stock and amount: with a stock of 0 and an amount
    // of 1, CheckOverflow tests -2147483648 < 1 and reports an overflow.
    if (!TryMasterConstantInt(id, limit, "every amount counts as over the limit")) return INT32_MIN;
    return limit;
}
}  // namespace

// Limits are read once and kept, so a checker that lives on does not see a later change of the
// maximum. The character limit comes from the player record, which must be set by then; the other
// limits come from master constants.
void UpperLimitPossessionChecker::Ctor(Model::RewardContentType kind) {
    using Kind = Model::RewardContentType;
    switch (kind) {
        case Kind::Character:
            charaMax = User::get_Player()->get_MaxCharacter();
            break;
        // Items have no limit here, and CheckOverflow answers false for them through its default
        // case.
        case Kind::Item:
            break;
        case Kind::Coin:
            coinMax = PossessionLimit("player.coin_max");
            break;
        case Kind::FriendPoint:
            friendPointMax = PossessionLimit("player.friend_point_max");
            break;
        case Kind::CommonGold:
            goldMax = PossessionLimit("player.gold_max");
            break;
        case Kind::AP:
            apMax = PossessionLimit("player.ap_max");
            break;
        // A kind without a case of its own loads all five limits, so one such checker can answer
        // CheckOverflow for characters, coins, gold, friend points and AP alike.
        default:
            charaMax = User::get_Player()->get_MaxCharacter();
            coinMax = PossessionLimit("player.coin_max");
            goldMax = PossessionLimit("player.gold_max");
            friendPointMax = PossessionLimit("player.friend_point_max");
            apMax = PossessionLimit("player.ap_max");
            break;
    }
}

bool UpperLimitPossessionChecker::CheckOverflow(int32_t amount, Model::RewardContentType kind) const {
    using Kind = Model::RewardContentType;
    // In 64 bits: a large amount must not wrap the sum below the limit.
    const auto over = [amount](int32_t limit, int64_t stock) { return int64_t(limit) < stock + int64_t(amount); };
    // With a limit of 100 and a stock of 90, an amount of 10 gives 100 < 100 and fits, while 11
    // gives 100 < 101 and overflows. The kind passed here should be one the constructor loaded: a
    // checker built for coins still has apMax at 0, so asking it about AP reports any positive
    // total as too much.
    switch (kind) {
        case Kind::Character: {
            User::CharacterList* box = User::get_Characters();
            // Characters are counted by box entries, and a box that does not exist yet counts as
            // 0.
            return over(charaMax, box != nullptr ? box->Count() : 0);
        }
        case Kind::Coin:
            return over(coinMax, User::get_Player()->get_Coin());
        case Kind::FriendPoint:
            return over(friendPointMax, User::get_Player()->get_FriendPoint());
        case Kind::CommonGold:
            return over(goldMax, User::get_Player()->get_Gold());
        case Kind::AP:
            return over(apMax, User::get_Player()->get_Ap());
        default:
            return false;
    }
}

MORVA_BIND(User) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_PROPERTY(Player, kStatic);
    MORVA_PROPERTY(Teams, kStatic);
    MORVA_PROPERTY(Characters, kStatic);
    MORVA_PROPERTY(CurrentQuestChapterId, kStatic);
    MORVA_PROPERTY(Items, kStatic);
    MORVA_PROPERTY(DataLink, kStatic);
    MORVA_PROPERTY(CanUseExCount, kStatic);
    MORVA_PROPERTY(PlayerAttackDamageRate, kStatic);
    MORVA_PROPERTY(EnemyAttackDamageRate, kStatic);
    MORVA_PROPERTY(UsingExpUpItem, kStatic);
    MORVA_PROPERTY(LandingNewsId, kStatic);
    // Bound as getters without setters, since both values are computed from the team list.
    MORVA_GETTER(CurrentTeam, kStatic);
    MORVA_GETTER(CurrentLeader, kStatic);
    MORVA_METHOD(Initialize, kStatic);
    MORVA_METHOD(UpdatePlayer, kStatic).Params("player");
    MORVA_METHOD(UpdateCharacters, kStatic).Params("character");
    MORVA_METHOD(AddCharacters, kStatic).Params("character");
    // Two methods share this name, so each entry spells out its parameter list to select the right
    // one.
    MORVA_OVERLOAD(SubCharacters, (void(Model::CharacterModel*)), kStatic).Params("character");
    MORVA_OVERLOAD(SubCharacters, (void(int32_t)), kStatic).Params("id");
    MORVA_METHOD(SetApMaxLocalNotification, kStatic);
    MORVA_METHOD(Clear, kStatic);
}

MORVA_BIND(UpperLimitPossessionChecker) {
    using namespace managed;
    MORVA_FIELD(charaMax, FieldAttr::Private);
    MORVA_FIELD(coinMax, FieldAttr::Private);
    MORVA_FIELD(goldMax, FieldAttr::Private);
    MORVA_FIELD(friendPointMax, FieldAttr::Private);
    MORVA_FIELD(apMax, FieldAttr::Private);
    MORVA_CTOR().Params("kind");
    MORVA_METHOD(CheckOverflow).Params("amount, kind");
}

}  // namespace Vantor::Common
