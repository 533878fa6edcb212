/*
 * Declares two row types whose members are set by the constructor and have getters but no setters.
 * SELECT_STMT, the constructor and Fields() describe the same columns in the same order, so a
 * column change touches all three as well as the getters and the binding. MQuestBlock::Prepare
 * loads the event row, or takes it from a batch, and stores the result of GetEvents on the block.
 */
#pragma once
// The two small rows that complete a quest block, keyed by the block's id: up to three event areas
// (table m_quest_block_event; reaching one moves the party to the next block) and up to three
// barricades (m_quest_block_barricade). A slot without a location text is unused. Locations are
// "x&z[&angle]" and sizes "width&length", in hundredths of a world unit.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/Collections.h"

namespace System {
// Forward declarations are enough because the header uses these types through pointers; code that
// looks inside them needs their own headers.
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Vantor::Model {
// Declared in the outer namespace Vantor::Model, not in Orvels, where a second, unrelated type
// would be declared.
class QuestBlockEvent;
}

namespace Vantor::Model::Orvels {

class MasterRecordSequence;

// One row with three slots of four columns: location, size, type and property. The slots are
// separate members, not an array, so code that handles them names each one.
class MQuestBlockEvent : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MQuestBlockEvent, System::Object)
  public:
    // Thirteen columns: the id and four for each slot, in the order of the constructor's
    // parameters.
    static constexpr const char* SELECT_STMT =
        "SELECT id, event1_location, event1_size, event1_type, event1_property, event2_location, event2_size, "
        "event2_type, event2_property, event3_location, event3_size, event3_type, event3_property FROM "
        "m_quest_block_event";

    MQuestBlockEvent(int32_t id, System::String* event1Location, System::String* event1Size,
                     managed::Nullable<int32_t> event1Type, System::String* event1Property,
                     System::String* event2Location, System::String* event2Size, managed::Nullable<int32_t> event2Type,
                     System::String* event2Property, System::String* event3Location, System::String* event3Size,
                     managed::Nullable<int32_t> event3Type, System::String* event3Property);

    int32_t get_Id() const { return id_; }
    // The raw column text, null or empty for an unused slot; GetEvents gives the parsed form.
    System::String* get_Event1Location() const { return event1Location_; }
    System::String* get_Event1Size() const { return event1Size_; }
    // Keeps null apart from 0, unlike the events from GetEvents, where both read 0.
    managed::Nullable<int32_t> get_Event1Type() const { return event1Type_; }
    System::String* get_Event1Property() const { return event1Property_; }
    System::String* get_Event2Location() const { return event2Location_; }
    System::String* get_Event2Size() const { return event2Size_; }
    managed::Nullable<int32_t> get_Event2Type() const { return event2Type_; }
    System::String* get_Event2Property() const { return event2Property_; }
    System::String* get_Event3Location() const { return event3Location_; }
    System::String* get_Event3Size() const { return event3Size_; }
    managed::Nullable<int32_t> get_Event3Type() const { return event3Type_; }
    System::String* get_Event3Property() const { return event3Property_; }

    static MQuestBlockEvent* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // A new list of the events there are, slots 1 to 3 in order (a slot without a location is left out).
    // A malformed location or size text, or a missing size, fails the call.
    System::Collections::Generic::List<Vantor::Model::QuestBlockEvent*>* GetEvents();

    // The deduced return type makes this callable only where the definition has been seen, which
    // is in the .cpp file.
    static auto Fields();

  private:
    int32_t id_;
    // The texts are held by plain pointer, and the class has no destructor that would release
    // them.
    System::String* event1Location_;
    System::String* event1Size_;
    // The types are the nullable columns of this row; hasValue has to be checked before value is
    // used.
    managed::Nullable<int32_t> event1Type_;
    System::String* event1Property_;
    System::String* event2Location_;
    System::String* event2Size_;
    managed::Nullable<int32_t> event2Type_;
    System::String* event2Property_;
    System::String* event3Location_;
    System::String* event3Size_;
    managed::Nullable<int32_t> event3Type_;
    System::String* event3Property_;
};

// One row with three slots of three columns. Unlike the event record it has no method that builds
// objects from its slots, so callers get the texts and flags as stored.
class MQuestBlockBarricade : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MQuestBlockBarricade, System::Object)
  public:
    // Ten columns: the id and three for each slot, again in constructor order.
    static constexpr const char* SELECT_STMT =
        "SELECT id, barricade1_location, barricade1_size, barricade1_is_destroyable, barricade2_location, "
        "barricade2_size, barricade2_is_destroyable, barricade3_location, barricade3_size, "
        "barricade3_is_destroyable FROM m_quest_block_barricade";

    MQuestBlockBarricade(int32_t id, System::String* barricade1Location, System::String* barricade1Size,
                         int32_t barricade1IsDestroyable, System::String* barricade2Location,
                         System::String* barricade2Size, int32_t barricade2IsDestroyable,
                         System::String* barricade3Location, System::String* barricade3Size,
                         int32_t barricade3IsDestroyable);

    int32_t get_Id() const { return id_; }
    System::String* get_Barricade1Location() const { return barricade1Location_; }
    System::String* get_Barricade1Size() const { return barricade1Size_; }
    // The flag comes out as the stored integer; turning it into a yes or no is left to the caller.
    int32_t get_Barricade1IsDestroyable() const { return barricade1IsDestroyable_; }
    System::String* get_Barricade2Location() const { return barricade2Location_; }
    System::String* get_Barricade2Size() const { return barricade2Size_; }
    int32_t get_Barricade2IsDestroyable() const { return barricade2IsDestroyable_; }
    System::String* get_Barricade3Location() const { return barricade3Location_; }
    System::String* get_Barricade3Size() const { return barricade3Size_; }
    int32_t get_Barricade3IsDestroyable() const { return barricade3IsDestroyable_; }

    static MQuestBlockBarricade* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    static auto Fields();

  private:
    int32_t id_;
    System::String* barricade1Location_;
    System::String* barricade1Size_;
    // Not nullable, so the value alone does not show whether the slot is in use; the location text
    // does.
    int32_t barricade1IsDestroyable_;
    System::String* barricade2Location_;
    System::String* barricade2Size_;
    int32_t barricade2IsDestroyable_;
    System::String* barricade3Location_;
    System::String* barricade3Size_;
    int32_t barricade3IsDestroyable_;
};

}  // namespace Vantor::Model::Orvels
