/*
 * Maps drop data to prefab paths and colours. Present boxes depend on rarity alone, while soul
 * pieces find a table row by category type and then choose one of its three numbers by size. Path
 * and colour use the same row lookup, so they agree for every type, unknown ones included.
 */
#include "game/battle/quest/DropPrefabPaths.h"

#include <cstring>
#include <string>

#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Vantor::Games::QuestBattle::Battle {
namespace {
// One type with its colour and the file number for each of the three sizes.
struct SoulpieceRow {
    const char* type;
    SoulpieceColor color;
    const char* small;
    const char* middle;
    const char* large;
};
constexpr SoulpieceRow kSoulpieceRows[] = {
    {"hp", SoulpieceColor::Green, "007", "012", "017"},   {"sp", SoulpieceColor::Purple, "006", "011", "016"},
    {"atk", SoulpieceColor::Red, "005", "010", "015"},    {"def", SoulpieceColor::Blue, "004", "009", "014"},
    {"crt", SoulpieceColor::Orange, "008", "013", "018"}, {"exp", SoulpieceColor::Yellow, "019", "020", "021"},
};
// All three sizes share one number, so the size of an unknown type has no effect.
constexpr SoulpieceRow kUnknownSoulpiece = {"", SoulpieceColor::Green, "007", "007", "007"};

// The returned reference stays valid because both the table and the fallback have static storage.
const SoulpieceRow& RowOf(Model::Orvels::MItemSoulPieceCategory* category) {
    if (category == nullptr) managed::ThrowNullReference();
    const std::string type = managed::ToUTF8(category->get_Type());
    for (const SoulpieceRow& row : kSoulpieceRows) {
        if (type == row.type) return row;
    }
    return kUnknownSoulpiece;
}
}  // namespace

// Every rarity outside 3 to 5 gets the white box, including the 0 of a DropCharacter without a
// master row.
System::String* PresentBoxHelper::GetPresentPrefabPath(int32_t rarity) {
    switch (rarity) {
        case 5:
            return MORVA_LITERAL("Default/Prefabs/Effects/Game/Common/Battle/DropItem/ItemBoxGold");
        case 4:
            return MORVA_LITERAL("Default/Prefabs/Effects/Game/Common/Battle/DropItem/ItemBoxSilver");
        case 3:
            return MORVA_LITERAL("Default/Prefabs/Effects/Game/Common/Battle/DropItem/ItemBoxBronze");
        default:
            return MORVA_LITERAL("Default/Prefabs/Effects/Game/Common/Battle/DropItem/ItemBoxWhite");
    }
}

System::String* SoulpieceHelper::GetSoulpiecePrefabPath(Model::Orvels::MItemSoulPieceCategory* category) {
    // Runs first because it also rejects a null category, before get_Size is called on it.
    const SoulpieceRow& row = RowOf(category);
    const std::string size = managed::ToUTF8(category->get_Size());
    // Any size other than exactly "MIDDLE" or "LARGE" counts as small. Type "atk" with "MIDDLE"
    // ends in FX_ITM_010.
    const char* number = size == "MIDDLE" ? row.middle : size == "LARGE" ? row.large : row.small;
    return System::String::New(std::string("Effects/Game/Common/Battle/FX_ITM/FX_ITM_") + number);
}

// An unknown type gives green, as "hp" does.
SoulpieceColor SoulpieceHelper::GetSoulpieceColor(Model::Orvels::MItemSoulPieceCategory* category) {
    return RowOf(category).color;
}

}  // namespace Vantor::Games::QuestBattle::Battle

MORVA_BIND(Vantor::Games::QuestBattle::Battle::PresentBoxHelper) {
    MORVA_METHOD(GetPresentPrefabPath).Params("rarity");
}
MORVA_BIND(Vantor::Games::QuestBattle::Battle::SoulpieceHelper) {
    MORVA_METHOD(GetSoulpiecePrefabPath).Params("category");
    MORVA_METHOD(GetSoulpieceColor).Params("category");
}
