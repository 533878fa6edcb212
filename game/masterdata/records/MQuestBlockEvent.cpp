/*
 * Builds event objects from the texts of an event row and defines its barricade counterpart.
 * GetEvents hands each of the three event slots to AddEvent, which skips an unused slot or parses
 * its size and location and appends one new QuestBlockEvent. The barricade record has no such step
 * and just hands out its columns. Both records load and print through their own instance of the
 * shared table template, and their Fields() tuples pair names with members.
 */
#include "game/masterdata/records/MQuestBlockEvent.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/model/QuestBlockObjects.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace blockevents {
using EventTable = family::Table<MQuestBlockEvent>;
using BarricadeTable = family::Table<MQuestBlockBarricade>;
}  // namespace blockevents
using namespace blockevents;

namespace blockevents {
// Appends at most one event to the caller's list. The order of its steps matters: the unused-slot
// test comes before any parsing, and the event is added last, so a parse that fails adds nothing
// for its slot.
void AddEvent(System::Collections::Generic::List<Vantor::Model::QuestBlockEvent*>* events, System::String* location,
              System::String* size, const managed::Nullable<int32_t>& type, System::String* property) {
    // Leaving before the size is parsed lets an unused slot have no size either; a used slot must
    // have one.
    if (location == nullptr || location->Length() == 0) return;
    float width = 0.0f;
    float length = 0.0f;
    // width and length are passed by reference and filled by the call; the zeros above are
    // starting values, not defaults for a missing size.
    Vantor::Model::QuestBlockSize::Parse(size, width, length);
    Vantor::Model::Point point = Vantor::Model::Point::FromString(location);
    // A null type becomes 0, the same as a stored 0. Other numbers are cast without a range check.
    auto eventType = Vantor::Model::QuestBlockEventType(type.hasValue ? type.value : 0);
    // property is passed on as it stands, so it may be null.
    events->Add(managed::New<Vantor::Model::QuestBlockEvent>(point, property, eventType, width, length));
}
}  // namespace blockevents

// Parses the texts on each call and creates new event objects, so two calls share no events. List
// positions are not slot numbers: with slots 1 and 3 used and slot 2 without a location, slot 3's
// event is at index 1.
System::Collections::Generic::List<Vantor::Model::QuestBlockEvent*>* MQuestBlockEvent::GetEvents() {
    auto* events = managed::New<System::Collections::Generic::List<Vantor::Model::QuestBlockEvent*>>();
    // Each call must take its four arguments from one slot; location, size and property have the
    // same type, so a swapped pair would still compile.
    AddEvent(events, event1Location_, event1Size_, event1Type_, event1Property_);
    AddEvent(events, event2Location_, event2Size_, event2Type_, event2Property_);
    AddEvent(events, event3Location_, event3Size_, event3Type_, event3Property_);
    return events;
}

// Takes the columns in SELECT_STMT order, four per slot after the id. Texts are kept as given and
// first parsed in GetEvents, so a row with a malformed location can still be built and printed.
MQuestBlockEvent::MQuestBlockEvent(int32_t id, System::String* event1Location, System::String* event1Size,
                                   managed::Nullable<int32_t> event1Type, System::String* event1Property,
                                   System::String* event2Location, System::String* event2Size,
                                   managed::Nullable<int32_t> event2Type, System::String* event2Property,
                                   System::String* event3Location, System::String* event3Size,
                                   managed::Nullable<int32_t> event3Type, System::String* event3Property)
    : id_(id),
      event1Location_(event1Location),
      event1Size_(event1Size),
      event1Type_(event1Type),
      event1Property_(event1Property),
      event2Location_(event2Location),
      event2Size_(event2Size),
      event2Type_(event2Type),
      event2Property_(event2Property),
      event3Location_(event3Location),
      event3Size_(event3Size),
      event3Type_(event3Type),
      event3Property_(event3Property) {}

// The return type is deduced, so the definition stands ahead of the table calls that follow. Names
// and members are paired by hand: a name set against another slot's member of the same type would
// compile and mislabel the value.
auto MQuestBlockEvent::Fields() {
    using family::Field;
    using C = MQuestBlockEvent;
    return std::make_tuple(Field{"Id", &C::id_}, Field{"Event1Location", &C::event1Location_},
                           Field{"Event1Size", &C::event1Size_}, Field{"Event1Type", &C::event1Type_},
                           Field{"Event1Property", &C::event1Property_}, Field{"Event2Location", &C::event2Location_},
                           Field{"Event2Size", &C::event2Size_}, Field{"Event2Type", &C::event2Type_},
                           Field{"Event2Property", &C::event2Property_}, Field{"Event3Location", &C::event3Location_},
                           Field{"Event3Size", &C::event3Size_}, Field{"Event3Type", &C::event3Type_},
                           Field{"Event3Property", &C::event3Property_});
}

// The row shares its id with the quest block, so MQuestBlock::Prepare passes the block's own id.
MQuestBlockEvent* MQuestBlockEvent::LoadFromPK(int32_t id) { return EventTable::LoadFromPK("id", id); }
MasterRecordSequence* MQuestBlockEvent::LoadAll(System::String* whereClause) {
    return EventTable::LoadAll(whereClause);
}
System::String* MQuestBlockEvent::ToString() { return EventTable::ToString(this); }

// Three columns per slot after the id. The destroyable flags are plain integers, not nullable like
// the event types, so an unused slot has a flag value too.
MQuestBlockBarricade::MQuestBlockBarricade(int32_t id, System::String* barricade1Location,
                                           System::String* barricade1Size, int32_t barricade1IsDestroyable,
                                           System::String* barricade2Location, System::String* barricade2Size,
                                           int32_t barricade2IsDestroyable, System::String* barricade3Location,
                                           System::String* barricade3Size, int32_t barricade3IsDestroyable)
    : id_(id),
      barricade1Location_(barricade1Location),
      barricade1Size_(barricade1Size),
      barricade1IsDestroyable_(barricade1IsDestroyable),
      barricade2Location_(barricade2Location),
      barricade2Size_(barricade2Size),
      barricade2IsDestroyable_(barricade2IsDestroyable),
      barricade3Location_(barricade3Location),
      barricade3Size_(barricade3Size),
      barricade3IsDestroyable_(barricade3IsDestroyable) {}

// Ten pairs: the id and three for each of the three slots. As in the event record, it must be
// defined before it is used, because its return type is deduced.
auto MQuestBlockBarricade::Fields() {
    using family::Field;
    using C = MQuestBlockBarricade;
    return std::make_tuple(
        Field{"Id", &C::id_}, Field{"Barricade1Location", &C::barricade1Location_},
        Field{"Barricade1Size", &C::barricade1Size_}, Field{"Barricade1IsDestroyable", &C::barricade1IsDestroyable_},
        Field{"Barricade2Location", &C::barricade2Location_}, Field{"Barricade2Size", &C::barricade2Size_},
        Field{"Barricade2IsDestroyable", &C::barricade2IsDestroyable_},
        Field{"Barricade3Location", &C::barricade3Location_}, Field{"Barricade3Size", &C::barricade3Size_},
        Field{"Barricade3IsDestroyable", &C::barricade3IsDestroyable_});
}

// Uses BarricadeTable, the instance for this record; the same id given to the event record reads a
// different table.
MQuestBlockBarricade* MQuestBlockBarricade::LoadFromPK(int32_t id) { return BarricadeTable::LoadFromPK("id", id); }
MasterRecordSequence* MQuestBlockBarricade::LoadAll(System::String* whereClause) {
    return BarricadeTable::LoadAll(whereClause);
}
System::String* MQuestBlockBarricade::ToString() { return BarricadeTable::ToString(this); }

// The optional event types stay C++ only.
MORVA_BIND(MQuestBlockEvent) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Event1Location);
    MORVA_GETTER(Event1Size);
    MORVA_GETTER(Event1Property);
    MORVA_GETTER(Event2Location);
    MORVA_GETTER(Event2Size);
    MORVA_GETTER(Event2Property);
    MORVA_GETTER(Event3Location);
    MORVA_GETTER(Event3Size);
    MORVA_GETTER(Event3Property);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    // The bound side has no getter for the event types and gets them through the events this
    // returns, where null has already become 0.
    MORVA_METHOD(GetEvents);
}

// No column here is nullable, so all ten getters are bound.
MORVA_BIND(MQuestBlockBarricade) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Barricade1Location);
    MORVA_GETTER(Barricade1Size);
    MORVA_GETTER(Barricade1IsDestroyable);
    MORVA_GETTER(Barricade2Location);
    MORVA_GETTER(Barricade2Size);
    MORVA_GETTER(Barricade2IsDestroyable);
    MORVA_GETTER(Barricade3Location);
    MORVA_GETTER(Barricade3Size);
    MORVA_GETTER(Barricade3IsDestroyable);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
