#pragma once
// A stage mission (table m_stage_mission): its kind, parameters and reward. The client only shows
// missions; GetStageMissionText builds the sentence in the current language.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Model::Orvels {

class MasterRecordSequence;

class MStageMission : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MStageMission, System::Object)
  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, mission_type, parameter1, parameter2, parameter3, reward_content_type, reward_content_id, amount "
        "FROM m_stage_mission";
    // The prefix of every mission message key.
    static constexpr const char* MissionTypeDictKey = "stage_mission_";

    MStageMission(int32_t id, System::String* missionType, System::String* parameter1, System::String* parameter2,
                  System::String* parameter3, System::String* rewardContentType, int32_t rewardContentId,
                  int32_t amount)
        : id_(id),
          missionType_(missionType),
          parameter1_(parameter1),
          parameter2_(parameter2),
          parameter3_(parameter3),
          rewardContentType_(rewardContentType),
          rewardContentId_(rewardContentId),
          amount_(amount) {}

    int32_t get_Id() const { return id_; }
    System::String* get_MissionType() const { return missionType_; }
    // Seconds, an item id, a count or character identities joined by '&', by kind.
    System::String* get_Parameter1() const { return parameter1_; }
    System::String* get_Parameter2() const { return parameter2_; }
    System::String* get_Parameter3() const { return parameter3_; }
    System::String* get_RewardContentType() const { return rewardContentType_; }
    int32_t get_RewardContentId() const { return rewardContentId_; }
    int32_t get_Amount() const { return amount_; }

    static MStageMission* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // The mission's sentence in the current language; empty for a kind the client does not know. A
    // parameter that should be an integer and is not raises the parsing error.
    System::String* GetStageMissionText();

    static auto Fields();

  private:
    int32_t id_;
    System::String* missionType_;
    System::String* parameter1_;
    System::String* parameter2_;
    System::String* parameter3_;
    System::String* rewardContentType_;
    int32_t rewardContentId_;
    int32_t amount_;
};

}  // namespace Vantor::Model::Orvels
