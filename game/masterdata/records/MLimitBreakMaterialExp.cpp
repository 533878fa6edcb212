#include "game/masterdata/records/MLimitBreakMaterialExp.h"

#include <string>

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"

namespace Vantor::Model::Orvels {

auto MLimitBreakMaterialExp::Fields() {
    return std::make_tuple(family::Field{"Id", &MLimitBreakMaterialExp::id_},
                           family::Field{"BaseCharacterRarity", &MLimitBreakMaterialExp::baseCharacterRarity_},
                           family::Field{"MaterialCharacterRarity", &MLimitBreakMaterialExp::materialCharacterRarity_},
                           family::Field{"GainExp", &MLimitBreakMaterialExp::gainExp_});
}

MLimitBreakMaterialExp* MLimitBreakMaterialExp::LoadFromPK(int32_t id) {
    return family::Table<MLimitBreakMaterialExp>::LoadFromPK("id", id);
}

MasterRecordSequence* MLimitBreakMaterialExp::LoadAll(System::String* whereClause) {
    return family::Table<MLimitBreakMaterialExp>::LoadAll(whereClause);
}

managed::Dictionary<int32_t, int32_t>* MLimitBreakMaterialExp::GainExpDict(int32_t baseRarity) {
    auto* gains = managed::New<managed::Dictionary<int32_t, int32_t>>();
    managed::ForEach<MLimitBreakMaterialExp*>(
        family::Table<MLimitBreakMaterialExp>::LoadAll(
            std::string_view("base_character_rarity=" + std::to_string(baseRarity)))
            ->GetEnumerator(),
        [gains](MLimitBreakMaterialExp* row) { gains->Add(row->materialCharacterRarity_, row->gainExp_); });
    return gains;
}

System::String* MLimitBreakMaterialExp::ToString() { return family::Table<MLimitBreakMaterialExp>::ToString(this); }

MORVA_BIND(MLimitBreakMaterialExp) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(BaseCharacterRarity);
    MORVA_PROPERTY(MaterialCharacterRarity);
    MORVA_PROPERTY(GainExp);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GainExpDict).Params("baseRarity");
}

}  // namespace Vantor::Model::Orvels
