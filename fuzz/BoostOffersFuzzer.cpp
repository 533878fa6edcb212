// The shop's experience boosts from hostile master rows: the input gives up to 4,096 rows of
// m_immediately_content_shop (payment, content type, duration, picture id, price, name and description, each a
// known text, a near miss, an empty text or NULL) and the boost percentage constant (a text of any kind, or no
// row). The boost list is read as its popup reads it, then the percentage. No exception may leave the list; a
// listed offer is an experience boost with a payment the table knows; an offer whose every column surely reads
// is listed; the percentage raises only when its row is missing.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "fuzz/GameFuzzParts.h"
#include "fuzz/GameFuzzWorld.h"
#include "fuzz/MasterTableFuzz.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"

namespace {
using Vantor::Model::TimeBuffItemModel;
using Vantor::Model::Orvels::MImmediatelyContentShop;
using Payments = MImmediatelyContentShop::Payments;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_boost_offers: %s\n", what.c_str());
    std::abort();
}

// A short text of the characters numbers and picture ids are made of (a quote among them), or NULL.
std::string Text(fuzzsupport::FuzzReader& in) {
    const int length = in.Byte() % 12;
    if (length == 11) return "NULL";
    static const char kAlphabet[] = "0123456789-+ .,xe_'";
    std::string text;
    for (int i = 0; i < length; ++i) text += kAlphabet[in.Byte() % (sizeof(kAlphabet) - 1)];
    return fuzzsupport::SqlText(text);
}

struct Offer {
    int32_t id;
    int payment;  // index into kPayments
    bool expUp;
    bool surelyReads;  // known payment, a duration of one to five digits, a four-character picture id
};

const char* const kPayments[] = {"'coin'", "'friend_point'", "'gold'", "''", "NULL", "'Coin'", "' coin'"};
const char* const kContents[] = {"'exp_up'", "'exp_up'", "'atk_up'", "'team_battle_point_up'", "'EXP_UP'", "NULL"};

bool WriteMaster(fuzzsupport::FuzzReader& in, std::vector<Offer>& offers, bool& rateRow) {
    const std::string path =
        Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    const int count = ((in.Byte() << 8) | in.Byte()) % 4097;
    std::vector<fuzzsupport::MasterCells> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int shape = in.Byte();
        const int payment = shape % 7;
        const int content = (shape >> 3) % 6;
        const bool plain = (shape & 0x40) != 0;
        std::string duration, picture;
        if (plain) {
            duration = "'" + std::to_string(1 + in.Byte() % 999) + "'";
            picture = "'" + std::to_string(1000 + in.Byte()) + "'";
        } else {
            duration = Text(in);
            picture = Text(in);
        }
        rows.push_back({{"id", std::to_string(i + 1)},
                        {"name", plain || in.Byte() % 4 ? "'buff_item_name_exp_up'" : "NULL"},
                        {"resource_2d_id", picture},
                        {"description", plain || in.Byte() % 4 ? "'buff_item_description'" : "NULL"},
                        {"payment_method", kPayments[payment]},
                        {"price", std::to_string(in.Wide())},
                        {"content_type", kContents[content]},
                        {"content_parameter", duration}});
        offers.push_back({i + 1, payment, content < 2, plain && payment < 2});
    }
    std::vector<fuzzsupport::MasterCells> constants;
    rateRow = in.Byte() % 4 != 0;
    if (rateRow) constants.push_back({{"id", "'exp_up_buff_item.increased_percentage'"}, {"value", Text(in)}});
    // A scratch file rewritten per input: no journal and no syncing.
    const bool ok = sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr,
                                 nullptr) == SQLITE_OK &&
                    fuzzsupport::MasterTable(db, MImmediatelyContentShop::SELECT_STMT, rows) &&
                    fuzzsupport::MasterTable(db, Vantor::Model::Orvels::MConstant::SELECT_STMT, constants) &&
                    fuzzsupport::MasterTable(db, Vantor::Model::Orvels::MDictionary::SELECT_STMT, {}) &&
                    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartGameWorldOnce();
    fuzzsupport::FuzzReader in{data, size};
    std::vector<Offer> offers;
    bool rateRow = false;
    if (!WriteMaster(in, offers, rateRow)) return 0;
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();

    TimeBuffItemModel::ItemList* items = nullptr;
    if (System::Exception* e = managed::CatchManaged([&] { items = TimeBuffItemModel::LoadAll(); }))
        Fault("the boost list raised " + managed::ToUTF8(e->ToString()));
    std::vector<bool> listed(offers.size() + 1, false);
    for (int32_t i = 0; i < items->Count(); ++i) {
        TimeBuffItemModel* item = (*items)[i];
        const int32_t id = item->get_Id();
        if (id < 1 || size_t(id) > offers.size() || listed[size_t(id)])
            Fault("an offer listed that is no row, or twice");
        listed[size_t(id)] = true;
        const Offer& offer = offers[size_t(id) - 1];
        if (!offer.expUp) Fault("an offer listed that is no experience boost");
        const Payments expected = offer.payment == 0 ? Payments::Coin : Payments::FriendPoint;
        if (offer.payment > 1 || item->get_Payment() != expected) Fault("an offer listed with a payment it lacks");
        if (item->get_Resource2dId() == nullptr) Fault("an offer listed without a picture id");
    }
    for (const Offer& offer : offers)
        if (offer.expUp && offer.surelyReads && !listed[size_t(offer.id)]) Fault("a readable offer left out");

    System::Exception* rate = managed::CatchManaged([] { (void)TimeBuffItemModel::get_IncreasedRate(); });
    if (rateRow && rate != nullptr) Fault("the boost percentage raised " + managed::ToUTF8(rate->ToString()));
    if (!rateRow &&
        (rate == nullptr || managed::GetObjectClass(rate) != managed::ClassOf<MorvaEngine::MorvaException>()))
        Fault("a missing boost percentage did not raise the missing row's error");
    return 0;
}
