// The loading indicator's nesting and fades, its re-creation after its object is destroyed, its silence
// without a prefab, and the layer depths with the shift of a whole tree onto a layer.
#include <gtest/gtest.h>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "game/common/Loading.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/UI/DepthManager.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"

namespace loadingtest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::Loading;
using Vantor::Common::UI::DepthManager;

// A null parent leaves the new object at the root, outside the tree of the other objects.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

class LoadingTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The template is registered before a test body first calls get_Instance, which makes the
        // indicator at once. It stays inactive, so it draws nothing itself.
        prefab_.Reset(Child(nullptr, "Loading"));
        prefab_->SetActive(false);
        prefab_->AddComponent<UIPanel>();
        Vantor::Common::SetScenePrefabForTests(S("Common/Loading"), prefab_.Get());
    }
    void TearDown() override {
        // A test may end with the indicator already destroyed, so it is checked before it is
        // destroyed here. The template is unregistered before its own object goes, which leaves no
        // path answering with a dead prefab.
        if (GameObject* shown = Loading::get_LoadingObjectForTests(); managed::IsAlive(shown))
            MorvaEngine::Object::DestroyImmediate(shown);
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        MorvaEngine::Object::DestroyImmediate(prefab_.Get());
        GameWorldTest::TearDown();
    }
    // Both helpers ask for the current object on each call, so they follow an indicator made
    // again. They dereference it unchecked and need a live object.
    static float Alpha() { return Loading::get_LoadingObjectForTests()->GetComponent<UIPanel>()->get_alpha(); }
    static bool Active() { return Loading::get_LoadingObjectForTests()->get_activeSelf(); }
    managed::Handle<GameObject> prefab_;
};

TEST_F(LoadingTest, ShowsNestUntilEveryShowIsMatched) {
    Loading* loading = Loading::get_Instance();
    ASSERT_NE(Loading::get_LoadingObjectForTests(), nullptr);
    EXPECT_FALSE(Active());  // spawned hidden and transparent
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(loading->get_IsShowing());

    loading->Show();
    loading->Show();
    EXPECT_TRUE(Active());
    // Twenty frames outlast a fade in either direction, so the alpha has reached its end value
    // when it is read.
    Frames(20);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);

    loading->Hide();  // matches the nested Show only
    Frames(20);
    EXPECT_TRUE(loading->get_IsShowing());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);

    // The count goes from 1 to 0 here: IsShowing turns false at once, while the alpha still needs
    // its frames to reach 0.
    loading->Hide();
    EXPECT_FALSE(loading->get_IsShowing());
    Frames(20);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_TRUE(Active());  // transparent, not deactivated

    loading->Hide();  // an unmatched Hide fades again and leaves the count at zero
    EXPECT_EQ(loading->get_NestCountForTests(), 0);
    // If the extra Hide had taken the count to -1, this Show would only bring it back to 0.
    loading->Show();
    Frames(20);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(Loading::get_Instance() == loading);  // the same indicator while its object lives
}

TEST_F(LoadingTest, ADestroyedIndicatorIsMadeAgainWithAZeroCount) {
    Loading* first = Loading::get_Instance();
    first->Show();
    first->Show();
    // The object goes while two shows are open. Had the count of 2 passed to the new indicator,
    // the single Show and Hide below would leave it showing.
    MorvaEngine::Object::DestroyImmediate(Loading::get_LoadingObjectForTests());
    first->Show();  // its object is gone: nothing
    Loading* second = Loading::get_Instance();
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->get_IsShowing());
    EXPECT_EQ(second->get_NestCountForTests(), 0);
    second->Show();
    second->Hide();
    EXPECT_FALSE(second->get_IsShowing());
}

TEST_F(LoadingTest, TheIndicatorSurvivesALevelLoad) {
    Loading::get_Instance()->Show();
    LoadEmptyLevel();
    EXPECT_TRUE(managed::IsAlive(Loading::get_LoadingObjectForTests()));
}

TEST(DepthManagerTest, LayersInFrontToBackOrder) {
    // The constants are bases to which a tree's own panel depths are added, so the gaps are room
    // for those depths: a popup panel of depth 3 lands on 203, still under the 290 of a dragged
    // item.
    EXPECT_EQ(DepthManager::DepthScene, 0);
    EXPECT_EQ(DepthManager::DepthMenuHeader, 5);
    EXPECT_EQ(DepthManager::DepthPopupBackMask, 100);
    EXPECT_EQ(DepthManager::DepthLoginBonusMask, 195);
    EXPECT_EQ(DepthManager::DepthPopup, 200);
    EXPECT_EQ(DepthManager::DepthDragDropItem, 290);
    EXPECT_EQ(DepthManager::DepthPopupFrontMask, 300);
    EXPECT_EQ(DepthManager::DepthPopupHeader, 400);
    EXPECT_EQ(DepthManager::DepthWebViewPopup, 500);
    EXPECT_EQ(DepthManager::DepthCommonPopup, 510);
    EXPECT_EQ(DepthManager::DepthLoading, 600);
    EXPECT_EQ(DepthManager::DepthFade, 700);
}

class DepthShiftTest : public gametest::GameWorldTest {};

TEST_F(DepthShiftTest, AddBaseDepthShiftsEveryPanelOfTheTree) {
    GameObject* root = Child(nullptr, "Popup");
    auto* rootPanel = root->AddComponent<UIPanel>();
    rootPanel->set_depth(1);
    // The tree holds an inactive panel, a panel two levels down under an object that has none, and
    // a negative depth, which is simply added: 200 - 2 = 198.
    GameObject* hidden = Child(root, "Hidden");
    auto* hiddenPanel = hidden->AddComponent<UIPanel>();
    hiddenPanel->set_depth(3);
    hidden->SetActive(false);
    auto* deepPanel = Child(Child(root, "Box"), "Scroll")->AddComponent<UIPanel>();
    deepPanel->set_depth(-2);
    auto* outsidePanel = Child(nullptr, "Outside")->AddComponent<UIPanel>();

    DepthManager::get_Instance()->AddBaseDepth(root, DepthManager::DepthPopup);
    EXPECT_EQ(rootPanel->get_depth(), 201);
    EXPECT_EQ(hiddenPanel->get_depth(), 203);  // a part shown later stays on the layer
    EXPECT_EQ(deepPanel->get_depth(), 198);
    EXPECT_EQ(outsidePanel->get_depth(), 0);
    EXPECT_EQ(DepthManager::get_Instance(), DepthManager::get_Instance());
    // Destroying the root takes its children along; the outside panel hangs under no parent and
    // needs its own call.
    MorvaEngine::Object::DestroyImmediate(root);
    MorvaEngine::Object::DestroyImmediate(outsidePanel->get_gameObject());
}

}  // namespace
}  // namespace loadingtest
