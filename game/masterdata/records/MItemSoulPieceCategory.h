#pragma once
// For each soul-piece item, its soul-piece type and thumbnail size (table m_item_soul_piece_category).
// The whole table is cached on first use and most lookups answer from that cache.
#include <string_view>

#include "game/masterdata/store/MasterRecord.h"
#include "game/model/ObtainableThings.h"
#include "platform/managed/Dictionary.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model::Orvels {

class MSoulPiece;

enum class SoulPieceThumbnailSize : int32_t { Small = 0, Middle = 1, Large = 2 };
MORVA_ENUM("Vantor.Model.Orvels", SoulPieceThumbnailSize, Small, Middle, Large)

class MItemSoulPieceCategory : public BaseMasterData, public ObtainableThingsSize {
    MORVA_CLASS("Vantor.Model.Orvels", MItemSoulPieceCategory, BaseMasterData)

  public:
    using CategoryList = System::Collections::Generic::List<MItemSoulPieceCategory*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    static constexpr const char* SELECT_STMT = "SELECT id, m_item_id, type, size FROM m_item_soul_piece_category";

    MItemSoulPieceCategory(int32_t id, int32_t mItemId, System::String* type, System::String* size)
        : id_(id), mItemId_(mItemId), type_(type), size_(size) {}

    int32_t get_Id() const { return id_; }
    int32_t get_MItemId() const { return mItemId_; }
    // The soul-piece type, as a soul-piece node's consume-piece type ("hp").
    System::String* get_Type() const { return type_; }
    // A SoulPieceThumbnailSize name in any letter case ("SMALL"). The obtainable thing's display size
    // is the interface's own get_Size, reached through IObtainableThings: the record's column hides it
    // on purpose, as an explicitly implemented interface member is hidden, so clang's warning is off here.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    System::String* get_Size() const { return size_; }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    // The message key of the category's item; the empty text when the item has no row.
    System::String* get_ResourceNameKey() const;

    static MItemSoulPieceCategory* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The same with the condition's "?" parameters bound to the texts.
    static MasterRecordSequence* LoadAll(std::string_view whereClause,
                                         System::Collections::Generic::List<System::String*>* parameters);
    // The cache, filled with the whole table when empty.
    static RecordCache* GetCache();
    static CategoryList* CacheAll();
    static CategoryList* CacheMItemSoulPieceCategories(CategoryList* categories);
    // The categories of the piece's consume-piece type (read from the table), the first per thumbnail size;
    // ArgumentException for a size text that names no size or two texts naming one.
    static managed::Dictionary<int32_t, MItemSoulPieceCategory*>* FindMItemId(MSoulPiece* soulPiece);
    // The cached categories in the order of the ids; KeyNotFoundException (nothing returned) for one not
    // cached.
    static CategoryList* LoadByIds(IntList* ids);
    // A new map of the cached categories by item id text; ArgumentException for two of one item.
    static managed::Dictionary<System::String*, MItemSoulPieceCategory*>* GetCacheKeyMItemiId();
    static CategoryList* LoadFromMItemIds(IntList* itemIds);
    static MItemSoulPieceCategory* LoadFromMItemId(int32_t itemId);
    // The first cached category with exactly this type and size text.
    static MItemSoulPieceCategory* LoadFromTypeAndSize(System::String* type, System::String* size);
    System::String* ToString() override;

    // Shown as an obtainable thing: no frame, rarity 1, the icon of its item (empty without the item).
    System::String* get_BackgroundSpriteName() const override;
    ObtainableThingsKind get_ObtainableThingsKind() const override { return ObtainableThingsKind::Item; }
    int32_t get_Rarity() const override { return 1; }
    System::String* get_ResourceId() const override;

    static auto Fields();

  private:
    int32_t id_;
    int32_t mItemId_;
    System::String* type_;
    System::String* size_;
};

}  // namespace Vantor::Model::Orvels
