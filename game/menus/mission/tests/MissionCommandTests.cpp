// The mission command against the loopback game server and master rows the suite writes: the free tab's
// progress texts, clear state, receivable count and achievements; the period tabs' update intervals (yesterday's
// count not shown, a target reached today not listed), an unreceived reward expiring today listed twice, two
// rewards of one mission as two rows; the order; receive-all with one receivable reward checking the possession
// limit first and with two sending both; the receive opening the confirm popup's parameter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/AppTime.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/StoredValues.h"
#include "game/common/User.h"
#include "game/menus/mission/MissionCommand.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/MissionItemModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"

namespace mission_command_tests {
namespace {
using gametest::S;
using gametest::U;
using managed::corlib::DateTime;
using managed::corlib::TimeSpan;
using Vantor::Model::MissionItemModel;
using namespace Vantor::Menus::Mission;
using Values = rewardstest::Values;

// Master texts by key. "title" and "desc" are the keys the mission rows below carry, so a row
// whose title was looked up reads "A mission" and not "title".
const rewardstest::Texts kTexts = {
    {"ui_mission_clear", "Clear"}, {"ui_close", "Close"}, {"error_exception_mission_item-over-flow", "Too many"},
    {"title", "A mission"},        {"desc", "Do it"},     {"common_unit_coin", "Coins"},
};

// One m_mission_free row. The parameter is the target of the progress text, so Free(2,
// "quest_clear_count", 5) with a count of 3 reads "3/5". The achievement stays empty unless a test
// needs one.
Values Free(int id, const char* type, int parameter, const char* achievement = "") {
    return {{"id", std::to_string(id)},
            {"achievement_id", achievement},
            {"title", "title"},
            {"description", "desc"},
            {"type", type},
            {"parameter", std::to_string(parameter)},
            {"content1_type", "character"},
            {"content1_id", "7"},
            {"content1_amount", "1"}};
}
// One m_mission_period row. The start and end dates lie far apart so that the mission is running
// whatever day the test clock gives. The reward is a character, which is what the possession limit
// is checked against in the receive-all test.
Values Period(int id, const char* period, int parameter) {
    return {{"id", std::to_string(id)},
            {"period", period},
            {"title", "title"},
            {"description", "desc"},
            {"type", "battle_count"},
            {"parameter", std::to_string(parameter)},
            {"content1_type", "character"},
            {"content1_id", "7"},
            {"content1_amount", "1"},
            {"start_date", "2015-01-01 00:00:00"},
            {"end_date", "2099-12-31 23:59:59"}};
}

// Joins the loopback server, a written master and a fresh view model and command for each test. A
// test loads an answer, asks the command to build a tab and then reads the rows from the model.
class MissionCommandTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // The free missions cover no progress at all, a partial count, a reward waiting and a
        // reward taken. The daily targets are 3, 2, 1 and 2, and mission 20 is the only weekly
        // one, so a row on the wrong tab shows by its id.
        WriteMaster(rewardstest::RewardsMaster(
            kTexts, {
                        {"m_mission_free",
                         {Free(1, "login", 0), Free(2, "quest_clear_count", 5),
                          Free(3, "party", 4, "achievement_party"), Free(4, "enemy", 30)}},
                        {"m_mission_period",
                         {Period(10, "daily", 3), Period(11, "daily", 2), Period(12, "daily", 1),
                          Period(13, "daily", 2), Period(20, "weekly", 5)}},
                    }));
        // The player is static state shared by the whole process. It is set here from a minimal
        // JSON and cleared again in TearDown, so that no later test sees this one.
        Vantor::Common::User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":1,"name":"Abc"})"))));
        model_.Reset(managed::New<MissionViewModel>());
        // The command writes its results into the model it is given, so the model has to exist
        // first.
        command_.Reset(managed::New<MissionCommand>(model_.Get()));
        now_ = Vantor::Common::AppTime::get_LocalTimeNow().ClockDateTime();
    }
    void TearDown() override {
        Vantor::Common::User::set_Player(nullptr);
        UserWorldTestOf::TearDown();
    }
    // Server time texts: the command reads them as the in-game clock.
    std::string At(TimeSpan from) {
        // The offset may be negative: At(-TimeSpan::FromDays(1)) is this moment yesterday. The
        // format stops at seconds, so comparing such a text with a later clock reading is exact
        // only to the second.
        const DateTime t = Vantor::Common::AppTime::get_InGameTimeNow().ClockDateTime() + from;
        return managed::ToUTF8(System::String::NewUtf16(t.ToString(u"yyyy-MM-dd HH:mm:ss")));
    }
    // Registers the answer before asking for it, then pumps until the completion callback has run,
    // since the load does not finish within the call. It does not build rows: a test still has to
    // call CreateViewDataFree or CreateViewDataPeriod.
    void Load(const std::string& body) {
        Server().Answer("mission/get_all", gameapitest::SignedBody(body));
        bool done = false;
        command_->LoadMissionLists(managed::NewDelegate<System::Action>([&done] { done = true; }));
        Pump([&] { return done; });
    }
    // Flattens each row to one text so that order, progress and state are compared together. A
    // cleared row not yet received ends in its reward's request id, as "3 Clear #70"; a received
    // one ends in "received"; one in progress has no ending.
    static std::vector<std::string> Rows(MissionViewModel::Rows* rows) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < rows->get_Count(); ++i) {
            MissionItemModel* row = rows->get_Item(i);
            out.push_back(std::to_string(row->MissionId) + " " + U(row->Progress) +
                          (row->IsReceived ? " received" : "") +
                          (row->IsCleared && !row->IsReceived ? " #" + std::to_string(row->RewardRequestId) : ""));
        }
        return out;
    }

    managed::Handle<MissionViewModel> model_;
    managed::Handle<MissionCommand> command_;
    DateTime now_;
};

// Missions 3 and 4 have reward records and so count as cleared, although no progress of their
// types is sent; missions 1 and 2 have none and show their counts.
TEST_F(MissionCommandTest, TheFreeTabShowsProgressClearsAndReceivableRewardsInOrder) {
    Load(R"({"mission_free":[{"id":70,"m_mission_free_id":3,"is_receive":0},)"
         R"({"id":71,"m_mission_free_id":4,"is_receive":1}],)"
         R"("mission_free_progress":[{"type":"quest_clear_count","parameter":3}],)"
         R"("mission_period":[],"mission_period_progress":[]})");
    // A managed exception would otherwise end the test without its text; caught here, it is
    // printed by the assertion.
    System::Exception* error = managed::CatchManaged([&] { command_->CreateViewDataFree(); });
    ASSERT_EQ(error, nullptr) << managed::ToUTF8(error->ToString());
    // Reward 70 is waiting, so mission 3 leads; 1 and 2 follow by id; mission 4, already received,
    // comes last although it is cleared too. Mission 1 has a target of 0 in the master and is
    // drawn with a target of 1.
    EXPECT_EQ(Rows(model_->FreeMissionList),
              (std::vector<std::string>{"3 Clear #70", "1 0/1", "2 3/5", "4 Clear received"}));
    // Only reward 70 counts: record 71 has is_receive 1.
    EXPECT_EQ(model_->FreeMissionRewardCount->get_Value(), 1);
    EXPECT_TRUE(model_->IsReceivableRewardFree);
    EXPECT_EQ(U(model_->FreeMissionList->get_Item(0)->Title), "A mission");
    EXPECT_EQ(U(model_->FreeMissionList->get_Item(0)->RewardRequestType), "free");
    // The achievement has no result in the model, so the command's debug log is the witness.
    // Mission 3 is the only row with an achievement id, and it is cleared in this answer.
    bool unlocked = false;
    for (const std::string& line : DebugLines("Vantor.Menus.Mission.MissionCommand"))
        unlocked = unlocked || line == "achievementId:achievement_party";
    EXPECT_TRUE(unlocked);
}

// Each daily mission takes a different path through the interval rules, so a single list checks
// them side by side.
TEST_F(MissionCommandTest, DailyRowsFollowTheirIntervalAndRewards) {
    const std::string yesterday = At(-TimeSpan::FromDays(1));
    const std::string today = At(TimeSpan());
    // Two days ahead in all, so rewards 81 and 82 are clear of today's end whatever the hour and
    // do not bring their mission back in progress as reward 80 does.
    const std::string tomorrow = At(TimeSpan::FromDays(1) + TimeSpan::FromDays(1));
    Load(R"({"mission_free":[],"mission_free_progress":[],"mission_period":[)"
         R"({"id":80,"m_mission_period_id":12,"is_receive":0,"created":")" +
         yesterday + R"(","expired":")" + today + R"("},{"id":81,"m_mission_period_id":13,"is_receive":0,"created":")" +
         today + R"(","expired":")" + tomorrow + R"("},{"id":82,"m_mission_period_id":13,"is_receive":0,"created":")" +
         today + R"(","expired":")" + tomorrow +
         R"("}],"mission_period_progress":[)"
         R"({"m_mission_period_id":10,"parameter":2,"updated":")" +
         yesterday +
         R"("},)"
         R"({"m_mission_period_id":11,"parameter":2,"updated":")" +
         today + R"("}]})");
    // The argument is the tab: 0 builds the daily list and 1 the weekly one, both from the same
    // loaded answer.
    command_->CreateViewDataPeriod(0);
    // 10: yesterday's count is not today's; 11: reached today and not listed; 12: its reward goes today, so it
    // shows again in progress; 13: two rewards, two rows.
    EXPECT_EQ(Rows(model_->DailyMissionList),
              (std::vector<std::string>{"12 Clear #80", "13 Clear #81", "13 Clear #82", "10 0/3", "12 0/1"}));
    // Rewards 80, 81 and 82 are counted by record and not by mission. The second row of mission 12
    // is in progress and adds nothing.
    EXPECT_EQ(model_->DailyMissionRewardCount->get_Value(), 3);
    EXPECT_TRUE(model_->IsReceivableRewardDaily);
    // The expiry reaches the row as the server's own text, which the row later reads to work out
    // the time left.
    EXPECT_EQ(U(model_->DailyMissionList->get_Item(0)->ExpiredDate), today);
    // The weekly tab reads only its own rows.
    command_->CreateViewDataPeriod(1);
    // Mission 20 has neither a reward nor a progress record, so it starts from 0 against its
    // target of 5.
    EXPECT_EQ(Rows(model_->WeeklyMissionList), std::vector<std::string>{"20 0/5"});
    EXPECT_EQ(model_->WeeklyMissionRewardCount->get_Value(), 0);
}

// Unreadable server times must not stop the tab from being built: the record is kept and only the
// rule that needed its time is passed over.
TEST_F(MissionCommandTest, PeriodRowsWithTimesThatDoNotReadAreListedWithoutTheirInterval) {
    const std::string today = At(TimeSpan());
    // The last update time is well formed but out of range: an offset of -14:00 puts it at
    // 13:59:59 on the first day of year 10000 in UTC, past what a DateTime can hold. Mission 11's
    // count of 2 meets its target, so had the time been accepted the row would have gone from the
    // list.
    Load(R"({"mission_free":[],"mission_free_progress":[],"mission_period":[)"
         R"({"id":80,"m_mission_period_id":12,"is_receive":0,"created":")" +
         today +
         R"(","expired":"soon"}],"mission_period_progress":[)"
         R"({"m_mission_period_id":10,"parameter":2,"updated":"earlier"},)"
         R"({"m_mission_period_id":11,"parameter":2,"updated":"9999-12-31T23:59:59-14:00"}]})");
    System::Exception* error = managed::CatchManaged([&] { command_->CreateViewDataPeriod(0); });
    ASSERT_EQ(error, nullptr) << managed::ToUTF8(error->ToString());
    // 10 and 11: a count whose update time does not read is no count of this interval; 12: an expiry that
    // does not read is not today's, so the row is not shown again in progress.
    EXPECT_EQ(Rows(model_->DailyMissionList), (std::vector<std::string>{"12 Clear #80", "10 0/3", "11 0/2", "13 0/2"}));
}

// Checks the comparison by itself, with no server answer or master row behind it.
TEST_F(MissionCommandTest, RowsSortClearedThenInProgressThenReceived) {
    // The received row is marked cleared as well, as real ones are, so the comparison has to look
    // at received before cleared.
    auto row = [](int id, bool cleared, bool received) {
        auto* m = managed::New<MissionItemModel>();
        m->MissionId = id;
        m->IsCleared = cleared;
        m->IsReceived = received;
        return m;
    };
    auto* rows = managed::New<MissionCommand::ItemList>();
    // Added out of order on purpose. Mission 1 has the lowest id yet must end last, which shows
    // that state outranks id, while 5 and 3 share a state and must swap.
    rows->Add(row(1, true, true));
    rows->Add(row(5, true, false));
    rows->Add(row(2, false, false));
    rows->Add(row(3, true, false));
    rows->Sort([](MissionItemModel* x, MissionItemModel* y) { return MissionCommand::SortCondition(x, y); });
    std::vector<int> ids;
    for (int32_t i = 0; i < rows->get_Count(); ++i) ids.push_back(rows->get_Item(i)->MissionId);
    EXPECT_EQ(ids, (std::vector<int>{3, 5, 2, 1}));
}

// The first half loads one character reward and expects a refusal on the client; the second adds
// another reward and expects both ids in a single request.
TEST_F(MissionCommandTest, ReceiveAllChecksTheLimitOnlyForASingleReward) {
    // Three days ahead, so neither reward expires today and no mission is listed a second time.
    const std::string later = At(TimeSpan::FromDays(3));
    // Stops inside the mission_period array, after its first record. The first load closes the
    // array at once; the second puts a comma and another record before closing it.
    const std::string one = R"({"mission_free":[],"mission_free_progress":[],"mission_period":[)"
                            R"({"id":90,"m_mission_period_id":12,"is_receive":0,"created":"2015-06-30 10:00:00",)"
                            R"("expired":")" +
                            later + R"("})";
    // The scene manager keeps one parameter per scene, so the command and this test look at the
    // same object.
    Vantor::Model::SceneParameter* bag =
        Vantor::Common::SceneManager::get_Instance()->GetParameter(Vantor::Common::Scenes::ReceiveConfirmPopup);
    // One character reward with no room for another character: the limit message, nothing sent, "isReceiveAll"
    // dropped.
    Load(one + R"(],"mission_period_progress":[]})");
    command_->CreateViewDataPeriod(0);
    // Set by hand so that its removal can be seen. Left in place after a refusal, it would still
    // be there when the popup is next opened.
    bag->Set("isReceiveAll", true);
    command_->RequestReceiveAll();
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Popup().message, "Too many");
    EXPECT_FALSE(bag->Contains(S("isReceiveAll")));
    // The zero below means something only once pending work has run; without this wait a request
    // still on its way would be missed.
    Settle();
    EXPECT_EQ(Server().RequestCount("mission/receive"), 0u);
    // Clears the limit message so that nothing from the first half is still showing during the
    // second.
    ClearPopups();

    // Two rewards: both sent at once, the limit left to the server.
    Load(one +
         R"(,{"id":91,"m_mission_period_id":13,"is_receive":0,"created":"2015-06-30 10:00:00",)"
         R"("expired":")" +
         later + R"("}],"mission_period_progress":[]})");
    command_->CreateViewDataPeriod(0);
    // The server refuses the receive, so the test ends with the request itself and needs no reward
    // contents in an answer.
    Server().Fail("mission/receive", 1001, "error");
    command_->RequestReceiveAll();
    // The count runs over the whole test. The first half sent nothing, so exactly 1 here also
    // shows that the two rewards did not go out as two requests.
    Pump([&] { return Server().RequestCount("mission/receive") == 1; });
    const gameapitest::GameRequest request = Server().Requests().back();
    // The ids are the reward records' own, joined by commas in list order: mission 12 with reward
    // 90, then mission 13 with reward 91.
    EXPECT_EQ(request.Field("ids"), "90,91");
    EXPECT_EQ(request.Field("type"), "period");
    // "ids" before "type".
    std::vector<std::string> names;
    // Looking a field up by name says nothing about its place, so the form is walked in the order
    // sent and only these two names are kept.
    for (const auto& [name, value] : request.form)
        if (name == "ids" || name == "type") names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"ids", "type"}));
}

// A coin limit the master cannot give (no row, NULL, empty, no number, out of range) counts a single coin
// reward as over it: the limit message, nothing sent and nothing raised; a limit that reads sends the reward.
TEST_F(MissionCommandTest, ACoinLimitThatDoesNotReadKeepsASingleCoinRewardUnasked) {
    // The unreadable values come from a shared list. The one readable case is added last as the
    // counterpart, to show that the refusal comes from the limit and not from the reward.
    std::vector<usertest::HostileConstant> cases = usertest::HostileConstants();
    cases.push_back({"readable", "100000"});
    const std::string later = At(TimeSpan::FromDays(3));
    for (const usertest::HostileConstant& c : cases) {
        SCOPED_TRACE(c.what);
        // True only for the added case, so every other constant takes the refusal branch below.
        const bool sent = c.value == std::optional<std::string>("100000");
        // Reuses the daily row and changes only its content type, so the amount stays at 1, far
        // below the readable limit of 100000.
        Values coins = Period(12, "daily", 1);
        for (auto& [name, value] : coins)
            if (std::string(name) == "content1_type") value = "coin";
        // The master is written again on every pass, as the constant under test is part of it.
        WriteMaster(usertest::WithConstant(rewardstest::RewardsMaster(kTexts, {{"m_mission_period", {coins}}}),
                                           "player.coin_max", c));
        // Clears what earlier passes reported, so that the single warning expected below does not
        // depend on the order of the cases.
        Vantor::Common::StoredValues::ResetReportsForTests();
        Load(R"({"mission_free":[],"mission_free_progress":[],"mission_period":[)"
             R"({"id":90,"m_mission_period_id":12,"is_receive":0,"created":"2015-06-30 10:00:00","expired":")" +
             later + R"("}],"mission_period_progress":[]})");
        command_->CreateViewDataPeriod(0);
        Server().Fail("mission/receive", 1001, "error");
        // Requests add up over the passes, so each case is measured against the count taken just
        // before it.
        const size_t before = Server().RequestCount("mission/receive");
        // Takes away the warnings logged while loading and building the tab; the count below is
        // then that of the receive alone.
        TakeLoggerLines("Warn");
        System::Exception* raised = managed::CatchManaged([&] { command_->RequestReceiveAll(); });
        ASSERT_EQ(raised, nullptr) << managed::ToUTF8(raised->ToString());
        if (sent) {
            Pump([&] { return Server().RequestCount("mission/receive") == before + 1; });
            EXPECT_FALSE(Popup().message == "Too many");
        } else {
            Pump([&] { return Popup().shown; });
            EXPECT_EQ(Popup().message, "Too many");
            Settle();
            EXPECT_EQ(Server().RequestCount("mission/receive"), before);
            const std::vector<std::string> warnings = TakeLoggerLines("Warn");
            // Exactly one warning, and it names the constant, so a bad master row can be found
            // from the log.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("the master constant player.coin_max"), std::string::npos) << warnings[0];
        }
        Settle();
        // The next pass waits for Popup().shown; a message left from this one would end that wait
        // at once.
        ClearPopups();
    }
}

// Calls RequestReceive directly with a reward id and a type, so no mission list has to be loaded
// first.
TEST_F(MissionCommandTest, AReceiveOpensTheConfirmPopupWithWhatWasReceived) {
    Server().Answer(
        "mission/receive",
        gameapitest::SignedBody(
            R"({"received_id":70,"contents":[{"content_type":"coin","content_id":0,"content_amount":10}]})"));
    command_->RequestReceive(70, S("free"));
    // The popup opens only after the answer has come back, so the scene change is the sign that
    // the parameter has been filled.
    Pump([&] {
        return Vantor::Common::SceneManager::get_Instance()->get_CurrentScene() ==
               Vantor::Common::Scenes::ReceiveConfirmPopup;
    });
    const gameapitest::GameRequest request = Server().Requests().back();
    EXPECT_EQ(request.Field("type"), "free");
    EXPECT_EQ(request.Field("ids"), "70");
    Vantor::Model::SceneParameter* bag =
        Vantor::Common::SceneManager::get_Instance()->GetParameter(Vantor::Common::Scenes::ReceiveConfirmPopup);
    // The receive fills this list and the popup reads it, so the key and the element type are an
    // agreement between the two. One content in the answer gives one item.
    auto* items = bag->Get<System::Collections::Generic::List<Vantor::Model::ReceiveItemModel*>*>("receiveItemList");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->get_Count(), 1);
}

}  // namespace
}  // namespace mission_command_tests
