// What the play's waits and the screen pictures read of the common popup: it counts as opened only once its
// title and message have come at the end of its growth, not when it first reaches (nearly) full size.
#include <gtest/gtest.h>

#include <string>

#include "game/common/CommonPopup.h"
#include "game/common/PopupButton.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/PlayDriver.h"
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

}  // namespace
}  // namespace playpopuptest
