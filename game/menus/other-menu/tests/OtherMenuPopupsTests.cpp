// The other menu and the support popup: the serial-code entry hidden in store-review mode, the status
// entries both leading to the status screen, and the three support mail kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/menus/other-menu-support/OtherMenuSupport.h"
#include "game/menus/other-menu/OtherMenu.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace other_menu_popups_tests {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Menus::OtherMenu::OtherMenuController;
using namespace Vantor::Menus::OtherMenuSupport;

// Creates a named object, at the root when the parent is null. Passing false to SetParent keeps
// the local transform instead of preserving the world position.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

class OtherMenuPopupsTest : public apitest::ApiWorldTest {
  protected:
    void TearDown() override {
        // The handle lets go of the controller before the base class takes the test world down.
        menu_.Reset(nullptr);
        ApiWorldTest::TearDown();
    }
    // The popup as its prefab holds it: the controller beside "Center", the serial button inside.
    OtherMenuController* Menu() {
        GameObject* root = Child(nullptr, "OtherMenuPopup");
        GameObject* center = Child(root, "Center");
        Child(center, OtherMenuController::SerialButtonName);
        // The controller must be a sibling of "Center", since the production code looks for that
        // child under the controller's parent.
        menu_.Reset(Child(root, "Controller")->AddComponent<OtherMenuController>());
        return menu_.Get();
    }
    // Keeps the controller reachable for the collector while a test holds it through a plain
    // pointer.
    managed::Handle<OtherMenuController> menu_;
};

TEST_F(OtherMenuPopupsTest, StoreReviewModeHidesTheSerialEntry) {
    for (bool review : {true, false}) {
        PlayerPrefsManager::SetBool(S(PlayerPrefsManager::PrefsKeyAppleReview), review);
        OtherMenuController* menu = Menu();
        // Fetched while the button is still active, so the check below does not depend on finding
        // a hidden object by name.
        GameObject* serial = GameObject::Find(S(OtherMenuController::SerialButtonName));
        ASSERT_NE(serial, nullptr);
        menu->Initialize();
        EXPECT_EQ(serial->get_activeSelf(), !review) << review;
        // Destroys the whole popup from its root at once; otherwise the next round's lookup by
        // name could return this round's button.
        MorvaEngine::Object::DestroyImmediate(menu->get_transform()->get_parent()->get_gameObject());
    }
}

TEST_F(OtherMenuPopupsTest, BothStatusEntriesLeadToTheStatusScreen) {
    OtherMenuController* menu = Menu();
    for (auto entry : {&OtherMenuController::OnClickStatus, &OtherMenuController::OnClickUseStatus}) {
        // Each round starts from another scene, so the second entry cannot pass on the status
        // screen the first one left open.
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        (menu->*entry)();
        // The scene change is awaited, not expected to be complete when the handler returns.
        Pump([&] { return SceneManager::get_Instance()->get_CurrentScene() == Scenes::OtherMenuStatus; });
    }
}

TEST_F(OtherMenuPopupsTest, SupportMailsCarryTheirKindsSubject) {
    // Each row holds a key, the Japanese text and the English text, separated by tabs. The
    // expected subjects come from the English column; the order kind takes the "request" title.
    AddTextResources({{"Default/I18n/support",
                       "support_mail_title_purchase\t購入\tAbout gems\n"
                       "support_mail_title_request\t要望\tA request\n"
                       "support_mail_title_other\tその他\tSomething else\n"}});
    // The local dictionary is read once per language: an earlier lookup in the process must not hide these.
    Vantor::I18n::ClearLocalDictionaries();
    auto* view = Child(nullptr, "Support")->AddComponent<OtherMenuSupportView>();
    view->Initialize(managed::New<OtherMenuSupportCommand>());
    struct Case {
        void (OtherMenuSupportView::*tap)();
        const char* subject;
    };
    for (const Case& c : {Case{&OtherMenuSupportView::OnClickAboutGem, "About%20gems"},
                          Case{&OtherMenuSupportView::OnClickOrder, "A%20request"},
                          Case{&OtherMenuSupportView::OnClickOther, "Something%20else"}}) {
        // Drops earlier log lines, so a mail from the previous case cannot satisfy this one.
        TakeLoggerLines();
        (view->*c.tap)();
        // Stays empty when no mail address was logged, which makes the search below fail.
        std::string mail;
        for (const std::string& line : TakeLoggerLines("Debug"))
            if (line.find("mailto:") != std::string::npos) mail = line;
        // The subject is compared in its URL form, where a space is %20: "About gems" becomes
        // "About%20gems".
        EXPECT_NE(mail.find(std::string("subject=") + c.subject), std::string::npos) << mail;
    }
}

}  // namespace
}  // namespace other_menu_popups_tests
