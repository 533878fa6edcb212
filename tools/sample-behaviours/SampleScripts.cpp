#include "tools/sample-behaviours/SampleScripts.h"

#include <mutex>

#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"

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

void RegisterSampleScriptClasses() {
    static std::once_flag s_once;
    std::call_once(s_once, [] { managed::ClassList<Spinner>::Register(managed::GetGameImage()); });
}

}  // namespace Sample
