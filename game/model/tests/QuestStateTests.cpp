// The quest state answer and what reads it: the main and event records with their defaults and the
// answers that cannot be read, the guide's unlock rules, following friends, the remembered quest
// selection and the character and friend sorts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SortConditions.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharactersExtensions.h"
#include "game/model/CurrentQuest.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/TimeBuffItemModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/ios/UserDefaults.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace queststatetest {
namespace {
using masterdatatest::Thrown;
using modeltest::Cells;
using modeltest::Reader;
using namespace Vantor::Model;
using Vantor::Common::SortAttr;
using Vantor::Common::SortOrder;
using Vantor::Common::SortType;
using FriendModel = MainQuest::FriendsFollowing::MainQuestFriendsFollowingModel;

// kRates, kBuff and kEvents are bare JSON members without outer braces, so tests can join them
// with commas inside "main" or beside it. The three level keys must be present even when empty;
// leaving out "hard" alone makes the whole read throw.
constexpr const char* kRates = R"("mission_complete_rate":{"normal":{},"hard":{},"nightmare":{}})";
constexpr const char* kBuff = R"("exp_up_item":{"expired_at":"2015-07-02T00:00:00+09:00","using_now":true})";
constexpr const char* kEvents = R"("event":{"limited":{},"guerrilla":{},"weekly":{}})";
// Unlike the fragments above, this is a complete object, usable inside a friends_following array
// and on its own with FriendModel::Parse. The player carries no level on purpose, so a test can
// see that a missing one reads as 0.
constexpr const char* kFriend =
    R"({"player":{"id":77,"name":"Mika"},"leader_character":{"id":5,"m_character_id":10001,"level":30,)"
    R"("character_element":2},"can_follow":true,"next_followable_date":"2015-07-01T12:00:00+09:00"})";

// main is the inside of the "main" object, while events is a whole member with its key.
// Answer(kBuff) gives {"main":{"exp_up_item":{...}},"event":{...}}, which is how the broken
// answers drop or replace one part at a time.
std::string Answer(const std::string& main, const std::string& events = kEvents) {
    return "{\"main\":{" + main + "}," + events + "}";
}

AllQuestStateResponse* Read(const std::string& json) { return AllQuestStateResponse::CreateFromJson(Reader(json)); }

// Copies the managed list into a std::vector so that EXPECT_EQ compares and prints the elements
// instead of comparing two pointers. The list must not be null.
std::vector<int32_t> Values(System::Collections::Generic::List<int32_t>* list) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < list->Count(); ++i) values.push_back(list->get_Item(i));
    return values;
}

class QuestStateTest : public modeltest::ModelWorldTest {
  protected:
    // The base world has to be set up before the tables are written. An answer names its opened
    // sections by id alone and the tests read section objects back, so the master rows must be
    // there before any Read.
    void SetUp() override {
        ModelWorldTest::SetUp();
        WriteMasterDatabase({modeltest::SampleTable("m_character"), modeltest::SampleTable("m_main_quest_section"),
                             modeltest::SampleTable("m_main_quest"), modeltest::SampleTable("m_constant")});
    }
};

TEST_F(QuestStateTest, FullAnswerIsReadInto) {
    // The input is uneven on purpose: sections come as 2 then 1, one clear time is a string, the
    // second record has neither quest_id nor clear times, and rate key "3" stands before "1". Each
    // oddity is matched by an expectation below.
    const std::string main = std::string(R"("opened_sections":[2,1],)") +
                             R"("progresses":[{"quest_id":1,"has_cleared_normal":true,"stage_missions":)"
                             R"({"normal":[true,false,true]},"clear_time":{"normal":95,"hard":"x"}},)"
                             R"({"has_cleared_hard":true,"stage_missions":{}}],)"
                             R"("mission_complete_rate":{"normal":{"3":50,"1":20},"hard":{},"nightmare":{"2":7}},)"
                             R"("friends_following":[)" +
                             kFriend + "]," + kBuff;
    // The three event groups must be there, but their lists may be left out: weekly is empty and
    // guerrilla has just one list. The second schedule is an empty object, which still yields an
    // entry with default id and dates.
    const std::string events =
        R"("event":{"limited":{"announce_event_ids":[5],"opened_quest_ids":[6,7],"progresses":)"
        R"([{"quest_id":6,"stage_missions":{"hard":[true]}}],"schedule":[{"event_id":5,)"
        R"("quest_start_date":"2015-07-01T00:00:00+00:00"},{}]},"guerrilla":{"closed_event_ids":[9]},"weekly":{}})";
    AllQuestStateResponse* all = Read(Answer(main, events));
    // Answer writes just "main" and "event", so this third part stays null and the read still
    // succeeds. Code that uses it has to check for null first.
    EXPECT_EQ(all->subQuestStateResponse, nullptr);
    MainQuestCurrentStateResponse* m = all->mainQuestStateResponse;
    ASSERT_EQ(m->get_OpenedSections()->Count(), 2);
    EXPECT_EQ(m->get_OpenedSections()->get_Item(0)->get_Id(), 1);  // by section number

    QuestProgressModel* first = m->get_Progresses()->get_Item(0);
    EXPECT_EQ(first->get_QuestType(), QuestType::Main);
    EXPECT_TRUE(first->HasCleared(0));
    // Levels run from 0 for normal to 2 for nightmare. A level outside that range answers false
    // instead of throwing.
    EXPECT_FALSE(first->HasCleared(3));
    EXPECT_EQ(first->ClearTime(0), 95);
    // A clear time of the wrong kind falls back to 0 and the rest of the record is kept. Id lists
    // are stricter: a word in one of them fails the whole answer.
    EXPECT_EQ(first->ClearTime(1), 0);  // not an integer
    EXPECT_EQ(first->get_ClearedStageMissionsNormal()->Count(), 3);
    // "hard" is absent from stage_missions, and the list is empty rather than null, so callers can
    // count it without a check.
    EXPECT_EQ(first->get_ClearedStageMissionsHard()->Count(), 0);
    QuestProgressModel* second = m->get_Progresses()->get_Item(1);
    EXPECT_EQ(second->get_QuestId(), 0);
    EXPECT_TRUE(second->HasCleared(1));  // HasCleared(1) is the hard flag
    EXPECT_EQ(second->ClearTime(2), 0);  // no clear times

    // Rates in key order: section 3 before 1.
    auto* normal = m->get_MissionCompleteRatesNormal();
    // The pairs keep the order in which the JSON writes its keys and are not sorted by number:
    // {"3":50,"1":20} gives (3, 50) and then (1, 20).
    ASSERT_EQ(normal->Count(), 2);
    EXPECT_EQ(normal->get_Item(0).SectionId, 3);
    EXPECT_EQ(normal->get_Item(0).Rate, 50);
    EXPECT_EQ(normal->get_Item(1).SectionId, 1);
    EXPECT_EQ(m->get_MissionCompleteRatesHard()->Count(), 0);
    EXPECT_EQ(m->get_MissionCompleteRatesNightmare()->get_Item(0).Rate, 7);

    ASSERT_EQ(m->get_FriendsFollowing()->Length(), 1);
    FriendModel* mika = (*m->get_FriendsFollowing())[0];
    EXPECT_EQ(mika->get_Player()->get_ID(), 77);
    EXPECT_EQ(gametest::U(mika->get_Player()->get_Name()), "Mika");
    EXPECT_EQ(mika->get_Player()->get_Level(), 0);
    EXPECT_EQ(mika->get_LeaderCharacter()->get_Level(), 30);
    EXPECT_TRUE(mika->get_CanFollow());
    EXPECT_FALSE(mika->get_IsSelected());
    // The text says 12:00 at +09:00 and the hour stays 12, so the date is held at +9 and not
    // turned into UTC.
    EXPECT_EQ(mika->get_NextFollowableDate().Hour(), 12);
    EXPECT_TRUE(m->get_CurrentTimeBuffItem()->get_IsEnabled());

    EventQuestCurrentStateResponse* e = all->eventQuestStateResponse;
    EXPECT_EQ(Values(e->get_LimitedComingSoonEventIds()), (std::vector<int32_t>{5}));
    EXPECT_EQ(Values(e->get_LimitedOpenedQuestIds()), (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(e->get_LimitedClosedEventIds()->Count(), 0);
    EXPECT_EQ(e->get_LimitedProgresses()->get_Item(0)->get_QuestType(), QuestType::Limited);
    EXPECT_EQ(Values(e->get_GuerrillaClosedEventIds()), (std::vector<int32_t>{9}));
    EXPECT_EQ(e->get_WeeklyProgresses()->Count(), 0);
    // Dates at +9; a missing one is 1900-01-01 00:00 UTC, 09:00 there.
    auto* schedules = e->get_LimitedSchedules();
    ASSERT_EQ(schedules->Count(), 2);
    // The start was sent as midnight with offset +00:00. Moved to +9 it is 09:00 on the same day,
    // so the hour is 9 here and not 0.
    EXPECT_EQ(schedules->get_Item(0)->get_startDate().Hour(), 9);
    EXPECT_EQ(schedules->get_Item(0)->get_startDate().Year(), 2015);
    // Covers the three dates the answer leaves out: both of the empty second schedule and the end
    // of the first. A missing date is therefore a real value in 1900, not a null that callers
    // could test for.
    for (auto date : {schedules->get_Item(1)->get_startDate(), schedules->get_Item(1)->get_endDate(),
                      schedules->get_Item(0)->get_endDate()}) {
        EXPECT_EQ(date.Year(), 1900);
        EXPECT_EQ(date.Hour(), 9);
        EXPECT_EQ(date.Offset(), managed::corlib::TimeSpan(9, 0, 0));
    }
    EXPECT_EQ(schedules->get_Item(1)->get_eventId(), 0);

    // The main screens' difficulty picks the cleared-missions list.
    CurrentMainQuest::set_CurrentDifficulty(1);
    EXPECT_EQ(e->get_LimitedProgresses()->get_Item(0)->GetClearedStageMissions()->Count(), 1);
    // There is no level 5, and the result is null, not an empty list. Callers that may hold an
    // unknown difficulty need to check before they count.
    CurrentMainQuest::set_CurrentDifficulty(5);
    EXPECT_EQ(first->GetClearedStageMissions(), nullptr);
}

TEST_F(QuestStateTest, OptionalListsDefaultEmptyAndBrokenAnswersFailWhole) {
    // Rates and buff are the two members that "main" cannot do without. Everything else is left
    // out here and must come back as an empty list or array, so that screens can loop over it
    // without null checks.
    MainQuestCurrentStateResponse* m = Read(Answer(std::string(kRates) + "," + kBuff))->mainQuestStateResponse;
    EXPECT_EQ(m->get_OpenedSections()->Count(), 0);
    EXPECT_EQ(m->get_Progresses()->Count(), 0);
    EXPECT_EQ(m->get_FriendsFollowing()->Length(), 0);
    EXPECT_EQ(m->get_MissionCompleteRatesNightmare()->Count(), 0);

    const std::string ok = std::string(kRates) + "," + kBuff;
    // Each entry differs from a good answer in one point, and its label is printed when the check
    // fails. Absent and null are not the same: without "opened_sections" the list is empty, but
    // with "opened_sections":null the read throws.
    const std::vector<std::pair<const char*, std::string>> broken = {
        {"no main", std::string("{") + kEvents + "}"},
        {"no event", "{\"main\":{" + ok + "}}"},
        {"no rates", Answer(kBuff)},
        {"no hard rates", Answer(std::string(R"("mission_complete_rate":{"normal":{},"nightmare":{}},)") + kBuff)},
        {"rates as a list",
         Answer(std::string(R"("mission_complete_rate":{"normal":[],"hard":{},"nightmare":{}},)") + kBuff)},
        {"rate key x",
         Answer(std::string(R"("mission_complete_rate":{"normal":{"x":1},"hard":{},"nightmare":{}},)") + kBuff)},
        {"no buff", Answer(kRates)},
        {"null list", Answer(ok + R"(,"opened_sections":null)")},
        {"word in an id list", Answer(ok, R"("event":{"limited":{"announce_event_ids":["a"]},"guerrilla":{},)"
                                          R"("weekly":{}})")},
        {"no weekly", Answer(ok, R"("event":{"limited":{},"guerrilla":{}})")},
        {"progress without missions", Answer(ok + R"(,"progresses":[{"quest_id":1}])")},
        {"friend without player", Answer(ok + R"(,"friends_following":[{"leader_character":{}}])")},
        {"friend without leader", Answer(ok + R"(,"friends_following":[{"player":{}}])")},
    };
    for (const auto& [what, answer] : broken) {
        const std::string& json = answer;  // a lambda may not capture a structured binding before C++20's fix
        // rfind with position 0 can match only at the start, so it returns 0 exactly when the text
        // begins with the exception's name. If nothing is thrown the text is empty, rfind gives
        // npos and the check fails.
        EXPECT_EQ(Thrown([&] { Read(json); }).rfind("System.FormatException", 0), 0u) << what;
    }
}

// Feeds the sample server's own writer into the client's reader, so a member renamed or dropped on
// one side shows up here. The writer emits members without braces, which is why the test opens and
// closes the object around the call.
TEST_F(QuestStateTest, SampleServersStateReadsOverTheSampleData) {
    rapidjson::StringBuffer buffer;
    MorvaSampleServer::JsonWriter json(buffer);
    json.StartObject();
    MorvaSampleServer::WriteQuestStateMembers(json);
    json.EndObject();
    AllQuestStateResponse* state = Read(buffer.GetString());
    MainQuestCurrentStateResponse* main = state->mainQuestStateResponse;
    ASSERT_EQ(main->get_OpenedSections()->Count(), 1);
    ASSERT_EQ(main->get_FriendsFollowing()->Length(), 3);
    EXPECT_TRUE((*main->get_FriendsFollowing())[0]->get_CanFollow());
    EXPECT_FALSE((*main->get_FriendsFollowing())[1]->get_CanFollow());
    EXPECT_EQ(gametest::U((*main->get_FriendsFollowing())[0]->get_LeaderCharacter()->get_Name()), "Ren");
    EXPECT_EQ(Values(state->eventQuestStateResponse->get_LimitedOpenedQuestIds()), (std::vector<int32_t>{30}));
    // Nothing finished yet: the first quest of chapter 1 comes next and the second waits for it.
    auto* guide = managed::New<MainQuestGuideModel>(main->get_OpenedSections(), main->get_Progresses());
    EXPECT_EQ(guide->GetNextQuest()->get_Id(), 1);
    EXPECT_FALSE(guide->CanPlayQuest(2));
}

// Sections 10 (quests 101, 102, every level) and 20 (201, 202, no nightmare stage).
class GuideTest : public modeltest::ModelWorldTest {
  protected:
    void SetUp() override {
        ModelWorldTest::SetUp();
        // Stage numbers give the order inside a section. A nightmare stage id of 0 means the quest
        // has no such stage, which decides whether that level can ever count as cleared.
        auto quest = [](int id, int section, int stage, int nightmare) {
            return Cells{{"id", std::to_string(id)},
                         {"m_main_quest_section_id", std::to_string(section)},
                         {"area_number", "1"},
                         {"stage_number", std::to_string(stage)},
                         {"m_quest_stage_id_normal", "1"},
                         {"m_quest_stage_id_hard", "2"},
                         {"m_quest_stage_id_nightmare", std::to_string(nightmare)}};
        };
        // Section ids (10, 20), section numbers (1, 2) and the indexes the guide takes (0, 1) are
        // all different, so a mix-up between them makes a test fail instead of passing by luck.
        WriteMasterDatabase({modeltest::RowsLike("m_main_quest", {quest(101, 10, 1, 3), quest(102, 10, 2, 3),
                                                                  quest(201, 20, 1, 0), quest(202, 20, 2, 0)}),
                             modeltest::RowsLike("m_main_quest_section",
                                                 {{{"id", "10"}, {"number", "1"}}, {{"id", "20"}, {"number", "2"}}})});
    }

    // One record per "id:levels" ("101:NH" cleared on normal and hard).
    MainQuestGuideModel* Guide(std::vector<std::string> records) {
        // Both sections are handed over as opened in every test, so whatever the guide refuses
        // comes from the progress records alone.
        auto* sections = Vantor::Model::Orvels::MMainQuestSection::LoadFromPKs(IdList({10, 20}));
        auto* progresses = managed::New<System::Collections::Generic::List<QuestProgressModel*>>();
        // Records are added in the given order and duplicates are kept, which the case with two
        // records for one quest relies on.
        for (const std::string& record : records) {
            const size_t colon = record.find(':');
            const std::string levels = record.substr(colon + 1);
            // stage_missions has to be written even though it is empty, because a progress record
            // without it throws. "101:NH" becomes
            // {"quest_id":101,"stage_missions":{},"has_cleared_normal":true,"has_cleared_hard":true};
            // the closing brace is added when the record is parsed. "101:" gives a record with no
            // level cleared.
            std::string json = "{\"quest_id\":" + record.substr(0, colon) + ",\"stage_missions\":{}";
            if (levels.find('N') != std::string::npos) json += ",\"has_cleared_normal\":true";
            if (levels.find('H') != std::string::npos) json += ",\"has_cleared_hard\":true";
            if (levels.find('M') != std::string::npos) json += ",\"has_cleared_nightmare\":true";
            progresses->Add(QuestProgressModel::CreateFromJson(Reader(json + "}"), QuestType::Main));
        }
        return managed::New<MainQuestGuideModel>(sections, progresses);
    }
    static System::Collections::Generic::List<int32_t>* IdList(std::vector<int32_t> ids) {
        auto* list = managed::New<System::Collections::Generic::List<int32_t>>();
        for (int32_t id : ids) list->Add(id);
        return list;
    }
};

TEST_F(GuideTest, SectionsLevelsAndQuestsOpenInTurn) {
    // With no records at all, the first section and its first quest are still open; otherwise a
    // new player could not start.
    MainQuestGuideModel* none = Guide({});
    EXPECT_TRUE(none->CanPlaySection(0));
    EXPECT_FALSE(none->CanPlaySection(1));
    EXPECT_EQ(none->GetNextQuest()->get_Id(), 101);
    EXPECT_EQ(none->GetQuests(1)->Count(), 2);

    // A is section 10 at index 0 and B is section 20 at index 1. CanPlayLevel takes the section
    // index and then the level. Clearing A on normal opens two things at once: B on normal and A
    // on hard.
    MainQuestGuideModel* aNormal = Guide({"101:N", "102:N"});
    EXPECT_TRUE(aNormal->CanPlaySection(1));
    EXPECT_TRUE(aNormal->CanPlayLevel(1, 0));
    EXPECT_FALSE(aNormal->CanPlayLevel(1, 1));  // B not cleared on normal
    EXPECT_TRUE(aNormal->CanPlayLevel(0, 1));
    EXPECT_FALSE(aNormal->CanPlayLevel(0, 2));  // A not cleared on hard
    EXPECT_EQ(aNormal->GetNextQuest()->get_Id(), 201);

    // Both B records claim nightmare, yet HasClearedLevel(1, 2) is false because the master rows
    // have no nightmare stage there. GetNextQuest follows normal clears: it returns null here
    // although A's nightmare is still open, so null means no quest is left on normal.
    MainQuestGuideModel* more = Guide({"101:NH", "102:NH", "201:NHM", "202:NHM"});
    EXPECT_TRUE(more->CanPlayLevel(0, 2));
    EXPECT_TRUE(more->CanPlayLevel(1, 1));
    EXPECT_FALSE(more->HasClearedLevel(1, 2));  // a quest without a nightmare stage
    EXPECT_EQ(more->GetNextQuest(), nullptr);

    // A record opens its quest; otherwise the next lower id cleared on normal does.
    MainQuestGuideModel* quests = Guide({"101:H", "102:N"});
    EXPECT_TRUE(quests->CanPlayQuest(101));
    EXPECT_FALSE(quests->CanPlayQuest(202));
    // Quest 103 is not in the master rows, but 102 is cleared on normal and that is enough. The
    // answer says nothing about whether the quest exists. 202 is refused because 201 has no
    // record.
    EXPECT_TRUE(quests->CanPlayQuest(103));
    EXPECT_FALSE(Guide({"101:H"})->CanPlayQuest(102));  // hard only
    // The later of two records counts.
    EXPECT_EQ(Guide({"101:N", "102:N", "101:"})->GetNextQuest()->get_Id(), 101);

    // With two sections, index 5 throws instead of answering false, so callers must stay within
    // the list. The constructor likewise refuses null lists. The checks ask only that something
    // was thrown, not which kind.
    EXPECT_NE(Thrown([&] { none->CanPlaySection(5); }), "");
    EXPECT_NE(Thrown([] { managed::New<MainQuestGuideModel>(nullptr, nullptr); }), "");
}

TEST_F(QuestStateTest, FollowingFriendsParseCloneAndCompare) {
    EXPECT_EQ(FriendModel::ParseForQuest(nullptr), nullptr);
    // The compact form uses short keys (fid, lv, mid) and has no follow data. The missing flag
    // reads as false and the missing date as the same 1900 default the schedules use.
    FriendModel* compact = FriendModel::ParseForQuest(Reader(R"({"fid":8,"lv":42,"name":"Ko","mid":10001})"));
    EXPECT_EQ(compact->get_Player()->get_ID(), 8);
    EXPECT_EQ(compact->get_Player()->get_Level(), 42);
    EXPECT_FALSE(compact->get_CanFollow());
    EXPECT_EQ(compact->get_NextFollowableDate().Year(), 1900);
    EXPECT_EQ(compact->get_NextFollowableDate().Hour(), 9);
    EXPECT_EQ(compact->get_NextFollowableDate().Offset(), managed::corlib::TimeSpan(9, 0, 0));

    FriendModel* original = FriendModel::Parse(Reader(kFriend));
    // Clone copies the player and the leader too, so changing them on the copy must leave the
    // original alone. A shallow copy would fail the next two expectations.
    FriendModel* copy = original->Clone();
    copy->get_Player()->set_Name(System::String::New("Other"));
    copy->get_LeaderCharacter()->set_Level(1);
    EXPECT_EQ(gametest::U(original->get_Player()->get_Name()), "Mika");
    EXPECT_EQ(original->get_LeaderCharacter()->get_Level(), 30);
    // The copy now has another name and another leader level and still counts as equal, so neither
    // takes part in the comparison. The selection flag does, as the next step shows.
    EXPECT_TRUE(original->Equals(copy));
    copy->set_IsSelected(true);
    EXPECT_FALSE(original->Equals(copy));  // one selected, one not
    EXPECT_FALSE(original->Equals(static_cast<FriendModel*>(nullptr)));
}

TEST_F(QuestStateTest, SelectionLivesInThePreferences) {
    // These are the values for a store nothing has been written to, so they are checked before the
    // first setter runs. Section, area and stage count from 1, difficulty and event type from 0.
    EXPECT_EQ(CurrentMainQuest::get_CurrentSection(), 1);
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 1);
    EXPECT_EQ(CurrentMainQuest::get_CurrentStage(), 1);
    EXPECT_EQ(CurrentMainQuest::get_NewestSection(), 1);
    EXPECT_EQ(CurrentMainQuest::get_CurrentDifficulty(), 0);
    EXPECT_EQ(CurrentEventQuest::get_CurrentEventQuestType(), 0);

    // The event quest id is kept once per difficulty, under a key built from the difficulty set at
    // that moment, so the difficulty must be set first. 1 writes 42 to "HardEventQuestId";
    // switching to 0 looks at another key and finds 0. A difficulty without a name uses its
    // number, so 7 gives "7EventQuestId".
    CurrentEventQuest::set_CurrentEventDifficulty(1);
    CurrentEventQuest::set_CurrentEventQuestId(42);
    EXPECT_EQ(Vantor::Common::PlayerPrefsManager::GetInt(System::String::New("HardEventQuestId"), 0), 42);
    CurrentEventQuest::set_CurrentEventDifficulty(0);
    EXPECT_EQ(CurrentEventQuest::get_CurrentEventQuestId(), 0);
    CurrentEventQuest::set_CurrentEventDifficulty(7);
    CurrentEventQuest::set_CurrentEventQuestId(3);
    EXPECT_EQ(Vantor::Common::PlayerPrefsManager::GetInt(System::String::New("7EventQuestId"), 0), 3);
    CurrentMainQuest::set_CurrentArea(4);

    // Every setter saved: the store read again from its file keeps them.
    ios::UserDefaults& store = ios::UserDefaults::Standard();
    // Opening the store again on its own path replaces what is in memory with what the file holds,
    // so a setter that did not save would show its old value below.
    ASSERT_TRUE(store.Open(store.GetPath()));
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 4);
    // The last stored difficulty was 7, so it is set back to 1 before reading. The 42 is still
    // there, untouched by the 3 saved for difficulty 7.
    CurrentEventQuest::set_CurrentEventDifficulty(1);
    EXPECT_EQ(CurrentEventQuest::get_CurrentEventQuestId(), 42);
}

// Visible is not set here. The plain sort relies on that: it expects each character to keep the
// hidden state it was created with.
CharacterModel* Chara(const char* name, int level, int element) {
    auto* c = managed::New<CharacterModel>();
    c->set_Name(System::String::New(name));
    c->set_Level(level);
    c->set_CharacterElement(element);
    return c;
}

// With visibility on, each name is followed by + for shown or - for hidden, so one string checks
// both order and filter: "A+B-C-" is A shown, B and C hidden.
std::string Names(System::Collections::Generic::List<CharacterModel*>* list, bool visibility = false) {
    std::string text;
    for (int32_t i = 0; i < list->Count(); ++i) {
        text += gametest::U(list->get_Item(i)->get_Name());
        if (visibility) text += list->get_Item(i)->get_Visible() ? "+" : "-";
    }
    return text;
}

// A and C share level 5, which makes the order of equal keys visible, and each character has its
// own element, so switches can pick them out one by one.
System::Collections::Generic::List<CharacterModel*>* Charas() {
    auto* list = managed::New<System::Collections::Generic::List<CharacterModel*>>();
    list->Add(Chara("A", 5, 1));
    list->Add(Chara("B", 3, 2));
    list->Add(Chara("C", 5, 3));
    return list;
}

// Attributes not passed in have no entry in the map at all, which is a different input from an
// entry set to false.
Vantor::Common::SortAttrMap* Switches(std::vector<std::pair<SortAttr, bool>> entries) {
    auto* map = managed::New<Vantor::Common::SortAttrMap>();
    for (auto [attr, on] : entries) map->set_Item(attr, on);
    return map;
}

TEST_F(QuestStateTest, CharacterSortsAndFilters) {
    struct Case {
        SortType type;
        SortOrder order;
        std::vector<std::pair<SortAttr, bool>> attrs;
        const char* expected;
    };
    const bool on = true;
    // Descending by level gives A, C, B: equal levels keep their list order in both directions,
    // where a reversed ascending sort would give C, A, B. In the element case B is hidden by its
    // false switch and C because element 3 has no entry. Hidden characters stay in the list. With
    // no switch on, whether the map is empty or all false, nothing is filtered.
    const Case cases[] = {
        {SortType::Level, SortOrder::Ascent, {}, "B+A+C+"},  // stable among the fives
        {SortType::Level, SortOrder::Descent, {}, "A+C+B+"},
        {SortType::Name, SortOrder::Descent, {}, "C+B+A+"},
        {SortType::CharacterElement, SortOrder::Ascent, {{SortAttr::Attr1, on}, {SortAttr::Attr2, false}}, "A+B-C-"},
        {SortType::Level,
         SortOrder::Ascent,
         {{SortAttr::Attr1, on},
          {SortAttr::Attr2, on},
          {SortAttr::Attr3, on},
          {SortAttr::Attr4, on},
          {SortAttr::Attr5, on}},
         "B+A+C+"},
        {SortType::Level,
         SortOrder::Ascent,
         {{SortAttr::Attr1, false}, {SortAttr::Attr2, false}, {SortAttr::Attr3, false}},
         "B+A+C+"},
    };
    for (const Case& c : cases) {
        auto* condition = managed::New<Vantor::Common::SortCharacterCondition>();
        condition->set_SortType(c.type);
        condition->set_SortOrder(c.order);
        condition->set_SortAttrs(Switches(c.attrs));
        // Sort reorders the list in place and writes Visible, so each case needs fresh characters.
        auto* list = Charas();
        Extensions::CharactersExtensions::Sort(list, condition);
        EXPECT_EQ(Names(list, true), c.expected) << int(c.type) << "/" << int(c.order);
    }
    // New conditions: by id ascending, everything shown; friends by friend point, every switch off.
    auto* fresh = managed::New<Vantor::Common::SortCharacterCondition>();
    EXPECT_EQ(fresh->get_SortType(), SortType::Id);
    EXPECT_EQ(fresh->get_SortAttrs()->Count(), 5);
    EXPECT_EQ(managed::New<Vantor::Common::SortFriendCondition>()->get_SortOrder(), SortOrder::Descent);

    // The plain sort: no key for names and ids; Visible untouched.
    auto* plain = Charas();
    Extensions::CharactersExtensions::Sort(plain, SortType::Name, SortOrder::Ascent);
    EXPECT_EQ(Names(plain, true), "A-B-C-");
    // Runs on the list already sorted above. Elements 1, 2, 3 in descending order give C, B, A.
    Extensions::CharactersExtensions::Sort(plain, SortType::CharacterElement, SortOrder::Descent);
    EXPECT_EQ(Names(plain), "CBA");
}

TEST_F(QuestStateTest, FriendSortGroupsByElementUnlessEverySwitchIsOff) {
    auto friends = [] {
        auto* list = managed::New<System::Collections::Generic::List<FriendModel*>>();
        // Ids 1 to 4 follow this order. The two elements alternate and the levels are mixed, so
        // sorting by level alone and sorting within element groups give different results.
        const std::pair<int, int> leaders[] = {{10, 2}, {30, 1}, {20, 2}, {40, 1}};  // level, element
        int id = 0;
        for (auto [level, element] : leaders) {
            auto* f = managed::New<FriendModel>();
            f->set_Player(managed::New<MainQuest::FriendsFollowing::Player>());
            f->get_Player()->set_ID(++id);
            f->set_LeaderCharacter(Chara("x", level, element));
            list->Add(f);
        }
        return list;
    };
    auto order = [](System::Collections::Generic::List<FriendModel*>* list) {
        std::string text;
        for (int32_t i = 0; i < list->Count(); ++i) {
            text += std::to_string(list->get_Item(i)->get_Player()->get_ID());
            text += list->get_Item(i)->get_LeaderCharacter()->get_Visible() ? "+" : "-";
        }
        return text;
    };
    auto* condition = managed::New<Vantor::Common::SortFriendCondition>();
    condition->set_SortType(Vantor::Common::SortFriendType::Level);
    auto* list = friends();
    // The condition still has its default descending order, so levels 40, 30, 20, 10 give ids 4,
    // 2, 3, 1. With no switch on, everyone is shown.
    Extensions::CharactersExtensions::Sort(list, condition, nullptr);  // every switch off: by level only
    EXPECT_EQ(order(list), "4+2+3+1+");

    condition->set_SortOrder(SortOrder::Ascent);
    condition->set_SortAttrs(Switches({{SortAttr::Attr1, true},
                                       {SortAttr::Attr2, true},
                                       {SortAttr::Attr3, true},
                                       {SortAttr::Attr4, true},
                                       {SortAttr::Attr5, true}}));
    list = friends();
    // Element 1 comes first with levels 30 and 40 (ids 2, 4), then element 2 with 10 and 20 (ids
    // 1, 3). By level alone it would be 1, 3, 2, 4.
    Extensions::CharactersExtensions::Sort(list, condition, nullptr);  // grouped by element, then level
    EXPECT_EQ(order(list), "2+4+1+3+");

    // Friend points: a follow brings every friend the same points, so the order stays.
    condition->set_SortType(Vantor::Common::SortFriendType::FriendPoint);
    // One switch is enough to bring the grouping back. Element 1 is switched off, so friends 2 and
    // 4 are hidden, but they stay in the list and their group still comes first. Inside each group
    // the equal points leave the incoming order: 2 before 4, 1 before 3.
    condition->set_SortAttrs(Switches({{SortAttr::Attr2, true}}));
    list = friends();
    Extensions::CharactersExtensions::Sort(list, condition, nullptr);
    EXPECT_EQ(order(list), "2-4-1+3+");
}

}  // namespace
}  // namespace queststatetest
