/*
 * Checks the path table, the dependency records and the built-in resource table with small assets
 * made in memory. LoadResource and LoadAllResources take no manager argument, so the fixture
 * installs its own manager in the global slot and clears the slot afterwards. Tests fill that
 * manager through AddResource and AddDependencies, then query it directly or through the free
 * functions. The built-in resource test works on a local BuiltinResourceManager instead and
 * creates the persistent manager it needs.
 */
#include <gtest/gtest.h>

#include <set>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Player/tests/PlayerTestSupport.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace {

// Two asset classes on IDs the engine leaves free.
class TestTextureAsset : public NamedObject {
  public:
    static constexpr int kClassID = 201;
    TestTextureAsset(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        // The parent ID given here is what makes a lookup for NamedObject accept this asset as
        // well as one for its own class.
        AddClassToRegistry(kClassID, NamedObject::kClassID, "TestTextureAsset", sizeof(TestTextureAsset),
                           &ProduceObject<TestTextureAsset>, false);
    }
};
// A sibling of the texture class under NamedObject, so neither passes a type test for the other.
class TestMaterialAsset : public NamedObject {
  public:
    static constexpr int kClassID = 202;
    TestMaterialAsset(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, NamedObject::kClassID, "TestMaterialAsset", sizeof(TestMaterialAsset),
                           &ProduceObject<TestMaterialAsset>, false);
    }
};

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsurePlayerObjectModelForTests();
        RegisterTestClass(TestTextureAsset::kClassID, &TestTextureAsset::RegisterClass);
        RegisterTestClass(TestMaterialAsset::kClassID, &TestMaterialAsset::RegisterClass);
        manager = CreateObject<ResourceManager>();
        SetGlobalManagerAt(kResourceManager, manager);
    }
    void TearDown() override {
        // The slot is cleared right after the manager is destroyed, so no later lookup reaches a
        // dead object. The manager is not in the owned list and must stay out of it, or it would
        // be destroyed twice.
        DestroySingleObject(manager);
        SetGlobalManagerAt(kResourceManager, nullptr);
        for (Morva::Object* object : owned) DestroySingleObject(object);
    }
    // TearDown destroys what is made here, so a test must not destroy it itself.
    template <class T>
    T* Make() {
        T* object = CreateObject<T>();
        owned.push_back(object);
        return object;
    }
    ResourceManager* manager = nullptr;
    std::vector<Morva::Object*> owned;
};

TEST_F(ResourcesTest, LoadMatchesTheWholeLowerCasedPathAndTheType) {
    TestTextureAsset* texture = Make<TestTextureAsset>();
    TestMaterialAsset* material = Make<TestMaterialAsset>();
    manager->AddResource("textures/hero", texture->GetInstanceID());
    manager->AddResource("shared", texture->GetInstanceID());
    manager->AddResource("shared", material->GetInstanceID());
    // The key keeps its case as added, while a lookup lowers the request to "upper/case", so the
    // two never compare equal.
    manager->AddResource("Upper/Case", texture->GetInstanceID());

    EXPECT_EQ(LoadResource("Textures/Hero", TestTextureAsset::kClassID), texture);
    // An extension is part of the path: the key has none, so the request with ".png" misses.
    EXPECT_EQ(LoadResource("textures/hero.png", TestTextureAsset::kClassID), nullptr);
    EXPECT_EQ(LoadResource("textures/hero", TestMaterialAsset::kClassID), nullptr);
    // The first entry fails the type test; the second of the same path passes.
    EXPECT_EQ(LoadResource("shared", TestMaterialAsset::kClassID), material);
    // Both entries derive from NamedObject, so the one added first wins.
    EXPECT_EQ(LoadResource("shared", NamedObject::kClassID), texture);
    // Keys that are not lower case can never be found.
    EXPECT_EQ(LoadResource("Upper/Case", TestTextureAsset::kClassID), nullptr);
    EXPECT_EQ(LoadResource("missing", TestTextureAsset::kClassID), nullptr);
}

TEST_F(ResourcesTest, LoadOfAGameObjectAnswersItsComponentOfTheType) {
    Morva::GameObject* gameObject = Morva::CreateGameObjectWithTransform("Prefab");
    // Not created through Make, so it has to be entered by hand for TearDown to destroy it.
    owned.push_back(gameObject);
    manager->AddResource("prefab", gameObject->GetInstanceID());
    EXPECT_EQ(LoadResource("prefab", Morva::GameObject::kClassID), gameObject);
    // The entry itself is a game object; asking for a component class answers the component found
    // on it, and null when it has none of that class.
    EXPECT_EQ(LoadResource("prefab", Morva::Transform::kClassID), gameObject->GetTransform());
    EXPECT_EQ(LoadResource("prefab", TestMaterialAsset::kClassID), nullptr);
}

TEST_F(ResourcesTest, LoadAllKeepsThePathAndWhatLiesUnderIt) {
    TestTextureAsset* texture = Make<TestTextureAsset>();
    // All five keys name the same texture. The results below count entries, not distinct objects,
    // so that texture is returned once per matching key.
    for (const char* path : {"ui", "ui/a", "ui/b/c", "uiextra", "other"})
        manager->AddResource(path, texture->GetInstanceID());
    // "UI" is lowered and takes "ui", "ui/a" and "ui/b/c". "uiextra" starts with the same letters
    // but has no slash after them.
    EXPECT_EQ(LoadAllResources("UI", TestTextureAsset::kClassID).size(), 3u);
    // An empty path is above everything, so all five entries match.
    EXPECT_EQ(LoadAllResources("", TestTextureAsset::kClassID).size(), 5u);
    // With a trailing slash the entry "ui" itself no longer matches, which leaves "ui/a" and
    // "ui/b/c".
    EXPECT_EQ(LoadAllResources("ui/", TestTextureAsset::kClassID).size(), 2u);
    EXPECT_TRUE(LoadAllResources("ui", TestMaterialAsset::kClassID).empty());

    // Covers the edges of the prefix rule: equal strings, a key shorter than the prefix, an empty
    // prefix, a prefix that ends in a slash, and upper case on either side.
    struct Case {
        const char *key, *prefix;
        bool under;
    } cases[] = {{"ui", "ui", true}, {"ui/a", "UI", true},  {"uiextra", "ui", false}, {"u", "ui", false},
                 {"abc", "", true},  {"uix", "ui/", false}, {"ui/x", "ui/", true},    {"Ui", "uI", true}};
    for (const Case& c : cases) EXPECT_EQ(IsPathUnder(c.key, c.prefix), c.under) << c.key << " " << c.prefix;
}

TEST_F(ResourcesTest, DependenciesEndOnCyclesAndCollectWithoutRecords) {
    TestTextureAsset* a = Make<TestTextureAsset>();
    TestTextureAsset* b = Make<TestTextureAsset>();
    TestTextureAsset* lone = Make<TestTextureAsset>();
    // The two records point at each other, so a walk that did not remember visited assets would
    // never end.
    manager->AddDependencies(b->GetInstanceID(), {a->GetInstanceID()});
    manager->AddDependencies(a->GetInstanceID(), {b->GetInstanceID()});
    manager->SortDependencies();
    // Has no expectation of its own: the check is that the call returns despite the cycle.
    manager->PreloadDependencies(a->GetInstanceID());

    std::set<int32_t> collected;
    manager->CollectDependencies(a->GetInstanceID(), collected);
    // The starting asset is part of its own result.
    EXPECT_EQ(collected, (std::set<int32_t>{a->GetInstanceID(), b->GetInstanceID()}));
    collected.clear();
    // An asset without a dependency record still yields itself.
    manager->CollectDependencies(lone->GetInstanceID(), collected);
    EXPECT_EQ(collected, std::set<int32_t>{lone->GetInstanceID()});
}

TEST_F(ResourcesTest, ContainerRoundTripsInMapOrderWithSortedDependencies) {
    manager->AddResource("b", 12);
    manager->AddResource("a", 14);
    manager->AddResource("a", 10);
    // Added as 40 then 20 with no call to SortDependencies; the copy must still find the record of
    // 20 after the round trip.
    manager->AddDependencies(40, {2});
    manager->AddDependencies(20, {4, 6});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*manager, bytes, 0));
    ResourceManager* copy = CreateObject<ResourceManager>();
    owned.push_back(copy);
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    std::vector<std::pair<std::string, int>> entries;
    for (auto range = copy->GetAllEntries(); range.first != range.second; ++range.first)
        entries.emplace_back(range.first->first, range.first->second.GetInstanceID());
    // Keys come out in order, but the two "a" entries stay as added, 14 before 10, and are not
    // sorted by ID.
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"a", 14}, {"a", 10}, {"b", 12}}));
    std::set<int32_t> collected;
    copy->CollectDependencies(20, collected);
    // The asset 20 plus its own record's 4 and 6; nothing from the record of 40 gets in.
    EXPECT_EQ(collected, (std::set<int32_t>{4, 6, 20}));
}

TEST_F(ResourcesTest, BuiltinResourcesAreFoundByNameAndClass) {
    CreatePathNamePersistentManager();
    BuiltinResourceManager builtin;
    builtin.SetResourcePath("Library/morva default resources");
    // Three entries share one name, so only the class can tell them apart.
    builtin.RegisterResource(10102, "Arial.ttf", "Font");
    builtin.RegisterResource(10103, "Arial.ttf", "Texture2D");
    builtin.RegisterResource(10100, "Arial.ttf", "Material");
    builtin.SortResources();
    const auto* font = builtin.FindResource(ClassIDForName("Font"), "Arial.ttf");
    const auto* texture = builtin.FindResource(ClassIDForName("Texture2D"), "Arial.ttf");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(font->instanceID, texture->instanceID);
    EXPECT_EQ(font->localIdentifier, 10102);

    CapturedReports log;
    EXPECT_EQ(builtin.GetResource(ClassIDForName("Material"), "Font.mat"), nullptr);
    // Checked before the next lookup, which does log. A name missing from the table is an ordinary
    // null result.
    EXPECT_TRUE(log.messages.empty());
    // In the table but the file is not there: reported once.
    EXPECT_EQ(builtin.GetResource(ClassIDForName("Font"), "Arial.ttf"), nullptr);
    EXPECT_EQ(log.Count("The resource Arial.ttf could not be loaded from the resource file!"), 1u);
    DestroyPersistentManager();
}

}  // namespace
