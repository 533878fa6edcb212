// What the play's waits and the screen pictures read of the common popup: it counts as opened only once its
// title and message have come at the end of its growth, not when it first reaches (nearly) full size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/CommonPopup.h"
#include "game/common/PopupButton.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/PlayDriver.h"
#include "tools/sample-behaviours/PlayScript.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace playpopuptest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::CommonPopup;
using Vantor::Common::CommonPopupComponent;

GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

UISprite* Button(GameObject* parent, const char* name) {
    auto* sprite = Child(parent, name)->AddComponent<UISprite>();
    Child(sprite->get_gameObject(), "Label")->AddComponent<UILabel>();
    return sprite;
}

class PlayPopupTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        AddTextResources({{"Default/I18n/common", "ui_close\t閉じる\tClose\n"}});
        CommonPopup::ResetForTests();
        // The box as its prefab lays it out (an inactive template), served where the game loads it from.
        GameObject* root = Child(nullptr, "CommonPopup");
        root->SetActive(false);
        root->AddComponent<UIPanel>();
        auto* box = root->AddComponent<CommonPopupComponent>();
        GameObject* container = Child(root, "Container");
        box->containerPanel = container->AddComponent<UIPanel>();
        box->dialogTitle = Child(container, "Title")->AddComponent<UILabel>();
        box->titleIndex = Child(container, "TitleFrame");
        GameObject* scroll = Child(container, "Scroll");
        scroll->AddComponent<UIPanel>();
        box->dialogMessage = Child(scroll, "Message")->AddComponent<UILabel>();
        box->leftButton = Button(container, "Left");
        box->rightButton = Button(container, "Right");
        box->middleButton = Button(container, "Middle");
        prefab_.Reset(root);
        ServeResource("Default/Prefabs/Common/CommonPopup", root);
    }
    void TearDown() override {
        CommonPopup::ResetForTests();
        prefab_.Reset(nullptr);
        GameWorldTest::TearDown();
    }
    managed::Handle<GameObject> prefab_;
};

TEST_F(PlayPopupTest, ThePopupOpensForPicturesAndFingersOnlyOnceItsTextHasCome) {
    CommonPopup::get_Instance()->Open(S("Title"), S("The message"), Vantor::Common::ButtonSoundType::None);
    Frame();
    std::string message;
    ASSERT_TRUE(Sample::PlayPopupShown(message));
    EXPECT_EQ(message, "The message");
    auto* box = Sample::FindScreen<CommonPopupComponent>();
    ASSERT_NE(box, nullptr);

    // The growth eases out: the box is at (nearly) full size well before its end brings the text.
    bool sawFullSizeWithoutText = false;
    for (int i = 0; i < 120 && !box->dialogMessage->get_gameObject()->get_activeInHierarchy(); ++i) {
        if (box->containerPanel->get_transform()->get_localScale().x >= 0.99f) {
            sawFullSizeWithoutText = true;
            EXPECT_FALSE(Sample::PlayPopupOpened()) << "full size, no text yet";
        }
        Frame(1.0 / 60.0);
    }
    EXPECT_TRUE(sawFullSizeWithoutText);
    ASSERT_TRUE(box->dialogMessage->get_gameObject()->get_activeInHierarchy());
    EXPECT_TRUE(Sample::PlayPopupOpened());
}

// A finger tapping a point until something shows holds its taps while the common popup shows: the box grows in from
// the screen's centre with its buttons, and a tap there in its first frames pressed one unread (a reinstalled device's
// title answered the game service's question by itself, and its play then waited for the question in vain).
TEST_F(PlayPopupTest, ARepeatedTapAtAPointWaitsWhileThePopupShows) {
    Sample::PlayScript script;
    std::string error;
    ASSERT_TRUE(Sample::ParsePlayScript("tap at 480 320 until \"Nowhere\" within 30\n", script, error)) << error;
    Sample::PlayDriver driver;
    driver.say = [](const std::string&) {};
    driver.Load(std::move(script), "test.play");
    std::vector<std::string> taps;
    driver.acted = [&](const std::string& step) { taps.push_back(step); };
    auto turns = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(driver.Frame(1.0 / 60.0), Sample::PlayDriver::Result::Running);
            Frame(1.0 / 60.0);
        }
    };
    CommonPopup::get_Instance()->Open(S("Title"), S("The message"), Vantor::Common::ButtonSoundType::None);
    Frame();
    std::string message;
    ASSERT_TRUE(Sample::PlayPopupShown(message));
    turns(180);  // its growth, then three seconds of a tap a second had it not shown
    EXPECT_TRUE(taps.empty()) << taps.size() << " taps while the popup showed";
    EXPECT_TRUE(Sample::PlayPopupShown(message));
    CommonPopup::get_Instance()->Close();
    turns(180);
    EXPECT_GE(taps.size(), 2u) << "no taps once the popup had gone";
}

}  // namespace
}  // namespace playpopuptest
