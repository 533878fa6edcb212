// Messages that reach the shell from outside: a remote notification's payload (a property list) through
// the engine's entry point into the notification store, and the native plug-ins' messages (an object
// path, a method name and a text) queued and delivered to the scripts of a small scene. Input: a
// selector byte (bit 0 set: a payload as XML; clear: messages as NUL-separated object, method and text
// triples), then the bytes.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/MorvaEngineEntry.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/NotificationStore.h"
#include "platform/ios/PlistValue.h"
#include "platform/ios/SendMessageQueue.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"

namespace ShellMessagesFuzz {

// A behaviour with the handlers plug-ins call; one queues a further message from inside the pass.
class Listener : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("ShellMessagesFuzz", Listener, MorvaEngine::MonoBehaviour)

  public:
    void OnMessage(System::String* text) { received += text != nullptr ? text->Length() : 0; }
    void Forward(System::String* text) {
        if (text != nullptr && text->Length() < 64) QueueSendMessage("Shop/Till", "OnMessage", text->ToUTF8().c_str());
    }
    int32_t received = 0;
};

MORVA_BIND(Listener) {
    MORVA_FIELD(received);
    MORVA_METHOD(OnMessage);
    MORVA_METHOD(Forward);
}

}  // namespace ShellMessagesFuzz

namespace {

using MGameObject = MorvaEngine::GameObject;

void StartShellMessagesWorld() {
    static bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        testsupport::StartScriptingWorld(setup);
        managed::ClassList<ShellMessagesFuzz::Listener>::Register(managed::GetGameImage());
        if (StringToTag("Untagged") == -1) RegisterDefaultTagsAndLayers();
        // "Shop" with a child "Till", and "Bank": the paths plug-ins name.
        auto* shop = managed::New<MGameObject>(System::String::New("Shop"));
        auto* till = managed::New<MGameObject>(System::String::New("Till"));
        auto* bank = managed::New<MGameObject>(System::String::New("Bank"));
        till->get_transform()->SetParent(shop->get_transform());
        for (MGameObject* go : {shop, till, bank}) go->AddComponent<ShellMessagesFuzz::Listener>();
        // Messages to missing objects or methods are reported on the console; the run keeps it quiet.
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        return true;
    }();
    (void)started;
}

void DeliverMessages(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back().push_back(char(data[i]));
    }
    for (size_t i = 0; i < parts.size() && i < 3 * 16; i += 3) {
        const char* method = i + 1 < parts.size() ? parts[i + 1].c_str() : nullptr;
        const char* text = i + 2 < parts.size() ? parts[i + 2].c_str() : nullptr;
        QueueSendMessage(parts[i].c_str(), method, text);
    }
    DeliverPluginMessages();
    GetSendMessageQueue().Clear();
}

void ReceivePayload(const uint8_t* data, size_t size) {
    ios::PlistValue payload;
    if (!ios::ReadPlistXML(std::string(reinterpret_cast<const char*>(data), size), payload)) return;
    MorvaOnRemoteNotification(payload);
    for (const ios::RemoteNotificationRecord& record : ios::GetRemoteNotifications()) {
        ios::WritePlistXML(record.userInfo);
        (void)record.alertBody.size();
    }
    ios::ResetNotificationStore();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartShellMessagesWorld();
    if (size < 1) return 0;
    if (data[0] & 1)
        ReceivePayload(data + 1, size - 1);
    else
        DeliverMessages(data + 1, size - 1);
    return 0;
}
