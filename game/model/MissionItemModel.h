#pragma once
// One mission as the mission screen shows it: the master data's title, description, condition and reward, and the
// player's progress, cleared and received state, which the screen fills from the server's answer.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Model {

class ReceiveItemModel;

class MissionItemModel : public System::Object {
    MORVA_CLASS("Vantor.Model", MissionItemModel, System::Object)
  public:
    MissionItemModel() = default;
    // Every field copied; the reward into a new record of the same content (NullReferenceException when the
    // source has none).
    explicit MissionItemModel(MissionItemModel* source);

    // The description's message with its places filled: the league's or the main-quest section's name
    // (whose missions then show their progress as "n/1"), the soul-piece size word, or the parameter. A
    // missing league or section row is a NullReferenceException.
    static System::String* CreateDescription(MissionItemModel* model);

    System::String* Title = nullptr;
    System::String* Description = nullptr;
    System::String* AchievementId = nullptr;
    System::String* MissionType = nullptr;
    System::String* PeriodType = nullptr;
    int32_t MissionId = 0;
    int32_t RewardRequestId = 0;
    System::String* RewardRequestType = nullptr;
    int32_t Parameter = 0;
    int32_t RewardContentId = 0;
    int32_t RewardContentAmount = 0;
    System::String* Progress = nullptr;
    bool IsCleared = false;
    bool IsReceived = false;
    ReceiveItemModel* RewardInfo = nullptr;
    System::String* CreateDate = nullptr;
    System::String* ExpiredDate = nullptr;
};

}  // namespace Vantor::Model
