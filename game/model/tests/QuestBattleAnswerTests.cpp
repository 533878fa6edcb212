// The quest battle's answers over a test master database: the drops drawn in advance (empty boxes, the
// presentable rule, blocks by name, enemy drops, soul pieces by their category's type, hostile shapes),
// the play answer's defaults and required objects, the finish answer's nested records and stage number
// texts, the continue answer, and the result screen's model with its lookups made on every read.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/PreDrawnDrops.h"
#include "game/model/QuestBattle/Result/QuestResultModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/RewardContent.h"
#include "game/model/TeamModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace questbattleanswertest {
namespace {
using gametest::S;
using gametest::U;
using masterdatatest::Thrown;
using modeltest::Cells;
using modeltest::MasterTable;
using modeltest::Reader;
using namespace Vantor::Model;
using Vantor::Common::CharacterElementType;
using Result = Vantor::Model::QuestBattle::Result::QuestResultModel;
using ResultReward = Vantor::Model::QuestBattle::Result::Reward;

// Every sample table, with the soul-piece categories 1 "crt", 2 "HP", 3 "atk" and the main quest 5 of
// section 2, area 3, stage 5 in place of the sample's rows.
std::vector<MasterTable> BattleTables() {
    // Loads the sample tables from the descriptions directory and swaps two of them, so the
    // expected numbers and texts in this file rest on rows that are visible here.
    std::vector<MasterTable> tables;
    std::string error;
    // This is an EXPECT because the fatal ASSERT form cannot be used in a function that returns a
    // value. If the read fails, the message carries the reader's error text.
    EXPECT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    // The loop variable has to be a reference, since the assignments below replace the table
    // inside the vector. With a copy the sample's rows would stay in place.
    for (MasterTable& table : tables) {
        if (table.name == "m_item_soul_piece_category") {
            table = modeltest::RowsLike(
                table.name,
                {{{"id", "1"}, {"type", "crt"}}, {{"id", "2"}, {"type", "HP"}}, {{"id", "3"}, {"type", "atk"}}});
        } else if (table.name == "m_main_quest") {
            // Section 2, area 3 and stage 5 are what the stage number "2-3-5" in later tests is
            // made of. Quest 5 is the one row in this table, so quest 99 finds nothing.
            table = modeltest::RowsLike(table.name, {{{"id", "5"},
                                                      {"m_main_quest_section_id", "2"},
                                                      {"area_number", "3"},
                                                      {"stage_number", "5"},
                                                      {"title", "Fifth Gate"}}});
        }
    }
    return tables;
}

std::string Box(const BlockBox& box) {
    const BoxParameters& p = box.BoxParameter;
    // Gives one box as text, for example "block2/box3:coin,0,50+": block, box, content type, id
    // and amount. The plus sign is added when the box counts as presentable, and a null type
    // prints as "<null>".
    return U(box.BlockName) + "/" + U(box.BoxName) + ":" + U(p.DropContentType) + "," + std::to_string(p.ContentId) +
           "," + std::to_string(p.Amount) + (p.get_IsPresentable() ? "+" : "");
}

std::vector<std::string> Boxes(const PreDroppedBoxes& drops) {
    std::vector<std::string> boxes;
    // Goes through the blocks in order and through the boxes inside them, so with three boxes to a
    // block the index is easy to work out: block 2, box 3 is at 1 * 3 + 2 = 5.
    for (int32_t b = 0; b < drops.Blocks->Count(); ++b) {
        const BlockDroppedBoxes block = drops.Blocks->get_Item(b);
        for (int32_t x = 0; x < block.Boxes->Count(); ++x) boxes.push_back(Box(block.Boxes->get_Item(x)));
    }
    return boxes;
}

// Every field of a play answer that the battle reads, as text.
std::string PlayText(QuestBattlePlayResponse* r) {
    // One long line per answer lets a test compare two records at once. A field added to the play
    // answer has to be added here too, or a difference in it goes unnoticed. The parts are
    // separated by bars, and lists keep their order.
    std::string text = std::to_string(r->get_Player()->get_Id()) + "|" + std::to_string(r->get_PlayLogId()) + "|" +
                       std::to_string(r->get_QuestId()) + "|" + std::to_string(r->get_StageId()) + "|chars";
    for (int32_t i = 0; i < r->get_PlayerCharacters()->Length(); ++i)
        text += " " + std::to_string((*r->get_PlayerCharacters())[i]->get_Id());
    // The friend is optional, so null is checked before the player behind it is read.
    text += "|friend " + (r->get_FollowingFriend() ? std::to_string(r->get_FollowingFriend()->get_Player()->get_ID())
                                                   : std::string("none"));
    for (const std::string& box : Boxes(r->get_PreDroppedBoxes())) text += "|" + box;
    for (int32_t i = 0; i < r->get_PreEnemyDroppedContents()->Count(); ++i) {
        const PreEnemyDroppedContents d = r->get_PreEnemyDroppedContents()->get_Item(i);
        text += "|drop " + std::to_string(d.DropId) + " " + U(d.ContentType) + " " + std::to_string(d.ContentId) + " " +
                std::to_string(d.Amount);
    }
    for (int32_t i = 0; i < r->get_PreDroppedSoulpieces()->Count(); ++i) {
        // The attribute is printed as the number of its enumeration value, so "soul 3:3" means
        // category 3 with attribute 3.
        const PreDroppedSoulpieces s = r->get_PreDroppedSoulpieces()->get_Item(i);
        text += "|soul " + std::to_string(s.Id) + ":" + std::to_string(int(s.Attribute));
    }
    text += "|buffs";
    for (int32_t i = 0; i < r->get_UseBuffItems()->Count(); ++i)
        text += " " + std::to_string(r->get_UseBuffItems()->get_Item(i));
    // The two flags print as 0 or 1 with no bar between them: "11" near the end of the line means
    // both are true and not the number eleven.
    return text + "|" + std::to_string(r->get_UseExpUpItem()) + std::to_string(r->get_HasClearedAnyLevel()) + "|" +
           std::to_string(r->get_CanUseExCount()) + "|" + std::to_string(r->get_DefaultAutoModeUse()) + "|" +
           std::to_string(r->get_PlayerAttackDamageRate()) + "|" + std::to_string(r->get_EnemyAttackDamageRate());
}

// A play answer with the given members after the required ones.
std::string Play(const std::string& members) {
    // The members are JSON text without the outer braces. The comma is added just when there are
    // some, so an empty text still gives a valid object with the two required ones, "player" and
    // "exp_up_item".
    return R"({"player":{"id":1},"exp_up_item":{})" + (members.empty() ? "" : "," + members) + "}";
}

// A finish answer with the given members after the required ones.
std::string Finish(const std::string& members) {
    // The finish answer requires other objects than the play answer: a "clear_time", which may be
    // empty, and a player.
    return R"({"clear_time":{},"player":{"id":1})" + (members.empty() ? "" : "," + members) + "}";
}

// SELECT statements run on connections opened while a counter is alive.
int g_selects = 0;
// SQLite calls this when a traced statement starts, and for this kind of event the third argument
// is the statement itself. Counting just the statements that name the main-quest table keeps
// unrelated queries out of the total.
int CountSelect(unsigned, void*, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    // The statement's text can be null, and building a string from a null pointer is undefined, so
    // that test comes first. The name is searched as a part of the text, so a longer name that
    // contains it counts too.
    if (sql != nullptr && std::string(sql).find("m_main_quest") != std::string::npos) ++g_selects;
    return 0;
}
// Has the shape of an extension entry point, which SQLite runs for each new connection once it is
// registered. It installs the trace on that connection. Another result than SQLITE_OK would make
// the opening fail.
int TraceSelects(sqlite3* db, const char**, const void*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountSelect, nullptr);
    return SQLITE_OK;
}

// Each test starts from the full sample tables with the two replaced ones. A test may write a
// smaller database later, as the last one does to make its lookups fail.
class QuestBattleAnswerTest : public modeltest::ModelWorldTest {
  protected:
    void SetUp() override {
        ModelWorldTest::SetUp();
        WriteMasterDatabase(BattleTables());
    }
};

TEST_F(QuestBattleAnswerTest, BoxesAreFifteenNamedBoxesFilledFromTheirBlocks) {
    struct Case {
        const char* name;
        std::string members;
        std::vector<std::string> filled;  // the boxes that are not empty, in block order
    };
    // The filled boxes show the rule by their plus sign. Types "bomb" and "hp" have none, nor has
    // a coin with amount 0. A box without a type but with amount 2 has one, its id "7" converts
    // from text, and the id 1.5 reads as 0 without failing the box. A block name beyond the five
    // is passed over.
    const std::vector<Case> cases = {
        {"missing", "", {}},
        {"block 2 only, block 6 ignored",
         R"("pre_dropped_boxes":{"block2":{"box3":{"drop_content_type":"coin","content_id":0,"amount":50}},)"
         R"("block6":{"box1":{"drop_content_type":"item","content_id":1,"amount":1}}})",
         {"block2/box3:coin,0,50+"}},
        {"the presentable rule",
         R"("pre_dropped_boxes":{"block1":{"box1":{"drop_content_type":"bomb","amount":50},)"
         R"("box2":{"drop_content_type":"hp","amount":50},"box3":{"drop_content_type":"coin","amount":0}},)"
         R"("block5":{"box1":{"content_id":"7","amount":2},"box2":{"drop_content_type":"item","content_id":1.5,)"
         R"("amount":3}}})",
         {"block1/box1:bomb,0,50", "block1/box2:hp,0,50", "block1/box3:coin,0,0", "block5/box1:<null>,7,2+",
          "block5/box2:item,0,3+"}},
        {"nulls read as empty", R"("pre_dropped_boxes":{"block1":null,"block2":{"box1":null}})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* response = managed::New<PreDroppedBoxesResponse>(Reader(Play(c.members)));
        const std::vector<std::string> boxes = Boxes(response->get_PreDroppedBoxes());
        // Five blocks of three boxes exist whatever the answer sends, even when it has no drops at
        // all. This stops the test on a wrong count, because fixed positions are read next.
        ASSERT_EQ(boxes.size(), 15u);
        EXPECT_EQ(boxes[0].substr(0, 12), "block1/box1:");
        EXPECT_EQ(boxes[14].substr(0, 12), "block5/box3:");
        std::vector<std::string> filled;
        for (const std::string& box : boxes) {
            // The prefix "block1/box1:" is 12 characters long, so cutting it off leaves the
            // contents alone. An empty box then reads "<null>,0,0", whichever block it belongs to.
            if (box.substr(12) != "<null>,0,0") filled.push_back(box);
        }
        EXPECT_EQ(filled, c.filled);
        // The named blocks are the list's copies.
        EXPECT_EQ(Box(response->get_PreDroppedBoxes().Block2.Box3), boxes[5]);
    }
}

TEST_F(QuestBattleAnswerTest, EnemyDropsAndSoulPiecesKeepTheAnswersOrder) {
    // Drop 5 has no content and drop 6 an empty one, and both are kept with a null type and zeros.
    // The soul pieces hold category 1 twice to show that duplicates stay where the server put
    // them.
    QuestBattlePlayResponse* play = QuestBattlePlayResponse::CreateFromJson(
        Reader(Play(R"("pre_enemy_dropped_contents":[{"drop_id":4,"content":{"content_type":"item","content_id":1,)"
                    R"("amount":2}},{"drop_id":5},{"drop_id":6,"content":{}}],"pre_dropped_soul_pieces":[3,1,2,1])")));
    // The attribute belongs to the type in the category's row: "atk" gives 3, "crt" gives 5 and
    // "HP" gives 0. The text is cut at the first drop, so the fifteen empty boxes in front need
    // not be spelled out.
    EXPECT_EQ(PlayText(play).substr(PlayText(play).find("|drop")),
              "|drop 4 item 1 2|drop 5 <null> 0 0|drop 6 <null> 0 0|soul 3:3|soul 1:5|soul 2:0|soul 1:5|buffs|00|0|1|"
              "100|100");
    // A missing list and an empty one give the same result, a list with no entries and not a null.
    for (const char* empty : {"", R"("pre_dropped_soul_pieces":[],"pre_enemy_dropped_contents":[])"}) {
        play = QuestBattlePlayResponse::CreateFromJson(Reader(Play(empty)));
        EXPECT_EQ(play->get_PreDroppedSoulpieces()->Count(), 0);
        EXPECT_EQ(play->get_PreEnemyDroppedContents()->Count(), 0);
    }
}

TEST_F(QuestBattleAnswerTest, AnswersOfTheWrongShapeAreUnreadable) {
    // Each text is placed in an answer that is otherwise valid, so the failure belongs to that
    // member. A null block or box was accepted as empty above, but a list, a number or a string in
    // its place is refused.
    const std::vector<std::string> members = {
        R"("pre_dropped_boxes":[])",
        R"("pre_dropped_boxes":{"block1":5})",
        R"("pre_dropped_boxes":{"block3":{"box2":"coin"}})",
        R"("pre_enemy_dropped_contents":[3])",
        R"("pre_enemy_dropped_contents":[{"drop_id":1,"content":"item"}])",
        R"("pre_enemy_dropped_contents":{"drop_id":1})",
        R"("pre_dropped_soul_pieces":[1,99])",  // no category row
        R"("characters":{"id":1})",
    };
    for (const std::string& member : members) {
        SCOPED_TRACE(member);
        EXPECT_NE(Thrown([&] { QuestBattlePlayResponse::CreateFromJson(Reader(Play(member))); }), "");
    }
    // These cases concern the required objects: one without "player", one without "exp_up_item",
    // and one for each with the wrong JSON type.
    for (const char* answer : {R"({"exp_up_item":{}})", R"({"player":{"id":1}})",
                               R"({"player":{"id":1},"exp_up_item":true})", R"({"player":[],"exp_up_item":{}})"}) {
        SCOPED_TRACE(answer);
        EXPECT_NE(Thrown([&] { QuestBattlePlayResponse::CreateFromJson(Reader(answer)); }), "");
    }
}

TEST_F(QuestBattleAnswerTest, PlayAnswerReadsItsFieldsAndDefaultsAndRebuildsEqually) {
    QuestBattlePlayResponse* minimal = QuestBattlePlayResponse::CreateFromJson(Reader(Play("")));
    // The expected text is exactly 25 characters long, which is why the line is cut there. It
    // shows the player id and zeros for the log, quest and stage ids, with no characters and no
    // friend.
    EXPECT_EQ(PlayText(minimal).substr(0, 25), "1|0|0|0|chars|friend none");
    // Not all defaults are zero. A missing auto mode reads as 1 and the damage rates as 100, so an
    // answer that leaves them out does not turn them off.
    EXPECT_EQ(minimal->get_DefaultAutoModeUse(), 1);
    EXPECT_EQ(minimal->get_PlayerAttackDamageRate(), 100);
    EXPECT_EQ(minimal->get_EnemyAttackDamageRate(), 100);
    EXPECT_FALSE(minimal->get_UseExpUpItem());

    // The values differ from the defaults wherever a default was checked above: auto mode 0, rates
    // 120 and 80. A key that was not read would therefore show up in the comparison.
    const std::string text =
        R"({"player":{"id":7},"play_log_id":55,"quest_id":1,"stage_id":101,"characters":[{"id":3},{"id":1}],)"
        R"("following_friend":{"mid":101,"lv":20,"fid":900001,"name":"Mira"},)"
        R"("pre_dropped_boxes":{"block1":{"box1":{"drop_content_type":"coin","content_id":0,"amount":50}}},)"
        R"("pre_enemy_dropped_contents":[{"drop_id":1,"content":{"content_type":"item","content_id":1,"amount":1}}],)"
        R"("pre_dropped_soul_pieces":[3],"used_buff_items":[4,9],"exp_up_item":{"enabled":true},)"
        R"("has_cleared_any_level":true,"can_use_ex_count":2,"default_auto_mode_use":0,)"
        R"("player_attack_damage_rate":120,"enemy_attack_damage_rate":80,"mission_free":[],"mission_period":[]})";
    // In the expected line the characters stay in the order sent, 3 before 1, and the friend's id
    // is 900001, taken from "fid" and not from "mid". The end reads "11|2|0|120|80": both flags,
    // the extra count, the auto mode and the two rates.
    QuestBattlePlayResponse* start = QuestBattlePlayResponse::CreateFromJson(Reader(text));
    EXPECT_EQ(PlayText(start),
              "7|55|1|101|chars 3 1|friend 900001|block1/box1:coin,0,50+|block1/box2:<null>,0,0|block1/box3:<null>,0,0|"
              "block2/box1:<null>,0,0|block2/box2:<null>,0,0|block2/box3:<null>,0,0|block3/box1:<null>,0,0|"
              "block3/box2:<null>,0,0|block3/box3:<null>,0,0|block4/box1:<null>,0,0|block4/box2:<null>,0,0|"
              "block4/box3:<null>,0,0|block5/box1:<null>,0,0|block5/box2:<null>,0,0|block5/box3:<null>,0,0|"
              "drop 1 item 1 1|soul 3:3|buffs 4 9|11|2|0|120|80");
    // A resume rebuilds the record from the stored text.
    EXPECT_EQ(PlayText(QuestBattlePlayResponse::CreateFromJson(Reader(text))), PlayText(start));
    // A nested reader still sees the whole answer's drops.
    EXPECT_EQ(Boxes(managed::New<PreDroppedBoxesResponse>(Reader(text))->get_PreDroppedBoxes())[0],
              "block1/box1:coin,0,50+");
}

TEST_F(QuestBattleAnswerTest, FinishAnswerReadsItsRecordsAndStageNumbers) {
    // One answer with the records filled in, where some entries deliberately lack keys so that
    // their defaults can be checked next to complete ones.
    QuestBattleFinishResponse* finish = QuestBattleFinishResponse::CreateFromJson(Reader(
        R"({"quest_id":5,"total_exp":30,"total_coin":100,"sent_coin":4,"is_first_clear":true,)"
        R"("clear_time":{"time":83500,"is_new_record":true},)"
        R"("character_result":[{"character_id":3,"m_character_id":103,"before":{"level":4,"exp":10},)"
        R"("after":{"level":5,"exp":40}}],"rewards":[{"content_amount":1},{"content_type":"coin","content_id":0,)"
        R"("amount":9}],"request_time":1700,"teams":[{"id":1,"characters":[]},{"id":2,"characters":[{"id":3}]}],)"
        R"("stage_missions":[{"m_stage_mission_id":1,"has_cleared":1,"has_cleared_first":true},)"
        R"({"m_stage_mission_id":2,"reward":{}},{"m_stage_mission_id":3,"reward":{"content_type":"ap","amount":2}}],)"
        R"("level":"1","player":{"id":7},"next_quest_id":0,"prev_quest_id":99,"items":[{"m_item_id":1,"amount":2}],)"
        R"("first_clear_rewards":[{"content_type":"item","content_id":1,"amount":3}],)"
        R"("be_max_level_in_spec_character_ids":[3],"clear":1,"quest_stage_id":101})"));
    // The answer gives the time in thousandths and the record holds seconds: 83500 becomes 83.5.
    EXPECT_FLOAT_EQ(finish->get_ClearTime().Time, 83.5f);
    EXPECT_TRUE(finish->get_ClearTime().IsNewRecord);
    ASSERT_EQ(finish->get_CharacterResults()->Count(), 1);
    const auto character = finish->get_CharacterResults()->get_Item(0);
    EXPECT_EQ(std::vector<int>({character.CharacterId, character.MCharacterId, character.Before.Level,
                                character.Before.Exp, character.After.Level, character.After.Exp}),
              std::vector<int>({3, 103, 4, 10, 5, 40}));
    // This reward has neither type nor id, and its "content_amount" is not the key that is read
    // here. It ends up as an "item" with id -1 and amount 0.
    const auto missing = finish->get_Rewards()->get_Item(0);
    EXPECT_EQ(U(missing.ContentType) + " " + std::to_string(missing.ContentId) + " " + std::to_string(missing.Amount),
              "item -1 0");
    ASSERT_EQ(finish->get_Teams()->Count(), 2);
    // The team index is the position in the list, counted from zero, and not the team's id. The
    // second team has id 2 and its character gets index 1.
    EXPECT_EQ((*finish->get_Teams()->get_Item(1)->get_Characters())[0]->get_TeamIndex(), 1);
    auto* missions = finish->get_StageMissions();
    ASSERT_EQ(missions->Count(), 3);
    // The first mission sends "has_cleared" as 1 and "has_cleared_first" as true, and both forms
    // read as true.
    EXPECT_TRUE(missions->get_Item(0).HasCleared && missions->get_Item(0).HasClearedFirst);
    // A mission without a reward key has no value at all, while an empty reward object has one,
    // filled with the defaults "item" and -1. HasValue must be checked before Value is read.
    EXPECT_FALSE(missions->get_Item(0).Reward.get_HasValue());
    EXPECT_EQ(U(missions->get_Item(1).Reward.get_Value().ContentType), "item");
    EXPECT_EQ(missions->get_Item(1).Reward.get_Value().ContentId, -1);
    EXPECT_EQ(missions->get_Item(2).Reward.get_Value().Amount, 2);
    EXPECT_EQ(finish->get_Level(), 1);
    EXPECT_EQ(finish->get_Player()->get_Id(), 7);
    // Put together from the row of quest 5: section 2, area 3, stage 5. The next quest is 0 in
    // this answer and gets no stage number.
    EXPECT_EQ(U(finish->get_StageNumber()), "2-3-5");
    EXPECT_EQ(U(finish->get_NextStageNumber()), "");
    EXPECT_EQ(U(finish->get_PrevStageNumber()), "");  // no main-quest row
    EXPECT_TRUE(finish->get_Clear());
    EXPECT_EQ(finish->get_QuestStageId(), 101);
    // The flags tell whether the key was in the answer: teams and items were sent, characters were
    // not.
    EXPECT_TRUE(finish->HasTeams && finish->HasItems && !finish->HasCharacters);

    QuestBattleFinishResponse* bare = QuestBattleFinishResponse::CreateFromJson(Reader(Finish("")));
    EXPECT_EQ(bare->get_ClearTime().Time, 0.0f);
    EXPECT_FALSE(bare->get_ClearTime().IsNewRecord);
    // Lists that were not sent are empty and not null, so a count cannot tell a missing list from
    // an empty one. The flags on the next line are what makes that difference visible.
    EXPECT_EQ(bare->get_Teams()->Count() + bare->get_Characters()->Count() + bare->get_Items()->Count(), 0);
    EXPECT_FALSE(bare->HasTeams || bare->HasItems || bare->HasCharacters);

    // Besides the missing required objects, this covers a character result without its "after" and
    // lists of the wrong type. "characters" fails when it is sent as null, although leaving the
    // key out is allowed, as the bare answer shows.
    for (const std::string& answer :
         {std::string(R"({"player":{"id":1}})"), std::string(R"({"clear_time":{}})"),
          Finish(R"("character_result":[{"character_id":3,"before":{}}])"), Finish(R"("teams":{})"),
          Finish(R"("rewards":5)"), Finish(R"("characters":null)")}) {
        SCOPED_TRACE(answer);
        EXPECT_NE(Thrown([&] { QuestBattleFinishResponse::CreateFromJson(Reader(answer)); }), "");
    }
    EXPECT_EQ(QuestBattleContinueResponse::CreateFromJson(Reader(R"({"player":{"id":9}})"))->get_Player()->get_Id(), 9);
    // The continue answer has nothing to fall back on: without a player it is refused.
    EXPECT_NE(Thrown([&] { QuestBattleContinueResponse::CreateFromJson(Reader("{}")); }), "");
}

TEST_F(QuestBattleAnswerTest, ResultModelMapsKindsAndLooksUpItsTextsOnEveryRead) {
    struct Kind {
        const char* text;
        RewardContentType kind;
    };
    // Names are matched by case, and whatever is not recognised becomes Character: "Coin", "bp"
    // and a null alike. A new kind of reward therefore has to be added to the mapping, or it will
    // be treated as a character.
    for (const Kind& k : {Kind{"character", RewardContentType::Character}, Kind{"item", RewardContentType::Item},
                          Kind{"coin", RewardContentType::Coin}, Kind{"friend_point", RewardContentType::FriendPoint},
                          Kind{"common_gold", RewardContentType::CommonGold}, Kind{"ap", RewardContentType::AP},
                          Kind{"Coin", RewardContentType::Character}, Kind{"bp", RewardContentType::Character},
                          Kind{nullptr, RewardContentType::Character}}) {
        EXPECT_EQ(ResultReward::GetContentType(k.text ? S(k.text) : nullptr), k.kind) << (k.text ? k.text : "null");
    }

    // The quest and its predecessor both point at row 5, so two lookups succeed, and the next
    // quest is left out. The stage missions come once without and once with a reward.
    QuestBattleFinishResponse* finish = QuestBattleFinishResponse::CreateFromJson(Reader(Finish(
        R"("quest_id":5,"prev_quest_id":5,"quest_stage_id":1001,"rewards":[{"content_type":"coin","amount":9}],)"
        R"("stage_missions":[{"m_stage_mission_id":2},{"m_stage_mission_id":3,"reward":{"content_type":"ap"}}],)"
        R"("character_result":[{"before":{"level":1},"after":{"level":2}}],"be_max_level_in_spec_character_ids":[4])")));
    Result* model = Result::Create(finish);
    EXPECT_EQ(model->get_Rewards()->Length(), 1);
    EXPECT_EQ((*model->get_Rewards())[0]->get_ContentType(), RewardContentType::Coin);
    // The finish record's reward without a value turns into a null pointer in the model, so the
    // check a reader needs is a different one here.
    EXPECT_EQ((*model->get_StageMissions())[0]->get_Reward(), nullptr);
    EXPECT_EQ((*model->get_StageMissions())[1]->get_Reward()->get_ContentType(), RewardContentType::AP);
    EXPECT_EQ((*model->get_CharacterResults())[0]->get_After()->get_Level(), 2);
    // Compares the pointers: the model takes over the same list object and makes no copy, so a
    // later change to the list is seen through both.
    EXPECT_EQ(model->get_FirstLvMaxCharacterIds(), finish->get_FirstLvMaxCharacterIds());  // shared
    // The sample stage 1001 rewards item 1 x3 for completing its missions.
    ASSERT_NE(model->get_CompleteReward(), nullptr);
    EXPECT_EQ(model->get_CompleteReward()->get_ContentType(), RewardContentType::Item);
    EXPECT_EQ(model->get_CompleteReward()->get_ContentId(), 1);
    EXPECT_EQ(model->get_CompleteReward()->get_Amount(), 3);
    // The stage id is the one thing changed, to an id for which no completion reward is found. The
    // model then has a null reward and does not fail.
    finish->set_QuestStageId(999);
    EXPECT_EQ(Result::Create(finish)->get_CompleteReward(), nullptr);

    g_selects = 0;
    // Registration affects connections opened from now on, so the count depends on the lookup
    // opening its connection after this line. The cast is needed because SQLite takes the entry
    // point as a plain function pointer without arguments.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&TraceSelects));
    EXPECT_EQ(U(model->get_StageName()), "Fifth Gate");
    const int once = g_selects;
    EXPECT_EQ(U(model->get_StageName()), "Fifth Gate");
    // The registration is global to the process, so it is taken back as soon as the second read is
    // done. Otherwise later connections, in other tests too, would be traced as well.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&TraceSelects));
    // Without this check the next one would also pass if the trace had never run, since 0 equals 2
    // * 0.
    EXPECT_GT(once, 0);
    // The second read runs as many statements as the first, so the name is not kept in the model.
    // This is also why the reads further down notice the database being replaced.
    EXPECT_EQ(g_selects, 2 * once);
    EXPECT_EQ(U(model->get_StageNumber()), "2-3-5");
    EXPECT_EQ(U(model->get_PrevStageNumber()), "2-3-5");
    EXPECT_EQ(U(model->get_NextStageNumber()), "");

    // Without the main-quest table every lookup fails: logged, and read as empty.
    WriteMasterDatabase({modeltest::SampleTable("m_item")});
    // Empties the log first, so that the two fatal lines counted below come from the two reads
    // that follow.
    TakeLoggerLines();
    EXPECT_EQ(U(model->get_StageName()), "");
    EXPECT_EQ(U(model->get_StageNumber()), "");
    const std::vector<std::string> fatal = TakeLoggerLines("Fatal");
    // One fatal line for each of the two failed reads. The test stops here on a wrong count,
    // because the next line looks into the first entry.
    ASSERT_EQ(fatal.size(), 2u);
    EXPECT_NE(fatal[0].find("Exception ["), std::string::npos) << fatal[0];
}

}  // namespace
}  // namespace questbattleanswertest
