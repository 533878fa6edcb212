// Enemy, boss and boss-AI rows: every column in its place, the stage state an enemy copy carries on its own,
// the rewards on a stage in single precision, the attack figures and hit areas (no query for an unused
// attack), the species codes and the obtainable-thing answers, a boss's level and element per load, and
// the AI plan's fallback to the default row.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"
#include "testsupport/ManagedText.h"

namespace enemyrecordtest {
namespace {
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Vantor::Common::CharacterElementType;
using Vantor::Model::IObtainableThings;
using Vantor::Model::ObtainableThingsKind;
using Vantor::Model::SizeKind;
using Cell = std::optional<std::string>;
using Cells = std::map<std::string, Cell>;
using IntList = System::Collections::Generic::List<int32_t>;

// The table as the sample describes its columns, with these rows (a column a row leaves out is NULL).
MasterTable DescribedTable(const std::string& name, const std::vector<Cells>& rows) {
    // The descriptions are read once, on the first call, and kept for the later ones, so a failed
    // read reports its error only in the test that made that call.
    static const std::vector<MasterTable> schema = [] {
        std::vector<MasterTable> tables;
        std::string error;
        EXPECT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        return tables;
    }();
    for (const MasterTable& described : schema) {
        if (described.name != name) continue;
        MasterTable table{name, described.columns, {}};
        for (const Cells& cells : rows) {
            std::vector<Cell> row;
            // Cells are matched by column name and laid out in the described order, so a caller
            // may give them in any order. A key that names no column is dropped without a failure:
            // a misspelt name in a test shows up only as a NULL in the column it meant.
            for (const auto& column : table.columns) {
                auto it = cells.find(column.name);
                row.push_back(it == cells.end() ? std::nullopt : it->second);
            }
            table.rows.push_back(std::move(row));
        }
        return table;
    }
    // The failure is recorded but doesn't stop the test, which goes on with an empty table; look
    // at this message before any later one.
    ADD_FAILURE() << "no described table " << name;
    return {};
}

// Every column its own value (texts "t<column>", numbers the column's position), so one read from the
// wrong place shows; the expected text form beside it.
Cells Distinct(const std::string& table, int32_t id, const char* recordName, std::string* text) {
    // The first column takes the given id, the others their zero-based position: column 19 of
    // m_enemy is REAL and becomes "19.5", column 43 is TEXT and becomes "t43". The text is built
    // in the same loop, so values and expectation can't drift apart when columns are added.
    Cells cells;
    *text = std::string(recordName) + "(";
    const MasterTable described = DescribedTable(table, {});
    for (size_t i = 0; i < described.columns.size(); ++i) {
        const auto& column = described.columns[i];
        // The id has to be zero or more, because the conditional brings it to the unsigned type of
        // i before it is turned into text.
        std::string value = column.type == "TEXT" ? "t" + std::to_string(i) : std::to_string(i == 0 ? id : i);
        if (column.type == "REAL") value += ".5";
        cells[column.name] = value;
        std::string property;
        bool upper = true;
        // Underscores are dropped and the character after each is raised, so "movement_speed"
        // gives "MovementSpeed".
        for (char c : column.name) {
            if (c == '_') {
                upper = true;
                continue;
            }
            property += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
        // A digit takes the raised place without changing, which leaves the letter after it small:
        // "resource_3d_id" comes out as "Resource3dId", while the record prints "Resource3DId".
        if (property.find("3d") != std::string::npos) property.replace(property.find("3d"), 2, "3D");
        *text += property + "=" + value + ",";
    }
    *text += ")";
    return cells;
}

// A small enemy for tests that care about a few columns: exp 10 and coin 5 are the figures the
// reward checks count from. Columns named neither here nor in the overrides end up NULL through
// DescribedTable.
Cells EnemyRow(int32_t id, std::initializer_list<std::pair<const std::string, Cell>> overrides = {}) {
    Cells row{{"id", std::to_string(id)},
              {"resource_3d_id", "ZK_0001"},
              {"model_species", "HUM"},
              {"collision_size", "0.5"},
              {"m_attack_collision_id1", "1"},
              {"exp", "10"},
              {"coin", "5"}};
    // Assignment lets an override replace a default as well as add a column, and an empty Cell
    // turns a default into NULL.
    for (const auto& [column, value] : overrides) row[column] = value;
    return row;
}

// Order and repeats are kept as given, which the test of repeated ids relies on.
IntList* IdsOf(std::initializer_list<int32_t> values) {
    auto* list = managed::New<IntList>();
    for (int32_t v : values) list->Add(v);
    return list;
}

using managedtest::U;

class EnemyRecordTest : public MasterDataTest {};

TEST_F(EnemyRecordTest, EnemiesReadEveryColumnAndStartWithNoStageState) {
    std::string expected;
    const Cells row = Distinct("m_enemy", 7, "MEnemy", &expected);
    WriteMasterDatabase({DescribedTable("m_enemy", {row})});
    MEnemy* enemy = MEnemy::LoadFromPK(7);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(U(enemy->ToString()), expected);  // the stage state is not part of it
    // rfind with start 0 can match only at the beginning, so a result of 0 means "starts with";
    // the exception checks use the same form. The written-out start also checks Distinct itself,
    // whose name conversion would otherwise be compared with nothing but the record.
    EXPECT_EQ(expected.rfind("MEnemy(Id=7,Memo=t1,Resource3DId=t2,Variation=t3,MovementSpeed=4,", 0), 0u);
    EXPECT_DOUBLE_EQ(enemy->get_CollisionSize(), 19.5);
    EXPECT_EQ(U(enemy->get_AtkStatusEffect3Params()), "t43");

    // None of these come from the row: level, element and size have starting values of their own.
    // With no coefficient set, the rewards equal the plain columns, exp at position 46 and coin at
    // 47.
    EXPECT_EQ(enemy->get_Level(), 0);
    EXPECT_EQ(enemy->get_CharacterElementType(), CharacterElementType::None);
    EXPECT_EQ(enemy->get_Size(), SizeKind::Small);
    EXPECT_EQ(enemy->get_ExpOnStage(), 46);
    EXPECT_EQ(enemy->get_CoinOnStage(), 47);
    // A key with no row gives null here, whereas LoadFromIds throws for one.
    EXPECT_EQ(MEnemy::LoadFromPK(8), nullptr);
}

TEST_F(EnemyRecordTest, LoadFromIdsHandsOutOneCopyPerId) {
    WriteMasterDatabase({DescribedTable("m_enemy", {EnemyRow(5), EnemyRow(3), EnemyRow(4)})});

    // Id 3 is asked for twice and must come back as two objects, so the list has three entries for
    // two different rows.
    auto* enemies = MEnemy::LoadFromIds(IdsOf({3, 3, 5}));
    ASSERT_EQ(enemies->Count(), 3);
    MEnemy* first = enemies->get_Item(0);
    MEnemy* second = enemies->get_Item(1);
    EXPECT_EQ(first->get_Id(), 3);
    EXPECT_EQ(second->get_Id(), 3);
    EXPECT_EQ(enemies->get_Item(2)->get_Id(), 5);
    EXPECT_NE(first, second);
    // Changing one of the twins shows that level and coefficient belong to the object: the first
    // gives 10 x 2.0 = 20, the second stays at level 0 and 10.
    first->set_Level(12);
    first->UpdateExpCoefficient(2.0f);
    EXPECT_EQ(second->get_Level(), 0);
    EXPECT_EQ(second->get_ExpOnStage(), 10);
    EXPECT_EQ(first->get_ExpOnStage(), 20);
    EXPECT_EQ(first->get_Resource3DId(), second->get_Resource3DId());  // texts are shared

    // An empty request is valid and gives an empty list, not null.
    EXPECT_EQ(MEnemy::LoadFromIds(IdsOf({}))->Count(), 0);
    // A missing id fails the whole call, found ids included.
    EXPECT_EQ(Thrown([] {
                  MEnemy::LoadFromIds(IdsOf({3, 99}));
              }).rfind("System.Collections.Generic.KeyNotFoundException", 0),
              0u);
    EXPECT_EQ(Thrown([] { MEnemy::LoadFromIds(nullptr); }).rfind("System.ArgumentNullException", 0), 0u);
}

TEST_F(EnemyRecordTest, ShallowCopyKeepsTheStageState) {
    WriteMasterDatabase({DescribedTable("m_enemy", {EnemyRow(3)})});
    MEnemy* enemy = MEnemy::LoadFromPK(3);
    ASSERT_NE(enemy, nullptr);
    // Every piece of stage state is moved off its starting value first; a copy that began afresh
    // from the row would otherwise pass the checks below.
    enemy->set_Level(40);
    enemy->set_CharacterElementType(CharacterElementType::Def);
    enemy->set_Size(SizeKind::Large);
    enemy->UpdateExpCoefficient(1.5f);
    enemy->UpdateCoinCoefficient(0.5f);

    MEnemy* copy = enemy->ShallowCopy();
    ASSERT_NE(copy, enemy);
    EXPECT_EQ(U(copy->ToString()), U(enemy->ToString()));
    EXPECT_EQ(copy->get_Level(), 40);
    EXPECT_EQ(copy->get_CharacterElementType(), CharacterElementType::Def);
    EXPECT_EQ(copy->get_Size(), SizeKind::Large);
    // Exp is 10 x 1.5 = 15 and coin is 5 x 0.5 = 2.5, rounded up to 3, so both coefficients went
    // along with the copy.
    EXPECT_EQ(copy->get_ExpOnStage(), 15);
    EXPECT_EQ(copy->get_CoinOnStage(), 3);
    // The copy is separate from then on: a level set on it doesn't reach the enemy it came from.
    copy->set_Level(1);
    EXPECT_EQ(enemy->get_Level(), 40);
}

TEST_F(EnemyRecordTest, RewardsOnAStageAreSinglePrecisionCeilings) {
    struct Case {
        int32_t value;
        float coefficient;
        int32_t onStage;
    };
    // Rounding is towards positive infinity, so 4.5 gives 5 but -3.5 gives -3. 1.2f lies slightly
    // above 1.2, and 100 times it lands just above 120 in single precision, hence 121. 16777217 is
    // 2^24 + 1, which a float can't hold, so even a coefficient of 1 yields 16777216.
    const Case cases[] = {
        {5, 0.5f, 3},   {3, 1.5f, 5},  {100, 1.2f, 121},           {100, 1.0f, 100},         {0, 3.0f, 0},
        {7, -0.5f, -3}, {10, 0.0f, 0}, {16777217, 1.0f, 16777216}, {INT_MAX, 2.0f, INT_MIN},  // beyond int32: the
                                                                                              // lowest int32, as the
                                                                                              // managed conversion
                                                                                              // gives
    };
    for (const Case& c : cases) {
        // Built directly, with no database. The arguments follow the column order, and the last
        // two are exp and coin; both get the same value so that one expected figure serves for the
        // two rewards.
        auto* enemy = managed::New<MEnemy>(1, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           nullptr, 0.0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, 0, 0, 0, 0, nullptr, 0, 0,
                                           nullptr, 0, 0, 0, 0, nullptr, 0, 0, nullptr, 0, 0, c.value, c.value);
        enemy->UpdateExpCoefficient(c.coefficient);
        enemy->UpdateCoinCoefficient(c.coefficient);
        EXPECT_EQ(enemy->get_ExpOnStage(), c.onStage) << c.value << " x " << c.coefficient;
        EXPECT_EQ(enemy->get_CoinOnStage(), c.onStage) << c.value << " x " << c.coefficient;
    }
}

TEST_F(EnemyRecordTest, AttackFiguresAndHitAreas) {
    // Enemy 1 has id 0 for all three hit areas, the value that marks attacks 2 and 3 as unused.
    // The figures are stored in hundredths: a range of 250 reads as 2.5.
    WriteMasterDatabase(
        {DescribedTable("m_enemy", {EnemyRow(1, {{"atk_range", "250"},
                                                 {"atk_magnification1", "100"},
                                                 {"atk_magnification2", "120"},
                                                 {"atk_magnification3", "33"},
                                                 {"m_attack_collision_id1", "0"},
                                                 {"m_attack_collision_id2", "0"},
                                                 {"m_attack_collision_id3", "0"}}),
                                    EnemyRow(2, {{"m_attack_collision_id2", "4"}, {"m_attack_collision_id3", "9"}})})});
    MEnemy* enemy = MEnemy::LoadFromPK(1);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->get_AttackRange(), 2.5f);
    EXPECT_EQ(enemy->get_AttackMagnification1(), 1.0f);
    // The comparison is exact, and 120 and 33 are the telling values: multiplying them by 0.01f
    // gives the neighbouring float, while 100 would come to 1.0 either way.
    EXPECT_EQ(enemy->get_AttackMagnification2(), 120.0f / 100.0f);  // a division, not a product with 0.01
    EXPECT_EQ(enemy->get_AttackMagnification3(), 33.0f / 100.0f);

    // The database has no hit-area table: an unused attack 2 or 3 asks nothing, attack 1 asks even for id 0.
    EXPECT_EQ(enemy->get_AttackCollision2(), nullptr);
    EXPECT_EQ(enemy->get_AttackCollision3(), nullptr);
    // Which error comes doesn't matter; that there is one shows the query was made against the
    // absent table.
    EXPECT_NE(Thrown([enemy] { enemy->get_AttackCollision1(); }), "");

    // Unlike the enemy rows, these cells are placed by position, so the fifteen values of a row
    // have to stay in step with the fifteen column names.
    MasterTable collisions{"m_attack_collision", {}, {}};
    for (const char* c :
         {"id", "memo", "range_type", "shape_type", "collision_radius", "collision_angle", "belt_shape_width",
          "belt_shape_length", "circle_shape_distance", "projectile_type", "projectile_width", "projectile_length",
          "projectile_speed", "projectile_time", "projectile_impact_radius"})
        collisions.columns.push_back({c, std::string(c) == "memo" ? "TEXT" : "INTEGER"});
    // Rows 0 and 4 exist and 9 doesn't: 0 proves that attack 1 treats zero as an ordinary key, and
    // 9 is the used id that leads nowhere.
    for (const char* id : {"0", "4"})
        collisions.rows.push_back({id, "hit", "1", "1", "100", "90", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    WriteMasterDatabase(
        {DescribedTable("m_enemy", {EnemyRow(1, {{"m_attack_collision_id1", "0"}}),
                                    EnemyRow(2, {{"m_attack_collision_id2", "4"}, {"m_attack_collision_id3", "9"}})}),
         collisions});
    MAttackCollision* zero = MEnemy::LoadFromPK(1)->get_AttackCollision1();
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->get_Id(), 0);
    MEnemy* two = MEnemy::LoadFromPK(2);
    ASSERT_NE(two->get_AttackCollision2(), nullptr);
    EXPECT_EQ(two->get_AttackCollision2()->get_Id(), 4);
    EXPECT_NE(two->get_AttackCollision2(), two->get_AttackCollision2());  // a new query at every read
    EXPECT_EQ(two->get_AttackCollision3(), nullptr);                      // no row 9
}

TEST_F(EnemyRecordTest, SpeciesCodesAndObtainableThingAnswers) {
    // The resource id is the third argument and the species the nineteenth. A null pointer is
    // passed on as a null string, which keeps "no species" apart from the empty one.
    auto enemy = [](const char* species, const char* resource) {
        return managed::New<MEnemy>(1, nullptr, resource ? System::String::New(resource) : nullptr, nullptr, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, species ? System::String::New(species) : nullptr, 0.0,
                                    0, 0, 0, 0, nullptr, 0, 0, nullptr, 0, 0, 0, 0, nullptr, 0, 0, nullptr, 0, 0, 0, 0,
                                    nullptr, 0, 0, nullptr, 0, 0, 0, 0);
    };
    struct Case {
        const char* species;
        bool hum, zor, yul, wix, jeb, fub;
    };
    // Letter case is ignored but the whole code has to match: "HUMA" and " HUM" fail, so neither a
    // prefix test nor trimming would do. Empty and null species answer false to all six questions
    // without an exception.
    const Case cases[] = {
        {"hum", true, false, false, false, false, false},   {"Hum", true, false, false, false, false, false},
        {"HUM", true, false, false, false, false, false},   {"HUMA", false, false, false, false, false, false},
        {" HUM", false, false, false, false, false, false}, {"zOr", false, true, false, false, false, false},
        {"YUL", false, false, true, false, false, false},   {"wix", false, false, false, true, false, false},
        {"Jeb", false, false, false, false, true, false},   {"FUB", false, false, false, false, false, true},
        {"", false, false, false, false, false, false},     {nullptr, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        MEnemy* e = enemy(c.species, "ZK");
        // A std::string can't be made from a null pointer, so the null case needs a name of its
        // own for the messages.
        const std::string name = c.species ? c.species : "null";
        EXPECT_EQ(e->get_IsModelSpeciesHum(), c.hum) << name;
        EXPECT_EQ(e->get_IsModelSpeciesZor(), c.zor) << name;
        EXPECT_EQ(e->get_IsModelSpeciesYul(), c.yul) << name;
        EXPECT_EQ(e->get_IsModelSpeciesWix(), c.wix) << name;
        EXPECT_EQ(e->get_IsModelSpeciesJeb(), c.jeb) << name;
        EXPECT_EQ(e->get_IsModelSpeciesFub(), c.fub) << name;
    }

    MEnemy* e = enemy("HUM", "ZK_0001_Boss");
    // Both pointers refer to one object, so what is set through the enemy has to show through the
    // interface, and the other way round.
    IObtainableThings* thing = e;
    // The resource id is given in lower case, though the column holds "ZK_0001_Boss".
    EXPECT_EQ(U(thing->get_ResourceId()), "zk_0001_boss");
    EXPECT_EQ(U(enemy("HUM", nullptr)->get_ResourceId()), "");
    EXPECT_EQ(thing->get_ObtainableThingsKind(), ObtainableThingsKind::QuestEnemy);
    EXPECT_EQ(thing->get_Rarity(), 0);
    // The end of the sprite name follows the element at the time of the read: 0 while it is None,
    // 3 once it is Atk.
    EXPECT_EQ(U(thing->get_BackgroundSpriteName()), "zk_frame_bgelement_0");
    e->set_CharacterElementType(CharacterElementType::Atk);
    EXPECT_EQ(U(thing->get_BackgroundSpriteName()), "zk_frame_bgelement_3");
    thing->set_Size(SizeKind::Large);
    EXPECT_EQ(e->get_Size(), SizeKind::Large);
}

TEST_F(EnemyRecordTest, EachBossLoadKeepsItsOwnLevelAndElement) {
    std::string expected;
    const Cells row = Distinct("m_boss", 1001, "MBoss", &expected);
    // The three rows differ only in id and m_character_id_base, which is 4 (its position), 0 and
    // -1, so the playable answer can depend on nothing else.
    Cells own = row;
    own["id"] = "1002";
    own["m_character_id_base"] = "0";
    Cells negative = row;
    negative["id"] = "1003";
    negative["m_character_id_base"] = "-1";
    WriteMasterDatabase({DescribedTable("m_boss", {row, own, negative})});

    MBoss* boss = MBoss::LoadFromPK(1001);
    MBoss* again = MBoss::LoadFromPK(1001);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(boss, again);
    EXPECT_EQ(U(boss->ToString()), expected);
    // A boss starts at level 1, where an enemy starts at 0.
    EXPECT_EQ(boss->get_Level(), 1);
    EXPECT_EQ(boss->CharacterElementType, CharacterElementType::None);
    // Only the first of two loads of the same row is changed; the second keeping its values shows
    // that loads don't share an instance.
    boss->UpdateLevel(30);
    boss->CharacterElementType = CharacterElementType::Crt;
    EXPECT_EQ(boss->get_Level(), 30);
    EXPECT_EQ(again->get_Level(), 1);
    EXPECT_EQ(again->CharacterElementType, CharacterElementType::None);

    EXPECT_TRUE(boss->get_IsPlayableCharacter());  // m_character_id_base 4
    EXPECT_FALSE(MBoss::LoadFromPK(1002)->get_IsPlayableCharacter());
    // A negative base id counts as playable too: the test is "not zero", not "greater than zero".
    EXPECT_TRUE(MBoss::LoadFromPK(1003)->get_IsPlayableCharacter());
    EXPECT_EQ(MBoss::LoadFromPK(1), nullptr);
}

TEST_F(EnemyRecordTest, BossAiFallsBackToTheDefaultPlan) {
    std::string expected;
    const Cells row = Distinct("m_boss_ai", 1001, "MBossAi", &expected);
    // The default row is a copy with another id, so the id alone tells which of the two a load
    // returned.
    Cells fallback = row;
    fallback["id"] = std::to_string(MBossAi::DefaultAi);
    WriteMasterDatabase({DescribedTable("m_boss_ai", {row, fallback})});

    MBossAi* own = MBossAi::Load(1001);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->get_Id(), 1001);
    EXPECT_EQ(U(own->ToString()), expected);
    EXPECT_EQ(own->get_Attack3StatusEffectParams(), 27);  // a number here, a text in the enemy row
    // None of these ids has a row, and zero and negative ones take the same way to the default
    // plan as an ordinary missing id.
    for (int32_t id : {0, 5, -1}) {
        MBossAi* ai = MBossAi::Load(id);
        ASSERT_NE(ai, nullptr) << id;
        EXPECT_EQ(ai->get_Id(), 99999) << id;
    }

    // With the default row gone, a missing id gives null instead of an exception, so a caller of
    // Load still has to expect null. A plan with its own row loads as before.
    WriteMasterDatabase({DescribedTable("m_boss_ai", {row})});
    EXPECT_EQ(MBossAi::Load(5), nullptr);
    EXPECT_EQ(MBossAi::LoadFromPK(0), nullptr);
    ASSERT_NE(MBossAi::Load(1001), nullptr);
}

}  // namespace
}  // namespace enemyrecordtest
