#pragma once
// The drops the server draws when a quest battle starts and sends in the play answer: the contents of
// each block's breakable boxes, the enemies' drops and the soul pieces. The battle only reveals them,
// and the finish request reports the block and box names, drop ids and soul-piece ids taken.
//
// Each reader takes the reader of the whole play answer, writes it back to text and walks the parsed
// tree for its own key: missing members read as empty boxes and empty lists, while a member of the
// wrong shape (a block, box, entry or content that is not an object) makes the answer unreadable.
#include <cstdint>

#include "game/model/CharacterElementType.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System::Collections::Generic {
template <class T>
class List;
}
namespace managed::json {
class Node;
}
namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model {

struct BoxParameters {
    MORVA_VALUE_TYPE("Vantor.Model", BoxParameters)
    System::String* DropContentType = nullptr;  // "coin", "item", "bomb", "hp"...; null when the box has none
    int32_t ContentId = 0;
    int32_t Amount = 0;

    // Something the player is shown picking up: a positive amount that is neither a bomb nor healing.
    bool get_IsPresentable() const;
};

struct BlockBox {
    MORVA_VALUE_TYPE("Vantor.Model", BlockBox)
    BoxParameters BoxParameter;
    System::String* BlockName = nullptr;  // "block1".."block5"
    System::String* BoxName = nullptr;    // "box1".."box3"
};

struct BlockDroppedBoxes {
    MORVA_VALUE_TYPE("Vantor.Model", BlockDroppedBoxes)
    using BoxList = System::Collections::Generic::List<BlockBox>;

    BlockDroppedBoxes() = default;
    // The three boxes of block blockNumber from the tree of the whole answer.
    BlockDroppedBoxes(const managed::json::Node& tree, int32_t blockNumber);

    BlockBox Box1;
    BlockBox Box2;
    BlockBox Box3;
    BoxList* Boxes = nullptr;  // copies of Box1..Box3
};

struct PreDroppedBoxes {
    MORVA_VALUE_TYPE("Vantor.Model", PreDroppedBoxes)
    using BlockList = System::Collections::Generic::List<BlockDroppedBoxes>;

    PreDroppedBoxes() = default;
    explicit PreDroppedBoxes(const managed::json::Node& tree);

    BlockDroppedBoxes Block1;
    BlockDroppedBoxes Block2;
    BlockDroppedBoxes Block3;
    BlockDroppedBoxes Block4;
    BlockDroppedBoxes Block5;
    BlockList* Blocks = nullptr;  // copies of Block1..Block5
};

struct PreEnemyDroppedContents {
    MORVA_VALUE_TYPE("Vantor.Model", PreEnemyDroppedContents)
    int32_t DropId = 0;
    System::String* ContentType = nullptr;
    int32_t ContentId = 0;
    int32_t Amount = 0;
};

struct PreDroppedSoulpieces {
    MORVA_VALUE_TYPE("Vantor.Model", PreDroppedSoulpieces)
    int32_t Id = 0;  // the soul-piece category's master id
    Common::CharacterElementType Attribute = Common::CharacterElementType::None;
};

class PreDroppedBoxesResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", PreDroppedBoxesResponse, System::Object)
  public:
    static constexpr const char* PreDroppedBoxesKey = "pre_dropped_boxes";

    explicit PreDroppedBoxesResponse(Common::Api::JsonReader* json);

    PreDroppedBoxes get_PreDroppedBoxes() const { return preDroppedBoxes_; }
    void set_PreDroppedBoxes(PreDroppedBoxes value) { preDroppedBoxes_ = value; }

  private:
    PreDroppedBoxes preDroppedBoxes_;
};

class PreEnemyDroppedContentsResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", PreEnemyDroppedContentsResponse, System::Object)
  public:
    static constexpr const char* PreDroppedBoxesKey = "pre_enemy_dropped_contents";
    using ContentList = System::Collections::Generic::List<PreEnemyDroppedContents>;

    explicit PreEnemyDroppedContentsResponse(Common::Api::JsonReader* json);

    ContentList* get_PreEnemyDroppedContents() const { return contents_; }
    void set_PreEnemyDroppedContents(ContentList* value) { contents_ = value; }

  private:
    ContentList* contents_ = nullptr;
};

class PreDroppedSoulpiecesResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", PreDroppedSoulpiecesResponse, System::Object)
  public:
    static constexpr const char* PreDroppedBoxesKey = "pre_dropped_soul_pieces";
    using SoulpieceList = System::Collections::Generic::List<PreDroppedSoulpieces>;

    // A soul-piece id without its category row raises FormatException: the answer is unreadable.
    explicit PreDroppedSoulpiecesResponse(Common::Api::JsonReader* json);

    SoulpieceList* get_PreDroppedSoulpieces() const { return soulpieces_; }
    void set_PreDroppedSoulpieces(SoulpieceList* value) { soulpieces_ = value; }

    // The element of a category's type text, exact and case-sensitive; None for any other text.
    static Common::CharacterElementType AttributeOf(System::String* type);

  private:
    SoulpieceList* soulpieces_ = nullptr;
};

}  // namespace Vantor::Model
