// The common thumbnail over fixture prefabs: the holder's prefab by size and cached widget depth, frames and
// element icons by kind and size, an empty background, the quest layout and depth correction in hierarchy
// order.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "game/common/CommonThumbnail.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/ObtainableThings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ManagedText.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace commonthumbnailtest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::CommonThumbnailHolder;
using Vantor::Common::CommonThumbnailView;
using Vantor::Model::ObtainableThingsKind;

using managedtest::U;

// A thing of any kind with no picture to fetch.
class ThingDouble : public System::Object, public Vantor::Model::ObtainableThingsSize {
    MORVA_CLASS_NAMED("CommonTests", ThingDouble, "ThingDouble", System::Object)
  public:
    // The getters hand back the public fields below, so a test shapes a thing by assigning them
    // before it calls Initialize.
    System::String* get_BackgroundSpriteName() const override { return background; }
    ObtainableThingsKind get_ObtainableThingsKind() const override { return kind; }
    int32_t get_Rarity() const override { return rarity; }
    System::String* get_ResourceId() const override { return resourceId; }
    ObtainableThingsKind kind = ObtainableThingsKind::Item;
    int32_t rarity = 0;
    System::String* background = nullptr;
    System::String* resourceId = nullptr;
};
// Declares the interface to the managed runtime as well; the C++ base class alone does not appear
// in the binding.
MORVA_BIND(ThingDouble) { b.Interface<Vantor::Model::IObtainableThings>(); }

// Adds a child object holding one widget and returns the widget. Passing false to SetParent keeps
// the child's local transform as it is. Children line up in the order of the calls, and the depth
// test relies on that order.
template <class W>
W* Part(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    return go->AddComponent<W>();
}

// The view prefab with every part, built inactive as a served prefab is.
GameObject* ViewPrefab(const char* name, CommonThumbnailView::ThumbnailSize size) {
    auto* root = managed::New<GameObject>(S(name));
    root->SetActive(false);
    // The root carries a widget of its own, which comes first when depths are numbered.
    root->AddComponent<UISprite>();
    auto* view = root->AddComponent<CommonThumbnailView>();
    view->size = size;
    // The order of these six parts is part of the fixture: Background, Thumbnail, Frame,
    // EnemyElement, CharacterElement, Mask. Moving one changes the depths expected in
    // QuestLayoutAndDepthsInHierarchyOrder.
    view->background = Part<UITexture>(root, "Background");
    view->thumbnail = Part<UITexture>(root, "Thumbnail");
    view->frame = Part<UISprite>(root, "Frame");
    view->enemyElement = Part<UISprite>(root, "EnemyElement");
    view->characterElement = Part<UISprite>(root, "CharacterElement");
    view->mask = Part<UISprite>(root, "Mask");
    // Both element icons start disabled. Tests that expect no element rely on this state, and so
    // does the one that expects ClearForAnother to bring it back.
    view->enemyElement->set_enabled(false);
    view->characterElement->set_enabled(false);
    return root;
}

// Gives each test a game world with the character master table and three view prefabs served by
// path, one for each holder size used here.
class CommonThumbnailTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        // SetUp runs for every test but the class registration belongs to the whole process, hence
        // the once flag.
        static std::once_flag once;
        std::call_once(once, [] { managed::ClassList<ThingDouble>::Register(managed::GetGameImage()); });
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        // Of the tables read, just m_character is written to the database; it is the one these
        // tests load a record from.
        for (const auto& table : tables)
            if (table.name == "m_character") WriteMasterDatabase({table});
        // The parent of every holder, so destroying it in TearDown removes them all. The handle
        // keeps it reachable between SetUp and TearDown.
        prefabs_.Reset(managed::New<GameObject>(S("Prefabs")));
        // The path without a suffix serves the small size; the other two carry the size in their
        // names. Each prefab's own `size` matches its path, so a holder that loaded the wrong one
        // would show frame names with the wrong ending.
        ServeResource("Default/Prefabs/Common/CommonThumbnail",
                      ViewPrefab("CommonThumbnail", CommonThumbnailView::ThumbnailSize::Small));
        ServeResource("Default/Prefabs/Common/CommonThumbnailMedium",
                      ViewPrefab("CommonThumbnailMedium", CommonThumbnailView::ThumbnailSize::Medium));
        ServeResource("Default/Prefabs/Common/CommonThumbnailQuestSmall",
                      ViewPrefab("CommonThumbnailQuestSmall", CommonThumbnailView::ThumbnailSize::QuestSmall));
    }
    void TearDown() override {
        // Goes before the base class's TearDown, while the world that owns these objects is still
        // up.
        MorvaEngine::Object::DestroyImmediate(prefabs_.Get());
        MasterGameWorldTest::TearDown();
    }
    // Returns a holder whose view is already built, so callers can use get_Thumbnail at once.
    CommonThumbnailHolder* Holder(CommonThumbnailHolder::ThumbnailSize size) {
        auto* go = managed::New<GameObject>(S("Holder"));
        go->get_transform()->SetParent(prefabs_->get_transform(), false);
        // The object is inactive while the component is added and its size set. Otherwise Start
        // could come before the size is known and pick the wrong prefab.
        go->SetActive(false);
        auto* holder = go->AddComponent<CommonThumbnailHolder>();
        holder->size = size;
        go->SetActive(true);  // Start builds the view
        // Start runs with a frame, not inside SetActive, so one frame has to pass before the view
        // exists.
        Frame();
        return holder;
    }
    managed::Handle<GameObject> prefabs_;
};

// Sprite names are put together from the record and the size: rarity 5 in the small view gives
// "thum_frame_5_s", and element 3 gives "ch_element_3_s". QuestSmall shares the medium ending "_m"
// in spite of its name.
TEST_F(CommonThumbnailTest, MasterCharacterFrameAndElementBySize) {
    auto* master = Vantor::Model::Orvels::MCharacter::LoadFromPK(10001);  // rarity 5, element 3
    ASSERT_NE(master, nullptr);
    struct Case {
        CommonThumbnailHolder::ThumbnailSize size;
        const char* frame;
        const char* element;
    };
    for (Case c : {Case{CommonThumbnailHolder::ThumbnailSize::Small, "thum_frame_5_s", "ch_element_3_s"},
                   Case{CommonThumbnailHolder::ThumbnailSize::Medium, "thum_frame_5_m", "ch_element_3_m"},
                   Case{CommonThumbnailHolder::ThumbnailSize::QuestSmall, "thum_frame_5_m", "ch_element_3_m"}}) {
        CommonThumbnailHolder* holder = Holder(c.size);
        // A fatal check, since the lines below use the view without testing it for null.
        ASSERT_NE(holder->get_Thumbnail(), nullptr) << int(c.size);
        holder->Initialize(master);
        CommonThumbnailView* view = holder->get_Thumbnail();
        EXPECT_EQ(U(view->frame->get_spriteName()), c.frame);
        EXPECT_TRUE(view->characterElement->get_enabled());
        EXPECT_EQ(U(view->characterElement->get_spriteName()), c.element);
        EXPECT_FALSE(view->enemyElement->get_enabled());
        // The cast matters: the interface is a base of the record, and its address may differ from
        // the record's own.
        EXPECT_EQ(view->get_Things(), static_cast<Vantor::Model::IObtainableThings*>(master));
        // The view is a direct child of the holder, not of the prefab's former place.
        EXPECT_EQ(view->get_transform()->get_parent(), holder->get_transform());
    }
}

// One view is initialized three times in a row, so each case also shows that nothing of the
// previous kind is left. Item and DropCharacter share the item frame, while QuestEnemy has a frame
// of its own; none of these names contains the rarity.
TEST_F(CommonThumbnailTest, ItemsEnemiesAndDropsTakeTheirFramesAndAnEmptyBackgroundIsHidden) {
    CommonThumbnailHolder* holder = Holder(CommonThumbnailHolder::ThumbnailSize::Medium);
    CommonThumbnailView* view = holder->get_Thumbnail();
    struct Case {
        ObtainableThingsKind kind;
        const char* frame;
    };
    for (Case c : {Case{ObtainableThingsKind::Item, "thum_frame_item_m"},
                   Case{ObtainableThingsKind::DropCharacter, "thum_frame_item_m"},
                   Case{ObtainableThingsKind::QuestEnemy, "zk_frame_m"}}) {
        auto* thing = managed::New<ThingDouble>();
        thing->kind = c.kind;
        // An empty text, not null, is what stands for "no background" here.
        thing->background = S("");
        thing->resourceId = S("0001");
        // Enabled by hand before each Initialize, so that the false expected below must come from
        // this call and not from the round before.
        view->background->set_enabled(true);
        view->Initialize(thing);
        EXPECT_EQ(U(view->frame->get_spriteName()), c.frame) << int(c.kind);
        EXPECT_FALSE(view->background->get_enabled());
        EXPECT_FALSE(view->characterElement->get_enabled());  // not a master record: no element
        EXPECT_FALSE(view->enemyElement->get_enabled());
    }
}

TEST_F(CommonThumbnailTest, AViewClearedForAnotherThingShowsNothingOfTheLastOne) {
    CommonThumbnailHolder* holder = Holder(CommonThumbnailHolder::ThumbnailSize::Small);
    CommonThumbnailView* view = holder->get_Thumbnail();
    // The first thing, a master character: its element shown, its picture and background arrived.
    auto* master = Vantor::Model::Orvels::MCharacter::LoadFromPK(10001);
    ASSERT_NE(master, nullptr);
    holder->Initialize(master);
    ASSERT_TRUE(view->characterElement->get_enabled());
    auto* picture = managed::New<MorvaEngine::Texture2D>(4, 4);
    // Keeps the texture reachable after the view has let go of it.
    managed::Handle<MorvaEngine::Texture2D> kept(picture);
    // Set directly, as if the downloads had finished; the fixture has no pictures to fetch.
    view->thumbnail->set_mainTexture(picture);
    view->background->set_mainTexture(picture);

    // Clears textures, the element icon and its sprite name without needing the next thing, so an
    // old picture cannot show while a new one is awaited.
    view->ClearForAnother();
    EXPECT_EQ(view->thumbnail->get_mainTexture(), nullptr);
    EXPECT_EQ(view->background->get_mainTexture(), nullptr);
    EXPECT_FALSE(view->characterElement->get_enabled());  // as the prefab has it
    EXPECT_EQ(U(view->characterElement->get_spriteName()), "");
    // Then an item without a background: the item's frame, no element, no background.
    auto* item = managed::New<ThingDouble>();
    item->background = S("");
    item->resourceId = S("0002");
    view->Initialize(item);
    EXPECT_EQ(U(view->frame->get_spriteName()), "thum_frame_item_s");
    EXPECT_FALSE(view->characterElement->get_enabled());
    EXPECT_FALSE(view->background->get_enabled());
    // Takes the lines logged along the way out of the log; their content is not checked.
    TakeLoggerLines();
}

TEST_F(CommonThumbnailTest, QuestLayoutAndDepthsInHierarchyOrder) {
    CommonThumbnailHolder* holder = Holder(CommonThumbnailHolder::ThumbnailSize::QuestSmall);
    CommonThumbnailView* view = holder->get_Thumbnail();
    view->mask->get_gameObject()->SetActive(false);  // inactive widgets are renumbered too
    view->SetQuestThumbnail();
    // The quest layout switches off the whole objects of the frame and the character element,
    // unlike the other tests, where the widget alone is disabled.
    EXPECT_FALSE(view->frame->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->characterElement->get_gameObject()->get_activeSelf());
    EXPECT_EQ(view->background->get_pivot(), UIWidgetPivot::TopLeft);
    EXPECT_EQ(view->thumbnail->get_pivot(), UIWidgetPivot::TopLeft);
    // Numbers run on from the root: root 6, Background 7, Thumbnail 8, then Frame, EnemyElement
    // and CharacterElement, and Mask 12. The gap from 8 to 12 shows that hidden widgets still take
    // a number.
    EXPECT_EQ(holder->get_ThumbnailDepth(), 6);  // the root widget first
    EXPECT_EQ(view->background->get_depth(), 7);
    EXPECT_EQ(view->thumbnail->get_depth(), 8);
    EXPECT_EQ(view->mask->get_depth(), 12);
    // The holder's setter reaches the root widget itself, so both ways of reading the depth agree.
    holder->set_ThumbnailDepth(40);
    EXPECT_EQ(holder->get_ThumbnailWidget()->get_depth(), 40);
}

}  // namespace
}  // namespace commonthumbnailtest
