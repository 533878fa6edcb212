/*
 * Turns the soul-piece JSON answers into managed objects and answers a few questions about a
 * board's nodes. Both answers read their nodes through ReadNodes, which takes the pattern id as an
 * argument, so the pattern has to be known before the node list is read. The board answer takes
 * that pattern from its own chara object, while the update answer takes it from the master row of
 * the updated character. SoulPieceTree then works on such node lists, and the binding blocks at
 * the end register the classes by member name.
 */
#include "game/model/SoulPieceModels.h"

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RequiredJson.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;
using PieceReaderList = System::Collections::Generic::List<JsonReader*>;

// The node list sits inside the chara object, so callers pass that object's reader and not the
// root one. One patternId goes to each node, and the list keeps the JSON order.
SoulPieceResponse::NodeList* ReadNodes(JsonReader* chara, int32_t patternId) {
    PieceReaderList* items = chara->GetJsonReaderList(MORVA_LITERAL(SoulPieceResponse::SoulPieceNodeKey));
    // The count only reserves room. The list still starts empty and grows through Add.
    auto* nodes = managed::New<SoulPieceResponse::NodeList>(items->Count());
    for (int32_t i = 0; i < items->Count(); ++i) nodes->Add(Orvels::MSoulPiece::CreateFromJson((*items)[i], patternId));
    return nodes;
}

// Reads from the reader it is given, so the item list is looked up at the root of the answer,
// beside the chara object and not inside it.
SoulPieceResponse::ItemList* ReadItems(JsonReader* reader, const char* key) {
    PieceReaderList* items = reader->GetJsonReaderList(System::String::Intern(key));
    auto* pieces = managed::New<SoulPieceResponse::ItemList>(items->Count());
    for (int32_t i = 0; i < items->Count(); ++i) pieces->Add(SoulPieceItem::CreateFromJson((*items)[i]));
    return pieces;
}
}  // namespace

// Each missing number becomes 0. That includes the pattern id, which SoulPieceResponse then passes
// on to the nodes.
SoulPieceChara* SoulPieceChara::CreateFromJson(JsonReader* reader) {
    auto* chara = managed::New<SoulPieceChara>();
    chara->id_ = reader->GetInt(MORVA_LITERAL(IdKey), 0);
    chara->playerId_ = reader->GetInt(MORVA_LITERAL(PlayerIdKey), 0);
    chara->playerCharacterId_ = reader->GetInt(MORVA_LITERAL(PlayerCharacterIdKey), 0);
    chara->mSoulPiecePatternId_ = reader->GetInt(MORVA_LITERAL(MSoulPiecePatternIdKey), 0);
    chara->limitLevel_ = reader->GetInt(MORVA_LITERAL(LimitLevelKey), 0);
    return chara;
}

// Looks up the category by the item's master id and leaves the rest to the two-argument
// constructor. The item is read at once, so it must not be null.
SoulPieceItem::SoulPieceItem(BaseItemModel* item)
    : SoulPieceItem(item, Orvels::MItemSoulPieceCategory::LoadFromMItemId(item->get_MItemId())) {}

// The category may be null, the item may not. Both texts are set in either case, so a piece built
// here has the same "0" fallback as one read from JSON.
SoulPieceItem::SoulPieceItem(BaseItemModel* item, Orvels::MItemSoulPieceCategory* category)
    : mItemId_(item->get_MItemId()),
      amount_(item->get_Amount()),
      type_(category ? category->get_Type() : MORVA_LITERAL("0")),
      size_(category ? category->get_Size() : MORVA_LITERAL("0")) {}

SoulPieceItem* SoulPieceItem::CreateFromJson(JsonReader* reader) {
    auto* piece = managed::New<SoulPieceItem>();
    piece->mItemId_ = reader->GetInt(MORVA_LITERAL("m_item_id"), 0);
    piece->amount_ = reader->GetInt(MORVA_LITERAL("amount"), 0);
    piece->type_ = reader->GetString(MORVA_LITERAL("type"), MORVA_LITERAL("0"));
    piece->size_ = reader->GetString(MORVA_LITERAL("size"), MORVA_LITERAL("0"));
    return piece;
}

// The chara is parsed before the nodes because its pattern id is an argument of ReadNodes.
SoulPieceResponse* SoulPieceResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<SoulPieceResponse>();
    JsonReader* chara = RequiredJsonReader(reader, SoulPieceCharaKey);
    response->soulPieceChara_ = SoulPieceChara::CreateFromJson(chara);
    response->soulPieceNodeList_ = ReadNodes(chara, response->soulPieceChara_->get_MSoulPiecePatternId());
    // No items are read from this answer; the empty list gives callers something to loop over
    // instead of null.
    response->soulPieceItemList_ = managed::New<ItemList>();
    return response;
}

// The steps depend on each other: the id and the characters are needed to find the updated
// character, that character gives the pattern, and the pattern is needed to read the nodes.
SoulPieceUpdateResponse* SoulPieceUpdateResponse::CreateFromJson(JsonReader* reader) {
    auto* response = managed::New<SoulPieceUpdateResponse>();
    response->updateCharacterId_ = reader->GetValue<int32_t>(MORVA_LITERAL("update_character_id"), 0);
    response->characters_ = ReadCharacters(reader, "characters");
    response->teams_ = ReadTeams(reader, "teams", true);
    // The player object is optional, and player_ stays null without it.
    if (JsonReader* player = reader->GetJsonReader(MORVA_LITERAL("player"))) {
        response->player_ = PlayerModel::CreateFromJson(player);
    }
    response->soulPieceItemList_ = ReadItems(reader, "soul_piece_item");
    // The first match wins, and character_ then points to the same object as the list entry. With
    // update_character_id 7 and characters 3, 7 and 9, the loop stops at index 1. Without a match
    // character_ stays null.
    for (int32_t i = 0; i < response->characters_->Count(); ++i) {
        if ((*response->characters_)[i]->get_Id() == response->updateCharacterId_) {
            response->character_ = (*response->characters_)[i];
            break;
        }
    }
    JsonReader* chara = RequiredJsonReader(reader, SoulPieceResponse::SoulPieceCharaKey);
    // Stays 0 when there is no updated character or that character has no master row.
    int32_t patternId = 0;
    Orvels::MCharacter* master = response->character_ ? response->character_->get_Master() : nullptr;
    if (master != nullptr) {
        patternId = master->get_MSoulPiecePatternId();
    } else if (chara->GetJsonReaderList(MORVA_LITERAL(SoulPieceResponse::SoulPieceNodeKey))->Count() > 0) {
        // Logged only when there are nodes to read, since with an empty list the pattern would not
        // be used at all.
        Pinwale::Logger::Get<SoulPieceUpdateResponse>()->Warn(
            System::String::New("SoulPieceUpdateResponse: no character (or master row) for update_character_id " +
                                std::to_string(response->updateCharacterId_) + "; its nodes take pattern 0"));
    }
    response->soulPieceNodeList_ = ReadNodes(chara, patternId);
    return response;
}

// Copies the node pointers into a list of its own, so later additions to the caller's list don't
// reach the tree, though the nodes themselves are shared. A null list gives an empty tree.
SoulPieceTree::SoulPieceTree(NodeList* nodes)
    : SoulPieceNodes(managed::New<NodeList>()), ParentIds(managed::New<TextList>()) {
    for (int32_t i = 0; nodes != nullptr && i < nodes->Count(); ++i) SoulPieceNodes->Add((*nodes)[i]);
}

// Builds a separate tree and leaves this one unchanged.
SoulPieceTree* SoulPieceTree::GetLevelOneNodes() {
    auto* levelOne = managed::New<NodeList>();
    for (int32_t i = 0; i < SoulPieceNodes->Count(); ++i) {
        if ((*SoulPieceNodes)[i]->get_Level() == 1) levelOne->Add((*SoulPieceNodes)[i]);
    }
    return managed::New<SoulPieceTree>(levelOne);
}

// The search starts from 0, so only a positive Id can replace it. Records of node 5 with Ids 11,
// 14 and 12 give 14. The result is a record's Id, not its level.
int32_t SoulPieceTree::GetMaxLevelId(NodeList* nodes, int32_t nodeId) {
    int32_t best = 0;
    for (int32_t i = 0; nodes != nullptr && i < nodes->Count(); ++i) {
        if ((*nodes)[i]->get_NodeId() == nodeId && (*nodes)[i]->get_Id() > best) best = (*nodes)[i]->get_Id();
    }
    return best;
}

// Adds the argument itself for each match, so the length of the result is the number of matching
// records: three records of node 5 give 5, 5, 5. A null list gives an empty result.
SoulPieceTree::IntList* SoulPieceTree::GetParentNodes(NodeList* nodes, int32_t nodeId) {
    auto* parents = managed::New<IntList>();
    for (int32_t i = 0; nodes != nullptr && i < nodes->Count(); ++i) {
        if ((*nodes)[i]->get_NodeId() == nodeId) parents->Add(nodeId);
    }
    return parents;
}

// The getter entries carry the names of the get_ methods without that prefix, so a renamed method
// needs its entry changed too.
MORVA_BIND(SoulPieceChara) {
    MORVA_GETTER(Id);
    MORVA_GETTER(PlayerId);
    MORVA_GETTER(PlayerCharacterId);
    MORVA_GETTER(MSoulPiecePatternId);
    MORVA_GETTER(LimitLevel);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

// Amount is bound as a property because it is the one value here with a setter.
MORVA_BIND(SoulPieceItem) {
    MORVA_GETTER(MItemId);
    MORVA_PROPERTY(Amount);
    MORVA_GETTER(Type);
    MORVA_GETTER(Size);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(SoulPieceResponse) {
    MORVA_GETTER(SoulPieceChara);
    MORVA_GETTER(SoulPieceNodeList);
    MORVA_GETTER(SoulPieceItemList);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

MORVA_BIND(SoulPieceUpdateResponse) {
    MORVA_GETTER(SoulPieceItemList);
    MORVA_GETTER(SoulPieceNodeList);
    MORVA_GETTER(Character);
    MORVA_GETTER(UpdateCharacterId);
    MORVA_GETTER(Characters);
    MORVA_GETTER(Teams);
    MORVA_GETTER(Player);
    MORVA_METHOD(CreateFromJson).Params("reader");
}

// The Params text lists the parameter names in the order of the C++ signature.
MORVA_BIND(SoulPieceTree) {
    MORVA_GETTER(SoulPieceNodes);
    MORVA_GETTER(ParentIds);
    MORVA_METHOD(GetLevelOneNodes);
    MORVA_METHOD(GetMaxLevelId).Params("nodes, nodeId");
    MORVA_METHOD(GetParentNodes).Params("nodes, nodeId");
}

}  // namespace Vantor::Model
