#pragma once
// The mission lists the mission screens show: one query per mission table joins each mission's reward with the
// item and character tables, and every row becomes a mission item model with its reward. The lists are lazy:
// each enumeration runs its query anew at its first step.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace managed {
class Sequence;
}
class Sqlite;

namespace Vantor::Model {
enum class RewardContentType : int32_t;
class MissionItemModel;
}  // namespace Vantor::Model

namespace Vantor::Model::Orvels {

class MissionInfo : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MissionInfo, System::Object)

  public:
    // One model per free mission.
    static managed::Sequence* GetMissionFreeItems();
    // One model per period mission that meets the condition (program text such as "period = 'daily'"; empty: all).
    static managed::Sequence* GetMissionPeriodItems(System::String* whereClause);
    // The period missions of one period, the name bound as a parameter.
    static managed::Sequence* GetMissionPeriodItemsOfPeriod(System::String* period);

    // The queries as they run.
    static System::String* FreeItemsQuery();
    static System::String* PeriodItemsQuery(System::String* whereClause);

    // Exact text to type; None for any other text.
    static RewardContentType GetContentType(System::String* contentType);
    // The reward's 2-D image id: a character's own id, an item's resource id, the currencies' default ids.
    static System::String* GetResourceId(RewardContentType type, int32_t id);

    // One row of either query as a model; the second column is the achievement id of a free mission or the
    // period of a period mission.
    static MissionItemModel* ReadRow(Sqlite* row, bool freeMission);
};

}  // namespace Vantor::Model::Orvels
