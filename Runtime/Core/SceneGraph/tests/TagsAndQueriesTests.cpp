/*
 * Checks the tag and layer tables, the sorting layers, and the searches over tagged objects and
 * hierarchies. A TagManager is made on first use and put into the global manager slot, so free
 * functions such as StringToTag work on the same object that the tests write to bytes and read
 * back. The hierarchy test builds a small tree with stub components and compares what searches and
 * messages reach. RegisterDefaultTagsAndLayers comes before the lookups that expect built-in
 * names.
 */
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/HierarchyQueries.h"
#include "Runtime/Core/SceneGraph/tests/SceneGraphTestSupport.h"

namespace scenetest {
namespace {

class TagsAndQueriesTest : public SceneGraphTest {
  protected:
    // Empties the global slot before the manager is destroyed, so that nothing finds a freed
    // object through it. Tests that made no manager skip both steps.
    void TearDown() override {
        if (m_Manager != nullptr) {
            SetGlobalManagerAt(kTagManager, nullptr);
            DestroySingleObject(m_Manager);
        }
        SceneGraphTest::TearDown();
    }
    TagManager* Manager() {
        if (m_Manager == nullptr) {
            m_Manager = static_cast<TagManager*>(CreateObjectOfClass(78, 0, MemoryLabel::BaseObject, 0));
            SetGlobalManagerAt(kTagManager, m_Manager);
        }
        return m_Manager;
    }
    TagManager* m_Manager = nullptr;
};

TEST_F(TagsAndQueriesTest, DefaultsAndRegistrationReports) {
    CapturedLog log;
    Manager();
    RegisterDefaultTagsAndLayers();
    EXPECT_EQ(StringToTag("MainCamera"), 5);
    EXPECT_EQ(StringToTag("Nope"), -1);
    EXPECT_EQ(TagToString(6), "Player");
    EXPECT_EQ(TagToString(4), "");
    EXPECT_EQ(StringToLayer("Ignore Raycast"), 2);
    // Layers run from 0 to 31: 3 is valid but unnamed and stays quiet, while 32 is past the end
    // and logs the one message counted below.
    EXPECT_EQ(LayerToString(3), "");
    EXPECT_EQ(LayerToString(32), "");
    EXPECT_EQ(log.Count("Layer index out of bounds"), 1u);
    // A second registration gives the number its name, but the name still leads to the first
    // number: Water stays 4 although layer 9 reads Water too.
    RegisterLayerName(9, "Water");
    EXPECT_EQ(StringToLayer("Water"), 4);
    EXPECT_EQ(LayerToString(9), "Water");
    EXPECT_EQ(log.Count("Default GameObject BitMask: Water already registered"), 1u);
    RegisterTag(20000, "Player");
    EXPECT_EQ(StringToTag("Player"), 6);
    EXPECT_EQ(log.Count("Default GameObject Tag: Player already registered"), 1u);
}

TEST_F(TagsAndQueriesTest, ReadingAndWritingTheManagerKeepsUserTagsLayersAndSortingLayers) {
    TagManager* manager = Manager();
    RegisterDefaultTagsAndLayers();
    RegisterTag(20000, "Enemy");
    RegisterLayerName(3, "Ignored");  // built-in slots are never written from data
    RegisterLayerName(8, "Characters");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*manager, bytes, 0));
    // Registering the defaults drops the user tag, so what is found after the read must come from
    // the bytes.
    RegisterDefaultTagsAndLayers();
    EXPECT_EQ(StringToTag("Enemy"), -1);
    ASSERT_TRUE(ReadObjectFromVector(*manager, bytes, 0));
    EXPECT_EQ(StringToTag("Enemy"), 20000);
    EXPECT_EQ(TagToString(20001), "");  // the trailing empty name
    EXPECT_EQ(StringToTag(""), 20001);
    EXPECT_EQ(StringToLayer("Characters"), 8);
    EXPECT_EQ(LayerToString(3), "");
    ASSERT_EQ(manager->GetSortingLayers().size(), 1u);
    EXPECT_EQ(manager->GetSortingLayers()[0].name, "Default");
    // The second and third writes are compared, with a read between them: that read already meets
    // the empty name at the end and must not add another.
    std::vector<uint8_t> again, third;
    ASSERT_TRUE(WriteObjectToVector(*manager, again, 0));
    ASSERT_TRUE(ReadObjectFromVector(*manager, again, 0));
    ASSERT_TRUE(WriteObjectToVector(*manager, third, 0));
    EXPECT_EQ(third, again);  // no second trailing empty name
}

TEST_F(TagsAndQueriesTest, SortingLayerValuesCountFromTheDefaultLayer) {
    TagManager* manager = Manager();
    RegisterDefaultTagsAndLayers();
    // The written stream ends with a list of one layer: 4 bytes of count, 4 of name length, 8 for
    // Default padded from 7, and 4 for each of the two IDs, 24 in all. Cutting these off makes
    // room for the new list.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*manager, bytes, 0));
    // Replace the sorting-layer list at the end of the stream: Back (7), Default (0), Front (9).
    bytes.resize(bytes.size() - (4 + 8 + 4 + 4 + 4));
    auto put32 = [&](uint32_t v) {
        bytes.insert(bytes.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    // Names are padded with zeros to a multiple of 4 bytes, so Front takes 8 while Back takes 4
    // without padding.
    auto putEntry = [&](const char* name, uint32_t user, uint32_t unique) {
        size_t length = std::strlen(name);
        put32(uint32_t(length));
        bytes.insert(bytes.end(), name, name + length);
        while (bytes.size() % 4) bytes.push_back(0);
        put32(user);
        put32(unique);
    };
    put32(3);
    putEntry("Back", 7, 70);
    putEntry("Default", 0, 0);
    putEntry("Front", 9, 90);
    ASSERT_TRUE(ReadObjectFromVector(*manager, bytes, 0));
    EXPECT_EQ(manager->GetDefaultSortingLayerIndex(), 1);
    // A value is the layer's index less the default's: Back is 0 - 1 = -1 and Front 2 - 1 = 1. The
    // unknown ID 55 falls back to 0. Backwards, value 1 is index 2 with user ID 9, and value 5
    // would be index 6, past the list, so 0 comes back.
    EXPECT_EQ(manager->GetSortingLayerValueFromUniqueID(70), -1);
    EXPECT_EQ(manager->GetSortingLayerValueFromUniqueID(90), 1);
    EXPECT_EQ(manager->GetSortingLayerValueFromUniqueID(55), 0);
    EXPECT_EQ(manager->GetSortingLayerUserIDFromValue(1), 9u);
    EXPECT_EQ(manager->GetSortingLayerUserIDFromValue(5), 0u);
}

bool CameraEnabled(Component* camera) { return std::string(camera->GetName()) != "Disabled"; }

TEST_F(TagsAndQueriesTest, TagSearchesAndTheMainCamera) {
    EXPECT_EQ(Morva::FindGameObjectWithTag(0), nullptr);
    EXPECT_EQ(Morva::FindGameObjectWithTag(-1), nullptr);
    GameObject* disabled = Make("Disabled");
    GameObject* enabled = Make("Enabled");
    Attach<20>(disabled);
    Component* camera = Attach<20>(enabled);
    disabled->SetTag(kMainCameraTag);
    enabled->SetTag(kMainCameraTag);
    EXPECT_EQ(Morva::FindGameObjectWithTag(kMainCameraTag), disabled);
    std::vector<GameObject*> tagged;
    Morva::FindGameObjectsWithTag(kMainCameraTag, tagged);
    EXPECT_EQ(tagged, (std::vector<GameObject*>{disabled, enabled}));
    // The query calls the first camera disabled, so the search has to go on to the second although
    // both objects carry the tag. It is set globally and is put back to null below.
    Morva::SetBehaviourEnabledQuery(CameraEnabled);
    EXPECT_EQ(Morva::FindMainCamera(), camera);
    Morva::SetBehaviourEnabledQuery(nullptr);
}

TEST_F(TagsAndQueriesTest, HierarchyCollectionsAndMessagesToActiveObjects) {
    GameObject* root = Make("Root");
    GameObject* a = Make("A", root);
    GameObject* b = Make("B", a);
    Component* rootLight = Attach<108>(root);
    Component* bLight = Attach<108>(b);
    Component* canvas = Attach<223>(root);
    Component* nearCanvas = Attach<223>(b);

    DynamicArray<Component*> found;
    Morva::CollectComponentsInChildren(*root, false, 8, found);  // Behaviours
    // The root's light and canvas come first and then B's, which puts B's light at index 2.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], rootLight);
    EXPECT_EQ(found[2], bLight);
    EXPECT_EQ(Morva::FindComponentInParents(*b, 223), nearCanvas);
    EXPECT_EQ(Morva::FindComponentInParents(*a, 223), canvas);

    root->SetActive(false);
    DynamicArray<Component*> none;
    Morva::CollectComponentsInChildren(*root, false, 108, none);
    EXPECT_TRUE(none.empty());
    DynamicArray<Component*> all;
    Morva::CollectComponentsInChildren(*root, true, 108, all);
    EXPECT_EQ(all.size(), 2u);
    DynamicArray<Component*> exact;
    Morva::CollectComponentsOfExactClassInHierarchy(*root, 4, exact);
    EXPECT_EQ(exact.size(), 3u);
    root->SetActive(true);

    MessageData data;
    // With A off, B under it is inactive too and Root alone hears the message. With A on again
    // Root and B make two; A carries no attached component that could record one.
    a->SetActive(false);
    Events().clear();
    Morva::SendMessageToActiveGameObjects(kLayersChanged, data);
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnLayersChanged:Root"}));
    a->SetActive(true);
    Events().clear();
    Morva::SendMessageToActiveGameObjects(kLayersChanged, data);
    EXPECT_EQ(CountEvents("OnLayersChanged"), 2u);
    EXPECT_EQ(TagFromScriptingString("MainCamera"), StringToTag("MainCamera"));
}

}  // namespace
}  // namespace scenetest
