#pragma once
// Answers around the economy: a sale of characters or soul pieces, a redeemed serial code, and the
// sample request's record.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Model {

class PlayerModel;
class CharacterModel;
class BaseItemModel;
class Present;

enum class SellType : int32_t { Characters = 0, SoulPieces = 1, Items = 2 };
MORVA_ENUM("Vantor.Model", SellType, Characters, SoulPieces, Items)

class SellResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", SellResponse, System::Object)
  public:
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using ItemList = System::Collections::Generic::List<BaseItemModel*>;

    // Only the list of the sold kind is read (characters with their places 0, 1, ...); the player is
    // required (FormatException without it).
    static SellResponse* CreateFromJson(Common::Api::JsonReader* json, SellType sellType);

    CharacterList* get_Characters() const { return characters_; }
    ItemList* get_Items() const { return items_; }
    PlayerModel* get_Player() const { return player_; }

  private:
    CharacterList* characters_ = nullptr;
    ItemList* items_ = nullptr;
    PlayerModel* player_ = nullptr;
};

class SerialCodeRegisterResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", SerialCodeRegisterResponse, System::Object)
  public:
    static constexpr const char* PlayerPresentCountKey = "player_present_count";
    static constexpr const char* TitleDictionaryIdKey = "title_dictionary_id";
    static constexpr const char* DescriptionDictionaryIdKey = "description_dictionary_id";
    static constexpr const char* RewardKey = "reward";
    using PresentList = System::Collections::Generic::List<Present*>;

    // The title and description are the texts of the dictionary keys the server names (empty for an
    // empty or absent key); the rewards are not part of the answer.
    static SerialCodeRegisterResponse* CreateFromJson(Common::Api::JsonReader* json);

    int32_t get_PlayerPresentCount() const { return playerPresentCount_; }
    void set_PlayerPresentCount(int32_t value) { playerPresentCount_ = value; }
    System::String* get_Title() const { return title_; }
    void set_Title(System::String* value) { title_ = value; }
    System::String* get_Description() const { return description_; }
    void set_Description(System::String* value) { description_ = value; }
    PresentList* get_Rewards() const { return rewards_; }
    void set_Rewards(PresentList* value) { rewards_ = value; }

  private:
    int32_t playerPresentCount_ = 0;
    System::String* title_ = nullptr;
    System::String* description_ = nullptr;
    PresentList* rewards_ = nullptr;
};

class SampleInfoResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", SampleInfoResponse, System::Object)
  public:
    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    int32_t get_PlayerId() const { return playerId_; }
    void set_PlayerId(int32_t value) { playerId_ = value; }
    System::String* get_Title() const { return title_; }
    void set_Title(System::String* value) { title_ = value; }
    System::String* get_Description() const { return description_; }
    void set_Description(System::String* value) { description_ = value; }
    // "Id: 1, PlayerId: 2, Title: a, Description: b"
    System::String* ToString() override;

  private:
    int32_t id_ = 0;
    int32_t playerId_ = 0;
    System::String* title_ = nullptr;
    System::String* description_ = nullptr;
};

// The wallet's balance and one page of its history, each record a HistoryItemModel of the history screen
// (a record that is no object is malformed).
class WalletHistoryListResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", WalletHistoryListResponse, System::Object)
  public:
    using HistoryList = System::Collections::Generic::List<System::Object*>;
    static constexpr const char* HistoryKey = "history";
    static constexpr const char* PlayerIdKey = "player_id";
    static constexpr const char* ChargedCoinKey = "charged_coin";
    static constexpr const char* CommonCoinKey = "common_coin";
    static constexpr const char* CoinKey = "coin";
    static constexpr const char* ChargedGoldKey = "charged_gold";
    static constexpr const char* CommonGoldKey = "common_gold";
    static constexpr const char* GoldKey = "gold";
    static constexpr const char* ReasonKey = "reason";
    static constexpr const char* RequestTimeKey = "request_time";
    static constexpr const char* CreatedKey = "created";

    WalletHistoryListResponse() : WalletHistoryListResponse(managed::NoConstructorTag{}) { Ctor(); }
    explicit WalletHistoryListResponse(managed::NoConstructorTag) {}
    void Ctor();
    // The balances stand at the top level of the answer.
    static WalletHistoryListResponse* CreateFromJsonAmount(Common::Api::JsonReader* json);
    // "history" (a list key that is null or no list is malformed), "page", "page_count".
    static WalletHistoryListResponse* CreateFromJsonHistory(Common::Api::JsonReader* json);

    System::Object* amount = nullptr;    // a HistoryItemModel
    HistoryList* historyList = nullptr;  // of HistoryItemModel
    int32_t page = 0;
    int32_t pageCount = 0;
};

}  // namespace Vantor::Model
