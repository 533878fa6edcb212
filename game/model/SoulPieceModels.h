#pragma once
// The soul-piece growth board of an owned character: the board answer (the character's board state and
// node levels), the node-update answer, the soul pieces the player holds and the board's node tree.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace Vantor::Model::Orvels {
class MSoulPiece;
class MItemSoulPieceCategory;
}  // namespace Vantor::Model::Orvels
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model {

class BaseItemModel;
class CharacterModel;
class PlayerModel;
class TeamModel;

class SoulPieceChara : public System::Object {
    MORVA_CLASS("Vantor.Model", SoulPieceChara, System::Object)
  public:
    static constexpr const char* IdKey = "id";
    static constexpr const char* PlayerIdKey = "player_id";
    static constexpr const char* PlayerCharacterIdKey = "player_character_id";
    static constexpr const char* MSoulPiecePatternIdKey = "m_soul_piece_pattern_id";
    static constexpr const char* LimitLevelKey = "limit_level";

    int32_t get_Id() const { return id_; }
    int32_t get_PlayerId() const { return playerId_; }
    int32_t get_PlayerCharacterId() const { return playerCharacterId_; }
    int32_t get_MSoulPiecePatternId() const { return mSoulPiecePatternId_; }
    int32_t get_LimitLevel() const { return limitLevel_; }
    static SoulPieceChara* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    int32_t id_ = 0;
    int32_t playerId_ = 0;
    int32_t playerCharacterId_ = 0;
    int32_t mSoulPiecePatternId_ = 0;
    int32_t limitLevel_ = 0;
};

// One kind of soul piece the player holds.
class SoulPieceItem : public System::Object {
    MORVA_CLASS("Vantor.Model", SoulPieceItem, System::Object)
  public:
    SoulPieceItem() = default;
    // From an owned item: its type and size from the item's category ("0" when it has none).
    explicit SoulPieceItem(BaseItemModel* item);
    SoulPieceItem(BaseItemModel* item, Orvels::MItemSoulPieceCategory* category);

    int32_t get_MItemId() const { return mItemId_; }
    int32_t get_Amount() const { return amount_; }
    void set_Amount(int32_t value) { amount_ = value; }
    System::String* get_Type() const { return type_; }
    System::String* get_Size() const { return size_; }
    // "m_item_id", "amount", "type" and "size" ("0" when absent).
    static SoulPieceItem* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    int32_t mItemId_ = 0;
    int32_t amount_ = 0;
    System::String* type_ = nullptr;
    System::String* size_ = nullptr;
};

class SoulPieceResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", SoulPieceResponse, System::Object)
  public:
    using NodeList = System::Collections::Generic::List<Orvels::MSoulPiece*>;
    using ItemList = System::Collections::Generic::List<SoulPieceItem*>;
    static constexpr const char* SoulPieceCharaKey = "player_soul_piece_chara";
    static constexpr const char* SoulPieceNodeKey = "player_soul_piece_node";

    SoulPieceChara* get_SoulPieceChara() const { return soulPieceChara_; }
    NodeList* get_SoulPieceNodeList() const { return soulPieceNodeList_; }
    ItemList* get_SoulPieceItemList() const { return soulPieceItemList_; }
    // The chara object and the node list inside it, each node of the chara's pattern; FormatException
    // for an answer without the chara object.
    static SoulPieceResponse* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    SoulPieceChara* soulPieceChara_ = nullptr;
    NodeList* soulPieceNodeList_ = nullptr;
    ItemList* soulPieceItemList_ = nullptr;
};

class SoulPieceUpdateResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", SoulPieceUpdateResponse, System::Object)
  public:
    using NodeList = System::Collections::Generic::List<Orvels::MSoulPiece*>;
    using ItemList = System::Collections::Generic::List<SoulPieceItem*>;
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using TeamList = System::Collections::Generic::List<TeamModel*>;
    static constexpr const char* IdKey = "id";
    static constexpr const char* CharacterKey = "character";

    ItemList* get_SoulPieceItemList() const { return soulPieceItemList_; }
    NodeList* get_SoulPieceNodeList() const { return soulPieceNodeList_; }
    CharacterModel* get_Character() const { return character_; }
    int32_t get_UpdateCharacterId() const { return updateCharacterId_; }
    CharacterList* get_Characters() const { return characters_; }
    TeamList* get_Teams() const { return teams_; }
    PlayerModel* get_Player() const { return player_; }
    // The updated character picked by "update_character_id"; its master row's pattern for the nodes
    // (pattern 0, with one warning, when no character matches). FormatException without the chara object.
    static SoulPieceUpdateResponse* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    ItemList* soulPieceItemList_ = nullptr;
    NodeList* soulPieceNodeList_ = nullptr;
    CharacterModel* character_ = nullptr;
    int32_t updateCharacterId_ = 0;
    CharacterList* characters_ = nullptr;
    TeamList* teams_ = nullptr;
    PlayerModel* player_ = nullptr;
};

class SoulPieceTree : public System::Object {
    MORVA_CLASS("Vantor.Model", SoulPieceTree, System::Object)
  public:
    using NodeList = System::Collections::Generic::List<Orvels::MSoulPiece*>;
    using IntList = System::Collections::Generic::List<int32_t>;
    using TextList = System::Collections::Generic::List<System::String*>;

    explicit SoulPieceTree(NodeList* nodes);

    NodeList* get_SoulPieceNodes() const { return SoulPieceNodes; }
    TextList* get_ParentIds() const { return ParentIds; }
    // The level-1 nodes, in order.
    SoulPieceTree* GetLevelOneNodes();
    // The largest Id among the nodes of nodeId; 0 when none (or all are negative).
    static int32_t GetMaxLevelId(NodeList* nodes, int32_t nodeId);
    // nodeId once per node record of that node.
    static IntList* GetParentNodes(NodeList* nodes, int32_t nodeId);

  private:
    NodeList* SoulPieceNodes;
    TextList* ParentIds;
};

}  // namespace Vantor::Model
