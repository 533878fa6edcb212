/*
 * Turns the server's play answer into value types for box contents, enemy drops and soul pieces.
 * Each response constructor parses the answer once, goes to its own key and copies what it needs
 * out of the tree. Boxes have a fixed shape of five blocks with three boxes each, while the other
 * two are lists as long as the answer makes them. Soul pieces also need master data, so the
 * category rows must be loadable before that constructor runs.
 */
#include "game/model/PreDrawnDrops.h"

#include <string>
#include <string_view>

#include "game/api/JsonReader.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "platform/managed/json/JsonNode.h"

namespace Vantor::Model {
namespace {
using Common::CharacterElementType;
using managed::json::Node;

// Each reader walks its own parse of the whole answer, so it sees the answer as the server sent it
// whichever nested reader the caller holds.
Node PreDrawnAnswerTree(Common::Api::JsonReader* json) {
    // Writes out and parses the whole answer on each call, so a constructor should call it once
    // and read everything from that tree.
    return Node::Parse(managed::Ptr<Common::Api::JsonReader>(json)->ToString());
}

// Numbers count from 1 and form both the key that is looked up and the names that are stored.
// Block 2, box 3 reads "box3" and gets the names "block2" and "box3", even when the answer has
// nothing for that box.
BlockBox ReadPreDrawnBox(const Node& block, int32_t blockNumber, int32_t boxNumber) {
    const Node box = block["box" + std::to_string(boxNumber)];
    BlockBox result;
    result.BoxParameter.DropContentType = box["drop_content_type"].AsString();
    result.BoxParameter.ContentId = box["content_id"].AsInt();
    result.BoxParameter.Amount = box["amount"].AsInt();
    result.BlockName = System::String::New("block" + std::to_string(blockNumber));
    result.BoxName = System::String::New("box" + std::to_string(boxNumber));
    return result;
}
}  // namespace

bool BoxParameters::get_IsPresentable() const {
    // Tested first so that an empty box, with amount 0 and a null type, is not presentable. A
    // positive amount with a null type is: 10 of "coin" gives true, 1 of "bomb" gives false.
    if (Amount <= 0) return false;
    if (DropContentType == nullptr) return true;
    const std::string type = DropContentType->ToUTF8();
    return type != "bomb" && type != "hp";
}

BlockDroppedBoxes::BlockDroppedBoxes(const Node& tree, int32_t blockNumber) {
    const Node block = tree[PreDroppedBoxesResponse::PreDroppedBoxesKey]["block" + std::to_string(blockNumber)];
    Box1 = ReadPreDrawnBox(block, blockNumber, 1);
    Box2 = ReadPreDrawnBox(block, blockNumber, 2);
    Box3 = ReadPreDrawnBox(block, blockNumber, 3);
    // Filled only after all three boxes are read, because the list takes copies: a later change to
    // Box1 does not show in Boxes.
    Boxes = managed::New<BoxList>(3);
    Boxes->Add(Box1);
    Boxes->Add(Box2);
    Boxes->Add(Box3);
}

// The five blocks are complete before the body runs, so the list copies finished values. A copied
// block carries the same Boxes pointer as its original, so both share one box list.
PreDroppedBoxes::PreDroppedBoxes(const Node& tree)
    : Block1(tree, 1), Block2(tree, 2), Block3(tree, 3), Block4(tree, 4), Block5(tree, 5) {
    Blocks = managed::New<BlockList>(5);
    // The order sets the index: block n sits at position n - 1 in Blocks.
    for (const BlockDroppedBoxes* block : {&Block1, &Block2, &Block3, &Block4, &Block5}) Blocks->Add(*block);
}

// The parsed tree is a temporary that ends once the member is built, so the block constructors
// must copy values and keep no reference to it.
PreDroppedBoxesResponse::PreDroppedBoxesResponse(Common::Api::JsonReader* json)
    : preDroppedBoxes_(PreDrawnAnswerTree(json)) {}

PreEnemyDroppedContentsResponse::PreEnemyDroppedContentsResponse(Common::Api::JsonReader* json) {
    const Node drops = PreDrawnAnswerTree(json)[PreDroppedBoxesKey];
    const int32_t count = drops.Count();
    // Created even for a count of 0, so callers get an empty list and not null.
    contents_ = managed::New<ContentList>(count);
    for (int32_t i = 0; i < count; ++i) {
        const Node entry = drops[i];
        // The drop id sits on the entry itself, while type, id and amount are one level down in
        // "content".
        const Node content = entry["content"];
        PreEnemyDroppedContents drop;
        drop.DropId = entry["drop_id"].AsInt();
        drop.ContentType = content["content_type"].AsString();
        drop.ContentId = content["content_id"].AsInt();
        drop.Amount = content["amount"].AsInt();
        contents_->Add(drop);
    }
}

CharacterElementType PreDroppedSoulpiecesResponse::AttributeOf(System::String* type) {
    struct Entry {
        std::string_view text;
        CharacterElementType element;
    };
    // A new type text needs a row here, otherwise its pieces get None. Whole texts are compared,
    // so "hp2" does not match "hp".
    static constexpr Entry kTable[] = {{"hp", CharacterElementType::Hp},
                                       {"sp", CharacterElementType::Sp},
                                       {"atk", CharacterElementType::Atk},
                                       {"def", CharacterElementType::Def},
                                       {"crt", CharacterElementType::Crt}};
    if (type == nullptr) return CharacterElementType::None;
    const std::string text = type->ToUTF8();
    for (const Entry& entry : kTable) {
        if (entry.text == text) return entry.element;
    }
    return CharacterElementType::None;
}

PreDroppedSoulpiecesResponse::PreDroppedSoulpiecesResponse(Common::Api::JsonReader* json) {
    const Node ids = PreDrawnAnswerTree(json)[PreDroppedBoxesKey];
    const int32_t count = ids.Count();
    soulpieces_ = managed::New<SoulpieceList>(count);
    for (int32_t i = 0; i < count; ++i) {
        PreDroppedSoulpieces piece;
        piece.Id = ids[i].AsInt();
        Orvels::MItemSoulPieceCategory* category = Orvels::MItemSoulPieceCategory::LoadFromPK(piece.Id);
        // One unknown id ends the constructor, and the pieces read before it are lost with it. An
        // id whose row has an unlisted type is kept, with the attribute None.
        if (category == nullptr)
            managed::ThrowNew<System::FormatException>("Soul piece %d has no category row.", piece.Id);
        piece.Attribute = AttributeOf(category->get_Type());
        // Repeated ids are kept as separate entries in the order of the answer.
        soulpieces_->Add(piece);
    }
}

MORVA_BIND(BoxParameters) {
    b.HoldsReferences();
    MORVA_FIELD(DropContentType);
    MORVA_FIELD(ContentId);
    MORVA_FIELD(Amount);
}

MORVA_BIND(BlockBox) {
    b.HoldsReferences();
    MORVA_FIELD(BoxParameter);
    MORVA_FIELD(BlockName);
    MORVA_FIELD(BoxName);
}

MORVA_BIND(BlockDroppedBoxes) {
    b.HoldsReferences();
    MORVA_FIELD(Box1);
    MORVA_FIELD(Box2);
    MORVA_FIELD(Box3);
    MORVA_FIELD(Boxes);
}

MORVA_BIND(PreDroppedBoxes) {
    b.HoldsReferences();
    MORVA_FIELD(Block1);
    MORVA_FIELD(Block2);
    MORVA_FIELD(Block3);
    MORVA_FIELD(Block4);
    MORVA_FIELD(Block5);
    MORVA_FIELD(Blocks);
}

MORVA_BIND(PreEnemyDroppedContents) {
    b.HoldsReferences();
    MORVA_FIELD(DropId);
    MORVA_FIELD(ContentType);
    MORVA_FIELD(ContentId);
    MORVA_FIELD(Amount);
}

// Has no HoldsReferences, unlike the value types above, because it holds just an integer and an
// enum and no managed pointer.
MORVA_BIND(PreDroppedSoulpieces) {
    MORVA_FIELD(Id);
    MORVA_FIELD(Attribute);
}

MORVA_BIND(PreDroppedBoxesResponse) { MORVA_PROPERTY(PreDroppedBoxes); }

MORVA_BIND(PreEnemyDroppedContentsResponse) { MORVA_PROPERTY(PreEnemyDroppedContents); }

MORVA_BIND(PreDroppedSoulpiecesResponse) {
    MORVA_PROPERTY(PreDroppedSoulpieces);
    MORVA_METHOD(AttributeOf).Params("type");
}

}  // namespace Vantor::Model
