#include "game/menus/gold-shop/tests/GoldShopWorld.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "Classes/MorvaEngineEntry.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/caching/Caches.h"
#include "framework/core/platform/Platform.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/World.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/gold-shop/PurchaseCommands.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/Application.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/KeyStore.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/ios/Store.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WWW.h"
#include "platform/managed/String.h"
#include "plugins/ios/QMPBilling.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace goldshoptest {

using gametest::S;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using namespace Vantor::Menus::GoldShop;

// The tests compare whole strings made from these, so a change here breaks them. With amount
// 12,000, unit "pieces" and product "gold", the first becomes "You got 12,000 pieces of gold"; a
// pack of 900 with a bonus of 100 reads "900 and 100 more".
const rewardstest::Texts kGoldTexts = {
    {"ui_shop_purchase_success", "You got {amount} {unit} of {product}"},
    {"ui_common_purchase_success_caption", "Thank you"},
    {"shop_productname_gold", "gold"},
    {"common_unit_item", "pieces"},
    {"ui_close", "Close"},
    {"ui_error", "Error"},
    {"ui_yes", "Yes"},
    {"ui_no", "No"},
    {"shop_purchase_failed", "The purchase failed"},
    {"shop_purchase_cancelled", "The purchase was cancelled"},
    {"shop_permission_failed", "A guardian must allow the purchase"},
    {"shop_purchase_not_supported", "Purchases are not available"},
    {"shop_purchase_overflow_caption", "You cannot hold more gold"},
    {"shop_permission_confirm_caption", "Guardian"},
    {"shop_permission_confirm_question", "Did a guardian allow it?"},
    {"shop_label_price", "{price} yen"},
    {"shop_gold_bonus_description", "{baseQuantity} and {quantity} more"},
    {"gold_100", "100 gold"},
    {"gold_1000", "1,000 gold"},
    {"gold_12000", "12,000 gold"},
    {"error_apple", "The store's receipt was refused"},
};

// Quantity and bonus stay in separate columns, so a pack shown as 1000 in all is written as 900
// and 100. The product id also serves as the name, and kGoldTexts has entries under such ids, as
// "gold_100" for "100 gold".
rewardstest::Values Pack(int id, const char* productId, int quantity, int bonus, int price) {
    return {{"id", std::to_string(id)},
            {"product_id", productId},
            {"is_enable", "1"},
            {"name", productId},
            {"price", std::to_string(price)},
            {"content_quantity", std::to_string(quantity)},
            {"common_content_quantity", std::to_string(bonus)}};
}

// Runs after SetUp and replaces part of it: the state paths move to the given home, and the three
// packs give way to a single one. The store's path is set before the store restarts, so that the
// restart works with this home's queue.
void GoldShopTest::UseSampleServerInstallation(const std::string& home, const std::string& apiHost,
                                               const std::string& authorityFile, int goldMax,
                                               const rewardstest::Texts& moreTexts) {
    ios::SetStandardUserDefaultsPath(home + "/UserDefaults.prefs");
    ios::SetDefaultKeyStorePath(home + "/KeyStore.items");
    ios::SetStoreStatePath(home + "/StoreQueue.json");
    ios::Store::Default().RestartForTests();
    // What the world's set-up put in the preferences it started with, and the bundle's version the title's
    // requests name (the shop world's device knows none).
    SetDeviceLanguage("en");
    // Only the recording environment can be given bundle values; with another kind the version is
    // left as it is.
    if (auto* device = dynamic_cast<ios::RecordingAppEnvironment*>(&ios::CurrentAppEnvironment()))
        device->SetBundleInfo("CFBundleVersion", "1.2.0");
    // Comes after the language and the version are set, so that values cached earlier do not hide
    // them.
    Pinwale::IosPlatform::ResetCachedValues();
    Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Global);
    // The store and the master must name the same product: a pack the store does not return ends
    // in "The purchase failed" without a payment.
    ios::Store::Default().SetProducts({{kSampleGoldProduct, "12,000 gold", "A chest", "9800", "ja_JP"}});
    // The request's own popups read their texts from the master too.
    rewardstest::Texts texts = {{"error_not_connection", "No connection"},
                                {"error_server", "Server error"},
                                {"ui_request_retry", "Retry"},
                                {"ui_request_give_up", "Give up"}};
    texts.insert(texts.end(), moreTexts.begin(), moreTexts.end());
    WriteGoldMaster({Pack(1, kSampleGoldProduct, kSampleGoldPack, 0, 9800)}, goldMax, 50000, texts);
    SetWebRequestCertificateAuthorities(authorityFile);
    ios::DeploymentSettings deployment;
    deployment.SetString("apiHost", apiHost);
    SetDeployment(deployment);
    // Answers the age question beforehand, so that a purchase starts without its popup.
    Vantor::Common::PlayerPrefsManager::SetBool(gametest::S("age_confirm_key"), true);
    Vantor::Common::PlayerPrefsManager::Save();
}

// Some tests call TearDown and SetUp again for each case of a table, so the pair must leave
// nothing behind that changes the next round.
void GoldShopTest::SetUp() {
    ShopWorldTest::SetUp();
    // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a string
    // that can be modified.
    std::string pattern = (std::filesystem::temp_directory_path() / "morva-goldshop-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Set before the store is reset below, so that the reset works on this test's queue file and
    // not on an earlier path.
    ios::SetStoreStatePath(dir_ + "/StoreQueue.json");
    ios::GetMainRunLoop().Reset();
    morva::plugins::ResetBillingPluginForTests();
    ios::Store::Default().ResetForTests();
    ios::Store::Default().SetProducts({{"gold_100", "100 gold", "A pile", "120", "ja_JP"},
                                       {"gold_1000", "1,000 gold", "A cup", "1200", "ja_JP"},
                                       {"gold_12000", "12,000 gold", "A chest", "9800", "ja_JP"}});
    GetSendMessageQueue().Clear();
    // Without the key the age reads as not confirmed, and a purchase stops at the age question;
    // tests that want to buy directly set it to true.
    Vantor::Common::PlayerPrefsManager::DeleteKey(S("age_confirm_key"));
    WriteGoldMaster({Pack(1, "gold_100", 100, 0, 120), Pack(2, "gold_1000", 1000, 100, 1200),
                     Pack(3, "gold_12000", 12000, 0, 9800)},
                    999999, 5000);
    Vantor::Common::SceneManager::get_Instance()->ChangeSceneImmediate(Vantor::Common::Scenes::MyPage, true);
    shoptest::SetPlayer(0, 100, 0);
    // The default answer fits the 12,000 pack bought from a balance of 0; it is the same whichever
    // pack is bought.
    CreditTo(12000);

    // The template for the popup's rows. It is switched off once its parts are in place, so that
    // it does not show as a row itself.
    rowPrefab_.Reset(Child(nullptr, "GoldItem"));
    GameObject* row = rowPrefab_.Get();
    auto* item = row->AddComponent<GoldShopItemView>();
    item->productLabel = Part<UILabel>(row, "Name");
    item->bonusLabel = Part<UILabel>(row, "Bonus");
    item->buyButtonCaption = Part<UILabel>(row, "Price");
    item->thumbnail = Part<UITexture>(row, "Picture");
    item->seat = Part<UITexture>(row, "Seat");
    item->effect = Child(row, "Glow");
    row->SetActive(false);
    ServeResource("Default/Prefabs/Menus/GoldPopup/GoldItem", row);
    // Drops what the set-up logged, so that a test reads its own lines.
    TakeLoggerLines();
}

// The run ends first, while the store and the world it uses still stand; the base class comes last
// for the same reason.
void GoldShopTest::TearDown() {
    EndRun();
    ios::Store::Default().ResetForTests();
    ios::GetMainRunLoop().Reset();
    ios::SetStoreStatePath("");
    // rmdir removes only an empty directory, so both files go first. One that was not written
    // makes remove fail, which does no harm here.
    for (const char* name : {"/StoreQueue.json", "/StoreReceipt"}) std::remove((dir_ + name).c_str());
    ::rmdir(dir_.c_str());
    Vantor::Common::PlayerPrefsManager::DeleteKey(S("age_confirm_key"));
    view_.Reset(nullptr);
    viewModel_.Reset(nullptr);
    command_.Reset(nullptr);
    ShopWorldTest::TearDown();
}

namespace {
// A picture row for each pack's whole quantity (its own and the bonus).
std::vector<rewardstest::Values> FundsRows(const std::vector<rewardstest::Values>& packs) {
    // One row per pack, in the packs' order. The default packs give totals of 100, 1100 (1000 and
    // 100) and 12000.
    std::vector<rewardstest::Values> rows;
    for (const rewardstest::Values& pack : packs) {
        int total = 0;
        for (const auto& [column, value] : pack)
            if (std::string(column) == "content_quantity" || std::string(column) == "common_content_quantity")
                total += std::stoi(value);
        // The picture id is joined as text, not added: the first row gets "9010", the second
        // "9011". The size is read before the row is appended, so ids start at 1.
        rows.push_back({{"id", std::to_string(rows.size() + 1)},
                        {"funds_type", "gold"},
                        {"quantity", std::to_string(total)},
                        {"resource_2d_id", "90" + std::to_string(rows.size() + 10)}});
    }
    return rows;
}
}  // namespace

void GoldShopTest::WriteGoldMaster(const std::vector<rewardstest::Values>& packs, int goldMax, int highPriced,
                                   const rewardstest::Texts& moreTexts) {
    // Works on a copy, so that one test's extra texts do not reach the next.
    rewardstest::Texts texts = kGoldTexts;
    texts.insert(texts.end(), moreTexts.begin(), moreTexts.end());
    WriteMaster(
        shoptest::ShopMaster(texts, {{"m_apple_product", packs},
                                     {"m_constant",
                                      {{{"id", "player.gold_max"}, {"value", std::to_string(goldMax)}},
                                       {{"id", "shop.high_priced_gold"}, {"value", std::to_string(highPriced)}}}},
                                     {"m_funds_resource", FundsRows(packs)}}));
}

void GoldShopTest::StartRun() { DefaultPurchaseCommands::get_OnApplication()->Resume(); }

// Objects that are not found are skipped, so this also works when no run was started or it has
// already ended, as in TearDown after a test that called it.
void GoldShopTest::EndRun() {
    for (const char* name : {"BillingService", "AppleStoreKitListener"}) {
        // Destroyed at once and not at the end of the frame, because Restart starts the next run
        // without a frame in between.
        if (GameObject* object = GameObject::Find(S(name))) MorvaEngine::Object::DestroyImmediate(object);
    }
    // Removes the cached purchase commands, so that the next StartRun does not carry on with those
    // of the ended run.
    if (Pinwale::ApplicationCache::get_IsAlive())
        Pinwale::ApplicationCache::get_Instance()->Remove(S(DefaultPurchaseCommands::ApplicationCacheKey));
    morva::plugins::ResetBillingPluginForTests();
    // Messages not yet delivered are lost with the run, as in a killed process; the store's
    // transactions are not touched here.
    GetSendMessageQueue().Clear();
}

void GoldShopTest::Restart() {
    EndRun();
    // Restarts the store instead of resetting it: the open transactions must survive for the next
    // run to deliver them.
    ios::Store::Default().RestartForTests();
    StartRun();
}

void GoldShopTest::StoreTurns() {
    // At most eight turns, so that work which keeps queueing more cannot hang a test. The plugin's
    // messages go out afterwards, so those queued during these turns arrive in the same call.
    for (int turn = 0; turn < 8 && ios::GetMainRunLoop().HasPendingWork(); ++turn) ios::GetMainRunLoop().RunOnce();
    DeliverPluginMessages();
}

void GoldShopTest::Idle(int frames) {
    for (int i = 0; i < frames; ++i) {
        FrameAfterPause();
        StoreTurns();
    }
    // Settling can start new store work, hence the last turn after it. Idle(0) still does both.
    Settle(1);
    StoreTurns();
}

GoldPopupView* GoldShopTest::OpenPopup() {
    Vantor::Common::SceneManager* scenes = Vantor::Common::SceneManager::get_Instance();
    Vantor::Model::SceneParameter* parameter = scenes->GetParameter(Vantor::Common::Scenes::GoldPopup);
    // Set before Initialize, because the view reads its list from the scene parameter when it
    // opens.
    parameter->Set<System::Object*>("items", Vantor::Menus::Common::Command::MenuHeaderCommand::GetGoldItemList());
    GameObject* root = Child(nullptr, "GoldPopup");
    auto* view = root->AddComponent<GoldPopupView>();
    view->itemsGrid = Part<UIGrid>(root, "Grid");
    view->goldLabel = Part<UILabel>(root, "Gold");
    viewModel_.Reset(managed::New<GoldPopupViewModel>());
    command_.Reset(managed::New<GoldPopupCommand>(viewModel_.Get(), managed::New<GoldPopupModel>()));
    view->Initialize(viewModel_.Get(), command_.Get());
    view_.Reset(view);
    return view;
}

ShopState GoldShopTest::State() const { return viewModel_->get_State()->get_Value(); }

// Counts from 0 in the grid's order and gives null past the last row. Needs OpenPopup first, since
// it reads the stored view.
GoldShopItemView* GoldShopTest::Row(int index) {
    UIGrid::TransformList* rows = view_->itemsGrid->GetChildList();
    if (index >= rows->get_Count()) return nullptr;
    return rows->get_Item(index)->get_gameObject()->GetComponent<GoldShopItemView>();
}

// Lists every delivery request, the transport's retries included, so one purchase can appear
// several times with the same receipt.
std::vector<std::string> GoldShopTest::Receipts() {
    std::vector<std::string> out;
    for (const gameapitest::GameRequest& request : Server().Requests())
        if (request.raw.path.find("apple_feature_delivery/deliver") != std::string::npos)
            out.push_back(request.Field("receipt"));
    return out;
}

// Counts transactions in whatever state, unlike the purchase tests' Owed, which takes only
// purchased and deferred ones.
size_t GoldShopTest::OpenTransactions() { return ios::Store::Default().Transactions().size(); }

// The answer names the player's whole balance, not an amount to add. A second delivery would bring
// the same 12000 again, so tests count receipts as well as gold to notice one.
void GoldShopTest::CreditTo(int gold) {
    Server().Answer("apple_feature_delivery/deliver",
                    gameapitest::SignedBody(R"({"player":{"id":1,"gold":)" + std::to_string(gold) +
                                            R"(,"max_character":100,"user_type":1}})"));
}

}  // namespace goldshoptest
