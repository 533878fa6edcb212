// The reward popup over prefabs built here: the reward line by kind and amount (a character's star line
// whatever the amount, gold and other received contents, master items, a quest enemy's empty line), the
// title frame, the thumbnail renumbered from 50, the request sound, a second request waiting for the first
// to close, a double tap running the action once, the scale-out that destroys the popup, and a reward the
// line cannot name refused before anything shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/PopupButton.h"
#include "game/common/RewardGetPopup.h"
#include "game/common/SoundManager.h"
#include "game/common/tests/CommonSounds.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/RewardContent.h"
#include "game/model/SoundBankInfo.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ManagedText.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace rewardgetpopuptest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::PopupButton;
using Vantor::Common::RewardGetPopup;
using Vantor::Common::RewardGetPopupComponent;
using Vantor::Model::ReceiveItemModel;
using Vantor::Model::RewardContentType;

using managedtest::U;

// Drives the reward popup from request to destruction over sample master data and prefabs built in
// code. Open shows a request or queues it behind the one on screen. A tap on the shown component
// runs the button's action, which calls Close on the singleton; the next request then opens while
// later frames scale the old popup out. The singleton outlives a single test, so the fixture
// resets it both before and after each one.
const char* const kEvents[] = {"Play_SE_UI_POPUP_NORMAL", "Play_SE_UI_YES"};

// A null parent leaves the new object as a root.
GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// Builds the least thumbnail that the view can work with: one widget for each of its fields, plus
// a sprite on the root. The root is switched off before components are added, so that none wakes
// before the fields are filled. The order of the children matters to the depth check below, which
// expects the mask to come last.
GameObject* ThumbnailPrefab() {
    GameObject* root = Node(nullptr, "CommonThumbnail");
    root->SetActive(false);
    root->AddComponent<UISprite>();
    auto* view = root->AddComponent<Vantor::Common::CommonThumbnailView>();
    view->background = Node(root, "Background")->AddComponent<UITexture>();
    view->thumbnail = Node(root, "Thumbnail")->AddComponent<UITexture>();
    view->frame = Node(root, "Frame")->AddComponent<UISprite>();
    view->enemyElement = Node(root, "EnemyElement")->AddComponent<UISprite>();
    view->characterElement = Node(root, "CharacterElement")->AddComponent<UISprite>();
    view->mask = Node(root, "Mask")->AddComponent<UISprite>();
    return root;
}

// The visible parts hang under the container, not the root, because the container is what the
// opening animation scales. The title label sits inside the title frame, so switching off the
// frame hides the label as well.
GameObject* PopupPrefab() {
    GameObject* root = Node(nullptr, "RewardGetPopup");
    root->SetActive(false);
    auto* popup = root->AddComponent<RewardGetPopupComponent>();
    GameObject* container = Node(root, "Container");
    popup->container = container;
    popup->titleObj = Node(container, "TitleFrame");
    popup->titleLabel = Node(popup->titleObj.Get(), "Title")->AddComponent<UILabel>();
    popup->messageLabel = Node(container, "Message")->AddComponent<UILabel>();
    popup->itemNameLabel = Node(container, "ItemName")->AddComponent<UILabel>();
    popup->buttonLabel = Node(container, "ButtonLabel")->AddComponent<UILabel>();
    popup->buttonLabel->set_text(S("OK"));
    auto* holder = Node(container, "Thumbnail")->AddComponent<Vantor::Common::CommonThumbnailHolder>();
    holder->size = Vantor::Common::CommonThumbnailHolder::ThumbnailSize::Small;
    popup->thumbnailHolder = holder;
    return root;
}

// Collects the components of one type that exist in the scene, sorted by instance id so that the
// result does not depend on the search order. The inactive prefab made in SetUp is not among them:
// the tests expect one popup when one is shown and none after the last has closed.
template <class T>
std::vector<T*> Live() {
    std::vector<T*> out;
    auto* all = MorvaEngine::Object::FindObjectsOfType<T>();
    for (int32_t i = 0; i < all->Length(); ++i) out.push_back(all->Get()[i]);
    std::sort(out.begin(), out.end(), [](T* a, T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

class RewardGetPopupTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        std::vector<SampleData::MasterTable> tables, used;
        std::string error;
        // A failure leaves SetUp at once. GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
        // Only the tables that the rewards here draw on are copied into the test database.
        for (const auto& table : tables)
            if (table.name == "m_character" || table.name == "m_item" || table.name == "m_dictionary" ||
                table.name == "m_enemy")
                used.push_back(table);
        used.push_back(SampleData::RawImageTableColumns());
        WriteMasterDatabase(used);
        commontest::StartSoundEngine();
        // The bank must hold the same event names as the map filled below, which sends both of
        // them to SE_UI.bnk.
        commontest::WriteSilentBank("SE_UI", {kEvents[0], kEvents[1]});
        auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
        for (const char* event : kEvents) {
            auto* info = managed::New<Vantor::Model::SoundBankInfo>();
            info->EventName = S(event);
            info->FileName = S("SE_UI.bnk");
            map->set_Item(S(event), info);
        }
        Vantor::Common::SoundManager::SetSoundBankInfoList(map);
        Vantor::Common::SoundManager::get_Instance();
        // Drops any popup or waiting request that an earlier test left in the singleton.
        RewardGetPopup::ResetForTests();
        // The handles keep hold of the prefabs after SetUp returns, since the popup loads them
        // only later, when a test opens it.
        popupPrefab_.Reset(PopupPrefab());
        thumbnailPrefab_.Reset(ThumbnailPrefab());
        ServeResource("Default/Prefabs/Common/RewardGetPopup", popupPrefab_.Get());
        ServeResource("Default/Prefabs/Common/CommonThumbnail", thumbnailPrefab_.Get());
        // Empties the log so that the tests see only the sounds of their own requests.
        commontest::TakePostedEvents();
    }
    void TearDown() override {
        RewardGetPopup::ResetForTests();
        Vantor::Common::SoundManager::SetSoundBankInfoList(nullptr);
        commontest::StopSoundEngine();
        MasterGameWorldTest::TearDown();
    }
    // Steps the world in frames of 0.05 s: 0.3 gives six frames and 0.5 gives ten. Repeated sums
    // of 0.05 can end just short of the target, and the 1e-9 keeps that rounding from adding a
    // frame.
    void RunFor(double seconds) {
        for (double t = 0.0; t + 1e-9 < seconds; t += 0.05) Frame(0.05);
    }
    // A button whose action counts its runs and closes the popup.
    PopupButton* Closing(int* runs) {
        // The lambda copies the pointer, so the counter must live until the last tap on the
        // button.
        return PopupButton::Ok(managed::NewDelegate<System::Action>([runs] {
            ++*runs;
            RewardGetPopup::get_Instance()->Close();
        }));
    }
    // The model carries no amount; the tests pass it separately to Open or RewardLine. The
    // resource id is the same for each kind.
    static ReceiveItemModel* Received(RewardContentType type) {
        auto* item = managed::New<ReceiveItemModel>();
        item->set_ContentType(type);
        item->set_ResourceId(S("0002"));
        return item;
    }

    managed::Handle<GameObject> popupPrefab_;
    managed::Handle<GameObject> thumbnailPrefab_;
};

TEST_F(RewardGetPopupTest, TheRewardLineByKindAndAmount) {
    auto* ren = Vantor::Model::Orvels::MCharacter::LoadFromPK(10001);  // "Ren", rarity 5
    auto* orb = Vantor::Model::Orvels::MItem::LoadFromPK(1);           // "item_exp_orb_s"
    auto* enemy = Vantor::Model::Orvels::MEnemy::LoadFromPK(1);
    ASSERT_NE(ren, nullptr);
    ASSERT_NE(orb, nullptr);
    ASSERT_NE(enemy, nullptr);
    struct Case {
        const char* name;
        Vantor::Model::IObtainableThings* thing;
        int32_t amount;
        const char* line;
    };
    // The count is added only when it is above zero: 3 gives "x3", while 0 and -2 leave the bare
    // name. The coin has no name to put in front, so its line is just "x500". The enemy loses the
    // count as well as the name, even with an amount of 4.
    const Case cases[] = {
        {"a character, whatever the amount", ren, 3, "Ren ★5"},
        {"a character without an amount", ren, 0, "Ren ★5"},
        {"a master item of 3", orb, 3, "Small experience orbx3"},
        {"a master item of 0", orb, 0, "Small experience orb"},
        {"a master item of -2", orb, -2, "Small experience orb"},
        {"received gold of 500", Received(RewardContentType::CommonGold), 500, "Goldx500"},
        {"a received coin of 500", Received(RewardContentType::Coin), 500, "x500"},
        {"a quest enemy", enemy, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U(RewardGetPopupComponent::RewardLine(c.thing, c.amount)), c.line);
    }
}

// Follows two requests to their end. The steps build on each other: each read of the sound log
// empties it, so a check covers only what was posted since the one before.
TEST_F(RewardGetPopupTest, ASecondRequestWaitsAndADoubleTapRunsTheActionOnce) {
    RewardGetPopup* popups = RewardGetPopup::get_Instance();
    int firstRuns = 0, secondRuns = 0;
    PopupButton* firstButton = Closing(&firstRuns);
    popups->Open(S("First clear"), S("Stage 1"), firstButton, Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1,
                 true);
    popups->Open(S(""), S("Stage 2"), Closing(&secondRuns), Received(RewardContentType::CommonGold), 500, false);
    EXPECT_EQ(commontest::TakePostedEvents(),
              (std::vector<std::string>{"Play_SE_UI_POPUP_NORMAL", "Play_SE_UI_POPUP_NORMAL"}));
    EXPECT_EQ(firstButton->get_SoundType(), Vantor::Common::ButtonSoundType::Yes);  // Ok has none
    EXPECT_TRUE(popups->get_IsShowPopup());
    // The popup on screen is not counted: of two requests, one is shown and one waits.
    EXPECT_EQ(popups->get_WaitingCount(), 1);

    std::vector<RewardGetPopupComponent*> shown = Live<RewardGetPopupComponent>();
    // Must stop the test on failure, because the first entry is read right after it.
    ASSERT_EQ(shown.size(), 1u);
    RewardGetPopupComponent* first = shown[0];
    EXPECT_TRUE(first->titleObj->get_activeSelf());
    EXPECT_EQ(U(first->titleLabel->get_text()), "First clear");
    EXPECT_EQ(U(first->messageLabel->get_text()), "Stage 1");
    EXPECT_EQ(U(first->itemNameLabel->get_text()), "Ren ★5");
    EXPECT_EQ(U(first->buttonLabel->get_text()), "OK");  // the prefab's caption stays
    Vantor::Common::CommonThumbnailView* thumbnail = first->thumbnailHolder->get_Thumbnail();
    ASSERT_NE(thumbnail, nullptr);
    // The thumbnail has seven widgets, the root's sprite and six children. Numbered from 50 in the
    // order they were built, the root gets 50 and the mask, built last, gets 56.
    EXPECT_EQ(thumbnail->GetComponent<UISprite>()->get_depth(), 50);
    EXPECT_EQ(thumbnail->mask->get_depth(), 56);
    // Ren's rarity is 5 and the prefab's holder is set to Small, which fits the 5 and the s in the
    // sprite name.
    EXPECT_EQ(U(thumbnail->frame->get_spriteName()), "thum_frame_5_s");
    // The body grows from its smallest scale after a short delay.
    EXPECT_LT(first->container->get_transform()->get_localScale().x, 0.5f);
    // Ten frames, enough for the delay and the whole growth to full size.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(first->container->get_transform()->get_localScale().x, 1.0f);
    EXPECT_EQ(Live<RewardGetPopupComponent>().size(), 1u);  // the waiting one is untouched

    first->OnClickClose();
    first->OnClickClose();  // a double tap: the action ran already, and the popup is closing
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(commontest::TakePostedEvents(), (std::vector<std::string>{"Play_SE_UI_YES"}));
    // The queue empties within the tap itself; no frame has run since.
    EXPECT_EQ(popups->get_WaitingCount(), 0);
    shown = Live<RewardGetPopupComponent>();
    ASSERT_EQ(shown.size(), 2u);  // the second opens at once while the first scales out
    // The new popup is found by comparing with the first one, so the test does not rely on how
    // instance ids are handed out.
    RewardGetPopupComponent* second = shown[0] == first ? shown[1] : shown[0];
    EXPECT_FALSE(second->titleObj->get_activeSelf());
    EXPECT_EQ(U(second->itemNameLabel->get_text()), "Goldx500");
    EXPECT_TRUE(commontest::TakePostedEvents().empty());  // its sound played when it was asked for

    // Six frames finish the scale-out and destroy the first popup. From here on its pointer may
    // only be asked whether it is alive.
    RunFor(0.3);
    EXPECT_FALSE(managed::IsAlive(first));
    EXPECT_TRUE(managed::IsAlive(second));
    second->OnClickClose();
    RunFor(0.3);
    EXPECT_EQ(secondRuns, 1);
    // With nobody waiting, closing the second popup leaves the singleton with nothing to show.
    EXPECT_FALSE(popups->get_IsShowPopup());
    EXPECT_TRUE(Live<RewardGetPopupComponent>().empty());
}

// Makes two bad requests in a row and checks the state once after both, so neither may leave
// anything behind.
TEST_F(RewardGetPopupTest, ARewardTheLineCannotNameFailsBeforeAnythingShows) {
    RewardGetPopup* popups = RewardGetPopup::get_Instance();
    int runs = 0;
    // A received character is a character kind but no master record.
    System::Object* thrown = managed::CatchManaged(
        [&] { popups->Open(S("t"), S("m"), Closing(&runs), Received(RewardContentType::Character), 1, false); });
    EXPECT_NE(thrown, nullptr);
    // The reward is a valid master record this time; the missing button alone makes Open throw.
    EXPECT_NE(managed::CatchManaged([&] {
                  popups->Open(S("t"), S("m"), nullptr, Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1, false);
              }),
              nullptr);
    EXPECT_FALSE(popups->get_IsShowPopup());
    EXPECT_TRUE(Live<RewardGetPopupComponent>().empty());
    // A good request plays its sound as soon as it is made, so a silent log shows that Open throws
    // before it reaches that step.
    EXPECT_TRUE(commontest::TakePostedEvents().empty());
    popups->Close();  // nothing shown: nothing happens
}

}  // namespace
}  // namespace rewardgetpopuptest
