#pragma once
// The engine classes whose lifecycle callbacks start-up records, with what each one not built yet
// waits for. RegisterAllEngineClasses records every built one (before InitializeClassRegistry).

#include <span>

namespace MorvaEngine {

struct EngineClassEntry {
    int classID;
    const char* name;
    const char* pendingFor;  // "" when the class is built and recorded
};

// The 90 entries, in the recording order.
std::span<const EngineClassEntry> GetEngineClassList();

}  // namespace MorvaEngine

// Records the lifecycle callbacks of every built engine class; once per process.
void RegisterAllEngineClasses();
