// Localized resource paths and the synchronous resource load through the resource manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GameWorld.h"

namespace commontest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Pellings::CategoryEnum;
using Pellings::LifeTimeEnum;
using Vantor::I18n;

class LocalizedResourceTest : public gametest::GameWorldTest {
  protected:
    // An inactive template with one child, served where the sample data keeps prefabs.
    GameObject* ServePrefab(const char* path) {
        // The child lets a test tell a full copy from a bare one by its child count. The template
        // is inactive, so an active result shows that the load switched the copy on.
        auto* prefab = managed::New<GameObject>(S("Template"));
        auto* child = managed::New<GameObject>(S("Part"));
        child->get_transform()->SetParent(prefab->get_transform(), false);
        prefab->SetActive(false);
        ServeResource(path, prefab);
        return prefab;
    }
    // Looks the item up in the resource database by its full path, language root and type folder
    // included. An item that is absent or carries no lifetime gives -1.
    static LifeTimeEnum StoredLifeTime(const char* path) {
        Pellings::IItem* item = Pellings::ResourceManagerImpl::get_Instance()->DB->Get(S(path));
        auto* timed =
            item != nullptr ? managed::InterfaceCast<Pellings::ILifeTimed>(Pellings::ItemObject(item)) : nullptr;
        return timed != nullptr ? timed->get_LifeTime() : LifeTimeEnum(-1);
    }
    // Inactive objects and templates count as well, so a test compares the difference between two
    // counts and not a count by itself.
    static int32_t ObjectCount() {
        return MorvaEngine::Resources::FindObjectsOfTypeAll(managed::TypeOf<GameObject>())->Length();
    }
    static std::string Failure(System::Exception* e) { return e != nullptr ? U(e->get_Message()) : "<none>"; }
};

TEST_F(LocalizedResourceTest, PathsResolveUnderTheLanguagesRootAndTheTypesFolder) {
    struct Case {
        const char* path;
        System::Type* type;
        const char* expected;
    };
    // The type picks the folder: Prefabs, Texts, Bytes or Textures. "Effects/hit" asked for as a
    // GameObject gains both "Default/" and "Prefabs/", while a path that already has them comes
    // back unchanged, not prefixed twice.
    const Case cases[] = {
        {"Effects/hit", managed::TypeOf<GameObject>(), "Default/Prefabs/Effects/hit"},
        {"Default/Prefabs/Effects/hit", managed::TypeOf<GameObject>(), "Default/Prefabs/Effects/hit"},
        {"Stub/anything", managed::TypeOf<GameObject>(), "Stub/anything"},
        {"Stub/anything", managed::TypeOf<System::Exception>(), "Stub/anything"},  // before any folder check
        {"greeting", managed::TypeOf<System::String>(), "Default/Texts/greeting"},
        {"blob", managed::TypeOf<managed::Array<uint8_t>>(), "Default/Bytes/blob"},
        {"Characters/R/stand", managed::TypeOf<MorvaEngine::Texture2D>(), "Default/Textures/Characters/R/stand"},
        {"stub/lower", managed::TypeOf<GameObject>(), "Default/Prefabs/stub/lower"},  // ordinal, case kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(U(I18n::ResolveResourcesPath(S(c.path), c.type)), c.expected);
    }

    // CatchManaged hands back the raised managed exception, or null when the call returns, so the
    // null check comes before the reads of its type and message.
    System::Exception* noFolder =
        managed::CatchManaged([] { I18n::ResolveResourcesPath(S("x"), managed::TypeOf<System::Exception>()); });
    ASSERT_NE(noFolder, nullptr);
    EXPECT_TRUE(managed::Is<System::InvalidOperationException*>(noFolder));
    EXPECT_EQ(Failure(noFolder), "resource type directory was not defined");

    // The language is changed last, because from here on each resolve in this test fails on the
    // root. GameObject has a folder, so the missing root is the one reason left for the error.
    I18n::set_CurrentLanguage(7);  // a language with no root
    System::Exception* noRoot =
        managed::CatchManaged([] { I18n::ResolveResourcesPath(S("x"), managed::TypeOf<GameObject>()); });
    ASSERT_NE(noRoot, nullptr);
    EXPECT_TRUE(managed::Is<System::InvalidOperationException*>(noRoot));
    EXPECT_EQ(Failure(noRoot), "resources root was not defined");
    // The load raises the same error to its caller instead of answering null.
    System::Exception* loadError = managed::CatchManaged([] { I18n::ResourcesLoad<GameObject>(S("x")); });
    EXPECT_EQ(Failure(loadError), "resources root was not defined");
}

TEST_F(LocalizedResourceTest, APrefabIsSpawnedActiveUnderItsParentAndItsLoadKeptAtLeastMedium) {
    GameObject* prefab = ServePrefab("Default/Prefabs/Fx/hit");
    ServePrefab("Default/Prefabs/Fx/long");
    auto* parent = managed::New<GameObject>(S("Parent"));

    // The caller asks for Short and the store ends up with Medium: a shorter lifetime is raised to
    // that floor, while Never, asked for below, passes through.
    GameObject* spawned = I18n::ResourcesLoad<GameObject>(S("Fx/hit"), parent->get_transform(), CategoryEnum::Default,
                                                          LifeTimeEnum::Short);
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, prefab);
    EXPECT_TRUE(spawned->get_activeSelf());
    EXPECT_EQ(spawned->get_transform()->get_parent(), parent->get_transform());
    EXPECT_EQ(spawned->get_transform()->get_childCount(), 1);
    EXPECT_FALSE(prefab->get_activeSelf());  // the template stays as it was
    EXPECT_EQ(StoredLifeTime("Default/Prefabs/Fx/hit"), LifeTimeEnum::Medium);

    // A path already under the root loads as it is; a longer lifetime is kept.
    GameObject* again = I18n::ResourcesLoad<GameObject>(S("Default/Prefabs/Fx/long"), nullptr, CategoryEnum::Default,
                                                        LifeTimeEnum::Never);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_transform()->get_parent(), nullptr);
    EXPECT_EQ(StoredLifeTime("Default/Prefabs/Fx/long"), LifeTimeEnum::Never);
    // Two loads of one prefab give two instances.
    GameObject* second = I18n::ResourcesLoad<GameObject>(S("Fx/hit"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, spawned);
}

TEST_F(LocalizedResourceTest, APopupScreensPrefabLoadedAheadIsKeptUntilTheLevelChangesAndMadeOnlyWhenOpened) {
    GameObject* prefab = ServePrefab("Default/Prefabs/PopupScenes/QuestWorldMapPopup");
    Pellings::ResourceManager::EnsureCreation();  // the manager's own object, made by the first load
    // The count is taken after the manager exists; otherwise its own object would be added to the
    // difference and the checks below would be off by one.
    const int32_t objects = ObjectCount();
    Vantor::Common::SceneManager::LoadPopupScenePrefab(Vantor::Common::Scenes::QuestWorldMapPopup);
    EXPECT_EQ(StoredLifeTime("Default/Prefabs/PopupScenes/QuestWorldMapPopup"), LifeTimeEnum::OnLevelChange);
    EXPECT_EQ(ObjectCount(), objects);  // loaded, no copy made
    EXPECT_FALSE(prefab->get_activeSelf());

    // The popup's opening finds it loaded: a copy of that prefab, its load then kept as the opening keeps it.
    GameObject* opened = I18n::ResourcesLoad<GameObject>(S("PopupScenes/QuestWorldMapPopup"));
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, prefab);
    EXPECT_EQ(opened->get_transform()->get_childCount(), 1);
    EXPECT_EQ(ObjectCount(), objects + 2);  // the copy and its child
    EXPECT_EQ(StoredLifeTime("Default/Prefabs/PopupScenes/QuestWorldMapPopup"), LifeTimeEnum::Medium);
}

TEST_F(LocalizedResourceTest, TextsAndBytesComeFromTheTextAssetOtherTypesAsLoaded) {
    // Both are served as text assets, and the requested type decides what comes out: the text
    // itself, or its bytes, here two of them for "AB".
    AddTextResources({{"Default/Texts/greeting", "hello\nworld"}, {"Default/Bytes/blob", "AB"}});
    EXPECT_EQ(U(I18n::ResourcesLoad<System::String>(S("greeting"))), "hello\nworld");
    auto* bytes = I18n::ResourcesLoad<managed::Array<uint8_t>>(S("blob"));
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(bytes->Length(), 2);
    EXPECT_EQ((*bytes)[0], 'A');
    EXPECT_EQ((*bytes)[1], 'B');

    // A texture is handed out as the very object that was served, so callers share it; a prefab is
    // copied on each load.
    auto* texture = managed::New<MorvaEngine::Texture2D>(2, 2);
    ServeResource("Default/Textures/Characters/R/stand", texture);
    EXPECT_EQ(I18n::ResourcesLoad<MorvaEngine::Texture2D>(S("Characters/R/stand")), texture);
}

TEST_F(LocalizedResourceTest, AMissingOrMistypedResourceGivesNullAndAnErrorLine) {
    // Reading the log also empties it, so lines from the set-up are dropped here and the two
    // missing resources account for the two errors, one each.
    TakeLoggerLines();
    EXPECT_EQ(I18n::ResourcesLoad<GameObject>(S("Fx/none")), nullptr);
    EXPECT_EQ(I18n::ResourcesLoad<System::String>(S("none")), nullptr);
    std::vector<std::string> errors = TakeLoggerLines("Error");
    EXPECT_EQ(errors.size(), 2u);

    // A text asset where a texture is asked for: the completion's cast fails, is logged by the localizer
    // and the load answers null.
    AddTextResources({{"Default/Textures/notapicture", "text"}});
    EXPECT_EQ(I18n::ResourcesLoad<MorvaEngine::Texture2D>(S("notapicture")), nullptr);
    errors = TakeLoggerLines("Error");
    ASSERT_EQ(errors.size(), 1u);
    // The line has to name both the logger and the exception, which ties it to the failed cast and
    // not to a resource that was not found.
    EXPECT_NE(errors[0].find("Vantor.I18n"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("InvalidCastException"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace commontest
