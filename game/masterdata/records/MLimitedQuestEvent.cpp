#include "game/masterdata/records/MLimitedQuestEvent.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace limitedevents {
using EventTable = family::Table<MLimitedQuestEvent>;
}  // namespace limitedevents

auto MLimitedQuestEvent::Fields() {
    using family::Field;
    return std::make_tuple(Field{"Id", &MLimitedQuestEvent::id_}, Field{"Memo", &MLimitedQuestEvent::memo_},
                           Field{"Title", &MLimitedQuestEvent::title_},
                           Field{"EventScale", &MLimitedQuestEvent::eventScale_},
                           Field{"UseEventPoint", &MLimitedQuestEvent::useEventPoint_});
}

MLimitedQuestEvent* MLimitedQuestEvent::LoadFromPK(int32_t id) {
    return limitedevents::EventTable::LoadFromPK("id", id);
}

MasterRecordSequence* MLimitedQuestEvent::LoadAll(System::String* whereClause) {
    return limitedevents::EventTable::LoadAll(whereClause);
}

System::String* MLimitedQuestEvent::ToString() { return limitedevents::EventTable::ToString(this); }

MORVA_BIND(MLimitedQuestEvent) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(Title);
    MORVA_GETTER(EventScale);
    MORVA_GETTER(UseEventPoint);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
}

}  // namespace Vantor::Model::Orvels
