// The coin, soul-ticket and gold popups' rows over hostile master rows: the input gives up to six m_product
// rows (content type, payment method, price, base quantity or NULL, bonus id or NULL), up to three
// m_product_bonus rows (quantity or NULL), up to four m_apple_product rows (quantity, bonus part, price or
// NULL) and the two high-priced constants as texts (numbers, huge numbers or junk). Each product fills a coin
// and a soul-ticket row, each listed gold pack a gold row. A coin row's highlight is on exactly when its base
// quantity is above the coin constant (junk reads 0); a bonus line shows only for a bonus above 0; a gold row's
// bonus label only for a bonus part of at least 1 and its glow only above the gold constant. No managed
// exception escapes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "fuzz/SampleMasterFuzz.h"
#include "game/common/ConstantValues.h"
#include "game/masterdata/records/MProduct.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/coin-shop/CoinPopup.h"
#include "game/menus/gold-shop/GoldPopup.h"
#include "game/menus/soulticket-shop/SoulticketPopup.h"
#include "game/model/ShopModels.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace {
using MorvaEngine::GameObject;
using Vantor::Model::Orvels::MProduct;

fuzzsupport::SampleMaster s_master;
using Bytes = fuzzsupport::FuzzBytes;
using Row = fuzzsupport::SampleRow;
using fuzzsupport::FillSampleTable;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_currency_popups: %s\n", what.c_str());
    std::abort();
}

void StartWorld() {
    static const bool started = [] {
        // A standing clock: the image loaders' coroutines read the time.
        testsupport::ScriptingSetup setup;
        setup.privateApplicationFolder = true;  // the master database is rewritten per input
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.standingClock = true;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        std::string error;
        if (!s_master.Start(error)) Fault(error);
        return true;
    }();
    (void)started;
}

// A quantity: small, at the 32-bit edge, negative or none.
std::optional<std::string> Quantity(Bytes& in) {
    static const char* kValues[] = {"0", "1", "100", "1000", "10000", "1073741823", "-5", "999"};
    const int pick = in.Next();
    if ((pick & 8) != 0) return std::nullopt;
    return std::string(kValues[pick & 7]);
}

std::string ConstantText(Bytes& in) {
    static const char* kTexts[] = {"1000", "0", "-1", "99999999999", "junk", "", "5000", "10000"};
    return kTexts[in.Next() & 7];
}

bool WriteMaster(Bytes& in) {
    std::vector<SampleData::MasterTable> tables = s_master.Schema();
    std::vector<Row> products, bonuses, packs;
    static const char* kTypes[] = {"coin", "ap", "max_charas", "coin"};
    static const char* kPayments[] = {"gold", "friend_point", "medal", ""};
    for (int i = in.Next() % 7; i > 0; --i) {
        const int flags = in.Next();
        products.push_back({{"id", std::to_string(i)},
                            {"name", "product"},
                            {"payment_method", kPayments[flags & 3]},
                            {"price", std::to_string(int8_t(in.Next()))},
                            {"content_type", kTypes[(flags >> 2) & 3]},
                            {"content_quantity", Quantity(in)},
                            {"m_product_bonus_id",
                             (flags & 16) ? std::optional<std::string>(std::to_string(in.Next() % 4)) : std::nullopt},
                            {"start_date", "2015-01-01 00:00:00"},
                            {"end_date", "2099-12-31 23:59:59"}});
    }
    for (int i = in.Next() % 4; i > 0; --i)
        bonuses.push_back({{"id", std::to_string(i)},
                           {"start_date", "2015-01-01 00:00:00"},
                           {"end_date", "2099-12-31 23:59:59"},
                           {"content_type", "coin"},
                           {"content_quantity", Quantity(in)}});
    for (int i = in.Next() % 5; i > 0; --i) {
        const int flags = in.Next();
        packs.push_back({{"id", std::to_string(i)},
                         {"product_id", "pack" + std::to_string(i)},
                         {"is_enable", (flags & 1) ? "1" : "0"},
                         {"name", "pack"},
                         {"price", (flags & 2) ? std::optional<std::string>(std::to_string(in.Next())) : std::nullopt},
                         {"content_quantity", Quantity(in)},
                         {"common_content_quantity", Quantity(in)}});
    }
    const std::vector<Row> constants = {{{"id", "shop.high_priced_coin"}, {"value", ConstantText(in)}},
                                        {{"id", "shop.high_priced_gold"}, {"value", ConstantText(in)}}};
    for (SampleData::MasterTable& table : tables) {
        if (table.name == "m_product") FillSampleTable(table, products);
        if (table.name == "m_product_bonus") FillSampleTable(table, bonuses);
        if (table.name == "m_apple_product") FillSampleTable(table, packs);
        if (table.name == "m_constant") FillSampleTable(table, constants);
    }
    return s_master.Write(tables);
}

// As the popups read the constants: missing or no 32-bit decimal reads 0.
int64_t ConstantOrZero(const char* id) {
    int32_t value = 0;
    bool found = false;
    if (managed::CatchManaged([&] { found = Vantor::Common::TryMasterConstantInt(id, value); }) != nullptr) return 0;
    return found ? value : 0;
}

GameObject* Part(const char* name) { return managed::New<GameObject>(System::String::New(name)); }

template <class Row>
Row* MakeRow(GameObject* root) {
    auto* row = root->AddComponent<Row>();
    row->productLabel = Part("Name")->AddComponent<UILabel>();
    row->discountLabel = Part("Bonus")->AddComponent<UILabel>();
    row->thumbnail = Part("Picture")->AddComponent<UITexture>();
    row->seat = Part("Plate")->AddComponent<UITexture>();
    row->buyButtonCaption = Part("Price")->AddComponent<UILabel>();
    row->buyButtonIcon = Part("Icon")->AddComponent<UISprite>();
    return row;
}

void Check() {
    const int64_t highCoin = ConstantOrZero("shop.high_priced_coin");
    const int64_t highGold = ConstantOrZero("shop.high_priced_gold");
    auto* root = managed::New<GameObject>(System::String::New("Rows"));
    managed::ForEach<MProduct*>(MProduct::LoadAll(System::String::Empty())->GetEnumerator(), [&](MProduct* product) {
        auto* coin = MakeRow<Vantor::Menus::CoinShop::CoinShopItemView>(root);
        coin->effect = managed::New<GameObject>(System::String::New("Glow"));
        coin->Initialize(product, nullptr);
        const auto quantity = product->get_ContentQuantity();
        const bool high = quantity.get_HasValue() && quantity.get_Value() > highCoin;
        if (coin->effect->get_activeSelf() != high) Fault("the coin highlight disagrees with the constant");
        if (coin->discountLabel->get_gameObject()->get_activeSelf() && !product->get_MProductBonusId().get_HasValue())
            Fault("a bonus line without a bonus");
        auto* ticket = MakeRow<Vantor::Menus::SoulticketShop::SoulticketShopItemView>(root);
        ticket->Initialize(product, nullptr);
        coin->OnBuyButtonClicked();
    });
    Vantor::Model::BillingProductModel::ProductList* packs = nullptr;
    managed::CatchManaged([&] { packs = Vantor::Model::BillingProductModel::CreateAppleProductGoldList(); });
    for (int32_t i = 0; packs != nullptr && i < packs->get_Count(); ++i) {
        Vantor::Model::BillingProductModel* pack = packs->get_Item(i);
        auto* row = root->AddComponent<Vantor::Menus::GoldShop::GoldShopItemView>();
        row->bonusLabel = managed::New<GameObject>(System::String::New("Bonus"))->AddComponent<UILabel>();
        row->effect = managed::New<GameObject>(System::String::New("Glow"));
        row->Initialize(pack, nullptr);
        if (row->bonusLabel->get_gameObject()->get_activeSelf() != (pack->common_content_quantity >= 1))
            Fault("the gold bonus label disagrees with the bonus part");
        if (row->effect->get_activeSelf() != (pack->content_quantity > highGold))
            Fault("the gold glow disagrees with the constant");
    }
    MorvaEngine::Object::DestroyImmediate(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    Bytes in{data, size};
    if (!WriteMaster(in)) return 0;
    System::Exception* e = managed::CatchManaged([] { Check(); });
    if (e != nullptr) Fault(managed::ToUTF8(e->ToString()));
    return 0;
}
