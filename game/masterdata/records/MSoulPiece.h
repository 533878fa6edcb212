#pragma once
// One level of one node of a soul-tree pattern (table m_soul_piece), also built from the server's replies
// for the player's unlocked nodes. The tree geometry, lookups by pattern and node (one pattern's sequence
// held), the soul-piece items a level consumes and their gold price, and the link-skill texts.
#include "game/masterdata/store/MasterRecord.h"
#include "platform/managed/Array.h"

namespace Vantor::Common::Api {
class JsonReader;
}

namespace Vantor::Model::Orvels {

class MItem;
class MItemSoulPieceCategory;
class MSoulPiece;

// Equal pieces have one Id; the hash mixes the Id with the consume-piece type's text.
class PieceComparer : public System::Object {
    MORVA_CLASS_NAMED("Vantor.Model.Orvels", PieceComparer, "MSoulPiece/PieceComparer", System::Object)
  public:
    using System::Object::Equals;
    using System::Object::GetHashCode;
    bool Equals(MSoulPiece* x, MSoulPiece* y);
    int32_t GetHashCode(MSoulPiece* piece);
};

class MSoulPiece : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MSoulPiece, BaseMasterData)

  public:
    using Nullable = managed::Nullable<int32_t>;
    static constexpr const char* SELECT_STMT =
        "SELECT id, pattern_id, node_id, level, type, parameter, unlock_character_level, consume_piece_type, "
        "small_piece, middle_piece, large_piece, consume_coin, is_link_skill FROM m_soul_piece";
    static constexpr const char* LevelLimitBreakType = "max_level";
    static constexpr const char* LinkSlotType = "link_slot";

    MSoulPiece(int32_t id, int32_t patternId, int32_t nodeId, int32_t level, System::String* type, int32_t parameter,
               Nullable unlockCharacterLevel, System::String* consumePieceType, int32_t smallPiece, int32_t middlePiece,
               int32_t largePiece, int32_t consumeCoin, int32_t isLinkSkill)
        : id_(id),
          patternId_(patternId),
          nodeId_(nodeId),
          level_(level),
          type_(type),
          parameter_(parameter),
          unlockCharacterLevel_(unlockCharacterLevel),
          consumePieceType_(consumePieceType),
          smallPiece_(smallPiece),
          middlePiece_(middlePiece),
          largePiece_(largePiece),
          consumeCoin_(consumeCoin),
          isLinkSkill_(isLinkSkill) {}

    int32_t get_Id() const { return id_; }
    int32_t get_PatternId() const { return patternId_; }
    int32_t get_NodeId() const { return nodeId_; }
    int32_t get_Level() const { return level_; }
    System::String* get_Type() const { return type_; }
    int32_t get_Parameter() const { return parameter_; }
    Nullable get_UnlockCharacterLevel() const { return unlockCharacterLevel_; }
    System::String* get_ConsumePieceType() const { return consumePieceType_; }
    int32_t get_SmallPiece() const { return smallPiece_; }
    int32_t get_MiddlePiece() const { return middlePiece_; }
    int32_t get_LargePiece() const { return largePiece_; }
    int32_t get_ConsumeCoin() const { return consumeCoin_; }
    int32_t get_IsLinkSkill() const { return isLinkSkill_; }

    // The pattern of the held sequence; -1 before any.
    static int32_t get_TreePatternId() { return s_treePatternId; }
    static PieceComparer* get_Comparer();

    static MSoulPiece* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // The pattern's rows as one held lazy sequence (replaced when another pattern is asked for).
    static MasterRecordSequence* GetAllPieces(int32_t patternId);
    // The pattern's rows in table order, read once and kept with the record caches (cleared with them): the
    // readers that walk a board at every call (a character's maxima and charts) read no query each.
    static RecordCache* GetPatternRows(int32_t patternId);
    // The node's rows of the pattern in query order; none for a negative pattern (no query).
    static managed::Array<MSoulPiece*>* GetNodePieces(int32_t patternId, int32_t nodeId);
    // The node's row of the highest level (the first of equals); null for a node without rows.
    static MSoulPiece* GetMaxLevelPieceFromNode(int32_t patternId, int32_t nodeId);
    // The parent node: 0 for the root and below; nodes 8 to 13 start straight chains (node - 6).
    static int32_t GetParentNodeId(int32_t nodeId);

    System::String* get_LinkSkillName() const;
    System::String* GetLinkSkillDescription(int32_t value) const;
    // The items consumed as this kind's small, middle and large soul piece; null when there is none.
    MItem* get_SmallPieceItem();
    MItem* get_MediumPieceItem();
    MItem* get_LargePieceItem();
    // ceil((pieces x sell prices + coins) / 1000) in single precision; a size without an item adds nothing
    // when none of it is consumed and is an InvalidOperationException naming the size otherwise.
    int32_t get_ConsumeGold();

    // A node of a server reply: missing keys give their defaults (one small piece, type "hp").
    static MSoulPiece* CreateFromJson(Common::Api::JsonReader* json, int32_t patternId);
    System::String* ToString() override;

    static auto Fields();

  private:
    void CheckUpdateItemList();
    MItem* PieceItem(const char* size);

    static int32_t s_treePatternId;

    int32_t id_;
    int32_t patternId_;
    int32_t nodeId_;
    int32_t level_;
    System::String* type_;
    int32_t parameter_;
    Nullable unlockCharacterLevel_;
    System::String* consumePieceType_;
    int32_t smallPiece_;
    int32_t middlePiece_;
    int32_t largePiece_;
    int32_t consumeCoin_;
    int32_t isLinkSkill_;
    managed::Array<MItemSoulPieceCategory*>* categories_ = nullptr;
    managed::Array<MItem*>* pieceItems_ = nullptr;
};

}  // namespace Vantor::Model::Orvels
