#include "tools/sample-behaviours/SampleScripts.h"

#include <mutex>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/physics/Physics.h"

namespace Sample {

int64_t Spinner::s_UpdateCalls = 0;
int64_t Spinner::s_StartCalls = 0;

void Spinner::Start() { ++s_StartCalls; }
void Spinner::Update() { ++s_UpdateCalls; }

MORVA_BIND(Spinner) {
    using namespace managed;
    MORVA_FIELD(speed);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}

namespace {

// The name of the object a component sits on; "null" for none (a destroyed one compares null too).
std::string PhysicsLoggerName(MorvaEngine::Object* object) {
    return object != nullptr ? managed::ToUTF8(object->get_name()) : std::string("null");
}

}  // namespace

void PhysicsLogger::OnTriggerEnter(MorvaEngine::Collider* other) {
    MorvaEngine::Debug::Log(
        System::String::New(PhysicsLoggerName(this) + " OnTriggerEnter " + PhysicsLoggerName(other)));
}

void PhysicsLogger::OnCollisionEnter(MorvaEngine::Collision* collision) {
    MorvaEngine::Collider* other = collision != nullptr ? collision->get_collider() : nullptr;
    MorvaEngine::Debug::Log(
        System::String::New(PhysicsLoggerName(this) + " OnCollisionEnter " + PhysicsLoggerName(other)));
}

MORVA_BIND(PhysicsLogger) {
    using namespace managed;
    MORVA_METHOD(OnTriggerEnter, MethodAttr::Private);
    MORVA_METHOD(OnCollisionEnter, MethodAttr::Private);
}

void RegisterSampleScriptClasses() {
    static std::once_flag s_once;
    std::call_once(s_once, [] { managed::ClassList<Spinner, PhysicsLogger>::Register(managed::GetGameImage()); });
}

}  // namespace Sample
