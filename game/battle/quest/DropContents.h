#pragma once
// What one pre-decided drop carries in battle (an item, a bomb, a character's present box, a soul piece)
// and the operations that show a content where a box broke or an enemy died.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}
namespace Vantor::Model::Orvels {
class MItemSoulPieceCategory;
}

namespace Vantor::Games::QuestBattle::Battle {

class DropItem : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", DropItem, System::Object)
  public:
    DropItem() = default;
    // The item's effect id comes from its master row; none without a row.
    explicit DropItem(int32_t mItemId);

    System::String* get_ItemEffectId() const { return ItemEffectId; }
    void set_ItemEffectId(System::String* value) { ItemEffectId = value; }
    int32_t get_Amount() const { return Amount; }
    void set_Amount(int32_t value) { Amount = value; }

    int32_t MItemId = 0;
    System::String* ItemEffectId = nullptr;
    int32_t Amount = 0;
};

// A marker: the content is a bomb.
class DropBomb : public System::Object {
    MORVA_MEMBERLESS_CLASS("Vantor.Games.QuestBattle.Battle", DropBomb, System::Object)
};

class DropCharacter : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", DropCharacter, System::Object)
  public:
    DropCharacter() = default;
    // The rarity comes from the character's master row; 0 without a row.
    explicit DropCharacter(int32_t mCharacterId);

    int32_t get_Rarity() const { return Rarity; }
    void set_Rarity(int32_t value) { Rarity = value; }

    int32_t Rarity = 0;
};

class DropSoulpiece : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", DropSoulpiece, System::Object)
  public:
    DropSoulpiece() = default;
    // The category's master row (none without one) and an amount of 1.
    explicit DropSoulpiece(int32_t categoryId);

    int32_t get_Amount() const { return Amount; }
    void set_Amount(int32_t value) { Amount = value; }
    Model::Orvels::MItemSoulPieceCategory* get_ItemSoulPieceCategory() const { return ItemSoulPieceCategory; }
    void set_ItemSoulPieceCategory(Model::Orvels::MItemSoulPieceCategory* value) { ItemSoulPieceCategory = value; }

    // The id of the soul-piece category of the item; 0 when the item has none.
    static int32_t GetSoulpieceCategoryId(int32_t mItemId);

    int32_t Amount = 0;
    Model::Orvels::MItemSoulPieceCategory* ItemSoulPieceCategory = nullptr;
};

// Shows a content at a place through the effect manager.
class PreDroppedContentHelper : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Battle", PreDroppedContentHelper, System::Object)
  public:
    using Vector3 = MorvaEngine::Vector3;

    // Only a special soul piece shows in battle; other items (and an item without effect) show nothing.
    static void DropItem(Battle::DropItem* item, Vector3 position);
    static void DropSoulpiece(Battle::DropSoulpiece* piece, Vector3 position);
    static void InstantiateSoulpiece(Battle::DropSoulpiece* piece, Vector3 position);
    // The item's own soul-piece category with the item's amount.
    static void InstanticateSpecialSoulpiece(Battle::DropItem* item, Vector3 position);
    static void DropMoney(int32_t amount, Vector3 position);
    static void DropPresentBox(Battle::DropCharacter* character, Vector3 position);
    static void InstantiateGachaTicket() {}
    static void InstantiateExpUp() {}
};

}  // namespace Vantor::Games::QuestBattle::Battle
