/*
 * Supplies the gacha queries on top of family::Table: the whole table, the rows of one type, and
 * the multi-draw rows of a shop section. The last one runs in two steps, since it must load the
 * given gacha to learn its section before it can ask for the section's rows. Values from callers
 * or records travel as bound parameters, never as part of the condition text.
 */
#include "game/masterdata/records/MGacha.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"

namespace Vantor::Model::Orvels {
namespace {
using GachaTable = family::Table<MGacha>;
}  // namespace

// Lists all twenty columns in the order of the SELECT statement, including the nullable ones that
// the binding block leaves out. It stands ahead of its users because its return type is deduced
// from this body.
auto MGacha::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MGacha::id_}, family::Field{"Memo", &MGacha::memo_}, family::Field{"Name", &MGacha::name_},
        family::Field{"Description", &MGacha::description_}, family::Field{"GachaType", &MGacha::gachaType_},
        family::Field{"PaymentMethod", &MGacha::paymentMethod_}, family::Field{"Price", &MGacha::price_},
        family::Field{"GachaContentType", &MGacha::gachaContentType_},
        family::Field{"GachaDrawGroupId", &MGacha::gachaDrawGroupId_},
        family::Field{"GachaRateId1", &MGacha::gachaRateId1_},
        family::Field{"GachaDrawCount1", &MGacha::gachaDrawCount1_},
        family::Field{"GachaRateId2", &MGacha::gachaRateId2_},
        family::Field{"GachaDrawCount2", &MGacha::gachaDrawCount2_},
        family::Field{"GachaRateId3", &MGacha::gachaRateId3_},
        family::Field{"GachaDrawCount3", &MGacha::gachaDrawCount3_},
        family::Field{"GachaTicketId", &MGacha::gachaTicketId_},
        family::Field{"LayoutCategory", &MGacha::layoutCategory_}, family::Field{"StartDate", &MGacha::startDate_},
        family::Field{"EndDate", &MGacha::endDate_}, family::Field{"NewsId", &MGacha::newsId_});
}

MGacha* MGacha::LoadFromPK(int32_t id) { return GachaTable::LoadFromPK("id", id); }

MasterRecordSequence* MGacha::LoadAll(System::String* whereClause) { return GachaTable::LoadAll(whereClause); }

System::String* MGacha::ToString() { return GachaTable::ToString(this); }

// No condition is passed, so gachas whose period is over or has not begun are returned too.
MasterRecordSequence* MGacha::GetGachaList() { return GachaTable::LoadAll(std::string_view()); }

MasterRecordSequence* MGacha::GetGachaTypeInfo(System::String* gachaType) {
    auto* parameters = managed::New<System::Collections::Generic::List<System::String*>>();
    parameters->Add(gachaType);
    return GachaTable::LoadAll(std::string_view("gacha_type == ?"), parameters);
}

MasterRecordSequence* MGacha::GetStraightGacha(int32_t gachaId) {
    MGacha* gacha = LoadFromPK(gachaId);
    // A missing id yields a null record, which must be caught here because its layout category is
    // read just below.
    if (gacha == nullptr) managed::ThrowNew<System::ArgumentException>("No gacha has the id %d.", gachaId);
    auto* parameters = managed::New<System::Collections::Generic::List<System::String*>>();
    parameters->Add(gacha->layoutCategory_);
    // A count of 10 passes, while 1 does not. A row without a second draw option drops out as
    // well, since in SQL a comparison with NULL is not true.
    return GachaTable::LoadAll(std::string_view("layout_category = ? AND gacha_draw_count_2 > 1"), parameters);
}

// The nullable columns, namely draw options 2 and 3, the ticket and the news id, have C++ getters
// but are not published here.
MORVA_BIND(MGacha) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(Name);
    MORVA_GETTER(Description);
    MORVA_GETTER(GachaType);
    MORVA_GETTER(PaymentMethod);
    MORVA_GETTER(Price);
    MORVA_GETTER(GachaContentType);
    MORVA_GETTER(GachaDrawGroupId);
    MORVA_GETTER(GachaRateId1);
    MORVA_GETTER(GachaDrawCount1);
    MORVA_GETTER(LayoutCategory);
    MORVA_GETTER(StartDate);
    MORVA_GETTER(EndDate);
    MORVA_METHOD(GetGachaList);
    MORVA_METHOD(GetGachaTypeInfo).Params("gachaType");
    MORVA_METHOD(GetStraightGacha).Params("gachaId");
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
