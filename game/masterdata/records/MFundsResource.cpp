/*
 * Loads currency image records through family::Table and adds one lookup, which goes from a funds
 * type and an amount to the id of a 2D image. That lookup binds its two arguments to a condition,
 * takes the first row and throws when there is none.
 */
#include "game/masterdata/records/MFundsResource.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {

auto MFundsResource::Fields() {
    return std::make_tuple(family::Field{"Id", &MFundsResource::id_},
                           family::Field{"FundsType", &MFundsResource::fundsType_},
                           family::Field{"Quantity", &MFundsResource::quantity_},
                           family::Field{"Resource2DId", &MFundsResource::resource2DId_});
}

MFundsResource* MFundsResource::LoadFromPK(int32_t id) { return family::Table<MFundsResource>::LoadFromPK("id", id); }

MasterRecordSequence* MFundsResource::LoadAll(System::String* whereClause) {
    return family::Table<MFundsResource>::LoadAll(whereClause);
}

System::String* MFundsResource::GetItemResource2dID(System::String* fundsType, System::String* quantity) {
    auto* parameters = managed::New<System::Collections::Generic::List<System::String*>>();
    // The placeholders are filled by position, so the funds type has to be added before the
    // quantity, as in the condition below.
    parameters->Add(fundsType);
    parameters->Add(quantity);
    // Captured by reference, so the callback can hand its row out; it stays null when the query
    // yields nothing.
    MFundsResource* first = nullptr;
    managed::ForEach<MFundsResource*>(
        family::Table<MFundsResource>::LoadAll(std::string_view("funds_type = ? AND quantity = ?"), parameters)
            ->GetEnumerator(),
        [&first](MFundsResource* row) {
            first = row;
            // Returning false ends the enumeration, so a later match cannot replace the first one.
            return false;
        });
    // Has to come before the next line, which reads through the pointer.
    if (first == nullptr) managed::ThrowNew<System::InvalidOperationException>("Sequence contains no elements");
    return first->resource2DId_;
}

System::String* MFundsResource::ToString() { return family::Table<MFundsResource>::ToString(this); }

MORVA_BIND(MFundsResource) {
    MORVA_GETTER(Id);
    MORVA_GETTER(FundsType);
    MORVA_GETTER(Quantity);
    MORVA_GETTER(Resource2DId);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetItemResource2dID).Params("fundsType, quantity");
}

}  // namespace Vantor::Model::Orvels
