// Mission banners: the server's cleared missions, the client's counting against the quest's progress, the
// banner queue shown one at a time, and the soul-piece kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/common/MissionManager.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/model/MissionItemModel.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace missionmanagertests {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::MissionCountType;
using Vantor::Common::MissionCountTypeExt;
using Vantor::Common::MissionManager;
using Vantor::Model::MissionItemModel;

// Each call makes a fresh reader over its own JSON. The tests leave whole arrays out of the text
// on purpose, because the manager must accept a reply that holds only one kind of mission.
Vantor::Common::Api::JsonReader* Reader(const char* json) {
    return managed::New<Vantor::Common::Api::JsonReader>(S(json));
}

// The free and period mission lists are reached through static getters, so they belong to no
// single manager and outlast it. They are therefore emptied on both sides of each test; a leftover
// mission would otherwise be matched by the next test's progress or ids.
class MissionManagerTest : public gametest::GameWorldTest {
  protected:
    // The base runs first and the manager and its label are created after it. TearDown goes the
    // other way round: lists first, base last.
    void SetUp() override {
        GameWorldTest::SetUp();
        auto* object = managed::New<MorvaEngine::GameObject>(S("Mission"));
        manager = object->AddComponent<MissionManager>();
        // Update writes the banner's text into this label, and the banner test reads it back from
        // there.
        manager->message = managed::New<MorvaEngine::GameObject>(S("Message"))->AddComponent<UILabel>();
        MissionManager::get_MissionFreeItems()->Clear();
        MissionManager::get_MissionPeriodItems()->Clear();
    }
    void TearDown() override {
        MissionManager::get_MissionFreeItems()->Clear();
        MissionManager::get_MissionPeriodItems()->Clear();
        GameWorldTest::TearDown();
    }
    // Registers a mission in one of the static lists. The goal goes into Parameter, which serves
    // both as the count to reach and as the number shown in the banner. The description, such as
    // "mission 4", is the key under which the banner test supplies the message.
    static MissionItemModel* Mission(MissionManager::ItemList* into, int id, const char* type, int goal) {
        auto* item = managed::New<MissionItemModel>();
        item->MissionId = id;
        item->MissionType = S(type);
        item->Parameter = goal;
        item->Description = S(("mission " + std::to_string(id)).c_str());
        into->Add(item);
        return item;
    }
    // Copies the ids in queue order, so the comparisons check the order of arrival as well as
    // which missions are there.
    std::vector<int> Queued() const {
        std::vector<int> ids;
        auto* items = manager->get_AchievedMissionItems();
        for (int32_t i = 0; i < items->Count(); ++i) ids.push_back((*items)[i]->MissionId);
        return ids;
    }
    MissionManager* manager = nullptr;
};

// Enemy kills start at 8 of 10 for mission 1 and at 7 of 9 for mission 7. One count makes them 9
// and 8, so nothing is queued; the second makes them 10 and 9, and both arrive together.
TEST_F(MissionManagerTest, CountingReachesTheGoalOnce) {
    Mission(MissionManager::get_MissionFreeItems(), 1, "total_destroy_enemy", 10);
    Mission(MissionManager::get_MissionFreeItems(), 2, "total_destroy_boss", 3);
    Mission(MissionManager::get_MissionPeriodItems(), 7, "total_destroy_enemy", 9);
    // Free progress names its mission by type, period progress by id. The type "unknown" and the
    // id 99 match no registered mission and must be passed over.
    manager->SetUnachievedMissions(Reader(R"({"mission_free":[{"type":"total_destroy_enemy","parameter":8},)"
                                          R"({"type":"total_destroy_boss","parameter":3},{"type":"unknown"}],)"
                                          R"("mission_period":[{"m_mission_period_id":7,"parameter":7},)"
                                          R"({"m_mission_period_id":99,"parameter":0}]})"));
    // The boss mission is already at its goal: its kind has a list, but no entry.
    auto* table = manager->get_UnachievedMissions();
    // The two kinds are enemy, which the free mission 1 and the period mission 7 share, and boss.
    EXPECT_EQ(table->Count(), 2);
    MissionManager::UnachievedList* bosses = nullptr;
    ASSERT_TRUE(table->TryGetValue(S("total_destroy_boss"), &bosses));
    EXPECT_EQ(bosses->Count(), 0);

    manager->UpdateUnachievedMissions(MissionCountType::Enemy, 1);
    EXPECT_EQ(Queued(), std::vector<int>{});
    manager->UpdateUnachievedMissions(MissionCountType::Enemy, 1);
    EXPECT_EQ(Queued(), (std::vector<int>{1, 7})) << "every mission of the kind counts, each at its own goal";
    // These counts go past what was needed. A finished mission must not be queued a second time,
    // and the boss count of 5 meets an empty list.
    manager->UpdateUnachievedMissions(MissionCountType::Enemy, 1);
    manager->UpdateUnachievedMissions(MissionCountType::Boss, 5);
    manager->UpdateUnachievedMissions(MissionCountType::AutoBattle, 1);  // no list for the kind
    EXPECT_EQ(Queued(), (std::vector<int>{1, 7}));

    // A new quest's progress replaces the table; null empties it.
    manager->SetUnachievedMissions(nullptr);
    // The pointer was fetched before the reset, so this shows that the table itself is emptied,
    // not swapped for another one.
    EXPECT_EQ(table->Count(), 0);
}

// Progress starts 647 short of the goal. Adding 2000 gives 2147485000, which is 1353 above the
// largest 32-bit integer; a wrapped sum would be negative and the mission would seem far from
// finished.
TEST_F(MissionManagerTest, CountingNearTheIntegerLimitReachesAHugeGoalInsteadOfWrapping) {
    Mission(MissionManager::get_MissionPeriodItems(), 9, "total_destroy_enemy", 2147483647);
    manager->SetUnachievedMissions(Reader(R"({"mission_period":[{"m_mission_period_id":9,"parameter":2147483000}]})"));
    manager->UpdateUnachievedMissions(MissionCountType::Enemy, 2000);
    EXPECT_EQ(Queued(), std::vector<int>{9});
}

// The mission's type decides: a type that is counted during play waits for its event, while the
// others are queued at once.
TEST_F(MissionManagerTest, ServerClearedMissionsQueueOrWaitForTheirNextEvent) {
    Mission(MissionManager::get_MissionFreeItems(), 1, "total_destroy_enemy", 10);
    Mission(MissionManager::get_MissionFreeItems(), 2, "login_days", 5);
    Mission(MissionManager::get_MissionPeriodItems(), 3, "quest_clear", 1);
    // A null reader is accepted and adds nothing, as the queue below shows.
    manager->SetAchievedMissions(nullptr);
    manager->SetAchievedMissions(Reader(R"({"free":[1,2,404]})"));  // no "period": none
    EXPECT_EQ(Queued(), std::vector<int>{2}) << "an uncounted mission at once, an unknown id never";
    // A second reply is added behind the first, so mission 2 keeps its place ahead of 3.
    manager->SetAchievedMissions(Reader(R"({"period":[3]})"));
    EXPECT_EQ(Queued(), (std::vector<int>{2, 3}));
    // The counted one stands one short of its goal until its kind is counted.
    manager->UpdateUnachievedMissions(MissionCountType::Enemy, 1);
    // Mission 1 stood at 9 of 10, so one kill finishes it. It joins at the end, although the
    // server named it before mission 3.
    EXPECT_EQ(Queued(), (std::vector<int>{2, 3, 1}));
}

// Update takes the next mission only while no banner is up, and OnFinishAnimation frees the place.
// The text rows hold key, Japanese and English; the English column is the one expected here.
TEST_F(MissionManagerTest, BannersShowOneAtATimeInOrder) {
    // A banner shows the description's message with its places filled.
    AddTextResources({{"Default/I18n/mission",
                       "mission 4\tミッション4 {param}\tMission 4 of {param}\n"
                       "mission 5\tミッション5 {param}\tMission 5 of {param}\n"
                       "mission 6\tミッション6 {param}\tMission 6 of {param}\n"}});
    // AddAchievedMission queues directly and no counting takes place, so the type "x" need not be
    // a known kind.
    for (int id : {4, 5, 6}) manager->AddAchievedMission(Mission(MissionManager::get_MissionFreeItems(), id, "x", 1));
    std::vector<std::string> shown;
    for (int round = 0; round < 3; ++round) {
        manager->Update();
        manager->Update();  // the banner on screen holds the rest back
        ASSERT_NE(manager->get_AchievedMissionItem(), nullptr);
        shown.push_back(U(manager->message->get_text()));
        // Without this call the next round would still find the same banner on screen.
        manager->OnFinishAnimation();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Mission 4 of 1", "Mission 5 of 1", "Mission 6 of 1"}));
    // The queue is used up after three rounds, so a further Update must leave no current mission.
    manager->Update();
    EXPECT_EQ(manager->get_AchievedMissionItem(), nullptr);
}

TEST_F(MissionManagerTest, KindsAndTheirTexts) {
    using Category = Vantor::Model::Orvels::MItemSoulPieceCategory;
    // The size text is matched exactly, with its case. Lower case and null both give None rather
    // than an error.
    const struct {
        const char* size;
        MissionCountType type;
    } sizes[] = {{"SMALL", MissionCountType::SoulPieceSmall},
                 {"MIDDLE", MissionCountType::SoulPieceMiddle},
                 {"LARGE", MissionCountType::SoulPieceLarge},
                 {"small", MissionCountType::None},
                 {nullptr, MissionCountType::None}};
    for (const auto& c : sizes) {
        EXPECT_EQ(MissionManager::GetMissionCountType(managed::New<Category>(1, 2, S("soul"), S(c.size))), c.type)
            << (c.size ? c.size : "null");
    }
    EXPECT_EQ(U(MissionCountTypeExt::Text(MissionCountType::CharacterRareFiveFirst)), "character_rare_five_first");
    // A number without a text of its own falls back to the text of None.
    EXPECT_EQ(U(MissionCountTypeExt::Text(MissionCountType(42))), "none");
    // The text "none" counts as a known kind too, so a true answer does not mean that the kind is
    // counted in play.
    EXPECT_TRUE(manager->HasMissionCountType(S("none")));
    EXPECT_TRUE(manager->HasMissionCountType(S("quest_auto_battle_first")));
    EXPECT_FALSE(manager->HasMissionCountType(S("TOTAL_DESTROY_ENEMY")));
}

}  // namespace
}  // namespace missionmanagertests
