#pragma once
// A limited-quest event (table m_limited_quest_event).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Model::Orvels {

class MasterRecordSequence;

class MLimitedQuestEvent : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MLimitedQuestEvent, System::Object)
  public:
    static constexpr const char* SELECT_STMT =
        "SELECT id, memo, title, event_scale, use_event_point FROM m_limited_quest_event";

    MLimitedQuestEvent(int32_t id, System::String* memo, System::String* title, System::String* eventScale,
                       int32_t useEventPoint)
        : id_(id), memo_(memo), title_(title), eventScale_(eventScale), useEventPoint_(useEventPoint) {}

    int32_t get_Id() const { return id_; }
    System::String* get_Memo() const { return memo_; }
    System::String* get_Title() const { return title_; }
    System::String* get_EventScale() const { return eventScale_; }
    int32_t get_UseEventPoint() const { return useEventPoint_; }

    static MLimitedQuestEvent* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* memo_;
    System::String* title_;
    System::String* eventScale_;
    int32_t useEventPoint_;
};

}  // namespace Vantor::Model::Orvels
