// The wallet history against the loopback game server: records read with their defaults, the purchase
// and use rows' value texts, the balance ending the set-up once, the tabs asking without a page, the
// wrap-around arrows, the page indicator and the rows with their empty messages; dates and times the
// calendar cannot show are left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/menus/other-menu-history/HistoryItemModel.h"
#include "game/menus/other-menu-history/OtherMenuHistory.h"
#include "game/model/EconomyRecords.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace other_menu_history_tests {
namespace {
using gameapitest::SignedBody;
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::Api::JsonReader;
using namespace Vantor::Menus::OtherMenuHistory;

// Each line is a key, the Japanese text and the English text, split by tabs; the tests expect the
// English. The space that opens " paid" and " free" is part of the text: "100" followed by " paid"
// gives "100 paid".
const char* kTexts =
    "ui_paid\t有償\t paid\n"
    "ui_free\t無償\t free\n"
    "ui_point_in_time\t{time}時点\tAt {time}\n"
    "charge_gold\t{n}ジェム\t{n} gems\n";

// A null parent leaves the object at the root of the scene. Passing false to SetParent keeps the
// child's local placement.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
template <class T>
T* On(GameObject* parent, const char* name) {
    return Child(parent, name)->AddComponent<T>();
}

// Goes through the same CreateFromJson reading as a server's record, so a key left out of the JSON
// takes its default here too.
HistoryItemModel* Record(const std::string& json) {
    return HistoryItemModel::CreateFromJson(managed::New<JsonReader>(S(json.c_str())));
}

// The records go in as bare JSON objects joined by commas, without brackets. An empty string gives
// "history":[], a page that is valid but has no rows.
std::string Page(int page, int count, const std::string& records) {
    return R"({"history":[)" + records + R"(],"page":)" + std::to_string(page) + R"(,"page_count":)" +
           std::to_string(count) + "}";
}
// There is no common_gold, so the value text has no free part: "100 paid". The name comes from
// charge_gold with n filled in, "100 gems".
const char* kBuy = R"({"payment_type":"gold","charged_gold":100,"yen":"120","created":"2026-12-18T10:00:00+09:00",)"
                   R"("charge_name_dict_key":"charge_gold","charge_name_dict_param":{"n":"100"}})";

class OtherMenuHistoryTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        // Texts and row prefabs are in place before any test calls Initialize, since rows and
        // labels are written as soon as an answer arrives.
        AddTextResources({{"Default/I18n/history", kTexts}});
        buyPrefab_.Reset(RowPrefab<BuyRecordItemView>("BuyRecordItem"));
        usePrefab_.Reset(RowPrefab<UseRecordItemView>("UseRecordItem"));
        // The served path is the view's BuyRecordItemPrefabPath with "Default/Prefabs/" in front;
        // a change to that constant has to be made here as well.
        ServeResource("Default/Prefabs/Menus/OtherMenuHistory/BuyRecordItem", buyPrefab_.Get());
        ServeResource("Default/Prefabs/Menus/OtherMenuHistory/UseRecordItem", usePrefab_.Get());
        GameObject* root = Child(nullptr, "OtherMenuHistory");
        view_.Reset(root->AddComponent<OtherMenuHistoryView>());
        OtherMenuHistoryView* v = view_.Get();
        // The tab controller and the scroll views are never assigned, so these tests run the view
        // without them.
        v->title = On<UILabel>(root, "Title");
        v->chargedGold = On<UILabel>(root, "ChargedGold");
        v->commonGold = On<UILabel>(root, "CommonGold");
        v->totalGold = On<UILabel>(root, "TotalGold");
        v->chargedCoin = On<UILabel>(root, "ChargedCoin");
        v->commonCoin = On<UILabel>(root, "CommonCoin");
        v->totalCoin = On<UILabel>(root, "TotalCoin");
        v->pageChanger = Child(root, "PageChanger");
        // The label sits under the page changer, so it disappears together with it on the balance
        // tab and on single-page lists.
        v->pageCount = On<UILabel>(v->pageChanger.Get(), "PageCount");
        v->gridCharged = On<UIGrid>(root, "GridCharged");
        v->gridUseGold = On<UIGrid>(root, "GridUseGold");
        v->gridUseCoin = On<UIGrid>(root, "GridUseCoin");
        v->noBuyRecordMessage = Child(root, "NoBuy");
        v->noUseRecordGoldMessage = Child(root, "NoGold");
        v->noUseRecordCoinMessage = Child(root, "NoCoin");
        // The view's first request is the balance, and Open() waits for it, so every test needs an
        // answer ready. The numbers agree: 1,234,567 paid and 3 free make 1,234,570. charged_coin
        // is left out on purpose, to be read as 0.
        Server().Answer("wallet_history/get_wallet_amount", SignedBody(R"({"charged_gold":1234567,"gold":1234570,)"
                                                                       R"("common_gold":3,"coin":12,"common_coin":12,)"
                                                                       R"("request_time":1766000000})"));
    }
    void TearDown() override {
        // The handles let go of their objects before the base class takes down the world those
        // objects live in.
        view_.Reset(nullptr);
        buyPrefab_.Reset(nullptr);
        usePrefab_.Reset(nullptr);
        ApiWorldTest::TearDown();
    }

    // The two row views share no base for their fields, only the same five names, so a template
    // fills either one.
    template <class V>
    static GameObject* RowPrefab(const char* name) {
        GameObject* root = Child(nullptr, name);
        // Switched off so that the template does not count as an active row of its own.
        root->SetActive(false);
        auto* row = root->AddComponent<V>();
        row->date = On<UILabel>(root, "Date");
        row->title = On<UILabel>(root, "Title");
        row->value = On<UILabel>(root, "Value");
        row->thumbnail = On<UITexture>(root, "Thumbnail");
        row->thumbnailBg = On<UITexture>(root, "ThumbnailBg");
        return root;
    }

    // Opens the view as the scene does; the count of set-up completions.
    void Open() {
        auto* model = managed::New<OtherMenuHistoryViewModel>();
        auto* command = managed::New<OtherMenuHistoryCommand>(model);
        // The delegate captures a pointer to the counter, not the fixture. The counter is a
        // member, so it is still there if the callback runs again later in the test.
        int* finished = &finished_;
        // Command and view must get the same model: the command writes answers into it and the
        // view shows what changes there. With two models the labels would stay empty.
        view_->Initialize(command, model, managed::NewDelegate<System::Action>([finished] { ++*finished; }));
        Pump([&] { return finished_ > 0; });
    }
    // Runs the action, then waits for the request it makes to be answered and applied.
    template <class F>
    void Ask(const std::string& path, F action) {
        // Counted before the action runs, because the path may have been asked already: Open() has
        // requested the balance once, so waiting for "more than zero" would end at once.
        const size_t before = Server().RequestCount(path);
        action();
        Pump([&] { return Server().RequestCount(path) > before; });
        // A higher count shows only that the server has the request. Settling gives the answer
        // time to reach the model and the labels before the test reads them.
        Settle();
    }
    std::string LastField(const std::string& field) {
        auto requests = Server().Requests();
        return requests.back().HasField(field) ? requests.back().Field(field) : "<none>";
    }
    std::vector<std::string> RowValues(UIGrid* grid) {
        std::vector<std::string> values;
        MorvaEngine::Transform* t = grid->get_transform();
        // Follows the grid's child order, which is the order of the rows on screen. A child with
        // neither row view adds nothing to the result.
        for (int32_t i = 0; i < t->get_childCount(); ++i) {
            GameObject* row = t->GetChild(i)->get_gameObject();
            if (auto* buy = row->GetComponent<BuyRecordItemView>()) values.push_back(U(buy->value->get_text()));
            if (auto* use = row->GetComponent<UseRecordItemView>()) values.push_back(U(use->value->get_text()));
        }
        return values;
    }

    managed::Handle<OtherMenuHistoryView> view_;
    managed::Handle<GameObject> buyPrefab_;
    managed::Handle<GameObject> usePrefab_;
    int finished_ = 0;
};

TEST_F(OtherMenuHistoryTest, RecordsReadEveryKeyAndDefaultTheMissingOnes) {
    HistoryItemModel* full =
        Record(R"({"player_id":7,"charged_coin":1,"common_coin":2,"coin":3,"charged_gold":4,"common_gold":5,"gold":9,)"
               R"("reason":"buy","request_time":5000000000,"created":"2026-12-18 10:00:00","payment_type":"gold",)"
               R"("charge_name_dict_key":"k","charge_name_dict_param":{"n":"2","m":3},"yen":"120"})");
    EXPECT_EQ(full->PlayerId, 7);
    // Each amount gets its own decimal place, so two swapped fields change the sum: 1 + 2*10 +
    // 3*100 = 321, and for gold 4 + 5*10 + 9*100 = 954.
    EXPECT_EQ(full->ChargedCoin + full->CommonCoin * 10 + full->Coin * 100, 321);
    EXPECT_EQ(full->ChargedGold + full->CommonGold * 10 + full->Gold * 100, 954);
    EXPECT_EQ(full->RequestTime, 5000000000LL);  // beyond 32 bits
    EXPECT_EQ(U(full->Reason) + U(full->Created) + U(full->PaymentType) + U(full->ChargeNameDictKey) + U(full->Yen),
              "buy2026-12-18 10:00:00goldk120");
    ASSERT_NE(full->ChargeNameDictParam, nullptr);
    // "m" is the number 3 in the JSON, yet it is read as the string "3", ready to be put into a
    // text.
    EXPECT_EQ(U(full->ChargeNameDictParam->get_Item(S("m"))), "3");

    HistoryItemModel* empty = Record("{}");
    EXPECT_EQ(empty->PlayerId + empty->Coin + empty->Gold + empty->ChargedGold + empty->CommonCoin, 0);
    EXPECT_EQ(empty->RequestTime, 0);
    EXPECT_EQ(U(empty->Reason) + U(empty->Created) + U(empty->PaymentType) + U(empty->Yen), "");
    // A missing parameter object stays null and does not become an empty dictionary, so code that
    // uses it has to allow for null.
    EXPECT_EQ(empty->ChargeNameDictParam, nullptr);

    // The list answer's records are these records; a record that is no object makes the page malformed.
    auto* page = Vantor::Model::WalletHistoryListResponse::CreateFromJsonHistory(
        managed::New<JsonReader>(S(Page(2, 3, R"({"gold":5},{})").c_str())));
    // The empty object {} counts as a record with defaults, which is why there are two.
    ASSERT_EQ(page->historyList->Count(), 2);
    EXPECT_EQ(static_cast<HistoryItemModel*>((*page->historyList)[0])->Gold, 5);
    auto* amount =
        Vantor::Model::WalletHistoryListResponse::CreateFromJsonAmount(managed::New<JsonReader>(S(R"({"coin":12})")));
    // A balance answer has no wrapper: the whole top-level object is read as one record. The
    // static_cast checks nothing and relies on the reader having made a HistoryItemModel.
    EXPECT_EQ(static_cast<HistoryItemModel*>(amount->amount)->Coin, 12);
    // The first record is good and the second is the number 7. One bad entry fails the whole page;
    // it is not skipped.
    System::Exception* error = managed::CatchManaged([] {
        Vantor::Model::WalletHistoryListResponse::CreateFromJsonHistory(
            managed::New<JsonReader>(S(R"({"history":[{"gold":1},7]})")));
    });
    ASSERT_NE(error, nullptr);
    // Compares the exact class, so an exception derived from FormatException would fail here.
    EXPECT_EQ(managed::GetObjectClass(error), managed::ClassOf<System::FormatException>());
}

TEST_F(OtherMenuHistoryTest, PurchaseAndUseRowsWriteTheirValues) {
    struct Buy {
        const char* json;
        const char* value;
    };
    // Gold without a free part has no "+", and with one it keeps the paid part even at zero: "+10
    // free/0 paid". Coin rows drop a zero paid part: "+100 free". The last two cases have no
    // payment_type and are written as coin rows.
    for (const Buy& c : {
             Buy{R"({"payment_type":"gold","charged_gold":100})", "100 paid"},
             Buy{R"({"payment_type":"gold","charged_gold":0,"common_gold":10})", "+10 free/0 paid"},
             Buy{R"({"payment_type":"gold","charged_gold":1200,"common_gold":30})", "+30 free/1,200 paid"},
             Buy{R"({"payment_type":"coin","charged_coin":50})", "+50 paid"},
             Buy{R"({"common_coin":100})", "+100 free"},
             Buy{R"({"charged_coin":5,"common_coin":100})", "+100 free/5 paid"},
         })
        EXPECT_EQ(U(BuyRecordItemView::GetValueText(Record(c.json))), c.value) << c.json;
    struct Use {
        int charged, common;
        const char* value;
    };
    // A zero part is dropped, except when both are zero: then "-0 paid" remains, so the row is
    // never blank. The free part comes first, and 1000 gets its separator.
    for (const Use& c :
         {Use{0, 100, "-100 free"}, Use{5, 1000, "-1,000 free/-5 paid"}, Use{0, 0, "-0 paid"}, Use{7, 0, "-7 paid"}})
        EXPECT_EQ(U(UseRecordItemView::GetValueText(c.charged, c.common)), c.value) << c.charged << "/" << c.common;
}

TEST_F(OtherMenuHistoryTest, TheFirstBalanceEndsTheSetUpAndFillsTheLabels) {
    // Set before Open(), because the title's time is written when the balance arrives. 1766000000
    // is 19:33 UTC on 17 December, which is 04:33 on the 18th in Tokyo.
    SetDeviceZone("Asia/Tokyo");
    Open();
    OtherMenuHistoryView* v = view_.Get();
    EXPECT_EQ(U(v->chargedGold->get_text()), "1,234,567");
    EXPECT_EQ(U(v->commonGold->get_text()) + " " + U(v->totalGold->get_text()), "3 1,234,570");
    EXPECT_EQ(U(v->chargedCoin->get_text()) + " " + U(v->commonCoin->get_text()) + " " + U(v->totalCoin->get_text()),
              "0 12 12");
    EXPECT_EQ(U(v->title->get_text()), "At 2025/12/18 04:33");  // 1766000000 in the device's zone
    EXPECT_FALSE(v->pageChanger->get_activeSelf());
    // A later balance only refreshes the labels.
    Server().Answer("wallet_history/get_wallet_amount", SignedBody(R"({"gold":2})"));
    Ask("wallet_history/get_wallet_amount", [&] { v->OnChangeTab(0); });
    EXPECT_EQ(U(v->totalGold->get_text()), "2");
    // Still one after a second balance: completing the set-up again would run the scene's callback
    // twice.
    EXPECT_EQ(finished_, 1);
}

TEST_F(OtherMenuHistoryTest, AFailedFirstBalanceStillEndsTheSetUp) {
    // An error the central handling leaves to the screen.
    Server().Fail("wallet_history/get_wallet_amount", 99999, "error_sample");
    // The model never receives a balance here, so the set-up can end only through the command's
    // onAmountFailed.
    auto* model = managed::New<OtherMenuHistoryViewModel>();
    int* finished = &finished_;
    view_->Initialize(managed::New<OtherMenuHistoryCommand>(model), model,
                      managed::NewDelegate<System::Action>([finished] { ++*finished; }));
    Pump([&] { return finished_ > 0; });
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(U(view_->totalGold->get_text()), "");  // nothing shown
}

TEST_F(OtherMenuHistoryTest, TabsAskWithoutAPageAndTheArrowsWrapAround) {
    Open();
    OtherMenuHistoryView* v = view_.Get();
    const std::string charge = "wallet_history/get_charge_history";
    Server().Answer(charge, SignedBody(Page(1, 3, std::string(kBuy) + "," + kBuy)));
    // Index 1 is the Charged tab. Opening a tab asks for page 0, which is sent as no page field at
    // all; the answer's own page, 1 of 3, then becomes the current one.
    Ask(charge, [&] { v->OnChangeTab(1); });
    EXPECT_EQ(LastField("page"), "<none>");
    EXPECT_EQ(U(v->pageCount->get_text()), "1/3");
    EXPECT_TRUE(v->pageChanger->get_activeSelf());
    EXPECT_FALSE(v->noBuyRecordMessage->get_activeSelf());
    EXPECT_EQ(RowValues(v->gridCharged.Get()), (std::vector<std::string>{"100 paid", "100 paid"}));

    // The next answer has to be in place before the arrow is clicked, since the click sends the
    // request.
    Server().Answer(charge, SignedBody(Page(3, 3, kBuy)));
    Ask(charge, [&] { v->OnClickLeftArrow(); });  // page 1 of 3: the last page
    EXPECT_EQ(LastField("page"), "3");
    EXPECT_EQ(U(v->pageCount->get_text()), "3/3");
    // The previous page had two rows, so a count of one also shows that the old rows were removed
    // and not added to.
    EXPECT_EQ(RowValues(v->gridCharged.Get()).size(), 1u);
    // Only the page sent is checked. The server still answers 3 of 3, so the view is back on page
    // 3 afterwards.
    Ask(charge, [&] { v->OnClickRightArrow(); });  // page 3 of 3: the first page
    EXPECT_EQ(LastField("page"), "1");

    // The use tabs: one page shows no indicator; an empty page shows the tab's message and no rows.
    const std::string useCoin = "wallet_history/get_use_coin_history";
    Server().Answer(useCoin, SignedBody(Page(1, 1, R"({"charged_coin":5,"common_coin":100})")));
    Ask(useCoin, [&] { v->OnChangeTab(3); });
    EXPECT_EQ(v->currentTab, OtherMenuHistoryView::Tab::UseCoin);
    // The purchase tab left the page changer visible with three pages; a page count of one has to
    // hide it again.
    EXPECT_FALSE(v->pageChanger->get_activeSelf());
    EXPECT_EQ(RowValues(v->gridUseCoin.Get()), (std::vector<std::string>{"-100 free/-5 paid"}));
    const std::string useGold = "wallet_history/get_use_gold_history";
    Server().Answer(useGold, SignedBody(Page(1, 1, "")));
    Ask(useGold, [&] { v->OnChangeTab(2); });
    EXPECT_TRUE(v->noUseRecordGoldMessage->get_activeSelf());
    EXPECT_TRUE(RowValues(v->gridUseGold.Get()).empty());
}

TEST_F(OtherMenuHistoryTest, APurchaseRowNamesItsPriceAndDate) {
    OtherMenuHistoryView* v = view_.Get();
    Open();
    Server().Answer("wallet_history/get_charge_history", SignedBody(Page(1, 1, kBuy)));
    Ask("wallet_history/get_charge_history", [&] { v->OnChangeTab(1); });
    MorvaEngine::Transform* rows = v->gridCharged->get_transform();
    ASSERT_EQ(rows->get_childCount(), 1);
    auto* row = rows->GetChild(0)->get_gameObject()->GetComponent<BuyRecordItemView>();
    // The charge name with n filled in, then the price from "yen" in brackets.
    EXPECT_EQ(U(row->title->get_text()), "100 gems (￥120)");
    // The record says 10:00 at +09:00 and the row shows 10:00. No device zone is set here, unlike
    // in the test of the balance title.
    EXPECT_EQ(U(row->date->get_text()), "2026/12/18 10:00");  // in-game time, nine hours ahead of UTC
}

TEST_F(OtherMenuHistoryTest, DatesAndTimesThatCannotBeShownAreLeftOut) {
    OtherMenuHistoryView* v = view_.Get();
    Open();
    // A row whose date does not parse keeps its other texts.
    Server().Answer("wallet_history/get_charge_history",
                    SignedBody(Page(1, 1,
                                    R"({"payment_type":"gold","charged_gold":100,"yen":"120","created":"yesterday",)"
                                    R"("charge_name_dict_key":"charge_gold","charge_name_dict_param":{"n":"100"}})")));
    Ask("wallet_history/get_charge_history", [&] { v->OnChangeTab(1); });
    MorvaEngine::Transform* rows = v->gridCharged->get_transform();
    ASSERT_EQ(rows->get_childCount(), 1);
    auto* row = rows->GetChild(0)->get_gameObject()->GetComponent<BuyRecordItemView>();
    EXPECT_EQ(U(row->date->get_text()), "");
    EXPECT_EQ(U(row->title->get_text()), "100 gems (￥120)");
    EXPECT_EQ(U(row->value->get_text()), "100 paid");
    // A balance time before 1970 or past the year 9999 shows no time, the amounts still.
    for (const char* time : {"-1", "253402300800"}) {
        SCOPED_TRACE(time);
        // Called directly with a record, so no request has to be answered for each time.
        v->OnChangeAmount(Record(std::string(R"({"gold":5,"request_time":)") + time + "}"));
        // The placeholder is replaced by nothing, which leaves the space after "At".
        EXPECT_EQ(U(v->title->get_text()), "At ");
        EXPECT_EQ(U(v->totalGold->get_text()), "5");
    }
    v->OnChangeAmount(Record(R"({"gold":6,"request_time":253402300799})"));  // the calendar's last second
    // The text depends on the device's zone, which this test does not set, so it checks only that
    // some time is shown.
    EXPECT_NE(U(v->title->get_text()), "At ");
}

}  // namespace
}  // namespace other_menu_history_tests
