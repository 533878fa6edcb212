#pragma once
// Vantor.Model.MaintenanceInfo: the maintenance window the server last announced (Unix seconds); a
// non-zero start means a maintenance is announced. The request base rewrites both after every
// successful answer.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Model {

class MaintenanceInfo : public System::Object {
    MORVA_CLASS("Vantor.Model", MaintenanceInfo, System::Object)
  public:
    int64_t get_MaintStartTime() const { return maintStartTime_; }
    void set_MaintStartTime(int64_t value) { maintStartTime_ = value; }
    int64_t get_MaintEndTime() const { return maintEndTime_; }
    void set_MaintEndTime(int64_t value) { maintEndTime_ = value; }

  private:
    int64_t maintStartTime_ = 0;
    int64_t maintEndTime_ = 0;
};

}  // namespace Vantor::Model
