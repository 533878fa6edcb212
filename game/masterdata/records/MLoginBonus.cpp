#include "game/masterdata/records/MLoginBonus.h"

#include <string>

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace {
using LoginBonusTable = family::Table<MLoginBonus>;
}  // namespace

auto MLoginBonus::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MLoginBonus::id_}, family::Field{"Yyyymm", &MLoginBonus::yyyymm_},
        family::Field{"NeedLoginCount", &MLoginBonus::needLoginCount_},
        family::Field{"Content1Type", &MLoginBonus::content1Type_},
        family::Field{"Content1Id", &MLoginBonus::content1Id_}, family::Field{"Amount1", &MLoginBonus::amount1_},
        family::Field{"Content2Type", &MLoginBonus::content2Type_},
        family::Field{"Content2Id", &MLoginBonus::content2Id_}, family::Field{"Amount2", &MLoginBonus::amount2_},
        family::Field{"Content3Type", &MLoginBonus::content3Type_},
        family::Field{"Content3Id", &MLoginBonus::content3Id_}, family::Field{"Amount3", &MLoginBonus::amount3_},
        family::Field{"Content4Type", &MLoginBonus::content4Type_},
        family::Field{"Content4Id", &MLoginBonus::content4Id_}, family::Field{"Amount4", &MLoginBonus::amount4_},
        family::Field{"Content5Type", &MLoginBonus::content5Type_},
        family::Field{"Content5Id", &MLoginBonus::content5Id_}, family::Field{"Amount5", &MLoginBonus::amount5_});
}

MLoginBonus* MLoginBonus::LoadFromPK(int32_t id) { return LoginBonusTable::LoadFromPK("id", id); }

MasterRecordSequence* MLoginBonus::LoadAll(System::String* whereClause) {
    return LoginBonusTable::LoadAll(whereClause);
}

MasterRecordSequence* MLoginBonus::LoadByMonth(int32_t yyyymm) {
    auto* parameters = managed::New<LoginBonusTable::StringList>();
    parameters->Add(System::String::New(std::to_string(yyyymm)));
    return LoginBonusTable::LoadAll(std::string_view("yyyymm=?"), parameters);
}

System::String* MLoginBonus::ToString() { return LoginBonusTable::ToString(this); }

MORVA_BIND(MLoginBonus) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Yyyymm);
    MORVA_GETTER(NeedLoginCount);
    MORVA_GETTER(Content1Type);
    MORVA_GETTER(Content1Id);
    MORVA_GETTER(Amount1);
    MORVA_GETTER(Content2Type);
    MORVA_GETTER(Content3Type);
    MORVA_GETTER(Content4Type);
    MORVA_GETTER(Content5Type);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadByMonth).Params("yyyymm");
}

}  // namespace Vantor::Model::Orvels
