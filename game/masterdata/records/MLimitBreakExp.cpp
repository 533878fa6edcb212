#include "game/masterdata/records/MLimitBreakExp.h"

#include <string>

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"

namespace Vantor::Model::Orvels {

auto MLimitBreakExp::Fields() {
    return std::make_tuple(family::Field{"Id", &MLimitBreakExp::id_},
                           family::Field{"CharacterRarity", &MLimitBreakExp::characterRarity_},
                           family::Field{"NecessaryExp", &MLimitBreakExp::necessaryExp_});
}

MLimitBreakExp* MLimitBreakExp::LoadFromPK(int32_t id) { return family::Table<MLimitBreakExp>::LoadFromPK("id", id); }

MasterRecordSequence* MLimitBreakExp::LoadAll(System::String* whereClause) {
    return family::Table<MLimitBreakExp>::LoadAll(whereClause);
}

int32_t MLimitBreakExp::GetNecessaryExp(int32_t rarity) {
    MLimitBreakExp* first = nullptr;
    managed::ForEach<MLimitBreakExp*>(
        family::Table<MLimitBreakExp>::LoadAll(std::string_view("character_rarity = " + std::to_string(rarity)))
            ->GetEnumerator(),
        [&first](MLimitBreakExp* row) {
            first = row;
            return false;
        });
    if (first == nullptr) managed::ThrowNew<System::InvalidOperationException>("Sequence contains no elements");
    return first->necessaryExp_;
}

System::String* MLimitBreakExp::ToString() { return family::Table<MLimitBreakExp>::ToString(this); }

MORVA_BIND(MLimitBreakExp) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(CharacterRarity);
    MORVA_PROPERTY(NecessaryExp);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetNecessaryExp).Params("rarity");
}

}  // namespace Vantor::Model::Orvels
