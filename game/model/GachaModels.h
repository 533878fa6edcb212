#pragma once
// A gacha draw's answer (the drawn characters, the player and the item list after it, the chat's activity
// entry) and one drawn character as the gacha screens show it, built from its master row.
#include <cstdint>

#include "game/model/ShopModels.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model::Orvels {
class MCharacter;
}

namespace Vantor::Model {

class CharacterModel;
class PlayerModel;
class BaseItemModel;

class GachaPlayResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", GachaPlayResponse, System::Object)
  public:
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using ItemList = System::Collections::Generic::List<BaseItemModel*>;
    using IdList = System::Collections::Generic::List<int32_t>;

    // The player is required and a list key that is null or no list is malformed (FormatException).
    static GachaPlayResponse* CreateFromJson(Common::Api::JsonReader* json);
    // The shared user's side of a draw: the characters continue the box's numbering, the player and
    // the item list are replaced, and the chat announces the activity entry (none for 0).
    void Apply();
    // The drawn characters join the shared user's box after those already in it (a box not read yet starts with
    // them): the tutorial's free draw shares this, as its answer holds the drawn characters only.
    void AddToBox();

    CharacterList* get_Characters() const { return characters_; }
    void set_Characters(CharacterList* value) { characters_ = value; }
    IdList* get_ContentIds() const { return contentIds_; }
    void set_ContentIds(IdList* value) { contentIds_ = value; }
    PlayerModel* get_Player() const { return player_; }
    void set_Player(PlayerModel* value) { player_ = value; }
    int32_t get_ActivityLogId() const { return activityLogId_; }
    void set_ActivityLogId(int32_t value) { activityLogId_ = value; }
    ItemList* get_Items() const { return items_; }
    void set_Items(ItemList* value) { items_ = value; }
    IdList* get_IsNewIds() const { return isNewIds_; }
    void set_IsNewIds(IdList* value) { isNewIds_ = value; }

  private:
    CharacterList* characters_ = nullptr;
    IdList* contentIds_ = nullptr;
    PlayerModel* player_ = nullptr;
    int32_t activityLogId_ = 0;
    ItemList* items_ = nullptr;
    IdList* isNewIds_ = nullptr;
};

class GachaDrawInfo : public System::Object {
    MORVA_CLASS("Vantor.Model", GachaDrawInfo, System::Object)
  public:
    static constexpr const char* DrawnGachaInfo = "drawnGachaInfo";
    static constexpr const char* DrawnGachaInfos = "drawnGachaInfos";

    GachaDrawInfo() = default;
    GachaDrawInfo(int32_t gachaId, Orvels::MCharacter* productRow, bool isNew) { Ctor(gachaId, productRow, isNew); }
    // The row's name goes through the message dictionary; the description is left unset.
    void Ctor(int32_t gachaId, Orvels::MCharacter* productRow, bool isNew);

    ShopItemModelGachaContentType GachaContentType = ShopItemModelGachaContentType::CharacterGacha;

    int32_t get_GachaId() const { return gachaId_; }
    void set_GachaId(int32_t value) { gachaId_ = value; }
    int32_t get_ContentId() const { return contentId_; }
    void set_ContentId(int32_t value) { contentId_ = value; }
    int32_t get_Rarity() const { return rarity_; }
    void set_Rarity(int32_t value) { rarity_ = value; }
    System::String* get_Name() const { return name_; }
    void set_Name(System::String* value) { name_ = value; }
    int32_t get_MaxHp() const { return maxHp_; }
    void set_MaxHp(int32_t value) { maxHp_ = value; }
    int32_t get_MaxAtk() const { return maxAtk_; }
    void set_MaxAtk(int32_t value) { maxAtk_ = value; }
    int32_t get_MaxDef() const { return maxDef_; }
    void set_MaxDef(int32_t value) { maxDef_ = value; }
    int32_t get_MaxCrt() const { return maxCrt_; }
    void set_MaxCrt(int32_t value) { maxCrt_ = value; }
    int32_t get_MaxSp() const { return maxSp_; }
    void set_MaxSp(int32_t value) { maxSp_ = value; }
    bool get_IsNew() const { return isNew_; }
    void set_IsNew(bool value) { isNew_ = value; }
    System::String* get_Description() const { return description_; }
    void set_Description(System::String* value) { description_ = value; }

  private:
    int32_t gachaId_ = 0;
    int32_t contentId_ = 0;
    int32_t rarity_ = 0;
    System::String* name_ = nullptr;
    int32_t maxHp_ = 0;
    int32_t maxAtk_ = 0;
    int32_t maxDef_ = 0;
    int32_t maxCrt_ = 0;
    int32_t maxSp_ = 0;
    bool isNew_ = false;
    System::String* description_ = nullptr;
};

}  // namespace Vantor::Model
