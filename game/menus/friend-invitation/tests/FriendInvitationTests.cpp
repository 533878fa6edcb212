// The friend invitation popup against the loopback game server: the invited count and the reward caption
// of each kind of campaign reward, the "other" button of this platform, the invitation texts asked for once
// (presses while the answer is on its way share it), and the shares reaching the invitation plug-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/friend-invitation/FriendInvitationScene.h"
#include "game/menus/friend/tests/FriendTestMaster.h"
#include "game/model/InvitationModels.h"
#include "platform/ios/SharingServices.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace friend_invitation_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Menus::FriendInvitation::FriendInvitationScene;

// Captions are plain concatenation, so the blank at the start of " pieces" is part of the expected
// text: campaign 1 reads "Coins" + "500" + " pieces".
const friendtest::Texts kTexts = {
    {"common_unit_coin", "Coins"},
    {"common_unit_item", " pieces"},
    {"shop_productname_gold", "Gold"},
    {"chara_name_1", "Aria"},
    {"friend_invite_button_message_copy", "Copy"},
    {"friend_invite_button_message_other", "Other"},
};

// The campaigns: 1 a coin reward of 500, 2 a character reward, 3 an item without a master row.
std::vector<SampleData::MasterTable> Master() {
    // Starts from the shared friend tables and rewrites just the character names and the invite
    // rows, so the other tables keep what the friend tests use.
    std::vector<SampleData::MasterTable> tables = friendtest::FriendMaster(kTexts);
    for (SampleData::MasterTable& table : tables) {
        if (table.name == "m_character") {
            // Every character row gets the same name key, so the character reward reads "Aria"
            // whichever row its id selects.
            for (auto& row : table.rows)
                for (size_t c = 0; c < table.columns.size(); ++c)
                    if (table.columns[c].name == "name") row[c] = "chara_name_1";
        }
        if (table.name != "m_invite") continue;
        // Copied by value before the clear below, which destroys the original row. The table must
        // have at least one row, as at(0) throws otherwise.
        const auto base = table.rows.at(0);
        table.rows.clear();
        for (auto [id, type, content, amount] :
             {std::tuple{"1", "coin", "0", "500"}, std::tuple{"2", "character", "1", "1"},
              std::tuple{"3", "item", "424242", "2"}}) {
            // Columns that are not overwritten keep the template's values, so each new row stays
            // complete for the table's column list.
            auto row = base;
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const std::string& name = table.columns[c].name;
                if (name == "id") row[c] = id;
                if (name == "content1_type") row[c] = type;
                if (name == "content1_id") row[c] = content;
                if (name == "amount1") row[c] = amount;
            }
            table.rows.push_back(row);
        }
    }
    return tables;
}

// Makes a named object and hangs it under the parent; a null parent leaves it as a root, which is
// how Open makes the popup itself.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// Adds to the user world a master with three campaigns and a popup built by hand, so each test
// only picks a campaign and presses buttons.
class FriendInvitationTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    // The base set-up has to run first, and the master is written before the Friend scene is
    // entered. The log is drained last, so lines from the set-up don't mix with those a test looks
    // at.
    void SetUp() override {
        UserWorldTestOf::SetUp();
        WriteMaster(Master());
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::Friend, true);
        TakeLoggerLines();
    }
    // Brings the popup up the way FriendCommand::DoInvite feeds it: the info response goes into
    // the scene's parameter under "invitationInfo". Then the widgets are attached by hand and the
    // initialization is run. The invited number is fixed at 4; only the campaign varies.
    FriendInvitationScene* Open(int campaign) {
        auto* info = Vantor::Common::Api::FriendsInvitationInfoResponse::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(
                S(("{\"invited_user_number\":4,\"campaign\":" + std::to_string(campaign) + "}").c_str())));
        // The parameter is filled before the scene object exists, so the info is already there
        // when StartInitialize runs.
        SceneManager::get_Instance()
            ->GetParameter(Scenes::FriendInvitationPopup)
            ->Set("invitationInfo", static_cast<System::Object*>(info));
        GameObject* root = Child(nullptr, "FriendInvitationPopup");
        auto* scene = root->AddComponent<FriendInvitationScene>();
        scene->SuccessNumber = Child(root, "Count")->AddComponent<UILabel>();
        scene->GetItemLabel = Child(root, "Reward")->AddComponent<UILabel>();
        scene->thumbnail = Child(root, "Thumb")->AddComponent<UITexture>();
        scene->thumbnailBackGround = Child(root, "ThumbBg")->AddComponent<UITexture>();
        scene->thumbnailFrame = Child(root, "Frame")->AddComponent<UISprite>();
        scene->iconSprite = Child(root, "Icon")->AddComponent<UISprite>();
        scene->element = Child(root, "Element");
        // Switched off beforehand, so an active element at the end can only come from the scene's
        // own code.
        scene->element->SetActive(false);
        scene->platformIcon = Child(root, "PlatformIcon")->AddComponent<UISprite>();
        scene->platformInviteMessage = Child(root, "PlatformText")->AddComponent<UILabel>();
        // One frame passes between wiring the widgets and the initialization; three more follow it
        // before completion is checked.
        Frame();
        scene->StartInitialize(nullptr);
        Frames(3);
        // An EXPECT rather than an ASSERT, because this method returns a value and a fatal
        // assertion needs a void function.
        EXPECT_TRUE(scene->get_IsCompleted());
        return scene;
    }
};

// Opens a fresh popup for each campaign and compares every widget the reward touches. The count
// and the platform button must come out the same in all three cases.
TEST_F(FriendInvitationTest, TheCountAndTheRewardCaptionOfEachKind) {
    // "<null>" stands for a sprite name that was never assigned. The item case has an empty name
    // in front of its amount, which gives "" + "2" + " pieces".
    const struct {
        int campaign;
        const char* caption;
        const char* icon;
        const char* frame;
        bool element;
    } cases[] = {
        {1, "Coins500 pieces", "icon-gold", "thum_frame_item_m", false},
        {2, "Aria", "<null>", "<null>", true},       // the layout's sprites stay
        {3, "2 pieces", "<null>", "<null>", false},  // no master row: no picture, an empty name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.campaign);
        // Drops the lines of the case before, so the warning count below belongs to this campaign
        // alone.
        TakeLoggerLines();
        FriendInvitationScene* scene = Open(c.campaign);
        EXPECT_EQ(U(scene->SuccessNumber->get_text()), "4");
        EXPECT_EQ(U(scene->GetItemLabel->get_text()), c.caption);
        EXPECT_EQ(U(scene->iconSprite->get_spriteName()), c.icon);
        EXPECT_EQ(U(scene->thumbnailFrame->get_spriteName()), c.frame);
        EXPECT_EQ(scene->element->get_activeSelf(), c.element);
        EXPECT_EQ(U(scene->platformIcon->get_spriteName()), "ico_other_iphone");
        // Of the two button texts in the master, this platform must show the copy one, in line
        // with the pasteboard checks in the tests below.
        EXPECT_EQ(U(scene->platformInviteMessage->get_text()), "Copy");
        // Each matching line adds 1, so a warning logged twice would fail the test too.
        int warnings = 0;
        for (const std::string& line : TakeLoggerLines("Warn"))
            warnings += line.find("no master row") != std::string::npos;
        // Item 424242 is the one reward content without a master row; the coin and the character
        // must stay silent.
        EXPECT_EQ(warnings, c.campaign == 3 ? 1 : 0);
    }
}

// Covers both ways a press gets its texts: by waiting for a running request, and from the texts
// the scene already holds.
TEST_F(FriendInvitationTest, TheTextsAreAskedForOnceAndTheSharesReachThePlugin) {
    FriendInvitationScene* scene = Open(1);
    // The answer is registered before the first press, since that press sends the request.
    Server().Answer(
        "invite/create_url",
        gameapitest::SignedBody(
            R"({"invitation_messages":{"twitter":3,"line":2,"email":1},)"
            R"("invitation_url":{"facebook":"https://i.example/f","twitter":"https://i.example/t",)"
            R"("line":"https://i.example/l","email":"https://i.example/e","other":"https://i.example/o"}})"));
    // Two presses before the answer: one request, both shares.
    scene->OnOtherClick();
    // No frame is pumped between the two presses, so the second one arrives while the first
    // request is still unanswered.
    scene->OnLineClick();
    // Waits for the texts themselves instead of a fixed number of frames; the settling after it
    // gives the waiting shares time to run.
    Pump([&] { return scene->get_Messages() != nullptr; });
    Settle(5);
    EXPECT_EQ(Server().RequestCount("invite/create_url"), 1u);
    // The "other" button copies its own address, and the LINE share made after it must not
    // overwrite the pasteboard.
    EXPECT_EQ(ios::Pasteboard::General().Value(), "https://i.example/o");
    // Later presses use the kept texts.
    scene->OnEmailClick();
    scene->OnFacebookClick();
    scene->OnTwitterClick();
    Settle(5);
    EXPECT_EQ(Server().RequestCount("invite/create_url"), 1u);
    std::vector<std::string> logged;
    // rfind with position 0 is a starts-with test, which leaves out other debug lines of the same
    // class.
    for (const std::string& line : DebugLines("Vantor.Menus.FriendInvitation.FriendInvitationScene"))
        if (line.rfind("Friends Invitation", 0) == 0) logged.push_back(line);
    // The order is the order of the presses, so the two that waited for the answer must also share
    // in sequence and ahead of the later three.
    EXPECT_EQ(logged, (std::vector<std::string>{"Friends Invitation other", "Friends Invitation LINE",
                                                "Friends Invitation e-mail", "Friends Invitation Facebook",
                                                "Friends Invitation Twitter"}));
}

// A failure must not be kept as a result: the texts stay null, and the next press sends a new
// request.
TEST_F(FriendInvitationTest, AFailedRequestIsAskedAgainAtTheNextPress) {
    FriendInvitationScene* scene = Open(1);
    Server().Fail("invite/create_url", 5406, "error_invite");
    scene->OnOtherClick();
    Settle(60);
    EXPECT_EQ(scene->get_Messages(), nullptr);
    // Clears whatever popup the failure put up, so that it doesn't stand over the second press.
    ClearPopups();
    // The address ends in "o2", unlike the "o" of the test above, so the pasteboard check can't
    // pass on a leftover value.
    Server().Answer(
        "invite/create_url",
        gameapitest::SignedBody(
            R"({"invitation_messages":{"twitter":3,"line":2,"email":1},"invitation_url":{"facebook":"https://i.example/f",)"
            R"("twitter":"https://i.example/t","line":"https://i.example/l","email":"https://i.example/e",)"
            R"("other":"https://i.example/o2"}})"));
    scene->OnOtherClick();
    Pump([&] { return scene->get_Messages() != nullptr; });
    // The failed request counts as well: one failed plus one answered makes 2.
    EXPECT_EQ(Server().RequestCount("invite/create_url"), 2u);
    Settle(5);
    EXPECT_EQ(ios::Pasteboard::General().Value(), "https://i.example/o2");
}

}  // namespace
}  // namespace friend_invitation_tests
