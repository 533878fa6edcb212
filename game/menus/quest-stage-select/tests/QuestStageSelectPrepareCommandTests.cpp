// The quest preparation's command against master rows the suite writes and the loopback game server: the go
// button's checks and their popups, the play request's path and form fields, the quest battle's parameter, the
// resume preferences and the title's resume from them, friend toggling, a second press while a request is out,
// the team request's error text and the quest item rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/Game.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/menus/title/TitleCommands.h"
#include "game/menus/title/TitleScene.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/MaintenanceInfo.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace quest_prepare_command_tests {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using namespace Vantor::Menus::QuestStageSelect::Prepare;
using Values = questselecttest::Values;

// The tests compare rendered text, so these strings are part of the expectations: "{kind} over"
// filled with the text of common_coin is what "popup: Coins over" checks. Changing a text or a
// placeholder here means changing the matching expected string below.
const rewardstest::Texts kTexts = {
    {"ui_confirm_title", "Confirm"},
    {"quest_prepare_confirm_item-over", "{kind} over"},
    {"common_coin", "Coins"},
    {"common_friendpoint_full", "Friend points"},
    {"common_orb", "Orbs"},
    {"ui_cancel", "Cancel"},
    {"ui_ok", "OK"},
    {"ui_no", "No"},
    {"ui_yes", "Yes"},
    {"ui_common_maint_confirm_caption", "Maintenance"},
    {"ui_quest_prepare_maint_confirm_message", "From {maint_start_time}"},
    {"ui_common_purchase_confirm_caption", "Purchase"},
    {"ui_quest_prepare_notenough_ap_popup", "{gold_value} gold for {ap_value} AP"},
    {"ui_quest_prepare_notenough_ap_gold_popup", "{gold_value} gold needed"},
    {"ui_quest_prepare_goto-ap-purchase_button", "Buy AP"},
    {"ui_quest_prepare_goto-battle_button", "Battle"},
    {"ui_quest_prepare_goto-gold-purchase_button", "Buy gold"},
    {"common_atk", "ATK"},
    {"common_def", "DEF"},
    {"common_hp", "HP"},
    {"common_crt", "CRT"},
    {"ui_teambattle_winpoint", "Win points"},
};

Values Constant(const char* id, const char* value) { return {{"id", id}, {"value", value}}; }
// The parameter stays text, as the master row stores it. For the stat items it is the increase
// rate, so "15" on row 1 is read back as 15.
Values Shop(int id, const char* name, const char* type, int price, const char* parameter) {
    return {{"id", std::to_string(id)},       {"name", name},
            {"content_type", type},           {"price", std::to_string(price)},
            {"content_parameter", parameter}, {"payment_method", "coin"}};
}

// The limits and prices here are the numbers the tests count with. The refill maximum is 50, and
// product 7 gives 50 AP for 30 gold, so the AP check is expected to offer product 7 and not the
// cheaper product 3, which gives 1 AP. In m_item two rows carry SOUL_PIECE and one EXP, which lets
// the orb check show that it tells them apart. The shop row with id 1 must stay first, because the
// rate test overwrites rows[0].
std::vector<SampleData::MasterTable> PrepareMaster() {
    return rewardstest::RewardsMaster(
        kTexts,
        {{"m_constant",
          {Constant("player.coin_max", "1000"), Constant("player.friend_point_max", "500"),
           Constant("player.soul_piece_max", "99"), Constant("player.refresh_ap_max", "50"),
           Constant("quest.follow_friend_friend_point", "10"), Constant("team.max_characters_in_team", "3"),
           Constant("exp_up_buff_item.increased_percentage", "20")}},
         {"m_item",
          {{{"id", "1"}, {"name", "orb_exp"}, {"effect_id", "EXP"}},
           {{"id", "101"}, {"name", "piece_hp"}, {"effect_id", "SOUL_PIECE"}},
           {{"id", "102"}, {"name", "piece_sp"}, {"effect_id", "SOUL_PIECE"}}}},
         {"m_product",
          {{{"id", "3"}, {"name", "ticket_one"}, {"content_type", "ap"}, {"price", "5"}, {"content_quantity", "1"}},
           {{"id", "7"},
            {"name", "ticket_full"},
            {"content_type", "ap"},
            {"price", "30"},
            {"content_quantity", "50"}}}},
         {"m_immediately_content_shop",
          {Shop(1, "buff_item_name_atk_up", "atk_up", 100, "15"), Shop(2, "shop_exp_up_name", "exp_up", 50, "30"),
           Shop(3, "buff_item_name_def_up", "def_up", 100, "10"), Shop(4, "buff_item_name_hp_up", "hp_up", 100, "10"),
           Shop(5, "shop_team_battle_point_up", "team_battle_point_up", 150, "250"),
           Shop(6, "buff_item_name_crt_up", "crt_up", 120, "5")}}});
}

// A friend of the quest state: followable or not.
std::string FriendJson(int id, bool canFollow) {
    // The player's id is the one SelectFriend takes and the request sends as follow_friend_id. The
    // leader gets 900 plus that id, so friend 41 has leader 941 and the two ids cannot be mistaken
    // for each other.
    return R"({"player":{"id":)" + std::to_string(id) + R"(,"name":"F)" + std::to_string(id) +
           R"(","level":5},"leader_character":{"id":)" + std::to_string(900 + id) +
           R"(,"m_character_id":7,"level":10},"can_follow":)" + (canFollow ? "true" : "false") + "}";
}

// The friends text is put between the list's brackets as it is, so the caller joins several
// entries with commas; an empty string gives an empty list.
Vantor::Model::AllQuestStateResponse* StateWithFriends(const std::string& friends) {
    const std::string json =
        R"({"main":{"opened_sections":[1],"progresses":[],"mission_complete_rate":{"normal":{},"hard":{},)"
        R"("nightmare":{}},"friends_following":[)" +
        friends + R"(],"exp_up_item":{}},"event":{"limited":{},"guerrilla":{},"weekly":{}}})";
    return Vantor::Model::AllQuestStateResponse::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str())));
}

// The battle parameter test depends on what this answer holds and on what it leaves out. There is
// no following_friend, which is expected to arrive as null, and exp_up_item is an empty object,
// which is expected to arrive as false. The ids 31, 2, 1002 and 501 differ, so a value stored
// under the wrong key shows up.
const char* kPlayAnswer =
    R"({"player":{"id":1,"user_type":1,"ap":9},"play_log_id":31,"quest_id":2,"stage_id":1002,)"
    R"("characters":[{"id":501,"m_character_id":7,"level":3}],"used_buff_items":[1,4],"exp_up_item":{},)"
    R"("has_cleared_any_level":true})";

// Holds one command with its view model and model for the length of a test. The tests call the
// command directly, without a view, and read the outcome from the view model, the popups, the
// requests the loopback server received and the preferences.
class QuestPrepareCommandTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    // The order matters: the master is written before the quest row is loaded from it, and the
    // player, items and teams are in place before the command reads them into the view model at
    // the end.
    void SetUp() override {
        UserWorldTestOf::SetUp();
        WriteMaster(PrepareMaster());
        SetPlayer(R"({"id":1,"user_type":1,"coin":10,"friend_point":0,"ap":5,"gold":100,"max_character":50})");
        User::set_Items(managed::New<User::ItemList>());
        auto* teams = managed::New<User::TeamList>();
        // The main team is the second one on purpose of the checks: a request that took the first
        // team of the list would send 11 where the tests expect 12.
        teams->Add(Team(11, false));
        teams->Add(Team(12, true));
        User::set_Teams(teams);
        // Zero stands for no announced maintenance. The value lives in the game's shared state and
        // the stamina test changes it, so it is set here again for each test.
        Vantor::Common::Game::get_MaintenanceInfo()->set_MaintStartTime(0);
        viewModel_.Reset(managed::New<QuestStageSelectPrepareViewModel>());
        model_.Reset(managed::New<QuestStageSelectPrepareModel>());
        model_->QuestData = Vantor::Model::Orvels::MMainQuest::LoadFromPK(2);
        model_->QuestState = StateWithFriends(FriendJson(41, true) + "," + FriendJson(42, true));
        model_->Difficulty = Level::Hard;
        command_.Reset(managed::New<QuestStageSelectPrepareCommand>(viewModel_.Get(), model_.Get()));
        // These three calls fill Teams, FollowableFriends and BuffItems. The tests then address
        // entries by position, for instance friend 41 at index 0 and the hp_up item at index 2.
        command_->GetTeamListFromMemory();
        command_->GetFollowableFriends();
        command_->GetBuffItems();
    }
    // Popups, the user's lists and the resume preferences live outside the fixture's own objects,
    // so they are cleared here, before the base class takes its world down. Resume data left
    // behind would make the HasKey checks of a later test fail.
    void TearDown() override {
        ClearPopups();
        Vantor::Common::QuantityConfirmPopup::ResetForTests();
        User::set_Teams(nullptr);
        User::set_Items(nullptr);
        DropResumeData();
        UserWorldTestOf::TearDown();
    }
    static void DropResumeData() { Vantor::Common::Game::RemoveQuestResumeData(true); }
    // Replaces the whole player and does not merge: a test that changes one value has to give the
    // others it relies on again, user_type among them, since 0 there is the tutorial case.
    static void SetPlayer(const char* json) {
        User::set_Player(
            Vantor::Model::PlayerModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(json))));
    }
    static Vantor::Model::TeamModel* Team(int id, bool main) {
        const std::string json =
            R"({"id":)" + std::to_string(id) + R"(,"is_main":)" + (main ? "1" : "0") + R"(,"characters":[]})";
        return Vantor::Model::TeamModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str())),
                                                        0);
    }
    // Appends an entry without looking for an existing one, so a test that wants a different
    // amount starts from a new item list.
    static void Own(int itemId, int amount) {
        auto* item = managed::New<Vantor::Model::BaseItemModel>();
        item->set_MItemId(itemId);
        item->set_Amount(amount);
        User::get_Items()->Add(item);
    }
    // What a check did: "continue", "cancel" or "popup: <message>".
    template <class Check>
    std::string Outcome(Check check) {
        // A callback that ran takes precedence over a popup, and an empty result means that
        // neither happened. Both delegates write to this local string, so they are good for the
        // duration of the call; a test that wants to press the popup's buttons starts the check
        // itself with its own delegates.
        std::string result;
        auto* cancel = managed::NewDelegate<System::Action>([&] { result = "cancel"; });
        auto* next = managed::NewDelegate<System::Action>([&] { result = "continue"; });
        check(cancel, next);
        if (result.empty() && Popup().shown) result = "popup: " + Popup().message;
        return result;
    }
    // The AP check's outcome: "product N", or the popup's text.
    std::string ApOutcome() {
        // The outcomes are tried in a fixed order: a product passed on, then the ordinary popup,
        // then the quantity box. "nothing" therefore means that the check neither continued nor
        // asked.
        std::string result;
        command_->CheckAp(managed::NewDelegate<QuestStageSelectPrepareCommand::ApAction>(
            [&](int32_t product) { result = "product " + std::to_string(product); }));
        if (!result.empty()) return result;
        if (Popup().shown) return "popup: " + Popup().message;
        if (auto* box = QuantityBox()) return "quantity: " + U(box->dialogMessage->get_text());
        return "nothing";
    }
    // Searches from the end of the found boxes and takes the first one that is active in the
    // hierarchy, so a hidden box is passed over. Returns null when none is open.
    static Vantor::Common::QuantityConfirmPopupComponent* QuantityBox() {
        auto* all = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::QuantityConfirmPopupComponent>();
        for (int32_t i = all->Length() - 1; i >= 0; --i)
            if (all->Get()[i]->get_gameObject()->get_activeInHierarchy()) return all->Get()[i];
        return nullptr;
    }
    // Sends the play request and waits for its answer; the sent fields other than the filler.
    std::vector<std::pair<std::string, std::string>> Play(int32_t productId, const char* path = "main_quest/play") {
        // The count is taken before the request because some tests play several times on the same
        // path; comparing with before + 1 proves that this call sent exactly one request. The
        // answer has to be registered before the command sends.
        const size_t before = Server().RequestCount(path);
        Server().Answer(path, gameapitest::SignedBody(kPlayAnswer));
        bool done = false;
        // Success is signalled through the callback, so the pump runs until the answer has been
        // processed, and the stored parameter and preferences can be read after this returns.
        command_->RequestGotoQuest(1, managed::NewDelegate<System::Action>([&] { done = true; }), productId);
        Pump([&] { return done; });
        EXPECT_EQ(Server().RequestCount(path), before + 1);
        std::vector<std::pair<std::string, std::string>> fields;
        const gameapitest::GameRequest sent = Server().Requests().back();
        // The filler field is dropped and the rest keeps the order in which it was sent. Callers
        // compare by position, so the order of the form fields is part of what they check.
        for (const auto& field : sent.form)
            if (field.first != "XXX") fields.emplace_back(field.first, field.second);
        return fields;
    }

    managed::Handle<QuestStageSelectPrepareViewModel> viewModel_;
    managed::Handle<QuestStageSelectPrepareModel> model_;
    managed::Handle<QuestStageSelectPrepareCommand> command_;
};

TEST_F(QuestPrepareCommandTest, TheResourceChecksWarnAtTheirLimits) {
    // The rows sit on both sides of each limit, and the limits are not alike. Coins warn on
    // reaching the maximum: 999 continues, 1000 warns. Friend points warn on passing it: 490 + 10
    // = 500 continues, 491 + 10 = 501 warns. With no friend chosen nothing is added, so 500
    // continues.
    const struct {
        const char* name;
        const char* player;
        int orbAmount;
        bool follow;
        const char* check;
        std::string expected;
    } cases[] = {
        {"coins one below the maximum", R"({"coin":999})", 0, false, "coin", "continue"},
        {"coins at the maximum", R"({"coin":1000})", 0, false, "coin", "popup: Coins over"},
        {"friend points plus the friend's gain at the maximum", R"({"friend_point":490})", 0, true, "friend",
         "continue"},
        {"one more friend point", R"({"friend_point":491})", 0, true, "friend", "popup: Friend points over"},
        {"without a friend only the current points count", R"({"friend_point":500})", 0, false, "friend", "continue"},
        {"no orb at the maximum", R"({})", 98, false, "orb", "continue"},
        {"one orb at the maximum", R"({})", 99, false, "orb", "popup: Orbs over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Joins the case's fields to a common player. Adding 1 skips the case's opening brace, and
        // the comma is left out when the next character already closes the object: "{}" gives the
        // common fields followed by "}", while {"coin":999} gives them followed by a comma and the
        // coin field.
        std::string player =
            std::string(R"({"id":1,"user_type":1,"ap":5)") + (c.player[1] == '}' ? "" : ",") + (c.player + 1);
        SetPlayer(player.c_str());
        // A new list for each case, since Own appends and the amounts of earlier cases would
        // otherwise remain.
        User::set_Items(managed::New<User::ItemList>());
        Own(1, 500);  // an experience orb is no soul piece
        // Three of the other piece are owned in each case. With 98 of piece 101 the sum would be
        // 101, above the limit of 99, yet the check is expected to continue: the limit holds for a
        // single item and not for the total.
        Own(102, 3);
        Own(101, c.orbAmount);
        if (c.follow) command_->SelectFriend(42);
        const std::string check = c.check;
        EXPECT_EQ(Outcome([&](System::Action* cancel, System::Action* next) {
                      if (check == "coin") command_->CheckCoin(cancel, next);
                      if (check == "friend") command_->CheckFriendPoint(1, cancel, next);
                      if (check == "orb") command_->CheckOrb(cancel, next);
                  }),
                  c.expected);
        // Selecting the same friend again clears the choice, so the next case starts without one
        // and its friend point sum has no gain in it.
        if (c.follow) command_->SelectFriend(42);
        ClearPopups();
    }
    // The warning's buttons: cancel ends the chain, OK goes on.
    SetPlayer(R"({"id":1,"user_type":1,"coin":1000})");
    std::string result;
    command_->CheckCoin(managed::NewDelegate<System::Action>([&] { result = "cancel"; }),
                        managed::NewDelegate<System::Action>([&] { result = "continue"; }));
    EXPECT_EQ(Popup().title, "Confirm");
    EXPECT_EQ(Popup().left, "Cancel");
    PressLeftOrMiddle();
    EXPECT_EQ(result, "cancel");
    ClearPopups();
    // The cancel callback can be null here because the right button is pressed. The result still
    // holds "cancel" from the press before, so reading "continue" proves that this press changed
    // it.
    command_->CheckCoin(nullptr, managed::NewDelegate<System::Action>([&] { result = "continue"; }));
    PressRight();
    EXPECT_EQ(result, "continue");
}

TEST_F(QuestPrepareCommandTest, TheStaminaCheckPassesOnAnyApOrOffersTheRefill) {
    // A single AP is enough. Product 0 means that the quest starts without buying a refill.
    SetPlayer(R"({"id":1,"user_type":1,"ap":1,"gold":30})");
    EXPECT_EQ(ApOutcome(), "product 0");

    // A maintenance announced: "no" sends nothing, "yes" continues with no product.
    Vantor::Common::Game::get_MaintenanceInfo()->set_MaintStartTime(1'700'000'000);
    EXPECT_EQ(ApOutcome().rfind("popup: From ", 0), 0u);
    EXPECT_EQ(Popup().title, "Maintenance");
    std::string result;
    PressLeftOrMiddle();
    Settle();
    EXPECT_FALSE(Popup().shown);
    ClearPopups();
    // The check is started again with a delegate that writes to this test's own string, because
    // the one made inside ApOutcome writes to a string that is gone once that helper returns.
    command_->CheckAp(managed::NewDelegate<QuestStageSelectPrepareCommand::ApAction>(
        [&](int32_t product) { result = "product " + std::to_string(product); }));
    PressRight();
    EXPECT_EQ(result, "product 0");
    ClearPopups();
    // Back to zero, so that the outcomes below come from the AP and gold comparison and not from
    // the maintenance question.
    Vantor::Common::Game::get_MaintenanceInfo()->set_MaintStartTime(0);

    // No AP: the product refilling to the maximum, for gold if there is enough.
    SetPlayer(R"({"id":1,"user_type":1,"ap":0,"gold":30})");
    EXPECT_EQ(ApOutcome(), "quantity: 30 gold for 50 AP");
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(U(box->leftLabel->get_text()), "30");
    EXPECT_EQ(U(box->rightLabel->get_text()), "0");
    result.clear();
    command_->CheckAp(managed::NewDelegate<QuestStageSelectPrepareCommand::ApAction>(
        [&](int32_t product) { result = "product " + std::to_string(product); }));
    Vantor::Common::QuantityConfirmPopup::ResetForTests();
    SetPlayer(R"({"id":1,"user_type":1,"ap":0,"gold":29})");
    EXPECT_EQ(ApOutcome(), "popup: 30 gold needed");
    EXPECT_EQ(Popup().right, "Buy gold");
}

TEST_F(QuestPrepareCommandTest, TheRefillPopupsBattleButtonSendsItsProduct) {
    SetPlayer(R"({"id":1,"user_type":1,"ap":0,"gold":30})");
    // Starts at -1, which is neither a product id nor the 0 for no product, so the check below
    // cannot pass unless the button's callback ran.
    int32_t product = -1;
    command_->CheckAp(
        managed::NewDelegate<QuestStageSelectPrepareCommand::ApAction>([&](int32_t id) { product = id; }));
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr);
    box->OnClickRight();
    EXPECT_EQ(product, 7);
    // Hands the product on to the request as the go button's chain would. The field ap_product_id
    // is added for product 7; the next test shows that it is absent when the product is 0.
    const auto fields = Play(product);
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{
                          {"quest_id", "2"}, {"team_id", "12"}, {"level", "1"}, {"ap_product_id", "7"}}));
}

TEST_F(QuestPrepareCommandTest, ThePlayRequestSendsTheChosenItemsAndFriendOnly) {
    EXPECT_EQ(Play(0),
              (std::vector<std::pair<std::string, std::string>>{{"quest_id", "2"}, {"team_id", "12"}, {"level", "1"}}));
    // Items in list order (atk 1, def 3, hp 4, crt 6) joined by a comma; the tab's team becomes main.
    viewModel_->BuffItems->get_Item(2)->set_IsSelected(true);
    viewModel_->BuffItems->get_Item(0)->set_IsSelected(true);
    command_->SelectFriend(41);
    // Team 11 sits at index 0, while Play goes on passing 1 as the first argument of the request.
    // The team_id expected below is still 12.
    command_->SetMainTeam(0);
    auto fields = Play(0);
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"team_id", "12"}));
    EXPECT_EQ(fields[3], (std::pair<std::string, std::string>{"use_buff_items", "1,4"}));
    EXPECT_EQ(fields[4], (std::pair<std::string, std::string>{"follow_friend_id", "41"}));
    // The same friend twice: none.
    command_->SelectFriend(41);
    // The value -1 stands for no friend, and the entry in the list has to lose its mark together
    // with it.
    EXPECT_EQ(command_->get_FollowFriendId(), -1);
    EXPECT_FALSE(viewModel_->FollowableFriends->get_Item(0)->get_IsSelected());
    // Four fields remain: quest_id, team_id, level and use_buff_items. The friend field is left
    // out altogether and not sent empty, while the two boosts stay selected after a play.
    fields = Play(0);
    EXPECT_EQ(fields.size(), 4u);
    // Another friend replaces the first.
    command_->SelectFriend(41);
    command_->SelectFriend(42);
    EXPECT_FALSE(viewModel_->FollowableFriends->get_Item(0)->get_IsSelected());
    EXPECT_TRUE(viewModel_->FollowableFriends->get_Item(1)->get_IsSelected());
    EXPECT_EQ(command_->get_FollowFriendId(), 42);
}

TEST_F(QuestPrepareCommandTest, EachQuestTypeHasItsPathAndItsNameTravels) {
    // A null and an empty type both count as the main quest, and the name passed on is "Main" and
    // not the empty text. The other types choose their own path and travel under the name they
    // came with.
    const struct {
        const char* type;
        const char* path;
        const char* name;
    } cases[] = {
        {nullptr, "main_quest/play", "Main"},         {"", "main_quest/play", "Main"},
        {"Limited", "limited_quest/play", "Limited"}, {"Guerrilla", "guerrilla_quest/play", "Guerrilla"},
        {"Weekly", "weekly_quest/play", "Weekly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type ? c.type : "(null)");
        model_->QuestType = c.type ? S(c.type) : nullptr;
        Play(0, c.path);
        // The type has to reach two places once the answer is in: the battle scene's parameter,
        // and the preference from which an interrupted quest is resumed.
        Vantor::Model::SceneParameter* battle = SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle);
        EXPECT_EQ(U(battle->Get<System::String*>("quest_type")), c.name);
        EXPECT_EQ(U(PlayerPrefsManager::GetString(S("QuestSceneQuestType"), S(""))), c.name);
    }
}

TEST_F(QuestPrepareCommandTest, TheBattleParameterHoldsTheAnswerUnderItsTypedKeysAndTheTitleResumesIt) {
    // These display values are stored before the play request because the resume preferences take
    // them from the stage selection's parameter when the answer arrives. Three of the nine are
    // set, so the others show their defaults.
    auto* stage = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    stage->Set<System::String*>("quest_title", S("Stage 2"));
    stage->Set<bool>("stage_mission2_clear_flg", true);
    stage->Set<System::String*>("stage_mission1_text", S("Clear"));
    SceneManager::get_Instance()->StoreParameter(Scenes::QuestStageSelect, stage);
    command_->GotoQuest();
    EXPECT_FALSE(LevelRequested("QuestBattle"));  // nothing played yet
    model_->QuestType = S("Weekly");
    Play(0, "weekly_quest/play");
    // The same check runs twice, on the parameter made from the answer and on the one the title
    // rebuilds from the preferences, so both ways have to produce the same keys with the same
    // types. The typed casts give null for an object of another type, hence the assertions before
    // the lists are read.
    const auto check = [](Vantor::Model::SceneParameter* p) {
        EXPECT_EQ(p->Get<int32_t>("play_log_id"), 31);
        EXPECT_EQ(p->Get<int32_t>("stage_id"), 1002);
        EXPECT_EQ(p->Get<int32_t>("quest_id"), 2);
        auto* characters =
            managed::As<Vantor::Model::QuestBattlePlayResponse::CharacterArray*>(p->Get<System::Object*>("characters"));
        ASSERT_NE(characters, nullptr);
        ASSERT_EQ(characters->Length(), 1);
        EXPECT_EQ(characters->Get()[0]->get_Id(), 501);
        EXPECT_EQ(p->Get<System::Object*>("following_friend"), nullptr);
        auto* used =
            managed::As<Vantor::Model::QuestBattlePlayResponse::IntList*>(p->Get<System::Object*>("used_buff_items"));
        ASSERT_NE(used, nullptr);
        EXPECT_EQ(used->get_Count(), 2);
        // Read with a default of true, so a false here comes from the stored value and not from a
        // missing key.
        EXPECT_FALSE(p->Get<bool>("exp_up_item", true));
        EXPECT_TRUE(p->Get<bool>("has_cleared_any_level"));
        EXPECT_EQ(U(p->Get<System::String*>("quest_type")), "Weekly");
    };
    check(SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle));
    command_->GotoQuest();
    EXPECT_TRUE(LevelRequested("QuestBattle"));

    // The resume data: the raw answer, the nine display values, the type; the title restarts from them.
    EXPECT_TRUE(PlayerPrefsManager::HasKey(S("QuestSceneParam")));
    // The text is compared as a whole, so the order of the keys is fixed too. Values that the
    // stage selection did not set are written as false or as an empty text and are not left out.
    const std::string ui = U(PlayerPrefsManager::GetBinaryString(S("QuestSceneUIParam"), S("")));
    EXPECT_EQ(ui, R"({"quest_title":"Stage 2","stage_mission1_clear_flg":false,"stage_mission2_clear_flg":true,)"
                  R"("stage_mission3_clear_flg":false,"stage_mission1_text":"Clear","stage_mission2_text":"",)"
                  R"("stage_mission3_text":"","quest_progression":"","quest_stage_element_sprite_name":""})");
    // The scene manager is reset first, so the parameters read below are the ones ResumeQuest put
    // there. The last check shows that resuming uses the data up: the key is gone afterwards.
    SceneManager::ResetForTests();
    Vantor::Menus::Title::TitleCommand::ResumeQuest();
    Pump([&] { return LevelRequested("QuestBattle"); });
    check(SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle));
    EXPECT_TRUE(
        SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect)->Get<bool>("stage_mission2_clear_flg"));
    EXPECT_FALSE(PlayerPrefsManager::HasKey(S("QuestSceneParam")));
}

TEST_F(QuestPrepareCommandTest, ASecondPressWhileTheRequestIsOutSendsNothing) {
    Server().Answer("main_quest/play", gameapitest::SignedBody(kPlayAnswer));
    int successes = 0;
    auto* success = managed::NewDelegate<System::Action>([&] { ++successes; });
    command_->RequestGotoQuest(1, success, 0);
    // The flag is up as soon as the call returns, before an answer has been handled. It is what
    // makes the second call below return without sending.
    EXPECT_TRUE(command_->get_IsRequesting());
    command_->RequestGotoQuest(1, success, 0);
    Pump([&] { return successes > 0; });
    // Leaves time for a further request to reach the server before the count is read; counting
    // right after the first success could miss it.
    Settle();
    EXPECT_EQ(Server().RequestCount("main_quest/play"), 1u);
    EXPECT_EQ(successes, 1);
    // A failed request frees the button again and stores nothing.
    DropResumeData();
    Server().Fail("main_quest/play", 5108, "error_x");
    command_->RequestGotoQuest(1, success, 0);
    // A failure does not call the success callback, so the wait is for the request flag to drop.
    // The count of 2 shows that the press after the first answer was sent.
    Pump([&] { return !command_->get_IsRequesting(); });
    EXPECT_EQ(Server().RequestCount("main_quest/play"), 2u);
    EXPECT_FALSE(PlayerPrefsManager::HasKey(S("QuestSceneParam")));
    ClearPopups();
}

TEST_F(QuestPrepareCommandTest, WithoutAMainTeamNothingIsSent) {
    // An empty list leaves no team to send. The call has to return before it raises the request
    // flag, or the button would stay blocked with no answer coming to release it. The success
    // callback can be null because it is not reached.
    viewModel_->Teams->Edit(managed::New<System::Collections::Generic::List<Vantor::Model::TeamModel*>>());
    command_->RequestGotoQuest(0, nullptr, 0);
    Settle();
    EXPECT_EQ(Server().RequestCount("main_quest/play"), 0u);
    EXPECT_FALSE(command_->get_IsRequesting());
}

TEST_F(QuestPrepareCommandTest, DuringTheTutorialNoResumeDataAreSaved) {
    // A user_type of 0 is the tutorial player. Saving is called directly with a complete answer,
    // so the player's type is the one reason for the missing keys.
    SetPlayer(R"({"id":1,"user_type":0})");
    command_->SaveSceneParam(S(kPlayAnswer));
    EXPECT_FALSE(PlayerPrefsManager::HasKey(S("QuestSceneParam")));
    EXPECT_FALSE(PlayerPrefsManager::HasKey(S("QuestSceneQuestType")));
}

TEST_F(QuestPrepareCommandTest, TheFriendsItemsAndTeamErrorsFillTheViewModel) {
    EXPECT_TRUE(viewModel_->HasFriends->get_Value());
    EXPECT_EQ(viewModel_->FollowableFriends->get_Count(), 2);
    // The four stat items in master order, with their names and rates.
    std::vector<std::string> items;
    // Six shop rows are in the master and four are expected: exp_up and team_battle_point_up are
    // no stat items. The names are the texts of common_atk and its siblings, not the name column
    // of the rows.
    for (int32_t i = 0; i < viewModel_->BuffItems->get_Count(); ++i) {
        QuestItemItemModel* item = viewModel_->BuffItems->get_Item(i);
        items.push_back(U(item->get_ContentType()) + " " + U(item->get_Name()) + " " +
                        std::to_string(item->get_IncreaseRate()));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"atk_up ATK 15", "def_up DEF 10", "hp_up HP 10", "crt_up CRT 5"}));
    // An item model finds its row by the content id alone. Id 5 has its own name text although the
    // list leaves it out, and id 99, which has no row, gives an empty type and a price of 0
    // instead of raising.
    auto* league = managed::New<QuestItemItemModel>();
    league->set_ContentId(5);
    EXPECT_EQ(U(league->get_Name()), "Win points");
    league->set_ContentId(99);
    EXPECT_EQ(U(league->get_ContentType()), "");
    EXPECT_EQ(league->get_Price(), 0);
    // A rate that is no whole decimal number is none, said once; a number before other text is not taken.
    TakeLoggerLines();
    // Each text has to be a whole decimal number that fits 32 bits. "12abc" is not read as 12,
    // "1.5" not as 1, and 99999999999 lies above 2147483647; these, the empty text and a NULL give
    // 0.
    const std::pair<std::optional<std::string>, int32_t> rates[] = {
        {"15", 15}, {"12abc", 0}, {"", 0}, {"99999999999", 0}, {"1.5", 0}, {std::nullopt, 0}};
    for (const auto& [stored, rate] : rates) {
        SCOPED_TRACE(stored.value_or("NULL"));
        // Starts from a fresh copy of the master each round, so a single cell differs from the
        // normal rows. The column is looked up by name because its position in the table is not
        // fixed here.
        std::vector<SampleData::MasterTable> tables = PrepareMaster();
        for (SampleData::MasterTable& table : tables) {
            if (table.name != "m_immediately_content_shop") continue;
            for (size_t c = 0; c < table.columns.size(); ++c)
                if (table.columns[c].name == "content_parameter") table.rows[0][c] = stored;  // row 1, atk_up
        }
        WriteMaster(tables);
        auto* item = managed::New<QuestItemItemModel>();
        item->set_ContentId(1);
        // Set to -1 so that a read that raised cannot pass for a rate of 0.
        int32_t read = -1;
        EXPECT_EQ(managed::CatchManaged([&] { read = item->get_IncreaseRate(); }), nullptr);
        EXPECT_EQ(read, rate);
    }
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    // Five of the six rates are unusable, yet one line is expected: the warning is not repeated
    // for each bad read.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("a boost item's content_parameter"), std::string::npos) << warnings[0];
    WriteMaster(PrepareMaster());

    // No quest state: no friends.
    model_->QuestState = nullptr;
    // A second command with its own view model, since the fixture's view model already has friends
    // from SetUp and could not show that none were found.
    auto* other =
        managed::New<QuestStageSelectPrepareCommand>(managed::New<QuestStageSelectPrepareViewModel>(), model_.Get());
    other->GetFollowableFriends();
    EXPECT_FALSE(other->viewModel->HasFriends->get_Value());

    // The team request's error code as text, shown again when it repeats.
    int shown = 0;
    viewModel_->ErrorMessage->Bind(managed::NewDelegate<Pinwale::BindableObject<System::String*>::Handler>(
        [&](System::Object*, Pinwale::PropertyChangedEventArgs<System::String*>*) { ++shown; }));
    Server().Fail("team/get_all", 1234, "error_x");
    command_->GetTeamListFromServer();
    Pump([&] { return shown == 1; });
    Server().Fail("team/get_all", 1234, "error_x");
    command_->GetTeamListFromServer();
    Pump([&] { return shown == 2; });
    EXPECT_EQ(U(viewModel_->ErrorMessage->get_Value()), "1234");
    ClearPopups();
}

}  // namespace
}  // namespace quest_prepare_command_tests
