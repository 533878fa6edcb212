/*
 * Checks the bundle object by itself: lookup by name and type, the order of its container, a write
 * and read of all its tables, and the loading of preload ranges. Tests fill the public tables by
 * hand and then query the bundle, so no file or stream is involved. Bundles also play the part of
 * ordinary assets, since a bundle is itself a named object. What MakeBundle creates belongs to the
 * fixture and is destroyed after the test.
 */
#include <gtest/gtest.h>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Player/tests/PlayerTestSupport.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"

namespace {

class AssetBundleTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsurePlayerObjectModelForTests(); }
    void TearDown() override {
        for (Morva::Object* object : m_Made) DestroySingleObject(object);
    }
    Morva::AssetBundle* MakeBundle() {
        Morva::AssetBundle* bundle = CreateObject<Morva::AssetBundle>();
        m_Made.push_back(bundle);
        return bundle;
    }
    // With the default index and size the entry has an empty preload range, so a lookup through it
    // depends on the asset reference alone.
    static AssetInfo Info(Morva::Object* asset, int index = 0, int size = 0) {
        AssetInfo info;
        info.asset = asset;
        info.preloadIndex = index;
        info.preloadSize = size;
        return info;
    }
    // Sets the class ID and leaves the matcher at its default, so the query is decided by class;
    // the managed query below does the reverse.
    static AssetTypeQuery Type(int classID) {
        AssetTypeQuery query;
        query.classID = classID;
        return query;
    }
    std::vector<Morva::Object*> m_Made;
};

TEST_F(AssetBundleTest, FreshBundle) {
    Morva::AssetBundle* bundle = MakeBundle();
    EXPECT_EQ(1u, bundle->m_RuntimeCompatibility);
    EXPECT_TRUE(bundle->m_Container.empty());
    EXPECT_EQ(nullptr, bundle->GetMainAsset());
    EXPECT_EQ(kDontSave, bundle->GetHideFlags());
    EXPECT_TRUE(bundle->QueryFixedClassFlag());
}

// Two assets under "hero": a stand-in texture (another named object) and a game object with a
// transform. The name is lower-cased; the type picks the entry or the game object's component.
TEST_F(AssetBundleTest, LookupByLowerCasedNameAndType) {
    Morva::AssetBundle* bundle = MakeBundle();
    Morva::AssetBundle* texture = MakeBundle();
    Morva::GameObject* hero = Morva::CreateGameObjectWithTransform("Hero");
    ASSERT_NE(nullptr, hero);
    // Insertion order matters here: the texture goes in before the game object, and the lookup
    // with class ID 0 below expects the first of the two.
    bundle->m_Container.emplace("hero", Info(texture));
    bundle->m_Container.emplace("hero", Info(hero));
    bundle->m_Container.emplace("Villain", Info(hero));
    bundle->m_Container.emplace("gone", Info(nullptr));

    EXPECT_EQ(hero, bundle->LoadAsset("Hero", Type(Morva::GameObject::kClassID)));
    // Neither "hero" entry is a Transform, so the result has to come from the components of the
    // game object entry.
    EXPECT_EQ(hero->GetTransform(), bundle->LoadAsset("hero", Type(Morva::Transform::kClassID)));
    EXPECT_EQ(texture, bundle->LoadAsset("HERO", Type(Morva::AssetBundle::kClassID)));
    EXPECT_EQ(texture, bundle->LoadAsset("hero", Type(0))) << "Object matches the first entry";
    EXPECT_EQ(nullptr, bundle->LoadAsset("villain", Type(Morva::GameObject::kClassID))) << "keys stored with capitals";
    EXPECT_EQ(nullptr, bundle->LoadAsset("gone", Type(0)));
    EXPECT_EQ(nullptr, bundle->LoadAsset("nobody", Type(0)));
    EXPECT_EQ(nullptr, bundle->LoadAsset("hero", Type(1000))) << "nothing matches";

    // A managed type answers through its matcher.
    AssetTypeQuery managed;
    managed.matches = [](Morva::Object* object, void* wanted) { return object == wanted; };
    managed.userData = hero->GetTransform();
    EXPECT_EQ(hero->GetTransform(), bundle->LoadAsset("hero", managed));
    // The game object did not come from MakeBundle, so TearDown does not know it and the test has
    // to destroy it here.
    DestroyObjectImmediate(hero, true);
}

// Keys sort byte by byte; entries with one key keep their order through a write and a read.
TEST_F(AssetBundleTest, ContainerOrderAndRoundTrip) {
    Morva::AssetBundle* source = MakeBundle();
    Morva::AssetBundle* first = MakeBundle();
    Morva::AssetBundle* second = MakeBundle();
    // Inserted out of order on purpose. Sorted by byte, "B" (0x42) precedes "a" (0x61), and "a"
    // precedes the longer "ab"; the two "a" entries stay as inserted, first and then second.
    source->m_Container.emplace("ab", Info(second));
    source->m_Container.emplace("a", Info(first, 0, 2));
    source->m_Container.emplace("B", Info(first));
    source->m_Container.emplace("a", Info(second, 1, 1));
    std::vector<std::string> keys;
    for (const auto& entry : source->m_Container) keys.push_back(entry.first);
    EXPECT_EQ((std::vector<std::string>{"B", "a", "a", "ab"}), keys);

    // The preload ranges above index this table: (0, 2) covers both objects and (1, 1) just the
    // second.
    source->m_PreloadTable = {PPtr<Morva::Object>(first), PPtr<Morva::Object>(second)};
    source->m_MainAsset = Info(first, 0, 2);
    AssetBundleScriptInfo script;
    script.className = "HeroController";
    script.nameSpace = "Game";
    script.assemblyName = "Assembly-CSharp.dll";
    script.hash = 0xDEADBEEF;
    source->m_ScriptCompatibility.push_back(script);
    source->m_ClassCompatibility = {{1, 0x1111u}, {4, 0x4444u}};
    // Differs from the 1 a fresh bundle starts with, so finding 7 in the copy shows that the value
    // was read and not left at its default.
    source->m_RuntimeCompatibility = 7;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    Morva::AssetBundle* copy = MakeBundle();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    ASSERT_EQ(4u, copy->m_Container.size());
    // Asking for "A" finds the entries stored under "a", because the request is lower-cased first.
    auto range = copy->GetPathRange("A");
    ASSERT_EQ(2, std::distance(range.first, range.second));
    EXPECT_EQ(first->GetInstanceID(), range.first->second.asset.GetInstanceID());
    EXPECT_EQ(second->GetInstanceID(), std::next(range.first)->second.asset.GetInstanceID());
    EXPECT_EQ(2, range.first->second.preloadSize);
    ASSERT_EQ(1u, copy->m_ScriptCompatibility.size());
    EXPECT_EQ("Assembly-CSharp.dll", copy->m_ScriptCompatibility[0].assemblyName);
    EXPECT_EQ(0xDEADBEEFu, copy->m_ScriptCompatibility[0].hash);
    EXPECT_EQ(source->m_ClassCompatibility, copy->m_ClassCompatibility);
    EXPECT_EQ(7u, copy->m_RuntimeCompatibility);
    EXPECT_EQ(first, copy->GetMainAsset());

    TypeTree tree;
    GenerateTypeTree(*copy, tree, 0);
    EXPECT_STREQ("AssetBundle", tree.m_Type.c_str());
    EXPECT_EQ(3, tree.m_Version);

    // A preload range running past the table loads what is there and stops.
    copy->LoadPreloadRange(Info(first, 1, 50));
    // Indices -3 and -2 lie wholly before the table. Nothing is expected of either call except
    // that it returns.
    copy->LoadPreloadRange(Info(first, -3, 2));
}

}  // namespace
