// The quest battle controller on the sample's quest 1 (stage 1101: blocks 1001, 1002, 1003): the resumable
// progress tied to its play (a foreign stage or play, or a block the stage lacks, starts fresh and drops
// both keys; its own resumes at the block with the obtained drops left out and keeps both keys), the
// load lists without repeats, the status names, the end point ignored while enemies live, and the goal
// arrow hidden near its target and in boss blocks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/TagManager.h"
#include "game/battle/hud/NavigatorArrow.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/User.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/QuestStage.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"

namespace questbattlecontrollertest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Prefs = Vantor::Common::PlayerPrefsManager;
using Vantor::Games::QuestBattle::QuestBattleController;
using Vantor::Menus::Quest::QuestRecords;

// Every test gets a freshly built controller that is switched off, so progress moves only when a
// test calls a method itself. The preferences, the quest records and the managers' lists are
// reached through statics, so whatever a test puts there has to be cleared by the fixture or by
// that test.
class QuestBattleControllerTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // A negative result means the tag is not registered yet. The check lets SetUp run once per
        // test without registering the same tag twice.
        if (StringToTag("QuestBattleResult") < 0) RegisterTag(kFirstUserTag + 50, "QuestBattleResult");
        std::vector<masterdatatest::MasterTable> tables;
        for (const char* name :
             {"m_constant", "m_quest_stage", "m_main_quest", "m_main_quest_section", "m_quest_block",
              "m_quest_block_assignment", "m_quest_block_event", "m_quest_block_barricade", "m_enemy", "m_boss",
              "m_boss_ai", "m_map_model", "m_map_camera", "m_map_decoration_model", "m_quest_box_model",
              "m_stage_mission", "m_character_theater"})
            tables.push_back(modeltest::SampleTable(name));
        tables.push_back(SampleData::RawImageTableColumns());
        // The hook sits between building the rows and writing them, the one moment when a derived
        // fixture can change master data before anything reads it. It is called from SetUp and not
        // from a constructor, so the override of the derived class is the one that runs.
        EditTables(tables);
        WriteMasterDatabase(tables);
        Vantor::Common::User::set_CanUseExCount(0);
        controller_ = managed::New<GameObject>(S("Controller"))->AddComponent<QuestBattleController>();
        controller_->set_enabled(false);  // no scene parameter here: the tests drive it
        TakeLoggerLines();                // the battle scene's manager prefabs this world lacks
        players_ = managed::New<GameObject>(S("Players"))->AddComponent<Vantor::Managers::PlayablesManager>();
        controller_->playablesManager = players_;
        controller_->questType = S("Main");
        // The order matters from here: the block sequence comes from the stage and the current
        // block from the sequence, so all three agree on the first block, 1001, at index 0.
        controller_->questStage = Vantor::Model::QuestStage::GetById(1101, S("Main"));
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body, so
        // no test runs on a null stage.
        ASSERT_NE(controller_->questStage, nullptr);
        controller_->questBlockSequence = controller_->questStage->GetSequence();
        controller_->actualBlock = controller_->questBlockSequence->GetCurrent();
        controller_->stageId = 1101;
        // Together with stage 1101 this is the identity a stored snapshot is matched against; the
        // tests for a foreign snapshot change one of the two numbers.
        controller_->playLogId = 77;
        auto* drops = managed::New<QuestBattleController::EnemyDropList>();
        // Three drops, so that the obtained one, 12, lies in the middle: taking it out must leave
        // 11 and 13 in their order. The content ids follow from the drop ids, 111 to 113.
        for (int id : {11, 12, 13}) {
            Vantor::Model::PreEnemyDroppedContents drop{};
            drop.DropId = id;
            drop.ContentType = S("item");
            drop.ContentId = 100 + id;
            drop.Amount = 1;
            drops->Add(drop);
        }
        controller_->preEnemyDroppedContents = drops;
        controller_->preDroppedSoulpieces = managed::New<QuestBattleController::SoulpieceList>();
        // Both keys are removed so that a test finds only the progress it wrote itself. A leftover
        // snapshot for stage 1101 and play 77 would otherwise resume in a test that expects none.
        Prefs::DeleteKey(S(Prefs::PrefsQuestRecordSnapshot));
        Prefs::DeleteKey(S(Prefs::PrefsQuestPlayable));
    }
    void TearDown() override {
        // The records are one shared instance, so a block index or an obtained drop would carry
        // over into the next test. They are reset before the base class takes its world down.
        QuestRecords::get_Instance()->Reset();
        MasterGameWorldTest::TearDown();
    }
    // A test's own change to the sample's rows, before the database is written.
    virtual void EditTables(std::vector<masterdatatest::MasterTable>&) {}
    // The snapshot a block change of this play writes at block `index` with the drop 12 obtained.
    void WriteSnapshotAt(int32_t index) {
        QuestRecords* records = QuestRecords::get_Instance();
        records->Reset();
        // Only the records advance; the controller's own block sequence stays where it was. With
        // index 2 the loop moves twice, from block 0 to block 2. An index of 3 goes past the
        // stage's last block on purpose.
        for (int32_t i = 0; i < index; ++i) records->MoveNextBlock();
        records->AddItem(12);
        // The controller stamps its present stageId and playLogId into the snapshot, so a test
        // that wants a foreign one sets those fields before calling this helper.
        controller_->WriteSnapshot();
        // Empties the live records again, so an index or a drop seen after a resume can only have
        // come from the stored snapshot.
        records->Reset();
    }
    static bool Has(const char* key) { return Prefs::HasKey(S(key)); }
    // Keeps the order of the list, so a comparison with the result checks the order as well as the
    // contents.
    std::vector<int32_t> DropIds() {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < controller_->preEnemyDroppedContents->Count(); ++i)
            ids.push_back(controller_->preEnemyDroppedContents->get_Item(i).DropId);
        return ids;
    }

    QuestBattleController* controller_ = nullptr;
    Vantor::Managers::PlayablesManager* players_ = nullptr;
};

// The play's answer in the battle's bag serves that battle alone: as the battle goes, the bag lets go of its party,
// friend, drops and buffs (the ids stay), unless it already holds the next battle's party.
TEST_F(QuestBattleControllerTest, TheBagLetsGoOfTheBattlesInputsAsTheBattleGoesUnlessTheyAreTheNextOnes) {
    using Vantor::Common::SceneManager;
    using Vantor::Common::Scenes;
    using Party = managed::Array<Vantor::Model::CharacterModel*>;
    const char* const inputs[] = {"characters",
                                  "following_friend",
                                  "pre_dropped_boxes",
                                  "pre_enemy_dropped_contents",
                                  "pre_dropped_soul_pieces",
                                  "used_buff_items"};
    // The loop value is also the expected answer below: with false each of the six keys must be
    // gone, with true each must still be there.
    for (bool nextBattlesParty : {false, true}) {
        SCOPED_TRACE(nextBattlesParty ? "the bag holds the next battle's party" : "the bag holds this battle's");
        // Starts each round with a new bag, so keys kept or dropped in the first round can't
        // decide the second.
        SceneManager::ResetForTests();
        Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle);
        Party* party = Party::New(1);
        bag->Set<int32_t>("stage_id", 1101);
        // Both arrays have one slot and are left unfilled, so nothing but the identity of the
        // array tells the next battle's party from this one's.
        bag->Set<System::Object*>("characters", nextBattlesParty ? Party::New(1) : party);
        bag->Set<System::Object*>("following_friend", managed::New<System::Object>());
        bag->Set<Vantor::Model::PreDroppedBoxes>("pre_dropped_boxes", Vantor::Model::PreDroppedBoxes{});
        bag->Set<System::Object*>("pre_enemy_dropped_contents", managed::New<QuestBattleController::EnemyDropList>());
        bag->Set<System::Object*>("pre_dropped_soul_pieces", managed::New<QuestBattleController::SoulpieceList>());
        bag->Set<System::Object*>("used_buff_items", managed::New<System::Object>());
        auto* battle = managed::New<GameObject>(S("Battle"))->AddComponent<QuestBattleController>();
        battle->set_enabled(false);
        // The battle holds the same array object that the bag holds in the first round; this is
        // what marks the bag's inputs as its own.
        battle->characters = party;
        // The immediate form destroys the object within the call, so the bag can be checked on the
        // next lines without running a frame.
        MorvaEngine::Object::DestroyImmediate(battle->get_gameObject());
        TakeLoggerLines();
        for (const char* key : inputs) EXPECT_EQ(bag->Contains(S(key)), nextBattlesParty) << key;
        // The id survives in both rounds, which shows that the inputs are taken out one by one and
        // the bag is not simply emptied.
        EXPECT_EQ(bag->Get<int32_t>("stage_id", 0), 1101);
    }
    SceneManager::ResetForTests();
}

TEST_F(QuestBattleControllerTest, ItsOwnSnapshotResumesAtTheBlockWithoutTheObtainedDropsAndKeepsBothKeys) {
    // Index 2 is the last of the stage's three blocks, so the resume has to move past two of them.
    WriteSnapshotAt(2);
    ASSERT_TRUE(Has(Prefs::PrefsQuestRecordSnapshot));
    ASSERT_TRUE(Has(Prefs::PrefsQuestPlayable));
    const std::string written = U(Prefs::GetBinaryString(S(Prefs::PrefsQuestRecordSnapshot), nullptr));
    // The stored text must carry both ids, since they tie the progress to its play when it is read
    // back.
    EXPECT_NE(written.find("\"stage_id\":1101"), std::string::npos) << written;
    EXPECT_NE(written.find("\"play_log_id\":77"), std::string::npos) << written;
    EXPECT_NE(U(Prefs::GetBinaryString(S(Prefs::PrefsQuestPlayable), nullptr)).find("\"play_log_id\":77"),
              std::string::npos);

    // Until this call the sequence stands at block 0 and the records are empty, so each value
    // checked below is the work of the resume.
    controller_->QuestProgressResume();
    EXPECT_TRUE(controller_->isResumeQuest);
    EXPECT_TRUE(controller_->hasPlayedStartCutIn);
    // The position is kept in three places that must agree after a resume: the sequence's index,
    // the controller's current block and the records' index. Index 2 of 1001, 1002, 1003 is block
    // 1003.
    EXPECT_EQ(controller_->questBlockSequence->GetCurrentBlockIndex(), 2);
    EXPECT_EQ(controller_->actualBlock->get_Id(), 1003);
    EXPECT_EQ(QuestRecords::get_Instance()->get_CurrentBlockIndex(), 2);
    EXPECT_EQ(DropIds(), (std::vector<int32_t>{11, 13}));
    // A crash while the block loads resumes it again: both keys stay until the next block change or the end.
    controller_->UpdatePlayable();
    EXPECT_TRUE(Has(Prefs::PrefsQuestRecordSnapshot));
    EXPECT_TRUE(Has(Prefs::PrefsQuestPlayable));
}

TEST_F(QuestBattleControllerTest, ASnapshotOfAnotherPlayOrBeyondTheStageStartsFreshAndIsDropped) {
    // Each row differs from the controller's own identity, stage 1101 and play 77, or from its
    // valid block indexes, 0 to 2, in exactly one respect, so a failure points at the one check
    // that missed it.
    struct Case {
        const char* name;
        int32_t stageId;
        int32_t playLogId;
        int32_t index;
    };
    const Case cases[] = {
        {"another stage", 1001, 77, 1},
        {"another play of the stage", 1101, 78, 1},
        {"a block the stage lacks", 1101, 77, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The controller takes on the foreign identity only while the snapshot is written and gets
        // its own back before resuming.
        controller_->stageId = c.stageId;
        controller_->playLogId = c.playLogId;
        WriteSnapshotAt(c.index);
        controller_->stageId = 1101;
        controller_->playLogId = 77;
        // The rounds share one controller, so the sequence and the resume flag go back to their
        // starting values; otherwise a wrong resume in one round would also fail the next.
        controller_->questBlockSequence->Reset();
        controller_->isResumeQuest = false;
        controller_->QuestProgressResume();
        EXPECT_FALSE(controller_->isResumeQuest);
        EXPECT_EQ(controller_->questBlockSequence->GetCurrentBlockIndex(), 0);
        EXPECT_EQ(QuestRecords::get_Instance()->get_CurrentBlockIndex(), 0);
        // The rejected snapshot lists drop 12 as obtained, yet all three drops remain: nothing
        // from it may be applied before it is refused.
        EXPECT_EQ(DropIds(), (std::vector<int32_t>{11, 12, 13}));
        EXPECT_FALSE(Has(Prefs::PrefsQuestRecordSnapshot));
        EXPECT_FALSE(Has(Prefs::PrefsQuestPlayable));
    }
}

TEST_F(QuestBattleControllerTest, ASnapshotWrittenWithoutTheIdsResumesAsItStands) {
    QuestRecords* records = QuestRecords::get_Instance();
    records->MoveNextBlock();
    // Stores the records' own JSON directly and bypasses the controller's WriteSnapshot, which is
    // what adds the stage and play ids. One block move makes the index 1, hence block 1002 below.
    Prefs::SetBinaryString(S(Prefs::PrefsQuestRecordSnapshot), records->ToJson());
    records->Reset();
    controller_->QuestProgressResume();
    EXPECT_TRUE(controller_->isResumeQuest);
    EXPECT_EQ(controller_->actualBlock->get_Id(), 1002);
}

TEST_F(QuestBattleControllerTest, LoadListsKeepTheFirstOfEachPath) {
    QuestBattleController::StringList* maps = controller_->GetRequiredMaps();
    std::vector<std::string> paths;
    for (int32_t i = 0; i < maps->Count(); ++i) paths.push_back(U(maps->get_Item(i)));
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths[0], "Maps/MAP_001/MAP_001_pfb") << "the first block's map first";
    // Compares each pair once, so a repeat is found even when the two entries are not neighbours,
    // as when the first and third block share a map.
    for (size_t i = 0; i < paths.size(); ++i)
        for (size_t k = i + 1; k < paths.size(); ++k) EXPECT_NE(paths[i], paths[k]);
    QuestBattleController::StringList* models = controller_->GetCharacterResource3dIds();
    std::vector<std::string> ids;
    for (int32_t i = 0; i < models->Count(); ++i) ids.push_back(U(models->get_Item(i)));
    EXPECT_FALSE(ids.empty()) << "the stage's enemy models";
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t k = i + 1; k < ids.size(); ++k) EXPECT_NE(ids[i], ids[k]);
}

// Hostile master data under the first block: its map row without a path (whose getter raises), or a block naming
// a map row that does not exist. The load leaves the map out (reported once, naming the row and column), and the
// block is refused with an error as one whose map does not load: nothing escapes the load, nothing crashes.
struct BadMapCase {
    // One case is one cell to overwrite, found by table, column and row id. The name becomes part
    // of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* table;
    const char* column;
    const char* rowId;
    const char* value;  // null: NULL
    // Text that must turn up in exactly one warning line. Null means that the case expects no
    // particular warning, and the check that the map's path is left out is skipped as well.
    const char* warning;
};
class QuestBattleBadMapTest : public QuestBattleControllerTest, public testing::WithParamInterface<BadMapCase> {
  protected:
    // Runs inside the base SetUp, before the database is written, so the controller and its stage
    // are built on the altered rows from the start.
    void EditTables(std::vector<masterdatatest::MasterTable>& tables) override {
        const BadMapCase& c = GetParam();
        for (masterdatatest::MasterTable& table : tables) {
            if (table.name != c.table) continue;
            size_t column = 0;
            while (column < table.columns.size() && table.columns[column].name != c.column) ++column;
            // Stops on a column name the table doesn't have, before the index is used to write
            // past the end of a row.
            ASSERT_LT(column, table.columns.size());
            for (auto& row : table.rows) {
                // The first cell of a row is its id, held as optional text, so the wanted id is
                // compared as a string.
                if (row[0] != std::optional<std::string>(c.rowId)) continue;
                row[column] = c.value != nullptr ? std::optional<std::string>(c.value) : std::nullopt;
            }
        }
    }
};

TEST_P(QuestBattleBadMapTest, TheLoadLeavesTheMapOutAndTheBlockIsRefusedWithoutACrash) {
    const BadMapCase& c = GetParam();
    // Drains what SetUp logged, so the warnings counted later come from the two load rounds alone.
    TakeLoggerLines();
    // The list is read twice because the warning must not repeat: one line per reading would make
    // the count below 2 and not 1.
    for (int round = 0; round < 2; ++round) {
        QuestBattleController::StringList* maps = nullptr;
        // CatchManaged hands back the raised exception, or null if there was none, so an escaping
        // error fails the assertion with its message and does not end the run.
        System::Exception* escaped = managed::CatchManaged([&] { maps = controller_->GetRequiredMaps(); });
        ASSERT_EQ(escaped, nullptr) << U(escaped->get_Message());
        for (int32_t i = 0; c.warning != nullptr && i < maps->Count(); ++i)
            EXPECT_NE(U(maps->get_Item(i)), "Maps/MAP_001/MAP_001_pfb");
    }
    std::vector<std::string> warnings = TakeLoggerLines("Warn");
    if (c.warning != nullptr) {
        size_t said = 0;
        for (const std::string& line : warnings) said += line.find(c.warning) != std::string::npos ? 1 : 0;
        EXPECT_EQ(said, 1u) << "once, however often it is read";
    }

    auto* game = managed::New<GameObject>(S("Game"))->AddComponent<Vantor::Managers::GameManager>();
    TakeLoggerLines();
    // The same bad row now goes through building the map for the first block. Leaving a map out of
    // the load list is tolerated, but a block without its map must raise.
    System::Exception* refused =
        managed::CatchManaged([&] { game->BuildMap(controller_->questStage, controller_->actualBlock, 0); });
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(managed::GetObjectClass(refused)->GetFullName(), "System.NullReferenceException");
    std::vector<std::string> errors = TakeLoggerLines("Error");
    ASSERT_FALSE(errors.empty());
    // Only the last error line is checked, as other errors may be logged before the refusal.
    EXPECT_NE(errors.back().find("the block 1001 has no map path to load"), std::string::npos) << errors.back();
}

// The first case sets the path of map row 1 to NULL; the second points block 1001 at map row 999.
// Both end in the same refusal, but only the first has a warning text to look for.
INSTANTIATE_TEST_SUITE_P(HostileRows, QuestBattleBadMapTest,
                         testing::Values(BadMapCase{"PathNull", "m_map_model", "path", "1", nullptr,
                                                    "m_map_model id 1 column path left out"},
                                         BadMapCase{"MapMissing", "m_quest_block", "model_id", "1001", "999", nullptr}),
                         [](const testing::TestParamInfo<BadMapCase>& info) { return std::string(info.param.name); });

TEST_F(QuestBattleControllerTest, StatusNamesReadTheirExactMemberElseNone) {
    using Vantor::Games::QuestBattle::Battle::StateEffectType;
    // The match is exact and case sensitive: "Brn" gives its member while "brn" falls back to
    // none, as do the empty string, an unknown name and, below, a null string.
    const std::pair<const char*, StateEffectType> cases[] = {
        {"Cnf", StateEffectType::Cnf}, {"Rcv", StateEffectType::Rcv},  {"Brn", StateEffectType::Brn},
        {"", StateEffectType::none},   {"brn", StateEffectType::none}, {"Poison", StateEffectType::none},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(QuestBattleController::GetUseStateEffectType(S(name)), type) << name;
    EXPECT_EQ(QuestBattleController::GetUseStateEffectType(nullptr), StateEffectType::none);
}

TEST_F(QuestBattleControllerTest, TheEndPointIsIgnoredWhileEnemiesLive) {
    auto* enemies = managed::New<GameObject>(S("Enemies"))->AddComponent<Vantor::Managers::EnemiesManager>();
    controller_->enemiesManager = enemies;
    enemies->AllEnemiesKilled = false;
    const int32_t before = controller_->questBlockSequence->GetCurrentBlockIndex();
    controller_->MapEndPointHasBeenReached();
    // Sixty frames give a block change that is started but finishes later the time to show itself;
    // checking right after the call could miss it.
    Frames(60);
    EXPECT_EQ(controller_->questBlockSequence->GetCurrentBlockIndex(), before);
    EXPECT_FALSE(Has(Prefs::PrefsQuestRecordSnapshot)) << "no block change, no snapshot";
}

TEST_F(QuestBattleControllerTest, TheGoalArrowShowsBeyondNineUnitsAndNeverInABossBlock) {
    auto* enemies = managed::New<GameObject>(S("Enemies"))->AddComponent<Vantor::Managers::EnemiesManager>();
    auto* events = managed::New<GameObject>(S("Events"))->AddComponent<Vantor::Managers::EventsManager>();
    auto* bosses = managed::New<GameObject>(S("Bosses"))->AddComponent<Vantor::Managers::BossManager>();
    auto* arrow = managed::New<GameObject>(S("Arrow"))->AddComponent<NavigatorArrow>();
    controller_->enemiesManager = enemies;
    controller_->eventsManager = events;
    controller_->bossManager = bosses;
    controller_->navigatorArrow = arrow;
    // This flag stays true to the end of the test, so living enemies are never the reason for a
    // hidden arrow here.
    enemies->AllEnemiesKilled = true;
    // Cleared with no end point: hidden.
    arrow->set_Show(true);
    controller_->NavigatorArrowRoutine();
    EXPECT_FALSE(arrow->get_Show());
    auto* end = managed::New<GameObject>(S("END POINT BOX"));
    events->set_MainEventBox(end);
    const struct {
        // The positions lie 9, 9.5 and 20 units from the origin. Exactly 9 still hides the arrow,
        // so the limit is exclusive, and the last one shows that distance counts in any direction
        // and not just along +z.
        Vector3 at;
        bool shown;
    } cases[] = {{Vector3{0, 0, 9}, false}, {Vector3{0, 0, 9.5f}, true}, {Vector3{-20, 0, 0}, true}};
    for (const auto& c : cases) {
        end->get_transform()->set_position(c.at);
        controller_->NavigatorArrowRoutine();
        EXPECT_EQ(arrow->get_Show(), c.shown) << c.at.z;
    }
    // Pointing from the end point back to the player, as the arrow's model faces: (20, 0, 0) looks along +x.
    EXPECT_NEAR(arrow->get_Direction().y, 90.0f, 1e-3f);
    auto* boss = managed::New<GameObject>(S("Boss"))->AddComponent<Vantor::Games::QuestBattle::Characters::Enemy>();
    // The end point is still 20 units away, where the arrow has just been shown, so the boss in
    // the list is the only thing that can hide it now.
    Vantor::Managers::BossManager::get_bosses()->Add(boss);
    controller_->NavigatorArrowRoutine();
    EXPECT_FALSE(arrow->get_Show());
    // The list is static and would keep this boss for later tests, which would then run as if in a
    // boss block.
    Vantor::Managers::BossManager::get_bosses()->Clear();
}

TEST_F(QuestBattleControllerTest, TheEndOfTheBossTheaterSetsTheBlocksEnemiesOnThePartyAsTheCutInsEndDoes) {
    // Stage 1002 tells its story before its boss (201); 202 and 204 are other stages' stories.
    controller_->questStage = Vantor::Model::QuestStage::GetById(1002, S("Main"));
    ASSERT_NE(controller_->questStage, nullptr);
    ASSERT_EQ(controller_->questStage->get_MCharacterTheaterIdBeforeBoss1(), 201);
    // Marks the opening cut-in as already played, so that the theater's end is the only event left
    // to set the enemies on the party.
    controller_->hasPlayedStartCutIn = true;
    using Vantor::Games::QuestBattle::Characters::Enemy;
    auto* enemy = managed::New<GameObject>(S("Enemy"))->AddComponent<Enemy>();
    // Switched off so that the enemy's own per-frame work can't find a target; the flag then
    // changes only through the controller.
    enemy->set_enabled(false);
    Vantor::Managers::EnemiesManager::GetEnemies()->Add(enemy);
    struct Case {
        int32_t theater;
        bool found;
    };
    // The foreign stories come first and must leave the flag false; the stage's own story, 201,
    // comes last and must set it.
    for (const Case& c : {Case{202, false}, Case{204, false}, Case{201, true}}) {
        SCOPED_TRACE(c.theater);
        // Cleared before each call, so a flag set by one theater can't pass for the result of the
        // next.
        enemy->IsHasFoundTarget = false;
        controller_->StoryTheaterFinished(c.theater);
        EXPECT_EQ(enemy->IsHasFoundTarget, c.found);
    }
    // Empties the static list so that the enemy doesn't stay behind for other tests.
    Vantor::Managers::EnemiesManager::GetEnemies()->Clear();
}

}  // namespace
}  // namespace questbattlecontrollertest
