// The full-box popup: the opener's flag (true when absent) passed on to the item box's character tab, the popup's
// bag emptied once read, and the storage purchase hiding the mask and closing the popup on the next frame.
#include <gtest/gtest.h>

#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/menus/item-box/CharactersLimitConfirmPopup.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace characterdetailtest {
namespace {
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using namespace Vantor::Menus::CharactersLimitConfirmPopup;

// Opens the popup on a hand-built root with just the mask it needs. Initialize reads the scene
// bag, so a test must fill the bag before it calls Open.
class CharactersLimitConfirmPopupTest : public CharacterDetailWorld {
  protected:
    CharactersLimitConfirmPopupView* Open() {
        MorvaEngine::GameObject* root = Node(nullptr, "CharactersLimitConfirmPopup");
        prefabs_.emplace_back(root);
        auto* view = root->AddComponent<CharactersLimitConfirmPopupView>();
        view->backGroundMask = Node(root, "Mask");
        view->Initialize(managed::New<CharactersLimitConfirmPopupCommand>());
        return view;
    }
};

TEST_F(CharactersLimitConfirmPopupTest, TheItemBoxOpensOnTheCharacterTabWithTheOpenersFlagTrueWhenAbsent) {
    struct Case {
        const char* name;
        int flag;  // -1: absent
        bool passed;
    };
    for (const Case& c :
         {Case{"absent", -1, true}, Case{"the error handling's false", 0, false}, Case{"a shop's true", 1, true}}) {
        SCOPED_TRACE(c.name);
        Vantor::Model::SceneParameter* bag =
            SceneManager::get_Instance()->GetParameter(Scenes::CharactersLimitConfirmPopup);
        // At -1 the key is not written at all, which is a different case from writing false.
        if (c.flag >= 0) bag->Set("isLimitedCharacters", c.flag == 1);
        // A key the popup has no use for: the count of 0 below then shows that the whole bag was
        // emptied, not just the flag removed.
        bag->Set("other", int32_t(3));
        CharactersLimitConfirmPopupView* view = Open();
        EXPECT_EQ(view->get_ForceGoToMyPage(), c.passed);
        EXPECT_EQ(SceneManager::get_Instance()->GetParameter(Scenes::CharactersLimitConfirmPopup)->get_Count(), 0);
        view->OnClickMiddle();
        Vantor::Model::SceneParameter* box = SceneManager::get_Instance()->GetParameter(Scenes::ItemBox);
        EXPECT_EQ(box->Get<int32_t>("tabIndex", 0), 1);
        // The default is the opposite of the expected value, so a key that was never passed on
        // fails the check instead of matching by chance.
        EXPECT_EQ(box->Get<bool>("isLimitedCharacters", !c.passed), c.passed);
    }
}

TEST_F(CharactersLimitConfirmPopupTest, TheStoragePurchaseHidesTheMaskAndClosesOnTheNextFrame) {
    CharactersLimitConfirmPopupView* view = Open();
    // An empty string means the click threw nothing.
    EXPECT_EQ(masterdatatest::Thrown([view] { view->OnClickRight(); }), "");
    // Still shown straight after the click: the hiding waits for a later frame, so code run in the
    // same frame sees the popup unchanged.
    EXPECT_TRUE(view->backGroundMask->get_activeSelf());
    Frames(2);
    EXPECT_FALSE(view->backGroundMask->get_activeSelf());
}

}  // namespace
}  // namespace characterdetailtest
