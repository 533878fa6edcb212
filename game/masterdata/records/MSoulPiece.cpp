/*
 * Loads the levels of soul-tree nodes and works out what each one costs. Lookups by node walk a
 * single held sequence of the pattern last asked for, while whole patterns and the item lists of a
 * consume type are kept in the shared record caches. Those caches are reused only while the stamp
 * of the database file matches the one noted when they were filled. A piece finds its categories
 * and items at the first request for an item or the gold cost, then holds them for its own
 * lifetime. Pieces built from a server reply go through the same steps as rows from the table.
 */
#include "game/masterdata/records/MSoulPiece.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/masterdata/store/Sqlite.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"

namespace Vantor::Model::Orvels {
namespace soulpieces {
using PieceTable = family::Table<MSoulPiece>;
// Managed objects held from native statics; the roots are what keeps the collector from freeing
// them between calls.
managed::StaticRoot<MasterRecordSequence> s_treePattern{managed::StaticImage::Game};
managed::StaticRoot<PieceComparer> s_comparer{managed::StaticImage::Game};
}  // namespace soulpieces

// Says which pattern s_treePattern belongs to, so the two change together in GetAllPieces.
int32_t MSoulPiece::s_treePatternId = -1;

bool PieceComparer::Equals(MSoulPiece* x, MSoulPiece* y) {
    // Also settles the case of two nulls, which count as equal; after this line one null means
    // unequal.
    if (x == y) return true;
    if (x == nullptr || y == nullptr) return false;
    return x->get_Id() == y->get_Id();
}

int32_t PieceComparer::GetHashCode(MSoulPiece* piece) {
    if (piece == nullptr) return 0;
    System::String* type = piece->get_ConsumePieceType();
    // A missing type adds 0, so a piece with Id 42 and no type hashes to 42.
    return piece->get_Id() ^ (type != nullptr ? type->GetHashCode() : 0);
}

auto MSoulPiece::Fields() {
    using P = MSoulPiece;
    // Follows the order of the constructor's parameters and of the columns in SELECT_STMT; keep
    // the three in step.
    return std::make_tuple(
        family::Field{"Id", &P::id_}, family::Field{"PatternId", &P::patternId_}, family::Field{"NodeId", &P::nodeId_},
        family::Field{"Level", &P::level_}, family::Field{"Type", &P::type_},
        family::Field{"Parameter", &P::parameter_}, family::Field{"UnlockCharacterLevel", &P::unlockCharacterLevel_},
        family::Field{"ConsumePieceType", &P::consumePieceType_}, family::Field{"SmallPiece", &P::smallPiece_},
        family::Field{"MiddlePiece", &P::middlePiece_}, family::Field{"LargePiece", &P::largePiece_},
        family::Field{"ConsumeCoin", &P::consumeCoin_}, family::Field{"IsLinkSkill", &P::isLinkSkill_});
}

PieceComparer* MSoulPiece::get_Comparer() {
    // Made at first use; later calls hand out the same comparer.
    if (soulpieces::s_comparer.Get() == nullptr) soulpieces::s_comparer = managed::New<PieceComparer>();
    return soulpieces::s_comparer.Get();
}

MSoulPiece* MSoulPiece::LoadFromPK(int32_t id) { return soulpieces::PieceTable::LoadFromPK("id", id); }

MasterRecordSequence* MSoulPiece::LoadAll(System::String* whereClause) {
    return soulpieces::PieceTable::LoadAll(whereClause);
}

MasterRecordSequence* MSoulPiece::GetAllPieces(int32_t patternId) {
    // The null test is needed besides the id: before the first load s_treePatternId is -1, and a
    // request for -1 would otherwise return null.
    if (soulpieces::s_treePattern.Get() != nullptr && s_treePatternId == patternId)
        return soulpieces::s_treePattern.Get();
    // The sequence is replaced first and the id after it. If the load throws, the earlier sequence
    // and its id are both still in place and still belong together.
    soulpieces::s_treePattern =
        soulpieces::PieceTable::LoadAll(std::string_view("pattern_id = " + std::to_string(patternId)));
    s_treePatternId = patternId;
    return soulpieces::s_treePattern.Get();
}

RecordCache* MSoulPiece::GetPatternRows(int32_t patternId) {
    // Kept only while the database file stays the one they were read from, so every read still sees the file as
    // it is (a rewritten or replaced file is read again); a file written just now is read at every call.
    static std::mutex stampsLock;
    static std::map<int32_t, uint64_t> stamps;  // the file each pattern's kept rows came from
    uint64_t stamp = 0;
    // The result says whether the stamp can be relied on; when it is false, the kept rows are
    // neither used nor replaced below.
    const bool settled = Sqlite::SettledFileStamp(MORVA_LITERAL("_master.db"), stamp);
    System::String* key = System::String::New("Vantor.Model.Orvels.MSoulPiece pattern " + std::to_string(patternId));
    RecordCache* kept = GetCacheByKey(key);
    // The count is tested as well as the stamp because the record caches can be cleared while
    // stamps keeps its entry. An empty cache then leads to a new read instead of an empty board.
    if (settled && kept->get_Count() > 0) {
        std::lock_guard<std::mutex> lock(stampsLock);
        const auto found = stamps.find(patternId);
        if (found != stamps.end() && found->second == stamp) return kept;
    }
    // Keyed by position, so a repeated row stays a row of its own as the table gives it.
    auto* rows = managed::New<RecordCache>();
    int32_t position = 0;
    // This goes through the held sequence, so a read here also makes patternId the held pattern
    // for GetAllPieces.
    managed::ForEach<MSoulPiece*>(GetAllPieces(patternId)->GetEnumerator(), [rows, &position](MSoulPiece* piece) {
        rows->Add(System::String::New(std::to_string(position++)), piece);
    });
    // A pattern without rows is not kept either, as an empty cache could not be told from a
    // cleared one; it is queried at each call.
    if (!settled || rows->get_Count() == 0) return rows;  // nothing kept
    kept->Clear();                                        // the rows of an earlier file go whole (setting merges)
    {
        // The lock covers just the stamps map, here and in the lookup above, and is released
        // before the cache is set.
        std::lock_guard<std::mutex> lock(stampsLock);
        stamps[patternId] = stamp;
    }
    return SetCacheByKey(key, rows, 0);
}

managed::Array<MSoulPiece*>* MSoulPiece::GetNodePieces(int32_t patternId, int32_t nodeId) {
    auto* rows = managed::New<System::Collections::Generic::List<MSoulPiece*>>();
    if (patternId >= 0) {
        // The node is filtered in memory and not in the query, so asking for one node after
        // another of a pattern reuses the same held sequence.
        managed::ForEach<MSoulPiece*>(GetAllPieces(patternId)->GetEnumerator(), [rows, nodeId](MSoulPiece* piece) {
            if (piece->nodeId_ == nodeId) rows->Add(piece);
        });
    }
    return rows->ToArray();
}

MSoulPiece* MSoulPiece::GetMaxLevelPieceFromNode(int32_t patternId, int32_t nodeId) {
    MSoulPiece* highest = nullptr;
    // The strict comparison keeps the earlier of two equal levels: for levels 1, 3, 3 the second
    // row is returned.
    for (MSoulPiece* piece : *GetNodePieces(patternId, nodeId))
        if (highest == nullptr || piece->level_ > highest->level_) highest = piece;
    return highest;
}

int32_t MSoulPiece::GetParentNodeId(int32_t nodeId) {
    // Indexed by nodeId - 2: node 7 reads entry 5, which is 3, and node 8 reads entry 6, which is
    // 4.
    static constexpr int32_t kParents[] = {1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7};  // nodes 2 to 13
    if (nodeId < 2) return 0;
    if (nodeId <= 13) return kParents[nodeId - 2];
    // From node 14 on each step goes back six. Node 20 leads to 14, then 8, and from there through
    // the table to 4, 2, 1 and finally 0, which ends a walk to the root.
    return nodeId - 6;
}

System::String* MSoulPiece::get_LinkSkillName() const {
    // The message key is built from the type, so a type "hp" looks up "soullink_hp"; the
    // description below adds "_unlocked" to the same key.
    return I18n::GetMessage(System::String::Concat(MORVA_LITERAL("soullink_"), type_), nullptr);
}

System::String* MSoulPiece::GetLinkSkillDescription(int32_t value) const {
    auto* parameters = managed::New<managed::Dictionary<System::String*, System::String*>>();
    // The number is passed as text under the name "value", for the message to place.
    parameters->set_Item(MORVA_LITERAL("value"), System::String::New(std::to_string(value)));
    return I18n::GetMessage(
        System::String::Concat(System::String::Concat(MORVA_LITERAL("soullink_"), type_), MORVA_LITERAL("_unlocked")),
        parameters);
}

namespace soulpieces {
// A kept list's records, oldest first.
template <class T>
managed::Array<T*>* KeptRecords(RecordCache* kept) {
    auto* records = managed::New<System::Collections::Generic::List<T*>>();
    // The cast is unchecked: T must be the record type that was stored under this key.
    kept->ForEach([records](System::String*, BaseMasterData* record) { records->Add(static_cast<T*>(record)); });
    return records->ToArray();
}

// The records as a kept list keyed by position (a repeated row stays a row of its own), in place of an earlier
// file's.
template <class T>
void Keep(System::String* cacheKey, managed::Array<T*>* records) {
    auto* rows = managed::New<RecordCache>();
    for (int32_t i = 0; i < records->Length(); ++i) rows->Add(System::String::New(std::to_string(i)), (*records)[i]);
    // Without the clear, a shorter list would leave old entries behind: two records set over three
    // would replace keys 0 and 1 and keep the old record at 2.
    BaseMasterData::GetCacheByKey(cacheKey)->Clear();
    BaseMasterData::SetCacheByKey(cacheKey, rows, 0);
}
}  // namespace soulpieces

void MSoulPiece::CheckUpdateItemList() {
    // Both arrays are assigned together on either path below, so a filled piece returns at once
    // and does not look at the file again.
    if (categories_ != nullptr && pieceItems_ != nullptr) return;
    // A type's categories and items are kept while the database file stays the one they were read from (as a
    // pattern's rows are): every piece of a long table read them with two queries of its own.
    static std::mutex stampsLock;
    static std::map<std::u16string, uint64_t> stamps;  // the file each type's kept lists came from
    uint64_t stamp = 0;
    // A null type counts as unsettled. That keeps it away from the key building and from the View
    // calls, which need a real string.
    const bool settled = consumePieceType_ != nullptr && Sqlite::SettledFileStamp(MORVA_LITERAL("_master.db"), stamp);
    System::String* categoriesKey = nullptr;
    System::String* itemsKey = nullptr;
    if (settled) {
        categoriesKey =
            System::String::Concat(MORVA_LITERAL("Vantor.Model.Orvels.MSoulPiece categories of "), consumePieceType_);
        itemsKey = System::String::Concat(MORVA_LITERAL("Vantor.Model.Orvels.MSoulPiece items of "), consumePieceType_);
        // The guard comes before stampsLock here and again where the lists are stored; keep that
        // order, so that two threads cannot each hold what the other waits for.
        RecordCache::Guard guard;
        RecordCache* keptCategories = GetCacheByKey(categoriesKey);
        bool same = false;
        {
            std::lock_guard<std::mutex> lock(stampsLock);
            const auto found = stamps.find(std::u16string(consumePieceType_->View()));
            same = found != stamps.end() && found->second == stamp;
        }
        // Just the categories are tested for emptiness. A type may have categories without
        // matching items, and its empty item list is then a valid kept result.
        if (same && keptCategories->get_Count() > 0) {
            categories_ = soulpieces::KeptRecords<MItemSoulPieceCategory>(keptCategories);
            pieceItems_ = soulpieces::KeptRecords<MItem>(GetCacheByKey(itemsKey));
            return;
        }
    }
    // The type comes from the table or from a server reply: bound, never written into the query.
    auto* parameters = managed::New<System::Collections::Generic::List<System::String*>>();
    parameters->Add(consumePieceType_);
    auto* categories = managed::New<System::Collections::Generic::List<MItemSoulPieceCategory*>>();
    managed::ForEach<MItemSoulPieceCategory*>(
        MItemSoulPieceCategory::LoadAll(std::string_view("type == ?"), parameters)->GetEnumerator(),
        [categories](MItemSoulPieceCategory* category) { categories->Add(category); });
    std::string ids;
    // Ids 3 and 7 give "3,7" and so the condition "id in(3,7)". Without categories it becomes "id
    // in()", which SQLite accepts and which matches no row.
    for (MItemSoulPieceCategory* category : *categories)
        ids += (ids.empty() ? "" : ",") + std::to_string(category->get_MItemId());
    auto* items = managed::New<System::Collections::Generic::List<MItem*>>();
    managed::ForEach<MItem*>(MItem::LoadAll(System::String::New("id in(" + ids + ")"))->GetEnumerator(),
                             [items](MItem* item) { items->Add(item); });
    categories_ = categories->ToArray();
    pieceItems_ = items->ToArray();
    // The keys were built only for a settled file, so this return also keeps null keys out of the
    // calls below.
    if (!settled || categories->Count() == 0) return;  // nothing kept
    RecordCache::Guard guard;
    soulpieces::Keep(categoriesKey, categories_);
    soulpieces::Keep(itemsKey, pieceItems_);
    std::lock_guard<std::mutex> lock(stampsLock);
    // Written after both lists are stored, so a matching stamp is not seen for lists that are
    // still being replaced.
    stamps[std::u16string(consumePieceType_->View())] = stamp;
}

MItem* MSoulPiece::PieceItem(const char* size) {
    CheckUpdateItemList();
    // The item order decides: the first item that has a category row of this size wins. The size
    // is compared exactly, letter case included, and a category without a size is passed over.
    for (MItem* item : *pieceItems_)
        for (MItemSoulPieceCategory* category : *categories_)
            if (category->get_MItemId() == item->get_Id() && category->get_Size() != nullptr &&
                category->get_Size()->ToUTF8() == size)
                return item;
    return nullptr;
}

MItem* MSoulPiece::get_SmallPieceItem() { return PieceItem("SMALL"); }
// The size text in the category rows is "MIDDLE", although the getter says medium.
MItem* MSoulPiece::get_MediumPieceItem() { return PieceItem("MIDDLE"); }
MItem* MSoulPiece::get_LargePieceItem() { return PieceItem("LARGE"); }

int32_t MSoulPiece::get_ConsumeGold() {
    uint32_t sum = uint32_t(consumeCoin_);  // wraps like the 32-bit sum it stands for, never an undefined overflow
    const struct {
        int32_t count;
        const char* size;
    } pieces[] = {{smallPiece_, "SMALL"}, {middlePiece_, "MIDDLE"}, {largePiece_, "LARGE"}};
    // With 500 coins, two small pieces at 300 and one middle piece at 1000, the sum is 500 + 600 +
    // 1000 = 2100, which the last line turns into 3.
    for (const auto& p : pieces) {
        MItem* item = PieceItem(p.size);
        if (item != nullptr) {
            sum += uint32_t(p.count) * uint32_t(item->get_SellPrice());
        } else if (p.count != 0) {
            managed::ThrowNew<System::InvalidOperationException>("No %s soul-piece item for the type of soul piece %d",
                                                                 p.size, id_);
        }
    }
    // Rounds up to whole thousands: 1000 gives 1 and 1001 gives 2. The sum is made signed again
    // before the division.
    return int32_t(std::ceil(float(int32_t(sum)) / 1000.0f));
}

MSoulPiece* MSoulPiece::CreateFromJson(Common::Api::JsonReader* json, int32_t patternId) {
    // The pattern comes from the caller and the coin cost is set to 0, so the gold cost of such a
    // piece comes from its soul pieces alone. A missing unlock level becomes a Nullable holding 0,
    // not an empty one.
    return managed::New<MSoulPiece>(
        json->GetInt(MORVA_LITERAL("id"), 0), patternId, json->GetInt(MORVA_LITERAL("node_id"), 0),
        json->GetInt(MORVA_LITERAL("level"), 0), json->GetString(MORVA_LITERAL("type"), MORVA_LITERAL("hp")),
        json->GetInt(MORVA_LITERAL("parameter"), 0),
        managed::Nullable<int32_t>(json->GetInt(MORVA_LITERAL("unlock_character_level"), 0)),
        json->GetString(MORVA_LITERAL("consume_piece_type"), MORVA_LITERAL("hp")),
        json->GetInt(MORVA_LITERAL("small_piece"), 1), json->GetInt(MORVA_LITERAL("middle_piece"), 0),
        json->GetInt(MORVA_LITERAL("large_piece"), 0), 0, json->GetBool(MORVA_LITERAL("is_link_skill"), false) ? 1 : 0);
}

System::String* MSoulPiece::ToString() { return soulpieces::PieceTable::ToString(this); }

MORVA_BIND(PieceComparer) {
    // The signature is spelled out because the class also brings in the Equals and GetHashCode of
    // Object under the same names.
    MORVA_OVERLOAD(Equals, (bool(MSoulPiece*, MSoulPiece*))).Params("x, y");
    MORVA_OVERLOAD(GetHashCode, (int32_t(MSoulPiece*))).Params("piece");
}

MORVA_BIND(MSoulPiece) {
    MORVA_GETTER(Id);
    MORVA_GETTER(PatternId);
    MORVA_GETTER(NodeId);
    MORVA_GETTER(Level);
    MORVA_GETTER(Type);
    MORVA_GETTER(Parameter);
    MORVA_GETTER(ConsumePieceType);
    MORVA_GETTER(SmallPiece);
    MORVA_GETTER(MiddlePiece);
    MORVA_GETTER(LargePiece);
    MORVA_GETTER(ConsumeCoin);
    MORVA_GETTER(IsLinkSkill);
    MORVA_GETTER(TreePatternId);
    MORVA_GETTER(Comparer);
    MORVA_GETTER(LinkSkillName);
    // Unlike the field getters above, the item getters and ConsumeGold may run database queries on
    // a piece's first use.
    MORVA_GETTER(SmallPieceItem);
    MORVA_GETTER(MediumPieceItem);
    MORVA_GETTER(LargePieceItem);
    MORVA_GETTER(ConsumeGold);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(GetAllPieces).Params("patternId");
    MORVA_METHOD(GetNodePieces).Params("patternId, nodeId");
    MORVA_METHOD(GetMaxLevelPieceFromNode).Params("patternId, nodeId");
    MORVA_METHOD(GetParentNodeId).Params("nodeId");
    MORVA_METHOD(GetLinkSkillDescription).Params("value");
    MORVA_METHOD(CreateFromJson).Params("json, patternId");
}

}  // namespace Vantor::Model::Orvels
