/*
 * Connects the element record to the shared table code: Fields pairs each member with its name,
 * the loaders and ToString forward to family::Table, and the binding block lists the members under
 * the same names. No query or conversion is written here.
 */
#include "game/masterdata/records/MCharacterElement.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {

// The return type is deduced, so code that calls Fields compiles only after this body; it stays
// ahead of the family::Table uses below.
auto MCharacterElement::Fields() {
    return std::make_tuple(
        family::Field{"Id", &MCharacterElement::id_},
        family::Field{"EffectiveMagnification", &MCharacterElement::effectiveMagnification_},
        family::Field{"NonEffectiveMagnification", &MCharacterElement::nonEffectiveMagnification_},
        family::Field{"CrtEffectiveMagnification", &MCharacterElement::crtEffectiveMagnification_},
        family::Field{"CrtNonEffectiveMagnification", &MCharacterElement::crtNonEffectiveMagnification_});
}

MCharacterElement* MCharacterElement::LoadFromPK(int32_t id) {
    return family::Table<MCharacterElement>::LoadFromPK("id", id);
}

MasterRecordSequence* MCharacterElement::LoadAll(System::String* whereClause) {
    return family::Table<MCharacterElement>::LoadAll(whereClause);
}

System::String* MCharacterElement::ToString() { return family::Table<MCharacterElement>::ToString(this); }

MORVA_BIND(MCharacterElement) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(EffectiveMagnification);
    MORVA_PROPERTY(NonEffectiveMagnification);
    MORVA_PROPERTY(CrtEffectiveMagnification);
    MORVA_PROPERTY(CrtNonEffectiveMagnification);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
