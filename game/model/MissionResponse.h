/*
 * Holds the parsed mission state as two pairs of lists, one pair for free missions and one for
 * period missions, each with a list of entries and a list of progress. Both lists of a pair use
 * the same value struct, so which fields are meaningful depends on the list an entry came from.
 * The static builders fill the structs from a JsonReader, and those for the non-progress lists
 * also report unreceived entries through the response they are given. The receive answer is a
 * separate holder whose members are filled through its setters and public fields.
 */
#pragma once
// The player's mission state ("mission/get_all") and the answer of receiving mission rewards.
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
class ReceiveItemModel;

class MissionResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", MissionResponse, System::Object)
  public:
    // The first four keys name the arrays at the top of the answer; the others from here to
    // CreatedKey name fields inside their entries.
    static constexpr const char* MissionFreeKey = "mission_free";
    static constexpr const char* MissionFreeProgressKey = "mission_free_progress";
    static constexpr const char* MissionPeriodKey = "mission_period";
    static constexpr const char* MissionPeriodProgressKey = "mission_period_progress";
    static constexpr const char* MissionFreeIdKey = "m_mission_free_id";
    // Read for both period lists, so an entry and its progress can be matched by this id. The free
    // progress entries carry no such id and share only RewardId with theirs.
    static constexpr const char* MissionPeriodIdKey = "m_mission_period_id";
    static constexpr const char* IsReceiveKey = "is_receive";
    // The entry's plain "id" ends up in RewardId, not in MissionFreeId or MissionPeriodId, which
    // have keys of their own.
    static constexpr const char* RewardIdKey = "id";
    static constexpr const char* TypeKey = "type";
    static constexpr const char* ParameterKey = "parameter";
    static constexpr const char* UpdatedKey = "updated";
    static constexpr const char* ExpiredKey = "expired";
    static constexpr const char* CreatedKey = "created";

    // In MissionFreeInfoList the id, RewardId and IsReceive are filled and Type is null; in
    // MissionFreeProgressInfoList it is RewardId, Type and Parameter.
    struct MissionFreeInfo {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", MissionFreeInfo, "MissionResponse/MissionFreeInfo")
        int32_t MissionFreeId = 0;
        int32_t RewardId = 0;
        int32_t Parameter = 0;
        System::String* Type = nullptr;
        bool IsReceive = false;
    };
    // Both lists fill MissionPeriodId and RewardId. The entry list adds IsReceive, Created and
    // Expired, the progress list Parameter and Updated. Neither builder sets Type, so it stays
    // null after parsing.
    struct MissionPeriodInfo {
        MORVA_VALUE_TYPE_NAMED("Vantor.Model", MissionPeriodInfo, "MissionResponse/MissionPeriodInfo")
        int32_t MissionPeriodId = 0;
        int32_t RewardId = 0;
        int32_t Parameter = 0;
        System::String* Type = nullptr;
        bool IsReceive = false;
        System::String* Created = nullptr;
        System::String* Updated = nullptr;
        System::String* Expired = nullptr;
    };
    using FreeList = System::Collections::Generic::List<MissionFreeInfo>;
    using PeriodList = System::Collections::Generic::List<MissionPeriodInfo>;

    // Creates all four lists empty. They have no setters, so the getters give a list even before
    // anything is parsed.
    MissionResponse();

    // A missing list gives an empty one; an entry not yet received sets IsVibration.
    static MissionResponse* CreateFromJson(Common::Api::JsonReader* reader);
    static MissionFreeInfo CreateMissionFreeInfo(Common::Api::JsonReader* reader, MissionResponse* response);
    static MissionFreeInfo CreateMissionFreeProgressInfo(Common::Api::JsonReader* reader);
    static MissionPeriodInfo CreateMissionPeriodInfo(Common::Api::JsonReader* reader, MissionResponse* response);
    static MissionPeriodInfo CreateMissionPeriodProgressInfo(Common::Api::JsonReader* reader);

    bool get_IsVibration() const { return isVibration_; }
    void set_IsVibration(bool value) { isVibration_ = value; }
    FreeList* get_MissionFreeInfoList() const { return missionFreeInfoList_; }
    FreeList* get_MissionFreeProgressInfoList() const { return missionFreeProgressInfoList_; }
    PeriodList* get_MissionPeriodInfoList() const { return missionPeriodInfoList_; }
    PeriodList* get_MissionPeriodProgressInfoList() const { return missionPeriodProgressInfoList_; }

  private:
    // Covers free and period entries together. Parsing only sets it to true; going back to false
    // takes set_IsVibration.
    bool isVibration_ = false;
    FreeList* missionFreeInfoList_;
    FreeList* missionFreeProgressInfoList_;
    PeriodList* missionPeriodInfoList_;
    PeriodList* missionPeriodProgressInfoList_;
};

// A plain holder: apart from the static CreateFromJson, which makes a single content and no
// instance of this class, it only stores what it is given.
class MissionReceiveResponse : public System::Object {
    MORVA_CLASS("Vantor.Model", MissionReceiveResponse, System::Object)
  public:
    using CharacterList = System::Collections::Generic::List<CharacterModel*>;
    using ItemList = System::Collections::Generic::List<BaseItemModel*>;
    using ReceiveList = System::Collections::Generic::List<ReceiveItemModel*>;

    static constexpr const char* ContentNameKeyCoin = "common_unit_coin";
    static constexpr const char* ContentNameKeyAp = "common_soulticket";
    static constexpr const char* ContentNameKeyBp = "common_bp";
    static constexpr const char* ContentNameKeyGold = "common_gold";
    static constexpr const char* ContentNamekeyFreindPoint = "common_friendpoint";

    // Stays -1 until assigned, which keeps an unset id apart from 0.
    int32_t ReceivedId = -1;
    PlayerModel* Player = nullptr;

    bool get_IsOverflow() const { return isOverflow_; }
    void set_IsOverflow(bool value) { isOverflow_ = value; }
    CharacterList* get_Characters() const { return characters_; }
    void set_Characters(CharacterList* value) { characters_ = value; }
    ItemList* get_Items() const { return items_; }
    void set_Items(ItemList* value) { items_ = value; }
    ReceiveList* get_ReceiveItems() const { return receiveItems_; }
    void set_ReceiveItems(ReceiveList* value) { receiveItems_ = value; }

    // One element of "contents": one received content (amount under "content_amount", "bp" included).
    static ReceiveItemModel* CreateFromJson(Common::Api::JsonReader* reader);

  private:
    bool isOverflow_ = false;
    // These three lists start null, unlike those of MissionResponse, so a reader must expect null
    // until the setter has run.
    CharacterList* characters_ = nullptr;
    ItemList* items_ = nullptr;
    ReceiveList* receiveItems_ = nullptr;
};

}  // namespace Vantor::Model
