// The present box's command against the loopback game server: the list request's fields, the tab chosen for
// each kind of box, tabs the answer leaves out cleared (also on a reload, which keeps the tab and its page), an
// answer key of no tab ignored, a failed first list still ending the set-up; receiving: the ids on the wire, the
// confirm popup opened through the scene manager and the received ids dropped from the tab on screen once it
// closes (other tabs and ids beyond 32 bits untouched; the ids the tab keeps beside its presents never stale), the
// overflow popup with nothing received, and the
// expired-present popup whose close reloads the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/Scenes.h"
#include "game/menus/present-box/PresentBoxCommand.h"
#include "game/menus/receive-confirm/ReceiveConfirmPopup.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/PresentModels.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace present_box_command_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::Present;
using namespace Vantor::Menus::PresentBox;
namespace Popup = Vantor::Menus::ReceiveConfirmPopup;

const rewardstest::Texts kTexts = {
    {"ui_close", "Close"},
    {"error_exception_item-over-flow", "Too many items"},
    {"ui_present_not_receive_title", "Not received"},
    {"ui_receive_reward_limitover_msg", "Some presents could not be received"},
    {"ui_present_receive", "Present"},
    {"ui_receive_all_present_title", "All presents"},
    {"common_unit_coin", "Coins"},
};

std::string PresentJson(long long id, const char* type = "coin", int amount = 100) {
    return "{\"id\":" + std::to_string(id) + R"(,"player_id":1,"description":"present_desc","description_params":{},)" +
           "\"content_type\":\"" + type + "\",\"content_id\":0,\"amount\":" + std::to_string(amount) +
           R"(,"created":"2015-06-30 10:00:00","expiration":"2015-07-30 10:00:00"})";
}
std::string Group(const char* key, std::vector<long long> ids) {
    std::string out = std::string("\"") + key + "\":[";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + PresentJson(ids[i]);
    return out + "]";
}
std::string Box(std::vector<std::string> groups) {
    std::string out = R"({"presents":{)";
    for (size_t i = 0; i < groups.size(); ++i) out += (i ? "," : "") + groups[i];
    return out + "}}";
}
std::string Received(std::vector<int> ids, int contents, bool overflow = false) {
    std::string out = R"({"received_ids":[)";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
    out += std::string(R"(],"over_flow":)") + (overflow ? "1" : "0") + R"(,"receive_contents":[)";
    for (int i = 0; i < contents; ++i)
        out += std::string(i ? "," : "") + R"({"content_type":"coin","content_id":0,"amount":10})";
    return out + "]}";
}

class PresentBoxCommandTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        WriteMaster(rewardstest::RewardsMaster(kTexts));
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::PresentBox, true);
        tabs_.Reset(managed::New<PresentBoxCommand::TabTable>());
        for (const char* key : {"other", "ap", "friend_point"}) tabs_->Add(S(key), managed::New<TabViewModel>());
        model_.Reset(managed::New<PresentBoxViewModel>());
        command_.Reset(managed::New<PresentBoxCommand>(model_.Get(), tabs_.Get()));
        TakeLoggerLines();
    }
    void TearDown() override {
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        if (popupPrefab_.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(popupPrefab_.Get());
        if (containerPrefab_.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(containerPrefab_.Get());
        if (itemPrefab_.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(itemPrefab_.Get());
        UserWorldTestOf::TearDown();
    }

    TabViewModel* Tab(const char* key) { return tabs_->get_Item(S(key)); }
    std::vector<long long> Ids(const char* key) {
        std::vector<long long> out;
        auto* list = Tab(key)->get_Presents();
        for (int32_t i = 0; i < list->get_Count(); ++i) out.push_back(list->get_Item(i)->get_Id());
        return out;
    }
    std::string CurrentTab() { return U(model_->get_CurrentTabName()->get_Value()); }
    // The first list; true when the completion ran.
    bool Load(const std::string& body) {
        Server().Answer("present/get_list", gameapitest::SignedBody(body));
        bool finished = false;
        command_->RequestGetList(managed::NewDelegate<System::Action>([&finished] { finished = true; }));
        Pump([&] { return model_->get_CompletedGetList()->get_Value(); });
        return finished;
    }
    PresentBoxCommand::PresentList* Presents(const char* key, std::vector<int> positions) {
        auto* list = managed::New<PresentBoxCommand::PresentList>();
        for (int p : positions) list->Add(Tab(key)->get_Presents()->get_Item(p));
        return list;
    }
    // The popup layer and the confirm popup as the sample data lays them out.
    void ServeConfirmPopup() {
        containerPrefab_.Reset(Child(nullptr, "PopupSceneContainer"));
        containerPrefab_->SetActive(false);
        containerPrefab_->AddComponent<UIPanel>();
        Child(containerPrefab_.Get(), "FrontMask")->SetActive(false);
        Vantor::Common::SetScenePrefabForTests(S(SceneManager::PopupSceneContainerPrefabPath), containerPrefab_.Get());
        ServeResource("Default/Prefabs/Common/CommonThumbnail", rewardstest::ThumbnailPrefab());
        itemPrefab_.Reset(Child(nullptr, "ReceiveItem"));
        itemPrefab_->SetActive(false);
        auto* item = itemPrefab_->AddComponent<Popup::ReceiveItemView>();
        item->icon = Part<Vantor::Common::CommonThumbnailHolder>(itemPrefab_.Get(), "Icon");
        item->itemName = Part<UILabel>(itemPrefab_.Get(), "Name");
        item->amount = Part<UILabel>(itemPrefab_.Get(), "Amount");
        Vantor::Common::SetScenePrefabForTests(S(Popup::ReceiveConfirmPopupView::ReceiveItemPrefabPath),
                                               itemPrefab_.Get());
        popupPrefab_.Reset(Child(nullptr, "ReceiveConfirmPopup"));
        popupPrefab_->SetActive(false);
        popupPrefab_->AddComponent<UIPanel>();
        GameObject* box = Child(popupPrefab_.Get(), "Box");
        auto* view = box->AddComponent<Popup::ReceiveConfirmPopupView>();
        view->grid = Part<UIGrid>(box, "Grid");
        view->gridSingle = Part<UIGrid>(box, "GridSingle");
        view->overflowMessage = Part<UILabel>(box, "Overflow");
        view->titleLabel = Part<UILabel>(box, "Title");
        view->descriptionLabel = Part<UILabel>(box, "Description");
        view->descriptionLabelSingle = Part<UILabel>(box, "DescriptionSingle");
        box->AddComponent<Popup::ReceiveConfirmPopupScene>()->view = view;
        Vantor::Common::SetScenePrefabForTests(S("Default/Prefabs/PopupScenes/ReceiveConfirmPopup"),
                                               popupPrefab_.Get());
    }
    Popup::ReceiveConfirmPopupView* OpenConfirmPopup() {
        GameObject* popup = SceneManager::get_Instance()->get_CurrentPopup();
        return popup != nullptr ? popup->GetComponentInChildren<Popup::ReceiveConfirmPopupView>() : nullptr;
    }

    managed::Handle<PresentBoxCommand::TabTable> tabs_;
    managed::Handle<PresentBoxViewModel> model_;
    managed::Handle<PresentBoxCommand> command_;
    managed::Handle<GameObject> containerPrefab_, itemPrefab_, popupPrefab_;
};

TEST_F(PresentBoxCommandTest, TheListFillsTheTabsAndShowsTheFirstTabHoldingPresents) {
    struct Case {
        const char* name;
        std::string body;
        const char* tab;
        std::vector<long long> other, ap, friendPoint;
    };
    const Case cases[] = {
        {"empty box", Box({}), "other", {}, {}, {}},
        {"only friend points", Box({Group("friend_point", {5, 6})}), "friend_point", {}, {}, {5, 6}},
        {"tickets and friend points", Box({Group("friend_point", {5}), Group("ap", {3})}), "ap", {}, {3}, {5}},
        {"every tab",
         Box({Group("ap", {3}), Group("other", {1, 2}), Group("friend_point", {5})}),
         "other",
         {1, 2},
         {3},
         {5}},
        // A group of no tab has nowhere to go: left out, the rest shown.
        {"unknown group", Box({Group("bonus", {9}), Group("ap", {3})}), "ap", {}, {3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EXPECT_TRUE(Load(c.body));
        EXPECT_EQ(CurrentTab(), c.tab);
        EXPECT_EQ(Ids("other"), c.other);
        EXPECT_EQ(Ids("ap"), c.ap);
        EXPECT_EQ(Ids("friend_point"), c.friendPoint);
        const std::vector<gameapitest::GameRequest> requests = Server().Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().Field("offset"), "0");
        EXPECT_EQ(requests.back().Field("limit"), "10000");
    }
    bool warned = false;
    for (const std::string& line : TakeLoggerLines("Warn")) warned = warned || line.find("bonus") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(PresentBoxCommandTest, AReloadClearsTabsTheAnswerLeavesOutAndKeepsTabAndPage) {
    ASSERT_TRUE(Load(Box({Group("other", {1, 2}), Group("ap", {3, 4})})));
    command_->NextPage();
    EXPECT_EQ(Tab("other")->get_CurrentPage()->get_Value(), 2);
    int edits = 0, removals = 0;
    Tab("ap")->get_Presents()->Bind(managed::NewDelegate<Pinwale::BindableList<Present*>::Handler>(
        [&](System::Object*, Pinwale::ListChangedEventArgs<Present*>* e) {
            (e->get_Kind() == Pinwale::ListChangedEventKind::Remove ? removals : edits)++;
            EXPECT_EQ(e->get_OldValue()->get_Count(), 2);  // the old list travels with the change
        }));
    Server().Answer("present/get_list", gameapitest::SignedBody(Box({Group("other", {2})})));
    bool reloaded = false;
    command_->ReloadGetList(managed::NewDelegate<System::Action>([&reloaded] { reloaded = true; }));
    Pump([&] { return reloaded; });
    EXPECT_EQ(Ids("other"), std::vector<long long>{2});
    EXPECT_TRUE(Ids("ap").empty());
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(CurrentTab(), "other");
    EXPECT_EQ(Tab("other")->get_CurrentPage()->get_Value(), 2);
}

TEST_F(PresentBoxCommandTest, AFailedFirstListStillEndsTheSetUp) {
    Server().Fail("present/get_list", 2109, "error_present_expired");
    bool finished = false;
    command_->RequestGetList(managed::NewDelegate<System::Action>([&finished] { finished = true; }));
    Pump([&] { return model_->get_CompletedGetList()->get_Value(); });
    Settle();
    EXPECT_FALSE(finished);
    EXPECT_EQ(model_->get_CurrentTabName()->get_Value(), nullptr);
    bool logged = false;
    for (const std::string& line : DebugLines("Vantor.Menus.PresentBox.PresentBoxCommand"))
        logged = logged || line.rfind("http error = ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(PresentBoxCommandTest, AReceiveOpensTheConfirmPopupAndDropsTheReceivedIdsOnceItCloses) {
    ServeConfirmPopup();
    // 4294967297 is 1 beyond 32 bits: no 32-bit received id can name it.
    ASSERT_TRUE(Load(Box({"\"other\":[" + PresentJson(1) + "," + PresentJson(2) + "," + PresentJson(4294967297LL) +
                              "," + PresentJson(4) + "]",
                          Group("ap", {3})})));
    SceneManager::get_Instance()->GetParameter(Scenes::ReceiveConfirmPopup)->Set("isReceiveAll", true);
    // The server took 1, 4, 3 (of the other tab) and the 32-bit wrap of the far id.
    Server().Answer("present/receive_bulk", gameapitest::SignedBody(Received({1, 4, 3, 1}, 2)));
    command_->RequestReceive(Presents("other", {0, 2, 3}));
    Pump([&] {
        return OpenConfirmPopup() != nullptr &&
               SceneManager::get_Instance()->get_CurrentScene() == Scenes::ReceiveConfirmPopup;
    });
    Frames(10);
    const std::vector<gameapitest::GameRequest> requests = Server().Requests();
    EXPECT_EQ(requests.back().Field("present_ids"), "1,4294967297,4");
    Popup::ReceiveConfirmPopupView* view = OpenConfirmPopup();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(U(view->titleLabel->get_text()), "All presents");
    EXPECT_EQ(view->grid->get_transform()->get_childCount(), 2);
    // Nothing leaves the list while the popup is up.
    EXPECT_EQ(Ids("other").size(), 4u);

    view->OnClickClose();
    Pump([&] { return Ids("other").size() == 2; });
    EXPECT_EQ(Ids("other"), (std::vector<long long>{2, 4294967297LL}));
    EXPECT_EQ(Ids("ap"), std::vector<long long>{3});
    Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::ReceiveConfirmPopup);
    EXPECT_FALSE(bag->Contains(S("receiveItemList")));
    EXPECT_FALSE(bag->Contains(S("isReceiveAll")));
}

// Guard: the tab keeps its presents' ids beside them between receives; a list changed since (a present put in, one
// replaced, a new list) still loses exactly the received ones.
TEST_F(PresentBoxCommandTest, ReceivingDropsTheReceivedIdsHoweverTheListChangedSinceTheLastReceive) {
    auto* tab = managed::New<TabViewModel>();
    managed::Handle<TabViewModel> hold(tab);
    auto present = [](long long id) {
        auto* p = managed::New<Present>();
        p->set_Id(id);
        return p;
    };
    auto ids = [&] {
        std::vector<long long> out;
        for (int32_t i = 0; i < tab->get_Presents()->get_Count(); ++i)
            out.push_back(tab->get_Presents()->get_Item(i)->get_Id());
        return out;
    };
    auto receive = [&](std::vector<int32_t> received) {
        auto* list = managed::New<PresentBoxCommand::IdList>();
        for (int32_t id : received) list->Add(id);
        PresentBoxCommand::RemoveReceived(tab, list);
    };
    auto* first = managed::New<PresentBoxCommand::PresentList>();
    for (long long id = 1; id <= 6; ++id) first->Add(present(id));
    tab->get_Presents()->Edit(first);
    tab->RememberIds();
    tab->get_Presents()->set_Item(4, present(9));  // in the place of 5
    tab->get_Presents()->RemoveAt(0);
    tab->get_Presents()->Insert(2, present(7));  // 2, 3, 7, 4, 9, 6: as many as before, most moved
    receive({2, 7, 9});
    EXPECT_EQ(ids(), (std::vector<long long>{3, 4, 6}));
    receive({4, 8});
    EXPECT_EQ(ids(), (std::vector<long long>{3, 6}));
    tab->get_Presents()->Insert(0, present(5));
    tab->get_Presents()->Add(present(1));
    receive({1, 5});
    EXPECT_EQ(ids(), (std::vector<long long>{3, 6}));
    auto* second = managed::New<PresentBoxCommand::PresentList>();
    for (long long id : {10, 3, 11}) second->Add(present(id));
    tab->get_Presents()->Edit(second);
    receive({3, 6});
    EXPECT_EQ(ids(), (std::vector<long long>{10, 11}));
    receive({11});
    EXPECT_EQ(ids(), std::vector<long long>{10});
}

// Guard: however the box's ids run along the list (rising, falling, in no order, repeated, a present missing), each
// receive leaves exactly the presents whose id was not received, in their order, through receives from the front,
// the middle and the end, between which the list changes.
TEST_F(PresentBoxCommandTest, ReceivingDropsExactlyTheReceivedIdsWhateverOrderTheBoxHolds) {
    struct Case {
        const char* name;
        std::vector<long long> box;  // 0: no present there
    };
    std::vector<long long> rising, falling, mixed;
    for (long long id = 1; id <= 300; ++id) {
        rising.push_back(id * 2);
        falling.push_back(1000 - id * 3);
        mixed.push_back((id * 37) % 101 - 20);  // repeated, negative and zero ids among them
    }
    mixed[5] = 0;
    const Case cases[] = {{"rising", rising},
                          {"falling", falling},
                          {"in no order, repeated", mixed},
                          {"one present", {7}},
                          {"rising with a gap", {1, 2, 3, 10, 20, 30, 31}}};
    const std::vector<std::vector<int32_t>> receives = {{2, 4, 6, 8, 10, 12},
                                                        {598, 600, 596},
                                                        {300, 301, 302, 303, 304},
                                                        {-7, 5, 5, 5, 0},
                                                        {997, 994, 400, 401},
                                                        {},
                                                        {7},
                                                        {31, 30, 3, 2},
                                                        {-20, 80, -3, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* tab = managed::New<TabViewModel>();
        managed::Handle<TabViewModel> hold(tab);
        auto* first = managed::New<PresentBoxCommand::PresentList>();
        for (long long id : c.box) {
            Present* p = nullptr;
            if (id != 0) {
                p = managed::New<Present>();
                p->set_Id(id);
            }
            first->Add(p);
        }
        tab->get_Presents()->Edit(first);
        tab->RememberIds();
        std::vector<long long> expected = c.box;
        auto ids = [&] {
            std::vector<long long> out;
            for (int32_t i = 0; i < tab->get_Presents()->get_Count(); ++i) {
                Present* p = tab->get_Presents()->get_Item(i);
                out.push_back(p != nullptr ? p->get_Id() : 0);
            }
            return out;
        };
        for (size_t r = 0; r < receives.size(); ++r) {
            SCOPED_TRACE(r);
            auto* list = managed::New<PresentBoxCommand::IdList>();
            for (int32_t id : receives[r]) list->Add(id);
            PresentBoxCommand::RemoveReceived(tab, list);
            std::vector<long long> left;
            for (long long id : expected)
                if (std::find(receives[r].begin(), receives[r].end(), id) == receives[r].end()) left.push_back(id);
            expected = left;
            ASSERT_EQ(ids(), expected);
            if (r == 3 && !expected.empty()) {
                // A present put at the front between two receives.
                auto* p = managed::New<Present>();
                p->set_Id(997);
                tab->get_Presents()->Insert(0, p);
                expected.insert(expected.begin(), 997);
            }
        }
    }
}

TEST_F(PresentBoxCommandTest, AnOverflowWithNothingReceivedOnlyShowsItsPopup) {
    ASSERT_TRUE(Load(Box({Group("other", {1, 2})})));
    Server().Answer("present/receive_bulk", gameapitest::SignedBody(Received({}, 0, true)));
    command_->RequestReceive(Presents("other", {0}));
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Popup().title, "");
    EXPECT_EQ(Popup().message, "Too many items");
    EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::PresentBox);
    PressLeftOrMiddle();
    Settle();
    EXPECT_EQ(Ids("other"), (std::vector<long long>{1, 2}));
}

TEST_F(PresentBoxCommandTest, AnExpiredPresentShowsItsPopupWhoseCloseReloadsTheBox) {
    ASSERT_TRUE(Load(Box({Group("other", {1, 2, 3}), Group("ap", {7})})));
    command_->NextPage();
    Server().Fail("present/receive_bulk", 2109, "error_present_expired");
    command_->RequestReceive(Presents("other", {0, 1, 2}));
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Popup().title, "Not received");
    EXPECT_EQ(Popup().message, "Some presents could not be received");
    EXPECT_EQ(Popup().middle.empty() ? Popup().left : Popup().middle, "Close");
    // The server no longer holds the expired 2.
    Server().Answer("present/get_list", gameapitest::SignedBody(Box({Group("other", {1, 3}), Group("ap", {7})})));
    PressLeftOrMiddle();
    Pump([&] { return Ids("other").size() == 2; });
    EXPECT_EQ(Ids("other"), (std::vector<long long>{1, 3}));
    EXPECT_EQ(CurrentTab(), "other");
    EXPECT_EQ(Tab("other")->get_CurrentPage()->get_Value(), 2);
    Pump([&] { return !Popup().shown; });
}

}  // namespace
}  // namespace present_box_command_tests
