#pragma once
// Every master record class registered in the game image, read whole: its LoadAll("") enumerated, and of
// each record every property the class lists (the derived ones parse the record's texts) and ToString.
// The suites run it against the sample database; the database fuzz target against hostile files.
#include <functional>
#include <string>
#include <vector>

#include "game/masterdata/store/MasterRecord.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"

namespace masterdatatest {

struct RecordWalkResult {
    std::string className;
    int32_t records = 0;
    System::Exception* error = nullptr;  // what stopped the walk of this class
};

// The classes with a static LoadAll(whereClause) that gives a record sequence (the cached family derived
// from BaseMasterData and the battle records derived from the root object).
inline std::vector<managed::Class*> MasterRecordClasses() {
    std::vector<managed::Class*> classes;
    managed::Class* sequence = managed::ClassOf<Vantor::Model::Orvels::MasterRecordSequence>();
    for (managed::Class* k : managed::GetGameImage()->GetClasses()) {
        const managed::Method* loadAll = managed::FindMethod(k, "LoadAll", 1);
        if (loadAll != nullptr && loadAll->IsStatic() && loadAll->GetReturnType() == sequence) classes.push_back(k);
    }
    return classes;
}

// With slots, also every slot lookup (an instance method "Get..." of one 32-bit integer) at the slots 1 to 8.
inline RecordWalkResult WalkRecords(managed::Class* k, bool slots = false) {
    RecordWalkResult result{k->GetFullName()};
    std::vector<const managed::Method*> getters;
    std::vector<const managed::Method*> slotLookups;
    for (const managed::Method* m : k->GetMethods()) {
        if (m->IsInstance() && m->GetParamCount() == 0 && m->GetName().rfind("get_", 0) == 0) getters.push_back(m);
        if (slots && m->IsInstance() && m->GetParamCount() == 1 && m->GetName().rfind("Get", 0) == 0 &&
            m->GetParamType(0) != nullptr && m->GetParamType(0)->GetFullName() == "System.Int32")
            slotLookups.push_back(m);
    }
    // A block's boss rule is the assignment's, read only once the block is prepared for battle.
    if (k->GetFullName() == "Vantor.Model.Orvels.MQuestBlock") {
        std::erase_if(getters, [](const managed::Method* m) { return m->GetName() == "get_IsBossDestroyable"; });
    }
    result.error = managed::CatchManaged([&] {
        managed::ArgumentList args;
        args.AddObject(System::String::Empty());
        System::Exception* error = nullptr;
        System::Object* sequence = managed::Invoke(managed::FindMethod(k, "LoadAll", 1), nullptr, args, &error);
        if (error != nullptr) managed::Throw(error);
        auto* records = managed::Cast<Vantor::Model::Orvels::MasterRecordSequence*>(sequence);
        managed::ForEach<System::Object*>(records->GetEnumerator(), [&](System::Object* record) {
            ++result.records;
            for (const managed::Method* getter : getters) {
                managed::ArgumentList none;
                System::Exception* getterError = nullptr;
                managed::Invoke(getter, record, none, &getterError);
                if (getterError != nullptr) managed::Throw(getterError);
            }
            for (const managed::Method* lookup : slotLookups) {
                for (int32_t n = 1; n <= 8; ++n) {
                    managed::ArgumentList slot;
                    slot.AddInt(n);
                    System::Exception* lookupError = nullptr;
                    managed::Invoke(lookup, record, slot, &lookupError);
                    if (lookupError != nullptr) managed::Throw(lookupError);
                }
            }
            record->ToString();
        });
    });
    return result;
}

}  // namespace masterdatatest
