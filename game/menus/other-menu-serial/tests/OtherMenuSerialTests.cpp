// The serial-code popup against the loopback game server: the running campaigns listed (both period ends
// included), the form disabled under its mask when none runs, one request per campaign whose title
// matches the chosen one with the code exactly as typed, the success popup and the present count, and
// the taps that send nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/ButtonController.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/other-menu-serial/OtherMenuSerial.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIPopupList.h"

namespace other_menu_serial_tests {
namespace {
using gameapitest::SignedBody;
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::User;
using Vantor::Menus::OtherMenuSerial::SerialCodeInputForm;

// A null parent leaves the new object as a root. SetUp makes the form's own object that way and
// hangs the widgets below it.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// Builds the m_dictionary table. Each row has the same wording in content_ja and content_en, so
// the expected texts hold whichever of the two columns the form reads.
SampleData::MasterTable Texts() {
    std::vector<std::pair<const char*, const char*>> cols;
    for (const char* c : {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "builtin_tsv",
                          "memo_used_in_place", "memo_max_characters_ja", "memo_max_rows_ja", "memo_max_characters_en",
                          "memo_max_rows_en"})
        cols.push_back({c, "TEXT"});
    std::vector<usertest::Row> rows;
    for (auto [key, en] :
         {std::pair{"camp_a", "Spring"}, std::pair{"camp_b", "Later"}, std::pair{"camp_c", "Gone"},
          std::pair{"camp_d", "Summer"}, std::pair{"ui_serial_text_no_campaign", "No campaign"},
          std::pair{"ui_serial_text_select_campaign", "Choose"}, std::pair{"ui_serial_success_title", "Done"},
          std::pair{"ui_serial_success_message", "Sent to the present box"}, std::pair{"ui_close", "Close"},
          std::pair{"ui_error", "Error"}}) {
        // The cells follow the column list above: 0 is dictkey, 2 is content_ja and 4 is
        // content_en. Adding or moving a column there means changing these indexes as well.
        usertest::Row r(12);
        r[0] = key;
        r[2] = en;
        r[4] = en;
        rows.push_back(r);
    }
    return usertest::Table("m_dictionary", cols, rows);
}

// Rows must give their six cells in this column order. The title cell holds a dictionary key
// rather than the wording, so a row with camp_a is expected in the list as "Spring".
SampleData::MasterTable Campaigns(std::vector<usertest::Row> rows) {
    return usertest::Table("m_serial_code_campaign",
                           {{"id", "INTEGER"},
                            {"title", "TEXT"},
                            {"search_class", "TEXT"},
                            {"start_date", "TEXT"},
                            {"end_date", "TEXT"},
                            {"memo", "TEXT"}},
                           std::move(rows));
}

// Wires a form by hand on bare game objects, with a signed-in player and a canned server answer. A
// test calls Open with its campaigns, works the form's handlers directly, then reads Items for
// what is listed and Sent for what reached the server.
class OtherMenuSerialTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // The player starts with 2 presents while the server's answer below says 5, so a count of
        // 5 after a send can come only from the answer being applied.
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":7,"present_count":2})"))));
        Server().Answer("serial_code/register", SignedBody(R"({"player_present_count":5,"reward":[]})"));
        GameObject* root = Child(nullptr, "SerialCodeInputForm");
        form_.Reset(root->AddComponent<SerialCodeInputForm>());
        SerialCodeInputForm* f = form_.Get();
        f->campaignLabel = Child(root, "Campaign")->AddComponent<UILabel>();
        f->campaignPopupList = Child(root, "PopupList")->AddComponent<UIPopupList>();
        f->campaignPopupButton = Child(root, "PullDown")->AddComponent<Vantor::Common::ButtonController>();
        GameObject* input = Child(root, "Input");
        f->serialInput = input->AddComponent<UIInput>();
        f->serialInput->label = Child(input, "Label")->AddComponent<UILabel>();
        f->SendButton = Child(root, "Send");
        // The send object carries its own ButtonController because the disabled state is checked
        // through that component, not through the object's active flag.
        f->SendButton->AddComponent<Vantor::Common::ButtonController>();
        f->DisableMask = Child(root, "DisableMask");
    }
    void TearDown() override {
        // The handle lets go of the form and the player is cleared before the base class takes its
        // world down.
        form_.Reset(nullptr);
        User::set_Player(nullptr);
        UserWorldTestOf::TearDown();
    }
    void Open(std::vector<usertest::Row> campaigns) {
        // The master data must be written before Initialize, which builds the campaign list from
        // it. Awake and Initialize are called by hand, in that order.
        WriteMaster({Texts(), Campaigns(std::move(campaigns))});
        form_->Awake();
        form_->Initialize();
    }
    std::vector<std::string> Items() {
        std::vector<std::string> items;
        auto* list = form_->campaignPopupList->items;
        for (int32_t i = 0; i < list->Count(); ++i) items.push_back(U((*list)[i]));
        return items;
    }
    // The (campaign, code) pairs the server received.
    std::vector<std::string> Sent() {
        // Each entry joins the two request fields with a colon and trims nothing, so campaign 1
        // with the code " Sample-0001 " reads "1: Sample-0001 " and a lost space would show up.
        std::vector<std::string> sent;
        for (const auto& request : Server().Requests())
            if (request.raw.path == "/serial_code/register")
                sent.push_back(request.Field("campaign_id") + ":" + request.Field("serial_code"));
        return sent;
    }

    managed::Handle<SerialCodeInputForm> form_;
};

TEST_F(OtherMenuSerialTest, RunningCampaignsAreListedAndEachMatchingOneGetsTheCodeAsTyped) {
    // The device clock stands at 2015-07-01 00:00 UTC.
    Open({{"1", "camp_a", "a", "2015-06-01 00:00:00", "2015-07-01 00:00:00", "ends now"},
          {"2", "camp_b", "b", "2015-07-02 00:00:00", "2015-08-01 00:00:00", "to come"},
          {"3", "camp_c", "c", "2015-01-01 00:00:00", "2015-06-30 23:59:59", "ended"},
          {"4", "camp_a", "a2", "2015-07-01 00:00:00", "2015-09-01 00:00:00", "starts now, same title"},
          {"5", "camp_d", "d", "2015-06-01 00:00:00", "2015-09-01 00:00:00", "another"}});
    SerialCodeInputForm* f = form_.Get();
    // Campaign 1 ends and campaign 4 starts at exactly the clock's time, and both count as
    // running. Campaign 3 ended one second earlier and campaign 2 starts a day later, so neither
    // is listed. Equal titles are not merged, hence "Spring" twice.
    EXPECT_EQ(Items(), (std::vector<std::string>{"Spring", "Spring", "Summer"}));
    EXPECT_EQ(U(f->campaignLabel->get_text()), "Choose");
    EXPECT_FALSE(f->DisableMask->get_activeSelf());
    EXPECT_TRUE(f->campaignPopupButton->get_enabled());

    // Nothing chosen yet: the label's prompt matches no title, so nothing goes out.
    f->serialInput->set_value(S(" Sample-0001 "));
    f->OnClickSend();
    // Gives a wrongly sent request time to arrive; without it the empty check could pass merely by
    // being early.
    Settle();
    EXPECT_TRUE(Sent().empty());

    f->campaignPopupList->set_value(S("Spring"));
    // Setting the popup list's value is followed by the handler called by hand, which copies the
    // choice to the label that the send goes by.
    f->OnUpdateItemList();
    EXPECT_EQ(U(f->campaignLabel->get_text()), "Spring");
    f->OnClickSend();
    // Waits until both requests have reached the server, one for campaign 1 and one for campaign
    // 4, since the two share the chosen title.
    Pump([&] { return Sent().size() == 2; });
    std::vector<std::string> sent = Sent();
    std::sort(sent.begin(), sent.end());  // the two requests travel side by side
    EXPECT_EQ(sent, (std::vector<std::string>{"1: Sample-0001 ", "4: Sample-0001 "}));
    // Arrival at the server is not yet the answer at the client, so the popup and the present
    // count are read only after this.
    Settle();
    apitest::PopupView popup = Popup();
    EXPECT_EQ(popup.title, "Done");
    EXPECT_EQ(popup.message, "Sent to the present box");
    EXPECT_EQ(User::get_Player()->get_PresentCount(), 5);
    // The flag is down again once the answers are handled, so the form is ready for another send.
    EXPECT_FALSE(f->isButtonPressed);
}

TEST_F(OtherMenuSerialTest, WithoutARunningCampaignTheFormIsDisabledAndEmptyInputsSendNothing) {
    Open({{"3", "camp_c", "c", "2015-01-01 00:00:00", "2015-06-30 23:59:59", "ended"}});
    SerialCodeInputForm* f = form_.Get();
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(U(f->campaignLabel->get_text()), "No campaign");
    EXPECT_TRUE(f->DisableMask->get_activeSelf());
    EXPECT_FALSE(f->campaignPopupList->get_enabled());
    EXPECT_FALSE(f->campaignPopupButton->get_enabled());
    EXPECT_FALSE(f->SendButton->GetComponent<Vantor::Common::ButtonController>()->get_enabled());

    // The form enabled again: an empty code, or an empty label, is ignored without a message.
    f->Enable();
    // The item is added by hand because no campaign runs. It gives the first click a label but no
    // code; the second click has a code but an empty label, so each half of the send condition is
    // tried alone.
    f->campaignPopupList->AddItem(S("Gone"));
    f->campaignPopupList->set_value(S("Gone"));
    f->OnUpdateItemList();
    f->OnClickSend();
    f->serialInput->set_value(S("CODE"));
    f->campaignLabel->set_text(S(""));
    f->OnClickSend();
    Settle();
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(Popup().shown);
}

}  // namespace
}  // namespace other_menu_serial_tests
