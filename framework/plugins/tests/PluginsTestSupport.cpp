/*
 * Records what the plug-ins send to managed receivers so that tests can compare it. JackReceiver
 * labels each headphone state and appends it to one process-wide list, while InvitationCodes keeps
 * a list per receiver. RegisterPluginsTestClasses puts both classes into the game image, which has
 * to happen before either is added to an object.
 */
#include "framework/plugins/tests/PluginsTestSupport.h"

#include "framework/core/threading/MainThreadDispatcher.h"
#include "framework/plugins/AudioJack.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace pluginstest {

std::vector<std::string>& JackStates() {
    static std::vector<std::string> states;
    return states;
}

void JackReceiver::OnAudioJack(System::String* state) {
    ++received;
    // One call off the main thread leaves this false for good.
    onMainThread = onMainThread && Pinwale::MainThreadDispatcher::get_IsMainThread();
    // Receivers under other names are counted above but add nothing to the shared list.
    if (get_gameObject()->get_name()->ToUTF8() != "Headphones") return;
    JackStates().push_back(state->ToUTF8() + (AudioJack::IsHeadphones(state) ? " headphones" : "") +
                           (AudioJack::IsBuiltInSpeaker(state) ? " speaker" : ""));
}

JackReceiver* MakeReceiver(const char* name) {
    return managed::New<MorvaEngine::GameObject>(System::String::New(name))->AddComponent<JackReceiver>();
}

void InvitationCodes::OnInvitationCodeReceived(System::String* code, System::String* otherArguments) {
    codes.push_back(code->ToUTF8() + "|" + otherArguments->ToUTF8());
}

MORVA_BIND(JackReceiver) { MORVA_METHOD(OnAudioJack).Params("state"); }
MORVA_BIND(InvitationCodes) {
    MORVA_METHOD(OnInvitationCodeReceived, managed::kVirtualMethod).Params("code, otherArguments");
}

void RegisterPluginsTestClasses() {
    managed::ClassList<JackReceiver, InvitationCodes>::Register(managed::GetGameImage());
}

}  // namespace pluginstest
