// The shop's lists from hostile master rows: the input gives up to eight m_gacha rows (type, layout category,
// price, second draw count, ticket id or NULL, end date text) and up to twelve m_gacha_layout rows (gacha, order,
// content id or NULL), and the player's held items. The gacha list keeps every row in store order; the ticket
// list only running ticket gachas; every banner list has a character id above 0 and comes by descending layout
// order; the continuous variants of each row's section all have a second draw count above 1; the shop view's page
// choice (with no page prefab to build) takes at most one limited and one normal gacha, neither a variant. No
// managed exception escapes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "fuzz/SampleMasterFuzz.h"
#include "game/common/AppTime.h"
#include "game/common/User.h"
#include "game/masterdata/records/MGacha.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopViews.h"
#include "game/model/ItemModel.h"
#include "game/model/ShopModels.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {
using namespace Vantor::Menus::Shop;
using Vantor::Model::Orvels::MGacha;

// Turns the input bytes, taken front to back through one shared reader, first into database rows
// and then into held items, so what WriteMaster consumes decides where Check starts reading.
// WriteMaster fills the tables and hands on the gacha ids it used; Check runs the shop's command,
// models and view against them and calls Fault on the first broken rule. This object lives as long
// as the process: StartWorld starts it once, and its database is written anew for each input
// before Check runs.
fuzzsupport::SampleMaster s_master;
using Bytes = fuzzsupport::FuzzBytes;
using Row = fuzzsupport::SampleRow;
using fuzzsupport::FillSampleTable;

// The static local runs the lambda on the first call and skips it afterwards. A failed start of
// the sample master aborts at once, since no later check would mean anything without a database.
void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.privateApplicationFolder = true;  // the master database is rewritten per input
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.standingClock = true;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        std::string error;
        if (!s_master.Start(error)) {
            std::fprintf(stderr, "fuzz_shop_master: %s\n", error.c_str());
            std::abort();
        }
        return true;
    }();
    (void)started;
}

// Aborting makes a broken rule count as a crash, which the fuzzer reports along with the input.
// Because it never returns, Check may dereference a row right after a null test that ends here.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_shop_master: %s\n", what.c_str());
    std::abort();
}

// The modulus has to match the number of texts. There are 8, so a byte of 13 picks index 5, the
// empty text.
std::string DateText(Bytes& in) {
    static const char* kDates[] = {"2099-12-31 23:59:59",       "2000-01-01 00:00:00", "2026-06-01 12:00:00",
                                   "2026-06-01T12:00:00+09:00", "not a date",          "",
                                   "9999-12-31 23:59:59",       "0001-01-01 00:00:00"};
    return kDates[in.Next() % 8];
}

// On false, gachaIds is already filled but must not be used, as the rows behind it were not
// stored; the caller drops the input.
bool WriteMaster(Bytes& in, std::vector<int32_t>& gachaIds) {
    std::vector<SampleData::MasterTable> tables = s_master.Schema();
    std::vector<Row> gachas, layouts;
    const int gachaCount = in.Next() % 9;
    static const char* kTypes[] = {"GACHA_NORMAL", "GACHA_TICKET", "GACHA_TUTORIAL", "GACHA_LIMITED"};
    static const char* kCategories[] = {"normal", "limited", "ticket", ""};
    for (int i = 0; i < gachaCount; ++i) {
        // Ids fall in 1 to 12 and may repeat: bytes 0 and 12 both give id 1.
        const int id = 1 + in.Next() % 12;
        const int flags = in.Next();
        // Braced elements are evaluated left to right, so bytes go to price, draw count, ticket id
        // and end date in that order, the middle two just when their flag is set. Flags of 37 give
        // a GACHA_TICKET (37 & 3 = 1) of category limited ((37 >> 2) & 3 = 1) with a second draw
        // count, and NULL for ticket and news id. The signed cast stores a price byte of 200 as
        // -56.
        gachas.push_back({{"id", std::to_string(id)},
                          {"gacha_type", kTypes[flags & 3]},
                          {"layout_category", kCategories[(flags >> 2) & 3]},
                          {"price", std::to_string(int8_t(in.Next()))},
                          {"gacha_content_type", (flags & 16) ? "character" : "CharacterGacha"},
                          {"gacha_draw_count_2",
                           (flags & 32) ? std::optional<std::string>(std::to_string(in.Next() % 12)) : std::nullopt},
                          {"gacha_ticket_id",
                           (flags & 64) ? std::optional<std::string>(std::to_string(in.Next() % 4)) : std::nullopt},
                          {"news_id", (flags & 128) ? std::optional<std::string>("1") : std::nullopt},
                          {"end_date", DateText(in)}});
        gachaIds.push_back(id);
    }
    const int layoutCount = in.Next() % 13;
    for (int i = 0; i < layoutCount; ++i) {
        // 0 to 3 become the content id and 4 becomes NULL. Characters 1 and 2 get rows below, so 3
        // names a character that does not exist.
        const int content = in.Next() % 5;
        // The gacha id is drawn from 1 to 12 whether or not such a gacha was written, so a layout
        // may point at nothing and several may share one gacha. Orders can be negative and can
        // tie.
        layouts.push_back(
            {{"id", std::to_string(i + 1)},
             {"m_gacha_id", std::to_string(1 + in.Next() % 12)},
             {"layout_order", std::to_string(int8_t(in.Next()))},
             {"main_img_path", "banner"},
             {"content_id", content == 4 ? std::nullopt : std::optional<std::string>(std::to_string(content))}});
    }
    for (SampleData::MasterTable& table : tables) {
        if (table.name == "m_gacha") FillSampleTable(table, gachas);
        if (table.name == "m_gacha_layout") FillSampleTable(table, layouts);
        if (table.name == "m_character")
            FillSampleTable(table, {{{"id", "1"}, {"rarity", "3"}, {"resource_3d_id", "a"}},
                                    {{"id", "2"}, {"rarity", "5"}, {"resource_3d_id", "b"}}});
    }
    // Duplicate ids are a constraint failure of the writer: such an input is no master database.
    return s_master.Write(tables);
}

void Check(Bytes& in, const std::vector<int32_t>& ids) {
    auto* items = managed::New<Vantor::Common::User::ItemList>();
    for (int i = in.Next() % 6; i > 0; --i) {
        auto* item = managed::New<Vantor::Model::BaseItemModel>();
        // Ids 0 to 3 span the same range as the gachas' ticket ids, so held items can match them.
        // An id may come twice, and amounts may be zero or negative.
        item->set_MItemId(in.Next() % 4);
        item->set_Amount(int8_t(in.Next()));
        items->Add(item);
    }
    // Set even when the list is empty, which replaces the items left by the previous input.
    Vantor::Common::User::set_Items(items);
    auto* model = managed::New<ShopViewModel>();
    auto* command = managed::New<ShopCommand>(model);
    command->RequestShopItemsList();
    // The command answers through the model it was built with, so the list is read after the
    // request.
    ShopViewModel::ItemList* list = model->get_ShopItemModelsList()->get_Value();
    if (list == nullptr || list->get_Count() != int32_t(ids.size())) Fault("the gacha list lost rows");
    auto* tickets = managed::New<ShopTicketViewModel>();
    command->RequestTicketGachaList(tickets);
    // The comparison below needs the clock to stand still since the request: a gacha ending
    // between the two would be reported although it was listed rightly.
    const managed::corlib::DateTimeOffset now = Vantor::Common::AppTime::get_LocalTimeNow();
    for (int32_t i = 0; i < tickets->get_ShopTicketItemModelList()->get_Value()->get_Count(); ++i) {
        MGacha* row = MGacha::LoadFromPK(tickets->get_ShopTicketItemModelList()->get_Value()->get_Item(i)->get_Id());
        managed::corlib::DateTimeOffset end;
        if (row == nullptr || row->get_GachaType()->ToUTF8() != "GACHA_TICKET") Fault("a ticket row of another type");
        // A date that does not parse counts as a fault too, and so does an end equal to now. The
        // parse comes first because end has no meaning until it succeeds.
        if (!Vantor::Common::AppTime::TryParse(row->get_EndDate(), false, end) || !(now < end))
            Fault("an ended ticket gacha is listed");
    }
    command->GetTicketAllAmount();
    for (int32_t id : ids) {
        ShopCommand::BannerList* banners = command->GetBannerList(id);
        for (int32_t i = 0; i < banners->get_Count(); ++i) {
            if (banners->get_Item(i)->get_ContentId() <= 0) Fault("a banner without a character");
            // Equal orders pass; a banner fails just when its order is higher than that of the one
            // before it.
            if (i > 0 && banners->get_Item(i)->get_LayoutOrder() > banners->get_Item(i - 1)->get_LayoutOrder())
                Fault("banners out of order");
        }
        managed::ForEach<MGacha*>(MGacha::GetStraightGacha(id)->GetEnumerator(), [](MGacha* straight) {
            // A NULL draw count reads as 0 here and fails like a stored 0 or 1, so the variants
            // must hold 2 or more.
            if (straight->get_GachaDrawCount2().GetValueOrDefault() <= 1) Fault("a variant of one draw");
        });
    }
    auto* root = managed::New<MorvaEngine::GameObject>(System::String::New("Shop"));
    auto* view = root->AddComponent<ShopView>();
    // The view's lists, model and command are put in by hand before the update, which is called
    // directly with the list checked above.
    view->shopItemModelList = managed::New<ShopView::ItemList>();
    view->shopGachaListViews = managed::New<ShopView::PageList>();
    view->loadList = managed::New<ShopView::StringList>();
    view->viewModel = model;
    view->command = command;
    view->OnUpdateShopItemsList(list);
    // Either page may stay unset when no row suits it.
    for (auto* chosen : {view->commonGachaItemModel.Get(), view->limitedGachaItemModel.Get()}) {
        if (chosen == nullptr) continue;
        MGacha* row = MGacha::LoadFromPK(chosen->get_Id());
        // Having a value at all marks a variant here, even a stored 0 or 1, unlike the check on
        // the continuous variants.
        if (row == nullptr || row->get_GachaDrawCount2().get_HasValue()) Fault("a variant chosen for a page");
    }
    if (view->shopItemModelList->get_Count() > 2) Fault("more than two pages chosen");
    // Removes the object and its view so that they do not pile up over the inputs of one process.
    MorvaEngine::Object::DestroyImmediate(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    Bytes in{data, size};
    std::vector<int32_t> ids;
    if (!WriteMaster(in, ids)) return 0;
    System::Exception* e = managed::CatchManaged([&] { Check(in, ids); });
    if (e != nullptr) Fault(managed::ToUTF8(e->ToString()));
    return 0;
}
