#include "game/masterdata/records/MLimitBreakNecessaryCoin.h"

#include <string>

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"

namespace Vantor::Model::Orvels {

auto MLimitBreakNecessaryCoin::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MLimitBreakNecessaryCoin::id_},
        family::Field{"BaseCharacterRarity", &MLimitBreakNecessaryCoin::baseCharacterRarity_},
        family::Field{"BaseCharacterLimitBreakLevel", &MLimitBreakNecessaryCoin::baseCharacterLimitBreakLevel_},
        family::Field{"NecessaryCoin", &MLimitBreakNecessaryCoin::necessaryCoin_});
}

MLimitBreakNecessaryCoin* MLimitBreakNecessaryCoin::LoadFromPK(int32_t id) {
    return family::Table<MLimitBreakNecessaryCoin>::LoadFromPK("id", id);
}

MasterRecordSequence* MLimitBreakNecessaryCoin::LoadAll(System::String* whereClause) {
    return family::Table<MLimitBreakNecessaryCoin>::LoadAll(whereClause);
}

managed::Dictionary<int32_t, int32_t>* MLimitBreakNecessaryCoin::NecessaryCoinDict(int32_t baseRarity) {
    auto* coins = managed::New<managed::Dictionary<int32_t, int32_t>>();
    managed::ForEach<MLimitBreakNecessaryCoin*>(
        family::Table<MLimitBreakNecessaryCoin>::LoadAll(
            std::string_view("base_character_rarity = " + std::to_string(baseRarity)))
            ->GetEnumerator(),
        [coins](MLimitBreakNecessaryCoin* row) {
            coins->Add(row->baseCharacterLimitBreakLevel_, row->necessaryCoin_);
        });
    return coins;
}

System::String* MLimitBreakNecessaryCoin::ToString() { return family::Table<MLimitBreakNecessaryCoin>::ToString(this); }

MORVA_BIND(MLimitBreakNecessaryCoin) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(BaseCharacterRarity);
    MORVA_PROPERTY(BaseCharacterLimitBreakLevel);
    MORVA_PROPERTY(NecessaryCoin);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(NecessaryCoinDict).Params("baseRarity");
}

}  // namespace Vantor::Model::Orvels
