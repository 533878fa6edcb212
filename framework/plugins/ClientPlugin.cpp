/*
 * Connects a managed behaviour to the iOS plug-in for push settings, local notifications and
 * Twitter sharing. Initialize creates the native object and keeps its handle in vantorClient; the
 * later calls pass that handle on, and OnDestroy gives it up. A zero handle marks the time before
 * Initialize and after OnDestroy, when those calls end without reaching the plug-in. Managed
 * strings cross over as UTF-8 copies, and the bindings at the end publish the classes to managed
 * code.
 */
#include "framework/plugins/ClientPlugin.h"

#include <cstdlib>
#include <string>

#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "plugins/ios/shell/VantorClientPlugin.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Common::Plugin {

namespace {
void* ClientHandle(intptr_t handle) { return reinterpret_cast<void*>(handle); }

// Null and empty texts become the same empty string here, so the plug-in cannot tell them apart.
// Callers keep the result in a named local, which holds the c_str() pointer valid for the whole
// native call.
std::string ClientText(System::String* text) { return text != nullptr ? text->ToUTF8() : std::string(); }

// The switch has no default label, so a compiler can warn when a new enumerator lacks its case. A
// value outside the enumeration falls through to the null at the end, which ColumnName turns into
// digits: a value of 6 gives "6".
const char* ColumnNameText(ParseColumn column) {
    switch (column) {
        case ParseColumn::isPushNotificationEnabled:
            return "isPushNotificationEnabled";
        case ParseColumn::isPushApRefreshEnabled:
            return "isPushApRefreshEnabled";
        case ParseColumn::isPushNewsEnabled:
            return "isPushNewsEnabled";
        case ParseColumn::isPushEventStartEnabled:
            return "isPushEventStartEnabled";
        case ParseColumn::isPushEventEndEnabled:
            return "isPushEventEndEnabled";
        case ParseColumn::isPushMaintenanceEnabled:
            return "isPushMaintenanceEnabled";
    }
    return nullptr;
}

void EngineLog(const std::string& line) { MorvaEngine::Debug::Log(System::String::New(line)); }
}  // namespace

System::String* ParseColumnText::ColumnName(ParseColumn column) {
    const char* name = ColumnNameText(column);
    // A value outside the enumeration reads as its number, as an enumeration's name does.
    return System::String::New(name != nullptr ? std::string(name) : std::to_string(int32_t(column)));
}

void VantorClientObject::Awake() { IsInitialized = false; }

// Makes the native object before starting the push registration. The object receives the name of
// this behaviour's game object, so that name must be set before the call.
void VantorClientObject::Initialize() {
    // The backend's keys are deployment settings, handed only to the backend SDK and never logged.
    const ios::DeploymentSettings& settings = ios::MainDeploymentSettings();
    appId = System::String::New(settings.GetString(ApplicationKeySetting));
    clientKey = System::String::New(settings.GetString(ClientKeySetting));
    const std::string name = ClientText(get_gameObject()->get_name());
    vantorClient = reinterpret_cast<intptr_t>(_VantorClientPlugin_Init(name.c_str()));
    const std::string application = ClientText(appId);
    const std::string client = ClientText(clientKey);
    _startRemoteNotificationDeviceToken(application.c_str(), client.c_str());
    // Records that this method has run to its end. The other methods test vantorClient instead,
    // because the flag says nothing about the handle.
    IsInitialized = true;
}

System::String* VantorClientObject::GetParseInstallationData() {
    if (vantorClient == 0) return System::String::Empty();
    // The returned buffer belongs to this method, which releases it with std::free once the
    // managed string is made. A null answer becomes an empty text, and freeing null does nothing.
    char* json = _VantorClientPlugin_GetParseInstallationData(ClientHandle(vantorClient));
    System::String* text = System::String::New(json != nullptr ? json : "");
    std::free(json);
    return text;
}

void VantorClientObject::UpdateParseColumn(ParseColumn column, bool enabled) {
    const std::string name = ClientText(ParseColumnText::ColumnName(column));
    // Logged ahead of the handle test, so the line appears even when no native call follows.
    // Column 2 switched on logs "UpdateParseColumn:isPushNewsEnabled, True".
    EngineLog("UpdateParseColumn:" + name + ", " + (enabled ? "True" : "False"));
    if (vantorClient != 0) _VantorClientPlugin_UpdateParseColumn(ClientHandle(vantorClient), name.c_str(), enabled);
}

// The key identifies the notification: CancelLocalNotification takes the same number to withdraw
// it. The interval goes to the plug-in unchanged, with no range check here.
void VantorClientObject::SetLocalNotificationInterval(int32_t key, System::String* title, System::String* message,
                                                      int32_t interval) {
    EngineLog("SetLocalNotificationInterval:" + std::to_string(interval));
    if (vantorClient == 0) return;
    const std::string titleText = ClientText(title);
    const std::string messageText = ClientText(message);
    _VantorClientPlugin_SetLocalNotificationInterval(ClientHandle(vantorClient), key, titleText.c_str(),
                                                     messageText.c_str(), interval);
}

void VantorClientObject::SetLocalNotificationRepeatable(int32_t key, System::String* title, System::String* message,
                                                        System::String* target) {
    // Converted before the handle test because the log line needs it; the title and message are
    // converted only when the native call will be made.
    const std::string targetText = ClientText(target);
    EngineLog("SetLocalNotificationRepeatable:" + targetText);
    if (vantorClient == 0) return;
    const std::string titleText = ClientText(title);
    const std::string messageText = ClientText(message);
    _VantorClientPlugin_SetLocalNotificationRepeatable(ClientHandle(vantorClient), key, titleText.c_str(),
                                                       messageText.c_str(), targetText.c_str());
}

void VantorClientObject::SetLocalNotificationRepeatable(int32_t, System::String*, System::String*, int32_t day,
                                                        int32_t hour) {
    EngineLog("SetLocalNotificationRepeatable:" + std::to_string(day) + " " + std::to_string(hour));
}

void VantorClientObject::CancelLocalNotification(int32_t key) {
    EngineLog("CancelLocalNotification:" + std::to_string(key));
    if (vantorClient != 0) _VantorClientPlugin_CancelLocalNotification(ClientHandle(vantorClient), key);
}

// False also stands for a missing native object, so a caller cannot tell that case from a refusal
// by the plug-in.
bool VantorClientObject::ShareViaTwitter(System::String* text, System::String* imageUrl) {
    if (vantorClient == 0) return false;
    const std::string shared = ClientText(text);
    const std::string image = ClientText(imageUrl);
    return _VantorClientPlugin_ShareViaTwitter(ClientHandle(vantorClient), shared.c_str(), image.c_str());
}

void VantorClientObject::OnDestroy() {
    if (vantorClient == 0) return;
    _VantorClientPlugin_Destroy(ClientHandle(vantorClient));
    // Zeroing the handle makes a second OnDestroy do nothing and keeps later calls away from the
    // destroyed object.
    vantorClient = 0;
}

MORVA_BIND(ParseColumnText) {
    using namespace managed;
    // Abstract and sealed together are how .NET metadata describes a static class, one that can be
    // neither created nor derived from.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(ColumnName, MethodAttr::Public | MethodAttr::Static).Params("column");
}

MORVA_BIND(VantorClientObject) {
    using namespace managed;
    MORVA_FIELD(vantorClient, FieldAttr::Private);
    MORVA_FIELD(appId, FieldAttr::Private);
    MORVA_FIELD(clientKey, FieldAttr::Private);
    MORVA_GETTER(IsInitialized);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(GetParseInstallationData);
    MORVA_METHOD(UpdateParseColumn).Params("column, enabled");
    MORVA_METHOD(SetLocalNotificationInterval).Params("key, title, message, interval");
    // The name alone is ambiguous between the two overloads, so each entry spells out its
    // signature; a changed parameter list must be changed here too.
    MORVA_OVERLOAD(SetLocalNotificationRepeatable, (void(int32_t, System::String*, System::String*, System::String*)))
        .Params("key, title, message, target");
    MORVA_OVERLOAD(SetLocalNotificationRepeatable, (void(int32_t, System::String*, System::String*, int32_t, int32_t)))
        .Params("key, title, message, day, hour");
    MORVA_METHOD(CancelLocalNotification).Params("key");
    MORVA_METHOD(ShareViaTwitter).Params("text, imageUrl");
    MORVA_METHOD(OnDestroy);
}

void ClientPluginClasses::Register(managed::Image* image) {
    using List = managed::ClassList<ParseColumn, ParseColumnText, VantorClientObject>;
    // The enumeration counts as a class: ParseColumn, ParseColumnText and VantorClientObject make
    // 3. A new entry in the list needs the header's count raised as well, or the build stops.
    static_assert(List::kCount == kClassCount, "ClientPlugin.h counts its classes");
    List::Register(image);
}

}  // namespace Vantor::Common::Plugin
