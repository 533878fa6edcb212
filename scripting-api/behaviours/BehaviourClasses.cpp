#include "platform/managed/Registration.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/behaviours/ScriptableObject.h"
#include "scripting-api/behaviours/YieldInstructions.h"

namespace MorvaEngine {

void RegisterBehaviourApiClasses() {
    using namespace managed;
    Image* engine = GetEngineImage();
    ClassBuilder<Behaviour, Component>(engine, "MorvaEngine", "Behaviour");
    ClassBuilder<MonoBehaviour, Behaviour>(engine, "MorvaEngine", "MonoBehaviour");
    ClassBuilder<ScriptableObject, Object>(engine, "MorvaEngine", "ScriptableObject");
    ClassBuilder<YieldInstruction, System::Object>(engine, "MorvaEngine", "YieldInstruction");
    ClassBuilder<WaitForSeconds, YieldInstruction>(engine, "MorvaEngine", "WaitForSeconds")
        .Field<&WaitForSeconds::m_Seconds>("m_Seconds");
    ClassBuilder<WaitForFixedUpdate, YieldInstruction>(engine, "MorvaEngine", "WaitForFixedUpdate");
    ClassBuilder<WaitForEndOfFrame, YieldInstruction>(engine, "MorvaEngine", "WaitForEndOfFrame");
    ClassBuilder<Coroutine, YieldInstruction>(engine, "MorvaEngine", "Coroutine").Field<&Coroutine::m_Ptr>("m_Ptr");
}

}  // namespace MorvaEngine
