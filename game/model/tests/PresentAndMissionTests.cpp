// Presents, missions and login bonuses: the icons a present shows, the strict reading of the present
// list, the receive answers, the mission state's vibration flag and the login-bonus counters.
#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <utility>

#include "game/api/MissionApi.h"
#include "game/api/PresentBoxApi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/model/CharacterModel.h"
#include "game/model/EconomyRecords.h"
#include "game/model/ItemModel.h"
#include "game/model/LoginBonusModels.h"
#include "game/model/MissionResponse.h"
#include "game/model/PlayerModel.h"
#include "game/model/PresentModels.h"
#include "game/model/RewardContent.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "tools/sample-server/PlayerJson.h"
#include "tools/sample-server/PlayerStore.h"
#include "tools/sample-server/handlers/Handlers.h"

namespace presentmissiontest {
namespace {
using gametest::U;
using modeltest::Reader;
using namespace Vantor::Model;
using Vantor::Common::Api::MissionApi;
using Vantor::Common::Api::PresentBoxApi;

// Each test gets the base world first and then a master database with three sample tables. Lookups
// of character 10001 or item 1 find their rows there, while id 424242 stands for a row that does
// not exist.
class PresentAndMissionTest : public modeltest::ModelWorldTest {
  protected:
    void SetUp() override {
        ModelWorldTest::SetUp();
        WriteMasterDatabase({modeltest::SampleTable("m_character"), modeltest::SampleTable("m_item"),
                             modeltest::SampleTable("m_constant")});
    }
    // A null type skips the setter, so the content type stays as a new present has it. That
    // differs from passing an unknown type name, and the tests below use both.
    static Present* MakePresent(const char* type, int32_t id, int32_t amount) {
        auto* present = managed::New<Present>();
        if (type != nullptr) present->set_ContentType(System::String::New(type));
        present->set_ContentId(id);
        present->set_Amount(amount);
        return present;
    }
    // The whole list read from one present entry in group "other", or the failure's message.
    static std::string ListFailure(const std::string& entry) {
        // The entry is pasted in as raw text, so a caller can hand over a deliberately broken one.
        // CatchManaged returns the managed exception or null, which lets a test compare one string
        // instead of handling the exception itself.
        const std::string json = R"({"presents":{"other":[)" + entry + "]}}";
        System::Exception* failure = managed::CatchManaged([&] { PresentBoxApi::ParseGetList(Reader(json)); });
        return failure == nullptr ? "" : U(failure->get_Message());
    }
};

// The second half of a pair is raw JSON text, so strings carry their own quotes and numbers do
// not. The table drives Entry and also the loop that leaves out one key at a time, so a key added
// here is tested as missing too. The id 9000000001 does not fit in 32 bits and so checks the wide
// read.
const std::pair<const char*, const char*> kEntryKeys[] = {{"id", "9000000001"},
                                                          {"player_id", "7"},
                                                          {"description", R"("present_login")"},
                                                          {"description_params", R"({"day":3})"},
                                                          {"content_type", R"("coin")"},
                                                          {"content_id", "0"},
                                                          {"amount", "50000"},
                                                          {"created", R"("2026-12-01 10:00:00")"},
                                                          {"expiration", R"("2026-12-31 10:00:00")"}};

// A present entry with one key replaced by the value, or left out when the value is null.
std::string Entry(const std::string& key = "", const char* value = "") {
    // A null pointer drops the key, while the text "null" writes a JSON null. The two are
    // different cases for the parser: a null description is accepted, a missing one is refused. A
    // key that is not in the table changes nothing and gives the full entry.
    std::string json;
    for (const auto& [name, text] : kEntryKeys) {
        const bool replaced = key == name;
        if (replaced && value == nullptr) continue;
        // The brace or comma depends on whether anything has been written yet, not on the loop
        // position. With "id" left out, "player_id" therefore opens the object and the text stays
        // valid JSON, so a failure comes from the missing key and not from a syntax error.
        json += (json.empty() ? "{\"" : ",\"") + std::string(name) + "\":" + (replaced ? value : text);
    }
    return json + "}";
}
// Built once at start-up by the call without arguments. Entry walks kEntryKeys, so this definition
// has to stay below both.
const std::string kFullEntry = Entry();

// The display getters derive their answers from the type, the id, the amount and, for characters
// and items, the master row. Nothing here preloads rows, so the getters find them by themselves.
TEST_F(PresentAndMissionTest, APresentsIconFollowsItsContentType) {
    struct Case {
        const char* type;
        int32_t id;
        const char* background;
        ObtainableThingsKind kind;
        int32_t rarity;
        const char* resource;
    };
    // The rows after "item" show the fallback: a type that is not recognised, or no type, is shown
    // as the item with that id. With id 1 they end at the icon "item_exp_s". Type names are
    // matched by case, so "Character" lands there as well and not in the character branch.
    const Case cases[] = {
        {"character", 10001, "ch_frame_bg5", ObtainableThingsKind::Character, 5, "10001"},
        // A present's coin icon follows its amount (50000: tier 5), not the default coin icon "0001".
        {"coin", 0, "bg_coin", ObtainableThingsKind::Item, 0, "0005"},
        {"common_gold", 0, "bg_gold", ObtainableThingsKind::Item, 0, "0017"},
        {"friend_point", 0, "bg_item", ObtainableThingsKind::Item, 0, "friend_point"},
        {"ap", 0, "bg_item", ObtainableThingsKind::Item, 0, "0007"},
        {"item", 1, "bg_item", ObtainableThingsKind::Item, 0, "item_exp_s"},
        {"drop_character", 1, "bg_item", ObtainableThingsKind::Item, 0, "item_exp_s"},
        {"bp", 1, "bg_item", ObtainableThingsKind::Item, 0, "item_exp_s"},
        {nullptr, 1, "bg_item", ObtainableThingsKind::Item, 0, "item_exp_s"},
        {"Character", 1, "bg_item", ObtainableThingsKind::Item, 0, "item_exp_s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type != nullptr ? c.type : "(none)");
        // The amount is the same for the whole table, so the differences between rows come from
        // type and id.
        Present* present = MakePresent(c.type, c.id, 50000);
        EXPECT_EQ(U(present->get_BackgroundSpriteName()), c.background);
        EXPECT_EQ(present->get_ObtainableThingsKind(), c.kind);
        EXPECT_EQ(present->get_Rarity(), c.rarity);
        EXPECT_EQ(U(present->get_ResourceId()), c.resource);
        EXPECT_EQ(present->get_Size(), SizeKind::Small);
    }
    // A character or item without its row is an error; a character's rarity is then 0.
    EXPECT_EQ(MakePresent("character", 424242, 1)->get_Rarity(), 0);
    // The rarity check above has already made such a present without an error, so the failure here
    // comes from reading the resource id. Rarity has a fallback for a missing row, the icon has
    // none.
    EXPECT_NE(managed::CatchManaged([&] { MakePresent("character", 424242, 1)->get_ResourceId(); }), nullptr);
    EXPECT_NE(managed::CatchManaged([&] { MakePresent("item", 424242, 1)->get_ResourceId(); }), nullptr);
}

// LoadMasters fetches the rows for a whole list at once and keeps them on the presents. The test
// counts opened connections to prove the saving, then compares each preloaded present with a fresh
// one that does its own lookups.
TEST_F(PresentAndMissionTest, AListsPresentsReadTheirMasterRowsInOneQueryEachAndShowTheSame) {
    struct Case {
        const char* type;
        int32_t id;
        // True also for id 424242 and for the types that fall back to items, because those go to a
        // master table too. For the currencies the flag is false, and the test then makes no claim
        // about connections.
        bool readsARow;  // a character's or an item's
    };
    // Characters and items twice over, rows that are missing, currencies, no type and unknown types.
    const Case cases[] = {{"character", 10001, true},  {"character", 10002, true},
                          {"character", 10001, true},  {"character", 424242, true},
                          {"item", 1, true},           {"item", 2, true},
                          {"item", 1, true},           {"item", 424242, true},
                          {"drop_character", 1, true}, {nullptr, 2, true},
                          {"coin", 0, false},          {"common_gold", 0, false},
                          {"friend_point", 0, false},  {"ap", 0, false}};
    // Each present's look as read one by one, row by row.
    const auto look = [](Present* present) {
        // Joins what a present shows into one comparable line. Character 10001 starts with
        // "ch_frame_bg5|5|10001|c10001": background, rarity, icon and the id of the row that was
        // found.
        std::string text = U(present->get_BackgroundSpriteName()) + "|" + std::to_string(present->get_Rarity()) + "|";
        // The getter runs before anything is appended, so a throw leaves the text as it was and
        // the marker follows. Two presents without a row can then still be compared as equal.
        System::Exception* failure = managed::CatchManaged([&] { text += U(present->get_ResourceId()); });
        if (failure != nullptr) text += "(no row)";
        if (present->get_MasterCharacter() != nullptr)
            text += "|c" + std::to_string(present->get_MasterCharacter()->get_Id());
        if (present->get_MasterItem() != nullptr) text += "|i" + std::to_string(present->get_MasterItem()->get_Id());
        return text;
    };
    auto* listed = managed::New<System::Collections::Generic::List<Present*>>();
    for (const Case& c : cases) listed->Add(MakePresent(c.type, c.id, 50000));
    // LoadMasters has to cope with a null entry. It is added last so that the positions in the
    // list still match those in the case table.
    listed->Add(nullptr);
    // The counter is a running total, so the test works with differences from this point.
    const int64_t before = ::Sqlite::OpenedConnectionTotal();
    Present::LoadMasters(listed);
    EXPECT_EQ(::Sqlite::OpenedConnectionTotal() - before, 2) << "one query for the characters, one for the items";
    Present::LoadMasters(listed);
    // The starting value is not taken again, so a difference that is still 2 means the second call
    // opened nothing. Since the list holds ids without a row, a missing row must be remembered as
    // well, or it would be looked up again here.
    EXPECT_EQ(::Sqlite::OpenedConnectionTotal() - before, 2) << "a second time reads nothing";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.type != nullptr ? c.type : "(none)") + " " + std::to_string(c.id));
        Present* present = (*listed)[int32_t(i)];
        // Taken right before the look, because the fresh present compared at the end of the
        // previous round has read the database in between.
        const int64_t read = ::Sqlite::OpenedConnectionTotal();
        const std::string shown = look(present);
        // This check has to come before the comparison below, whose fresh present opens
        // connections of its own and would move the total.
        if (c.readsARow) {
            EXPECT_EQ(::Sqlite::OpenedConnectionTotal(), read) << "kept from the list's read";
        }
        // The fresh present was not part of the list, so its rows are read one by one. Equal text
        // shows that the shared read gives the same result, for duplicates and missing rows too.
        EXPECT_EQ(shown, look(MakePresent(c.type, c.id, 50000)));
    }
    // A present given other contents reads the row of those.
    Present* changed = (*listed)[0];
    // The present still holds the row of 10001 from the list's read. Changing the id must make
    // that row count no longer, or the old character would be shown under the new id.
    changed->set_ContentId(10002);
    EXPECT_EQ(changed->get_MasterCharacter()->get_Id(), 10002);
    // A change of type has to switch tables as well: afterwards the character getter gives null
    // and the item getter finds row 2.
    changed->set_ContentType(System::String::New("item"));
    changed->set_ContentId(2);
    EXPECT_EQ(changed->get_MasterCharacter(), nullptr);
    EXPECT_EQ(changed->get_MasterItem()->get_Id(), 2);
    TakeLoggerLines();
}

TEST_F(PresentAndMissionTest, ThePresentListReadsEveryKeyAndKeepsTheServersGroupsAndOrder) {
    // The second entry sends null for its texts, its type and its parameters, which the parser
    // accepts as long as the keys are there. The groups "other" and "friend_point" have entries,
    // "ap" is sent empty.
    const std::string json = std::string(R"({"presents":{"other":[)") + kFullEntry +
                             R"(,{"id":2,"player_id":7,"description":null,"description_params":null,)"
                             R"("content_type":null,"content_id":1,"amount":1,"created":null,"expiration":null}],)"
                             R"("ap":[],"friend_point":[)" +
                             kFullEntry + "]}}";
    PresentGetListResponse* list = PresentBoxApi::ParseGetList(Reader(json));
    auto* groups = list->get_PresentDict();
    // Three groups are sent and two are kept, because a group without presents gets no dictionary
    // entry. Code that asks for a group must therefore check that the key exists.
    ASSERT_EQ(groups->Count(), 2);
    EXPECT_FALSE(groups->ContainsKey(System::String::New("ap")));
    auto* other = (*groups)[System::String::New("other")];
    ASSERT_EQ(other->Count(), 2);
    Present* first = (*other)[0];
    // Past the 32-bit range, so the present id needs a 64-bit field all the way through the
    // parser.
    EXPECT_EQ(first->get_Id(), 9000000001);
    EXPECT_EQ(first->get_PlayerId(), 7);
    EXPECT_EQ(U(first->get_Description()), "present_login");
    ASSERT_EQ(first->get_DescriptionParams()->Count(), 1);
    EXPECT_EQ(U(first->get_ContentType()), "coin");
    EXPECT_EQ(first->get_Amount(), 50000);
    EXPECT_EQ(U(first->get_Created()), "2026-12-01 10:00:00");
    EXPECT_EQ(U(first->get_Expiration()), "2026-12-31 10:00:00");
    Present* second = (*other)[1];
    EXPECT_EQ(second->get_Id(), 2);
    EXPECT_EQ(second->get_Description(), nullptr);
    // Null parameters become an empty dictionary, while a null description stays null. Callers can
    // count the parameters without a null check but need one for the text.
    EXPECT_EQ(second->get_DescriptionParams()->Count(), 0);
    EXPECT_EQ((*groups)[System::String::New("friend_point")]->Count(), 1);

    // An empty "presents" object and an answer without the key both read as no presents. A key
    // that is sent with null is refused instead, as the next test shows.
    EXPECT_EQ(PresentBoxApi::ParseGetList(Reader(R"({"presents":{}})"))->get_PresentDict()->Count(), 0);
    EXPECT_EQ(PresentBoxApi::ParseGetList(Reader("{}"))->get_PresentDict()->Count(), 0);
}

// One bad entry makes the whole list fail, and no partial list is returned. The wrong shapes are
// tried at each level: the outer value, a group, an entry and a single key.
TEST_F(PresentAndMissionTest, AHostilePresentListFailsAsAWhole) {
    // The control case: the untouched entry passes through the same helper, so the failures below
    // are due to the one thing that was changed.
    EXPECT_EQ(ListFailure(kFullEntry), "");
    for (const char* json : {R"({"presents":[]})", R"({"presents":null})", R"({"presents":{"other":{}}})",
                             R"({"presents":{"other":[1]}})", R"({"presents":{"other":[null]}})"}) {
        EXPECT_NE(managed::CatchManaged([&] { PresentBoxApi::ParseGetList(Reader(json)); }), nullptr) << json;
    }
    // Each key missing, and each of a wrong JSON type.
    for (const auto& [key, value] : kEntryKeys) EXPECT_NE(ListFailure(Entry(key, nullptr)), "") << "without " << key;
    struct Case {
        const char* key;
        const char* value;
    };
    // Each pair goes into an otherwise full entry. Numbers are not converted here: the id is
    // refused as a string, although the receive answers further down accept "10" for 10. A null
    // "player_id" fails as well, unlike a null description.
    const Case cases[] = {{"id", R"("9000000001")"},     {"amount", "1.5"},
                          {"content_id", "true"},        {"player_id", "null"},
                          {"description", "5"},          {"created", "[]"},
                          {"description_params", "[1]"}, {"description_params", R"("day")"}};
    for (const Case& c : cases) EXPECT_NE(ListFailure(Entry(c.key, c.value)), "") << c.key << " " << c.value;
}

TEST_F(PresentAndMissionTest, ReceiveAnswersReadTheirIdsOverflowPlayerListsAndContents) {
    // The ids mix numbers and a numeric string, and both forms convert. The list keeps the order
    // of the answer, so the string "10" is found at index 1.
    PresentReceiveBulkResponse* bulk = PresentBoxApi::ParseReceiveBulk(
        Reader(R"({"received_ids":[3,"10",7],"over_flow":1,"player":{"id":5,"gold":40},"characters":[],)"
               R"("items":[{"m_item_id":1,"amount":2}],"receive_contents":[{"content_type":"coin","amount":300},)"
               R"({"content_type":"bp","amount":2},{"content_type":"character","amount":1,"content_id":10001}]})"));
    ASSERT_EQ(bulk->ReceivedIds->Count(), 3);
    EXPECT_EQ((*bulk->ReceivedIds)[1], 10);
    EXPECT_TRUE(bulk->get_IsOverflow());
    ASSERT_NE(bulk->Player, nullptr);
    EXPECT_EQ(bulk->Player->get_Gold(), 40);
    EXPECT_EQ(bulk->get_Characters()->Count(), 0);
    EXPECT_EQ(bulk->get_Items()->Count(), 1);
    ASSERT_EQ(bulk->get_RecieveItems()->Count(), 3);
    // The record's type is mapped from the text "coin" to the enumeration value. The bulk answer
    // names its contents "receive_contents" and counts them by "amount".
    EXPECT_EQ((*bulk->get_RecieveItems())[0]->get_ContentType(), RewardContentType::Coin);
    // "bp" is no present content: the record keeps its defaults.
    EXPECT_EQ(U((*bulk->get_RecieveItems())[1]->get_ContentNameKey()), "");
    // The answer carries no rarity. The 5 comes from the master row of character 10001, so this
    // line needs the m_character table.
    EXPECT_EQ((*bulk->get_RecieveItems())[2]->get_Rarity(), 5);

    // Overflow is true for the 1 sent above. Another number, a missing key or a text that is no
    // number reads as false and does not fail the answer, unlike a bad id.
    for (const char* overflow : {R"({"over_flow":2})", "{}", R"({"over_flow":"x"})"})
        EXPECT_FALSE(PresentBoxApi::ParseReceiveBulk(Reader(overflow))->get_IsOverflow()) << overflow;
    // Refused as malformed answers (the request layer's error popup), ids past 32 bits at either end included.
    for (const char* ids :
         {R"({"received_ids":["x"]})", R"({"received_ids":[1.5]})", R"({"received_ids":[null]})",
          R"({"received_ids":{}})", R"({"received_ids":[9000000001]})", R"({"received_ids":["-2147483649"]})"}) {
        // The last two inputs lie outside the 32-bit range: 9000000001 is above it and -2147483649
        // is one below the smallest value, -2147483648. They must be refused and not wrapped to
        // some other id.
        System::Exception* refused = managed::CatchManaged([&] { PresentBoxApi::ParseReceiveBulk(Reader(ids)); });
        // An assertion that stops the test, because the next line asks the exception for its class
        // and needs one that exists.
        ASSERT_NE(refused, nullptr) << ids;
        EXPECT_EQ(managed::GetObjectClass(refused)->GetFullName(), "System.FormatException") << ids;
    }

    // A missing id reads as -1, which keeps it apart from the ids a server sends, and a missing
    // player stays null. The character list is read although the other keys are absent.
    PresentReceiveResponse* single = PresentBoxApi::ParseReceive(Reader(R"({"characters":[{"id":1},{"id":2}]})"));
    EXPECT_EQ(single->ReceivedId, -1);
    EXPECT_EQ(single->Player, nullptr);
    EXPECT_EQ(single->get_Characters()->Count(), 2);
    EXPECT_EQ(PresentBoxApi::ParseReceive(Reader(R"({"received_id":12})"))->ReceivedId, 12);

    // The mission answer is close to the present answer but uses other keys: "contents" for the
    // list and "content_amount" for the count. Here "bp" is a known content with its own name key,
    // whereas the present answer above leaves it at its defaults.
    MissionReceiveResponse* mission = MissionApi::ParseReceive(
        Reader(R"({"received_id":4,"over_flow":1,"contents":[{"content_type":"bp","content_amount":3},)"
               R"({"content_type":"item","amount":9,"content_amount":2,"content_id":1}]})"));
    EXPECT_EQ(mission->ReceivedId, 4);
    EXPECT_TRUE(mission->get_IsOverflow());
    ASSERT_EQ(mission->get_ReceiveItems()->Count(), 2);
    EXPECT_EQ((*mission->get_ReceiveItems())[0]->get_ContentType(), RewardContentType::BP);
    EXPECT_EQ(U((*mission->get_ReceiveItems())[0]->get_ContentNameKey()), "common_bp");
    EXPECT_EQ((*mission->get_ReceiveItems())[0]->get_Amount(), 3);
    // The entry sends "amount" 9 and "content_amount" 2. The result 2 shows which of the two keys
    // counts.
    EXPECT_EQ((*mission->get_ReceiveItems())[1]->get_Amount(), 2);
    EXPECT_EQ(MissionApi::ParseReceive(Reader("{}"))->ReceivedId, -1);
}

TEST_F(PresentAndMissionTest, TheMissionStateVibratesWhileARewardWaits) {
    struct Case {
        const char* json;
        bool vibration;
    };
    // A reward waits as soon as one entry has an "is_receive" other than 1, and a missing value or
    // a 2 counts as waiting too. Entries of the progress lists do not matter: the fifth case has a
    // 0 there and still gives false.
    const Case cases[] = {
        {R"({"mission_free":[{"is_receive":1},{"is_receive":1}]})", false},
        {R"({"mission_free":[{"is_receive":1},{"is_receive":0}]})", true},
        {R"({"mission_free":[{"id":4}]})", true},
        {R"({"mission_period":[{"is_receive":2}]})", true},
        {R"({"mission_period":[{"is_receive":1}],"mission_free_progress":[{"is_receive":0}]})", false},
        {"{}", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionResponse::CreateFromJson(Reader(c.json))->get_IsVibration(), c.vibration) << c.json;

    // One entry for each of the four lists, with extra keys mixed in that belong to another kind.
    // The checks below show which keys a list takes and which it passes over.
    MissionResponse* state = MissionResponse::CreateFromJson(
        Reader(R"({"mission_free":[{"m_mission_free_id":11,"is_receive":1,"id":101,"type":"x","parameter":5}],)"
               R"("mission_free_progress":[{"id":101,"type":"clear_count","parameter":3}],)"
               R"("mission_period":[{"m_mission_period_id":21,"is_receive":0,"id":201,"created":"c","expired":"e",)"
               R"("updated":"u"}],"mission_period_progress":[{"m_mission_period_id":21,"id":201,"parameter":2,)"
               R"("updated":"u","created":"c"}]})"));
    ASSERT_EQ(state->get_MissionFreeInfoList()->Count(), 1);
    const auto free = (*state->get_MissionFreeInfoList())[0];
    EXPECT_EQ(free.MissionFreeId, 11);
    EXPECT_EQ(free.RewardId, 101);
    EXPECT_TRUE(free.IsReceive);
    // Only the keys of the entry's kind are read.
    EXPECT_EQ(free.Parameter, 0);
    EXPECT_EQ(free.Type, nullptr);
    const auto progress = (*state->get_MissionFreeProgressInfoList())[0];
    EXPECT_EQ(U(progress.Type), "clear_count");
    EXPECT_EQ(progress.Parameter, 3);
    const auto period = (*state->get_MissionPeriodInfoList())[0];
    EXPECT_EQ(period.MissionPeriodId, 21);
    EXPECT_FALSE(period.IsReceive);
    EXPECT_EQ(U(period.Created), "c");
    EXPECT_EQ(U(period.Expired), "e");
    // "updated" was sent for this entry but is not read for the period list. The period progress
    // list below is the reverse: it takes "updated" and leaves "created" null.
    EXPECT_EQ(period.Updated, nullptr);
    const auto periodProgress = (*state->get_MissionPeriodProgressInfoList())[0];
    EXPECT_EQ(periodProgress.Parameter, 2);
    EXPECT_EQ(U(periodProgress.Updated), "u");
    EXPECT_EQ(periodProgress.Created, nullptr);
    // The free mission is already received, so the flag comes from the period entry with
    // "is_receive" 0.
    EXPECT_TRUE(state->get_IsVibration());
}

TEST_F(PresentAndMissionTest, TheSampleServersMissionAnswersReadAsTheClientReadsThem) {
    namespace server = MorvaSampleServer;
    // Runs the sample server's writer and the client's parser back to back, so a key renamed on
    // one side shows up as a wrong value here. The writer adds members only, which is why the
    // object is opened and closed around it.
    auto state = [](const std::vector<server::MissionReward>& rewards) {
        rapidjson::StringBuffer buffer;
        server::JsonWriter json(buffer);
        json.StartObject();
        server::WriteMissionStateMembers(json, rewards, "2026-12-19 09:00:00");
        json.EndObject();
        return MissionResponse::CreateFromJson(Reader(buffer.GetString()));
    };
    // The fields are given by position: the first is the reward id, the second chooses the free or
    // the period list, the third is the mission id and the last tells whether it was received. The
    // free reward still waits, so the state vibrates.
    MissionResponse* waiting = state({{7, "free", 2, "", false}, {8, "period", 1, "2026-12-19", true}});
    EXPECT_TRUE(waiting->get_IsVibration());
    ASSERT_EQ(waiting->get_MissionFreeInfoList()->Count(), 1);
    const auto party = (*waiting->get_MissionFreeInfoList())[0];
    EXPECT_EQ(party.MissionFreeId, 2);
    EXPECT_EQ(party.RewardId, 7);  // what the receive sends back
    EXPECT_FALSE(party.IsReceive);
    ASSERT_EQ(waiting->get_MissionPeriodInfoList()->Count(), 1);
    const auto login = (*waiting->get_MissionPeriodInfoList())[0];
    EXPECT_EQ(login.MissionPeriodId, 1);
    EXPECT_TRUE(login.IsReceive);
    // The period runs over the whole day, from its first to its last second, and does not start at
    // the 09:00:00 that was passed in.
    EXPECT_EQ(U(login.Created), "2026-12-19 00:00:00");
    EXPECT_EQ(U(login.Expired), "2026-12-19 23:59:59");
    // One free and one period reward were passed, yet the progress lists hold 29 and 31 entries.
    // Progress is thus not written per reward, and these counts have to change together with the
    // server's mission lists.
    ASSERT_EQ(waiting->get_MissionFreeProgressInfoList()->Count(), 29);
    EXPECT_EQ(U((*waiting->get_MissionFreeProgressInfoList())[2].Type), "total_destroy_enemy");
    ASSERT_EQ(waiting->get_MissionPeriodProgressInfoList()->Count(), 31);
    EXPECT_EQ((*waiting->get_MissionPeriodProgressInfoList())[3].MissionPeriodId, 4);
    EXPECT_EQ((*waiting->get_MissionPeriodProgressInfoList())[6].MissionPeriodId, 7);
    EXPECT_FALSE(state({{7, "free", 2, "", true}})->get_IsVibration());
    EXPECT_FALSE(state({})->get_IsVibration());

    // Now the receive answer, put together from the server's own member writers. The writer needs
    // a value after each key, so the key "received_id" and its number belong together.
    rapidjson::StringBuffer buffer;
    server::JsonWriter json(buffer);
    json.StartObject();
    json.Key("received_id");
    json.Int(7);
    server::WritePlayerMember(json, server::MakeStartingPlayer(7, "Mira", server::AccountKind::Ready));
    server::WriteMissionContentsMember(json, {{1001, 10003}});
    json.EndObject();
    MissionReceiveResponse* received = MissionApi::ParseReceive(Reader(buffer.GetString()));
    EXPECT_EQ(received->ReceivedId, 7);
    // The parser reads a missing overflow key as false, so an answer without that key passes here
    // too.
    EXPECT_FALSE(received->get_IsOverflow());
    ASSERT_EQ(received->get_ReceiveItems()->Count(), 1);
    ReceiveItemModel* kai = (*received->get_ReceiveItems())[0];
    EXPECT_EQ(kai->get_ContentType(), RewardContentType::Character);
    // The second number of the pair handed to the contents writer comes back as the content id,
    // with the character type and an amount of 1.
    EXPECT_EQ(kai->get_ContentId(), 10003);
    EXPECT_EQ(kai->get_Amount(), 1);
}

TEST_F(PresentAndMissionTest, LoginBonusCountersConvertAndDefaultToZero) {
    // The counters accept a whole number written as 2.0 and a numeric string, where the present
    // list above would refuse a string for a number.
    LoginBonusReceiveResponse* bonus = LoginBonusReceiveResponse::CreateFromJson(
        Reader(R"({"normal_login_day":2.0,"beginner_login_day":"3","player":{"id":5,"present_count":4}})"));
    EXPECT_EQ(bonus->get_NormalLoginDay(), 2);
    EXPECT_EQ(bonus->get_BeginnerLoginDay(), 3);
    // The player inside the answer has a "present_count" of 4, but this counter is not filled from
    // it and keeps its zero.
    EXPECT_EQ(bonus->get_PlayerPresentCount(), 0);
    ASSERT_NE(bonus->get_Player(), nullptr);
    EXPECT_EQ(bonus->get_Player()->get_Id(), 5);
    EXPECT_EQ(LoginBonusReceiveResponse::CreateFromJson(Reader("{}"))->get_Player(), nullptr);

    // A new item counts as empty, and an amount alone is enough to change that. No content type
    // has to be set.
    auto* item = managed::New<LoginBonusItemModel>();
    EXPECT_TRUE(item->get_IsEmpty());
    item->set_Amount(1);
    EXPECT_FALSE(item->get_IsEmpty());
}

TEST_F(PresentAndMissionTest, SaleSerialCodeAndSampleAnswers) {
    // The same text is read three times below with different sell types, so the differences in the
    // results come from the type and not from the answer.
    const char* sale = R"({"player":{"id":3},"characters":[{"id":1},{"id":2},{"id":3}],"items":[{"m_item_id":1}]})";
    SellResponse* characters = SellResponse::CreateFromJson(Reader(sale), SellType::Characters);
    ASSERT_EQ(characters->get_Characters()->Count(), 3);
    // The list of the other kind is null and not empty, even though the answer contains it.
    // Callers have to go by the sell type they asked for before they touch a list.
    EXPECT_EQ(characters->get_Items(), nullptr);
    EXPECT_EQ(characters->get_Player()->get_Id(), 3);
    SellResponse* pieces = SellResponse::CreateFromJson(Reader(sale), SellType::SoulPieces);
    EXPECT_EQ(pieces->get_Characters(), nullptr);
    EXPECT_EQ(pieces->get_Items()->Count(), 1);
    // A sale of items fills neither list, although "items" is in the answer. The soul-piece sale
    // is the one that reads that key.
    SellResponse* items = SellResponse::CreateFromJson(Reader(sale), SellType::Items);
    EXPECT_EQ(items->get_Characters(), nullptr);
    EXPECT_EQ(items->get_Items(), nullptr);
    // Malformed: no player, or the sold kind's list null or no list.
    for (const char* bad :
         {R"({"characters":[]})", R"({"player":{},"characters":null})", R"({"player":{},"characters":{}})"}) {
        EXPECT_NE(managed::CatchManaged([&] { SellResponse::CreateFromJson(Reader(bad), SellType::Characters); }),
                  nullptr)
            << bad;
    }

    // The test world has no texts: a named key reads back as itself or empty, never a lookup of "".
    SerialCodeRegisterResponse* serial =
        SerialCodeRegisterResponse::CreateFromJson(Reader(R"({"player_present_count":"5","title_dictionary_id":""})"));
    // The count is sent as the string "5" and converts like the login counters.
    EXPECT_EQ(serial->get_PlayerPresentCount(), 5);
    EXPECT_EQ(U(serial->get_Title()), "");
    EXPECT_EQ(U(serial->get_Description()), "");
    // Without a rewards key the property stays null, so a reader must check it before counting.
    EXPECT_EQ(serial->get_Rewards(), nullptr);

    auto* sample = managed::New<SampleInfoResponse>();
    sample->set_Id(1);
    sample->set_PlayerId(2);
    sample->set_Title(System::String::New("a"));
    sample->set_Description(System::String::New("b"));
    EXPECT_EQ(U(sample->ToString()), "Id: 1, PlayerId: 2, Title: a, Description: b");
}

}  // namespace
}  // namespace presentmissiontest
