// Attack and hit-area rows: the stored hundredths and milliseconds as the battle's figures (single-precision
// divisions), the descriptions a row of each range type gives, the behaviour model, the group loads that
// leave out attacks without a hit area, and the hit area loaded on first read or attached by the battle.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MCharacterAttack.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/AttackBehaviorModel.h"
#include "platform/managed/List.h"

namespace attackrecordtest {
namespace {
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using Vantor::Model::Orvels::AttackRangeType;
using Vantor::Model::Orvels::ImpactType;
using Vantor::Model::Orvels::MAttackCollision;
using Vantor::Model::Orvels::MCharacterAttack;
using Vantor::Model::Orvels::ShapeType;
using Cell = std::optional<std::string>;
using IntList = System::Collections::Generic::List<int32_t>;

// Each row needs fifteen cells in the order of the names below. Every column but memo is an
// INTEGER, so the text cells are stored as numbers.
MasterTable Collisions(std::vector<std::vector<Cell>> rows) {
    MasterTable table{"m_attack_collision", {}, std::move(rows)};
    for (const char* c :
         {"id", "memo", "range_type", "shape_type", "collision_radius", "collision_angle", "belt_shape_width",
          "belt_shape_length", "circle_shape_distance", "projectile_type", "projectile_width", "projectile_length",
          "projectile_speed", "projectile_time", "projectile_impact_radius"})
        table.columns.push_back({c, std::string(c) == "memo" ? "TEXT" : "INTEGER"});
    return table;
}

// id, group, collision id, magnification, can_chase, heal type, heal value, buff effect time.
std::vector<Cell> Attack(int id, int group, int collision, int magnification = 100, int canChase = 0, int healType = 0,
                         int healValue = 0, int buffTime = 0) {
    // The cells follow the column order in Attacks. Those without a parameter are fixed: attack
    // number, weapon attribute and do_down 1, weight 150, and the buff values 20, 10 and 5.
    auto s = [](int v) { return Cell(std::to_string(v)); };
    return {s(id),  "attack",    s(group),     s(1),  s(1),  s(collision), s(magnification), s(1), s(canChase),
            s(150), s(healType), s(healValue), s(20), s(10), s(5),         s(buffTime)};
}

// Sixteen columns, in the order in which Attack lists its cells; a change to one needs the same
// change to the other.
MasterTable Attacks(std::vector<std::vector<Cell>> rows) {
    MasterTable table{"m_character_attack", {}, std::move(rows)};
    for (const char* c : {"id", "memo", "group_id", "atk_number", "weapon_attribute", "m_attack_collision_id",
                          "atk_magnification", "do_down", "can_chase", "weight", "heal_type", "heal_value",
                          "buff_atk_value", "buff_def_value", "buff_crt_value", "buff_effect_time"})
        table.columns.push_back({c, std::string(c) == "memo" ? "TEXT" : "INTEGER"});
    return table;
}

IntList* Ints(std::initializer_list<int32_t> values) {
    auto* list = managed::New<IntList>();
    for (int32_t v : values) list->Add(v);
    return list;
}

// Joins the ids in list order, so an expected text checks the order and the absence of repeats as
// well as which records came back. It reads the list directly, so an empty result has to be an
// empty list, not null.
template <class T>
std::string Ids(System::Collections::Generic::List<T*>* records) {
    std::string ids;
    for (int32_t i = 0; i < records->Count(); ++i)
        ids += (i ? "," : "") + std::to_string(records->get_Item(i)->get_Id());
    return ids;
}

// A NULL cell, which is not the same as the text "0".
const Cell N = std::nullopt;

class AttackRecordTest : public MasterDataTest {};

TEST_F(AttackRecordTest, StoredFiguresBecomeTheBattlesDescriptions) {
    WriteMasterDatabase({Collisions({
        {"1", "fan", "1", "1", "150", "90", N, N, N, N, N, N, N, N, N},
        {"2", "belt", "1", "2", N, N, "80", "5", N, N, N, N, N, N, N},
        {"3", "circle", "1", "3", "250", N, N, N, "120", N, N, N, N, N, N},
        {"4", "empty fighting", "1", N, N, N, N, N, N, N, N, N, N, N, N},
        {"5", "bolt", "2", N, N, N, N, N, N, "2", "40", "5", "1200", "1500", "100"},
        {"6", "bolt without type", "2", N, N, N, N, N, N, N, N, N, N, N, N},
        {"7", "neither", "3", "1", "150", "90", N, N, N, "1", "40", N, N, N, N},
    })});
    // The expected figures after conversion. A zero stands for each cell that is NULL in the row:
    // the fan has no width, the circle no angle.
    struct Fighting {
        int id;
        int shape;
        float radius;
        int angle;
        float width, length, distance;
    };
    // A belt length of 5 hundredths: 5 / 100 in single precision, which 5 × 0.01 misses by its last bit.
    for (const Fighting& f : {Fighting{1, 1, 1.5f, 90, 0, 0, 0}, Fighting{2, 2, 0, 0, 0.8f, 5.0f / 100.0f, 0},
                              Fighting{3, 3, 2.5f, 0, 0, 0, 1.2f}, Fighting{4, 0, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(f.id);
        MAttackCollision* row = MAttackCollision::LoadFromPK(f.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->get_AttackRangeType(), AttackRangeType::Fighting);
        EXPECT_EQ(row->get_Projectile(), nullptr);
        auto* d = row->get_Fighting();
        // The range type alone brings a description: row 4 has nothing else filled in, and still
        // gives one with shape 0 and zeros throughout.
        ASSERT_NE(d, nullptr);
        EXPECT_NE(d, row->get_Fighting());  // built per call
        EXPECT_EQ(int(d->get_ShapeType()), f.shape);
        // The floats are compared exactly, not within a tolerance, so a different way of dividing
        // shows up even when it is off by one bit.
        EXPECT_EQ(d->get_Radius(), f.radius);
        EXPECT_EQ(d->get_Angle(), f.angle);
        EXPECT_EQ(d->get_Width(), f.width);
        EXPECT_EQ(d->get_Length(), f.length);
        EXPECT_EQ(d->get_Distance(), f.distance);
    }
    EXPECT_NE(5.0f / 100.0f, 5.0f * 0.01f);  // the case above tells the two apart

    MAttackCollision* bolt = MAttackCollision::LoadFromPK(5);
    EXPECT_EQ(bolt->get_Fighting(), nullptr);
    auto* p = bolt->get_Projectile();
    ASSERT_NE(p, nullptr);
    // Lengths and speeds divide by 100, the time by 1000: width 40 gives 0.4, speed 1200 gives 12,
    // and 1500 milliseconds give 1.5.
    EXPECT_EQ(p->get_Width(), 0.4f);
    EXPECT_EQ(p->get_Length(), 5.0f / 100.0f);
    EXPECT_EQ(p->get_Speed(), 12.0f);
    EXPECT_EQ(p->get_Time(), 1.5f);
    EXPECT_EQ(p->get_ImpactType(), ImpactType::Shave);
    EXPECT_EQ(p->get_ImpactRadius(), 1.0f);
    auto* plain = MAttackCollision::LoadFromPK(6)->get_Projectile();
    // A NULL projectile type reads as Continue, where type 2 above gives Shave.
    EXPECT_EQ(plain->get_ImpactType(), ImpactType::Continue);
    EXPECT_EQ(plain->get_Time(), 0.0f);
    // This row has both fan and projectile cells filled, but its range type is 3. The type
    // decides, not the cells, so neither description is built.
    MAttackCollision* neither = MAttackCollision::LoadFromPK(7);
    EXPECT_EQ(neither->get_Fighting(), nullptr);
    EXPECT_EQ(neither->get_Projectile(), nullptr);

    // The repeated 5 gives one record and the unknown 99 none. Row 7 is loaded like the rest,
    // although it describes no hit area.
    EXPECT_EQ(Ids(MAttackCollision::LoadFromIds(Ints({5, 5, 7, 99}))), "5,7");
    EXPECT_EQ(Ids(MAttackCollision::LoadFromIds(Ints({}))), "");
}

TEST_F(AttackRecordTest, TheBehaviourModelReadsHundredthsAndPercents) {
    // The first attack has can_chase 2, so a check for exactly 1 would fail below. The second has
    // a magnification of 5, the figure for which dividing by 100 and multiplying by 0.01 differ.
    WriteMasterDatabase({Attacks({Attack(1, 1, 1, 250, 2, 1, 3050, 5000), Attack(2, 1, 1, 5, 0)})});
    Vantor::Model::AttackBehaviorModel* b = MCharacterAttack::LoadFromPK(1)->get_Behavior();
    EXPECT_EQ(b->get_Magnification(), 2.5f);
    EXPECT_EQ(b->get_DoDown(), 1);
    EXPECT_TRUE(b->get_CanChase());
    EXPECT_EQ(b->get_Weight(), 1.5f);
    EXPECT_EQ(b->get_HealType(), Vantor::Model::HealType::MySelf);
    // A stored 3050 is 30.5 after division by 100, as with the magnification, 250 to 2.5, and the
    // weight, 150 to 1.5.
    EXPECT_EQ(b->get_HealValue(), 30.5f);
    EXPECT_EQ(b->get_BuffAtkVal(), 20);
    EXPECT_EQ(b->get_BuffDefVal(), 10);
    EXPECT_EQ(b->get_BuffCrtVal(), 5);
    // Passed on in its stored unit: 5000 stays 5000, while a projectile's time is divided.
    EXPECT_EQ(b->get_BuffTimeVal(), 5000);
    Vantor::Model::AttackBehaviorModel* slight = MCharacterAttack::LoadFromPK(2)->get_Behavior();
    EXPECT_EQ(slight->get_Magnification(), 5.0f / 100.0f);
    EXPECT_FALSE(slight->get_CanChase());
}

TEST_F(AttackRecordTest, GroupLoadsLeaveOutAttacksWithoutAHitArea) {
    WriteMasterDatabase({Attacks(
        {Attack(1, 10, 1), Attack(2, 10, 0), Attack(3, 10, 2), Attack(4, 20, 3), Attack(5, 30, 0), Attack(6, 0, 4)})});
    // Group 10 has three attacks, but attack 2 has collision id 0, which means no hit area.
    EXPECT_EQ(Ids(MCharacterAttack::LoadFromGroupId(10)), "1,3");
    // The group exists, but its only attack has no hit area, so the list is empty.
    EXPECT_EQ(Ids(MCharacterAttack::LoadFromGroupId(30)), "");
    // Group 10 is named twice and its attacks still come once. Attack 2 is left out here too.
    EXPECT_EQ(Ids(MCharacterAttack::LoadFromGroupIds(Ints({10, 20, 10}))), "1,3,4");
    EXPECT_EQ(Ids(MCharacterAttack::LoadFromGroupIds(Ints({0}))), "6");  // a group-0 row does exist here
    EXPECT_EQ(Ids(MCharacterAttack::LoadFromGroupIds(Ints({}))), "");
}

TEST_F(AttackRecordTest, AHitAreaIsLoadedOnFirstReadUnlessTheBattleAttachedOne) {
    // Attack 1 refers to hit area 7 and attack 2 to hit area 8. The first database holds only 8
    // and the second only 7, so each read shows whether it came from the file or from the record.
    const MasterTable attacks = Attacks({Attack(1, 10, 7), Attack(2, 10, 8)});
    WriteMasterDatabase({attacks, Collisions({{"8", "fan", "1", "1", "100", "60", N, N, N, N, N, N, N, N, N}})});
    MCharacterAttack* first = MCharacterAttack::LoadFromPK(1);
    MCharacterAttack* second = MCharacterAttack::LoadFromPK(2);
    EXPECT_EQ(first->get_Collision(), nullptr);  // no row 7 yet: asked again next time
    MAttackCollision* eight = second->get_Collision();
    ASSERT_NE(eight, nullptr);
    // The same two attack objects live on over the new file. The first had found nothing and must
    // ask again; the second had found its row and must not.
    WriteMasterDatabase({attacks, Collisions({{"7", "belt", "1", "2", N, N, "50", "200", N, N, N, N, N, N, N}})});
    ASSERT_NE(first->get_Collision(), nullptr);
    EXPECT_EQ(first->get_Collision()->get_Id(), 7);
    EXPECT_EQ(second->get_Collision(), eight);  // kept: row 8 is gone from the file now
    // Attached by the battle: returned as set, with no query (the table is gone).
    WriteMasterDatabase({attacks});
    // The first attack has kept row 7 since its read above, so passing it on needs no table
    // either. The value set replaces the row 8 that the second attack had loaded.
    second->set_Collision(first->get_Collision());
    EXPECT_EQ(second->get_Collision()->get_Id(), 7);
}

}  // namespace
}  // namespace attackrecordtest
