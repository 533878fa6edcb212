#include "tools/sample-behaviours/SampleScripts.h"

#include <mutex>

#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"

namespace Sample {

int64_t Spinner::s_UpdateCalls = 0;
int64_t Spinner::s_StartCalls = 0;

void Spinner::Start() { ++s_StartCalls; }
void Spinner::Update() { ++s_UpdateCalls; }

void RegisterSampleScriptClasses() {
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        using namespace managed;
        ClassBuilder<Spinner, MorvaEngine::MonoBehaviour>(GetGameImage(), "Sample", "Spinner")
            .Field<&Spinner::speed>("speed")
            .Method<&Spinner::Start>("Start", MethodAttr::Private)
            .Method<&Spinner::Update>("Update", MethodAttr::Private);
    });
}

}  // namespace Sample
