/*
 * Builds the contents of a drop from master rows and shows them through the effect manager.
 * Constructors look up what the display needs, and a missing row leaves the default value rather
 * than failing. In PreDroppedContentHelper an item passes through DropItem, which turns a special
 * soul piece into a DropSoulpiece and sends it down the same path as an ordinary piece. Money and
 * present boxes go straight to the effect manager.
 */
#include "game/battle/quest/DropContents.h"

#include "game/battle/managers/EffectManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Vantor::Games::QuestBattle::Battle {

namespace {
using Model::Orvels::MItemSoulPieceCategory;

// Showing any drop needs a live effect manager; without one the call throws instead of silently
// losing the display.
Managers::EffectManager* Effects() {
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    if (effects == nullptr) managed::ThrowNullReference();
    return effects;
}

bool TextIs(System::String* text, const char* value) { return text != nullptr && text->ToUTF8() == value; }
}  // namespace

// Amount stays 0 here, so the creator sets it before the item is used.
DropItem::DropItem(int32_t mItemId) : MItemId(mItemId) {
    if (Model::Orvels::MItem* row = Model::Orvels::MItem::LoadById(mItemId)) ItemEffectId = row->get_EffectId();
}

DropCharacter::DropCharacter(int32_t mCharacterId) {
    if (Model::Orvels::MCharacter* row = Model::Orvels::MCharacter::LoadFromPK(mCharacterId))
        Rarity = row->get_Rarity();
}

DropSoulpiece::DropSoulpiece(int32_t categoryId)
    : Amount(1), ItemSoulPieceCategory(MItemSoulPieceCategory::LoadFromPK(categoryId)) {}

int32_t DropSoulpiece::GetSoulpieceCategoryId(int32_t mItemId) {
    MItemSoulPieceCategory* category = MItemSoulPieceCategory::LoadFromMItemId(mItemId);
    return category != nullptr ? category->get_Id() : 0;
}

// A null item throws, while an item without an effect id is a normal case and returns quietly.
// Inside this class the name DropItem means this method, hence Battle::DropItem for the type.
void PreDroppedContentHelper::DropItem(Battle::DropItem* item, Vector3 position) {
    if (item == nullptr) managed::ThrowNullReference();
    if (item->ItemEffectId == nullptr) return;
    // Tickets, experience boosts and every other item are counted by the records but show nothing here.
    if (TextIs(item->ItemEffectId, "SPECIAL_SOUL_PIECE")) InstanticateSpecialSoulpiece(item, position);
}

void PreDroppedContentHelper::DropSoulpiece(Battle::DropSoulpiece* piece, Vector3 position) {
    InstantiateSoulpiece(piece, position);
}

void PreDroppedContentHelper::InstantiateSoulpiece(Battle::DropSoulpiece* piece, Vector3 position) {
    if (piece == nullptr) managed::ThrowNullReference();
    // Only the category and the place are handed over; Amount stays on the piece.
    Effects()->InstantiateSoulPieceAtPosition(position, piece->ItemSoulPieceCategory);
}

// Goes from item id to category id to category row. An item without a category yields id 0, which
// the DropSoulpiece constructor then looks up like any other id.
void PreDroppedContentHelper::InstanticateSpecialSoulpiece(Battle::DropItem* item, Vector3 position) {
    if (item == nullptr) managed::ThrowNullReference();
    auto* piece = managed::New<Battle::DropSoulpiece>(Battle::DropSoulpiece::GetSoulpieceCategoryId(item->MItemId));
    // Replaces the 1 that the constructor sets.
    piece->Amount = item->Amount;
    InstantiateSoulpiece(piece, position);
}

// The effect manager takes the position first, the reverse of the order here.
void PreDroppedContentHelper::DropMoney(int32_t amount, Vector3 position) {
    Effects()->InstantiateCoinsAtPosition(position, amount);
}

void PreDroppedContentHelper::DropPresentBox(Battle::DropCharacter* character, Vector3 position) {
    Effects()->InstantiatePackageAtPosition(position, character);
}

MORVA_BIND(DropItem) {
    MORVA_FIELD(MItemId);
    MORVA_PROPERTY(ItemEffectId);
    MORVA_PROPERTY(Amount);
}
MORVA_BIND(DropCharacter) { MORVA_PROPERTY(Rarity); }
MORVA_BIND(DropSoulpiece) {
    MORVA_PROPERTY(Amount);
    MORVA_PROPERTY(ItemSoulPieceCategory);
    MORVA_METHOD(GetSoulpieceCategoryId).Params("mItemId");
}
// The method names, with their spelling, must match the members of the class.
MORVA_BIND(PreDroppedContentHelper) {
    MORVA_METHOD(DropItem).Params("item, position");
    MORVA_METHOD(DropSoulpiece).Params("piece, position");
    MORVA_METHOD(InstantiateSoulpiece).Params("piece, position");
    MORVA_METHOD(InstanticateSpecialSoulpiece).Params("item, position");
    MORVA_METHOD(DropMoney).Params("amount, position");
    MORVA_METHOD(DropPresentBox).Params("character, position");
    MORVA_METHOD(InstantiateGachaTicket);
    MORVA_METHOD(InstantiateExpUp);
}

}  // namespace Vantor::Games::QuestBattle::Battle
