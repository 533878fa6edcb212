// Map boxes and their pre-decided contents: what a box holds by its content type and item, the soul piece
// assigned to it, the collider and frozen body it gets, breaking once and being gone 2 s later; the drop
// records' master lookups; the present box and soul-piece prefab tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/quest/DropContents.h"
#include "game/battle/quest/DropPrefabPaths.h"
#include "game/battle/quest/MapBox.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace mapboxtest {
namespace {
using gametest::S;
using gametest::U;
using modeltest::Cells;
using modeltest::RowsLike;
using namespace Vantor::Games::QuestBattle::Battle;
using Vantor::Model::BlockBox;
using Vantor::Model::Orvels::MItemSoulPieceCategory;

// The call sits in a namespace-scope initializer, so it runs before main and therefore before a
// fixture is built. The bool exists only to give the call a place to run, hence maybe_unused.
[[maybe_unused]] const bool g_physics = [] {
    gametest::UseGameWorldPhysics();  // boxes carry colliders and bodies
    return true;
}();

// Fixture that writes a small master database before each test and builds boxes by hand. The
// expected ids and rarities in the tests below come from the rows in SetUp, so changing a row
// changes what they must expect.
class MapBoxTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // Item 107 is the one item here that also has a soul-piece category (1). Categories 20 to
        // 22 point at items 201 to 203, which have no m_item row, so those are reached by category
        // id alone. Category 21 has a null size and 22 a type unlike the others, for the prefab
        // table.
        WriteMasterDatabase({
            RowsLike("m_item",
                     {Cells{{"id", "1"}, {"effect_id", "EXP"}}, Cells{{"id", "107"}, {"effect_id", "SOUL_PIECE"}},
                      Cells{{"id", "120"}, {"effect_id", "SPECIAL_SOUL_PIECE"}}}),
            RowsLike("m_item_soul_piece_category",
                     {Cells{{"id", "1"}, {"m_item_id", "107"}, {"type", "atk"}, {"size", "SMALL"}},
                      Cells{{"id", "20"}, {"m_item_id", "201"}, {"type", "def"}, {"size", "LARGE"}},
                      Cells{{"id", "21"}, {"m_item_id", "202"}, {"type", "exp"}, {"size", modeltest::kNull}},
                      Cells{{"id", "22"}, {"m_item_id", "203"}, {"type", "zzz"}, {"size", "LARGE"}}}),
            RowsLike("m_character", {modeltest::Character(5, 4, "")}),
            modeltest::SampleTable("m_constant"),
        });
    }
    // A null type leaves DropContentType null instead of turning it into an empty string, so the
    // "no content type" case differs from an unknown one such as "coin".
    static BlockBox Box(const char* type, int32_t contentId) {
        BlockBox box{};
        box.BoxParameter.DropContentType = type ? S(type) : nullptr;
        box.BoxParameter.ContentId = contentId;
        box.BoxParameter.Amount = 1;
        return box;
    }
    // The Animator is added first, so it is already on the object when MapBox joins it. Start has
    // not run when this returns; a test that needs the collider and body must step a frame.
    MapBox* MakeBox() {
        auto* go = managed::New<MorvaEngine::GameObject>(S("Box"));
        go->AddComponent<MorvaEngine::Animator>();
        return go->AddComponent<MapBox>();
    }
};

// No frame is stepped in this test, so the contents must be settled by the setters themselves,
// before Start.
TEST_F(MapBoxTest, ContentByTypeAndItem) {
    struct Case {
        const char* what;
        const char* type;
        int32_t contentId;
        bool item, bomb, soulpiece;
    };
    // Item 107 yields two records because its effect is SOUL_PIECE and category 1 names it. Item
    // 999 has no row yet still yields an item record, so a non-null dropItem does not prove that
    // the master row exists.
    const Case cases[] = {
        {"a soul-piece item holds both", "item", 107, true, false, true},
        {"a plain item", "item", 1, true, false, false},
        {"an item without a row", "item", 999, true, false, false},
        {"a bomb", "bomb", 0, false, true, false},
        {"coins give an empty box", "coin", 0, false, false, false},
        {"no content type", nullptr, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapBox* box = MakeBox();
        box->set_PreDroppedBox(Box(c.type, c.contentId));
        EXPECT_EQ(box->get_dropItem() != nullptr, c.item);
        EXPECT_EQ(box->get_dropBomb() != nullptr, c.bomb);
        // ASSERT rather than EXPECT, because the block below dereferences the soul piece when one
        // is expected.
        ASSERT_EQ(box->get_DropSoulpiece() != nullptr, c.soulpiece);
        if (c.item) {
            EXPECT_EQ(box->get_dropItem()->MItemId, c.contentId);
        }
        if (c.soulpiece) {
            EXPECT_EQ(box->get_DropSoulpiece()->get_Amount(), 1);
            ASSERT_NE(box->get_DropSoulpiece()->get_ItemSoulPieceCategory(), nullptr);
            EXPECT_EQ(box->get_DropSoulpiece()->get_ItemSoulPieceCategory()->get_Id(), 1);
        }
        MorvaEngine::Object::DestroyImmediate(box->get_gameObject());
    }
    // An assigned soul piece: its category, amount 1.
    MapBox* box = MakeBox();
    Vantor::Model::PreDroppedSoulpieces piece{};
    // This Id is a category id, not an item id: 20 selects the category directly, whose item is
    // 201.
    piece.Id = 20;
    box->set_PreDroppedSoulpieces(piece);
    ASSERT_NE(box->get_DropSoulpiece(), nullptr);
    EXPECT_EQ(box->get_DropSoulpiece()->get_ItemSoulPieceCategory()->get_Id(), 20);
    EXPECT_EQ(box->get_DropSoulpiece()->get_Amount(), 1);
    MorvaEngine::Object::DestroyImmediate(box->get_gameObject());
}

// Breaking has two stages: the hit raises the event and strips the physics parts within the call,
// while the object itself lives on for 2 s.
TEST_F(MapBoxTest, BreaksOnceAndIsGoneTwoSecondsLater) {
    MapBox* box = MakeBox();
    box->set_PreDroppedBox(Box(nullptr, 0));  // an empty box breaks as any other
    MorvaEngine::GameObject* go = box->get_gameObject();
    int destroyed = 0;
    box->OnDestroyed = managed::NewDelegate<MapBox::Destroyed>([&destroyed, box](MapBox* which) {
        EXPECT_EQ(which, box);
        ++destroyed;
    });
    Frame();  // Start
    auto* collider = go->GetComponent<MorvaEngine::BoxCollider>();
    auto* body = go->GetComponent<MorvaEngine::Rigidbody>();
    ASSERT_NE(collider, nullptr);
    ASSERT_NE(body, nullptr);
    // A centre at y 1 with a height of 2 spans 0 to 2, so the box stands on its own origin instead
    // of being sunk halfway into the ground.
    EXPECT_FLOAT_EQ(collider->get_center().y, 1.0f);
    EXPECT_FLOAT_EQ(collider->get_size().y, 2.0f);
    EXPECT_FALSE(body->get_isKinematic());

    // No frame passes between the hits or before the checks, so the guard against a second break
    // and the removal of both components must take effect inside GetDamage.
    box->GetDamage();
    box->GetDamage();  // a second hit in the same step
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(go->GetComponent<MorvaEngine::BoxCollider>(), nullptr);
    EXPECT_EQ(go->GetComponent<MorvaEngine::Rigidbody>(), nullptr);
    Frames(100, 0.0195);  // 1.95 s
    EXPECT_TRUE(managed::IsAlive(go));
    // This brings the total to 1.95 + 0.2 = 2.15 s, past the limit. From here the object is only
    // asked whether it is alive, never dereferenced.
    Frames(10, 0.02);
    EXPECT_FALSE(managed::IsAlive(go));
    EXPECT_EQ(destroyed, 1);
}

// The records are built from ids alone, and a missing row shows up as a null effect id or a rarity
// of 0 instead of a failure.
TEST_F(MapBoxTest, DropRecordsReadTheirMasterRows) {
    auto* item = managed::New<DropItem>(120);
    EXPECT_EQ(U(item->get_ItemEffectId()), "SPECIAL_SOUL_PIECE");
    EXPECT_EQ(item->get_Amount(), 0);
    EXPECT_EQ(managed::New<DropItem>(999)->get_ItemEffectId(), nullptr);
    EXPECT_EQ(managed::New<DropCharacter>(5)->get_Rarity(), 4);
    EXPECT_EQ(managed::New<DropCharacter>(6)->get_Rarity(), 0);
    EXPECT_EQ(DropSoulpiece::GetSoulpieceCategoryId(107), 1);
    // Item 1 has an m_item row but no category refers to it; 0 is the answer for "no category".
    EXPECT_EQ(DropSoulpiece::GetSoulpieceCategoryId(1), 0);
    // Category 99 does not exist, yet the record is created with amount 1, so code using it must
    // check the category for null.
    auto* none = managed::New<DropSoulpiece>(99);
    EXPECT_EQ(none->get_ItemSoulPieceCategory(), nullptr);
    EXPECT_EQ(none->get_Amount(), 1);
}

// Rarities 3 and 5 have their own box, while 0 and 6, outside the usual range, fall back to the
// white one.
TEST_F(MapBoxTest, PresentBoxAndSoulPiecePrefabs) {
    const std::string box = "Default/Prefabs/Effects/Game/Common/Battle/DropItem/ItemBox";
    EXPECT_EQ(U(PresentBoxHelper::GetPresentPrefabPath(3)), box + "Bronze");
    EXPECT_EQ(U(PresentBoxHelper::GetPresentPrefabPath(5)), box + "Gold");
    EXPECT_EQ(U(PresentBoxHelper::GetPresentPrefabPath(6)), box + "White");
    EXPECT_EQ(U(PresentBoxHelper::GetPresentPrefabPath(0)), box + "White");
    struct Case {
        int32_t category;
        const char* number;
        SoulpieceColor color;
    };
    // Type and size together pick the number: atk SMALL gives 005 and def LARGE gives 014. A null
    // size still resolves for exp (019), and the unknown type "zzz" still gets a prefab (007) and
    // the colour green.
    const Case cases[] = {
        {1, "005", SoulpieceColor::Red},
        {20, "014", SoulpieceColor::Blue},
        {21, "019", SoulpieceColor::Yellow},
        {22, "007", SoulpieceColor::Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        MItemSoulPieceCategory* category = MItemSoulPieceCategory::LoadFromPK(c.category);
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(U(SoulpieceHelper::GetSoulpiecePrefabPath(category)),
                  std::string("Effects/Game/Common/Battle/FX_ITM/FX_ITM_") + c.number);
        EXPECT_EQ(SoulpieceHelper::GetSoulpieceColor(category), c.color);
    }
}

}  // namespace
}  // namespace mapboxtest
