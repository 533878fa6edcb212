#include "scripting-api/application/Application.h"

#include <atomic>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

enum class iPhoneGeneration : int32_t {};

namespace {
managed::StaticRoot<LogCallback> s_LogCallback{managed::StaticImage::Engine};
}  // namespace

void Application::RegisterLogCallback(LogCallback* handler) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    s_LogCallback = handler;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    ICallCell<ICall::Application_SetLogCallbackDefined>::Invoke(handler != nullptr ? 1 : 0, 0);
}

void Application::CallLogCallback(System::String* logString, System::String* stackTrace, LogType type) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    LogCallback* callback = s_LogCallback.Get();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (callback != nullptr) callback->Invoke(logString, stackTrace, type);
}

void Application::Quit() { ICallCell<ICall::Application_Quit>::Invoke(); }
int32_t Application::get_loadedLevel() { return ICallCell<ICall::Application_get_loadedLevel>::Invoke(); }
System::String* Application::get_loadedLevelName() {
    return ICallCell<ICall::Application_get_loadedLevelName>::Invoke();
}
void Application::LoadLevel(int32_t index) { LoadLevelAsync(nullptr, index, false, true); }
void Application::LoadLevel(System::String* name) { LoadLevelAsync(name, -1, false, true); }
AsyncOperation* Application::LoadLevelAsync(System::String* levelName) {
    return LoadLevelAsync(levelName, -1, false, false);
}
AsyncOperation* Application::LoadLevelAsync(System::String* monoLevelName, int32_t index, bool additive,
                                            bool mustCompleteNextFrame) {
    return ICallCell<ICall::Application_LoadLevelAsync>::Invoke(monoLevelName, index, additive ? 1 : 0,
                                                                mustCompleteNextFrame ? 1 : 0);
}
bool Application::get_isLoadingLevel() { return ICallCell<ICall::Application_get_isLoadingLevel>::Invoke() != 0; }
int32_t Application::get_levelCount() { return ICallCell<ICall::Application_get_levelCount>::Invoke(); }
bool Application::get_isPlaying() { return ICallCell<ICall::Application_get_isPlaying>::Invoke() != 0; }
bool Application::get_isEditor() { return ICallCell<ICall::Application_get_isEditor>::Invoke() != 0; }
RuntimePlatform Application::get_platform() {
    return static_cast<RuntimePlatform>(ICallCell<ICall::Application_get_platform>::Invoke());
}
void Application::CaptureScreenshot(System::String* filename) { CaptureScreenshot(filename, 0); }
void Application::CaptureScreenshot(System::String* filename, int32_t superSize) {
    ICallCell<ICall::Application_CaptureScreenshot>::Invoke(filename, superSize);
}
void Application::set_runInBackground(bool value) {
    ICallCell<ICall::Application_set_runInBackground>::Invoke(value ? 1 : 0);
}
System::String* Application::get_dataPath() { return ICallCell<ICall::Application_get_dataPath>::Invoke(); }
System::String* Application::get_streamingAssetsPath() {
    return ICallCell<ICall::Application_get_streamingAssetsPath>::Invoke();
}
System::String* Application::get_persistentDataPath() {
    return ICallCell<ICall::Application_get_persistentDataPath>::Invoke();
}
System::String* Application::get_morvaVersion() { return ICallCell<ICall::Application_get_morvaVersion>::Invoke(); }
void Application::OpenURL(System::String* url) { ICallCell<ICall::Application_OpenURL>::Invoke(url); }
void Application::set_targetFrameRate(int32_t value) {
    ICallCell<ICall::Application_set_targetFrameRate>::Invoke(value);
}
SystemLanguage Application::get_systemLanguage() {
    return static_cast<SystemLanguage>(ICallCell<ICall::Application_get_systemLanguage>::Invoke());
}
NetworkReachability Application::get_internetReachability() {
    return static_cast<NetworkReachability>(ICallCell<ICall::Application_get_internetReachability>::Invoke());
}
void Application::ReplyToUserAuthorizationRequest(bool reply, bool remember) {
    ICallCell<ICall::Application_ReplyToUserAuthorizationRequest>::Invoke(reply ? 1 : 0, remember ? 1 : 0);
}
int32_t Application::GetUserAuthorizationRequestMode() {
    return ICallCell<ICall::Application_GetUserAuthorizationRequestMode_Internal>::Invoke();
}

int32_t iPhone::get_generation() { return ICallCell<ICall::iPhone_get_generation>::Invoke(); }

int32_t Screen::get_width() { return ICallCell<ICall::Screen_get_width>::Invoke(); }
int32_t Screen::get_height() { return ICallCell<ICall::Screen_get_height>::Invoke(); }
float Screen::get_dpi() { return ICallCell<ICall::Screen_get_dpi>::Invoke(); }
ScreenOrientation Screen::get_orientation() {
    return static_cast<ScreenOrientation>(ICallCell<ICall::Screen_get_orientation>::Invoke());
}
void Screen::set_showCursor(bool value) { ICallCell<ICall::Screen_set_showCursor>::Invoke(value ? 1 : 0); }
void Screen::set_sleepTimeout(int32_t value) { ICallCell<ICall::Screen_set_sleepTimeout>::Invoke(value); }

System::String* SystemInfo::get_operatingSystem() { return ICallCell<ICall::SystemInfo_get_operatingSystem>::Invoke(); }
System::String* SystemInfo::get_deviceModel() { return ICallCell<ICall::SystemInfo_get_deviceModel>::Invoke(); }
int32_t SystemInfo::get_processorCount() { return ICallCell<ICall::SystemInfo_get_processorCount>::Invoke(); }
int32_t SystemInfo::get_systemMemorySize() { return ICallCell<ICall::SystemInfo_get_systemMemorySize>::Invoke(); }
System::String* SystemInfo::get_graphicsDeviceVersion() {
    return ICallCell<ICall::SystemInfo_get_graphicsDeviceVersion>::Invoke();
}
int32_t SystemInfo::get_graphicsShaderLevel() { return ICallCell<ICall::SystemInfo_get_graphicsShaderLevel>::Invoke(); }
bool SystemInfo::get_supportsRenderTextures() {
    return ICallCell<ICall::SystemInfo_get_supportsRenderTextures>::Invoke() != 0;
}
bool SystemInfo::get_supportsImageEffects() {
    return ICallCell<ICall::SystemInfo_get_supportsImageEffects>::Invoke() != 0;
}
bool SystemInfo::get_supports3DTextures() { return ICallCell<ICall::SystemInfo_get_supports3DTextures>::Invoke() != 0; }
bool SystemInfo::get_supportsComputeShaders() {
    return ICallCell<ICall::SystemInfo_get_supportsComputeShaders>::Invoke() != 0;
}
bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
    return ICallCell<ICall::SystemInfo_SupportsRenderTextureFormat>::Invoke(static_cast<int32_t>(format)) != 0;
}

uint32_t Profiler::GetTotalAllocatedMemory() { return ICallCell<ICall::Profiler_GetTotalAllocatedMemory>::Invoke(); }
uint32_t Profiler::GetTotalReservedMemory() { return ICallCell<ICall::Profiler_GetTotalReservedMemory>::Invoke(); }

namespace {
const char* const kLanguageNames[] = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",   "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",   "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hugarian",   "Icelandic", "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian", "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian", "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "Unknown",
};
struct GenerationName {
    const char* name;
    int32_t value;
};
const GenerationName kGenerations[] = {
    {"Unknown", 0},         {"iPhone", 1},
    {"iPhone3G", 2},        {"iPhone3GS", 3},
    {"iPodTouch1Gen", 4},   {"iPodTouch2Gen", 5},
    {"iPodTouch3Gen", 6},   {"iPad1Gen", 7},
    {"iPhone4", 8},         {"iPodTouch4Gen", 9},
    {"iPad2Gen", 10},       {"iPhone4S", 11},
    {"iPad3Gen", 12},       {"iPhone5", 13},
    {"iPodTouch5Gen", 14},  {"iPadMini1Gen", 15},
    {"iPad4Gen", 16},       {"iPhone5C", 17},
    {"iPhone5S", 18},       {"iPad5Gen", 19},
    {"iPadMini2Gen", 20},   {"iPhone6", 21},
    {"iPhone6Plus", 22},    {"iPadMini3Gen", 23},
    {"iPadAir2", 24},       {"iPhoneUnknown", 10001},
    {"iPadUnknown", 10002}, {"iPodTouchUnknown", 10003},
};
}  // namespace

MORVA_BIND(LogCallback) {}

MORVA_BIND(Application) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.StaticField<&s_LogCallback>("s_LogCallback", FieldAttr::Private);
    MORVA_METHOD(RegisterLogCallback, kStatic);
    MORVA_METHOD(CallLogCallback, kStatic);
    MORVA_METHOD(Quit, kStatic);
    MORVA_GETTER(loadedLevel, kStatic);
    MORVA_GETTER(loadedLevelName, kStatic);
    MORVA_OVERLOAD(LoadLevel, (void(int32_t)), kStatic);
    MORVA_OVERLOAD(LoadLevel, (void(System::String*)), kStatic);
    MORVA_OVERLOAD(LoadLevelAsync, (AsyncOperation * (System::String*)), kStatic);
    MORVA_OVERLOAD(LoadLevelAsync, (AsyncOperation * (System::String*, int32_t, bool, bool)), kStatic);
    MORVA_GETTER(isLoadingLevel, kStatic);
    MORVA_GETTER(levelCount, kStatic);
    MORVA_GETTER(isPlaying, kStatic);
    MORVA_GETTER(isEditor, kStatic);
    MORVA_GETTER(platform, kStatic);
    MORVA_OVERLOAD(CaptureScreenshot, (void(System::String*)), kStatic);
    MORVA_OVERLOAD(CaptureScreenshot, (void(System::String*, int32_t)), kStatic);
    MORVA_METHOD(set_runInBackground, kStatic | MethodAttr::SpecialName);
    MORVA_GETTER(dataPath, kStatic);
    MORVA_GETTER(streamingAssetsPath, kStatic);
    MORVA_GETTER(persistentDataPath, kStatic);
    MORVA_GETTER(morvaVersion, kStatic);
    MORVA_METHOD(OpenURL, kStatic);
    MORVA_METHOD(set_targetFrameRate, kStatic | MethodAttr::SpecialName);
    MORVA_GETTER(systemLanguage, kStatic);
    MORVA_GETTER(internetReachability, kStatic);
    MORVA_OVERLOAD(ReplyToUserAuthorizationRequest, (void(bool, bool)), kStatic);
    MORVA_OVERLOAD(ReplyToUserAuthorizationRequest, (void(bool)), kStatic);
    MORVA_METHOD(GetUserAuthorizationRequestMode, kStatic);
}

MORVA_BIND(iPhone) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_GETTER(generation, kStatic);
}

MORVA_BIND(Resolution) {
    using namespace managed;
    MORVA_FIELD(m_Width, FieldAttr::Private);
    MORVA_FIELD(m_Height, FieldAttr::Private);
    MORVA_FIELD(m_RefreshRate, FieldAttr::Private);
    MORVA_PROPERTY(width);
    MORVA_PROPERTY(height);
    MORVA_PROPERTY(refreshRate);
}

MORVA_BIND(Screen) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_GETTER(width, kStatic);
    MORVA_GETTER(height, kStatic);
    MORVA_GETTER(dpi, kStatic);
    MORVA_GETTER(orientation, kStatic);
    MORVA_METHOD(set_showCursor, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(set_sleepTimeout, kStatic | MethodAttr::SpecialName);
}

MORVA_BIND(SystemInfo) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_GETTER(operatingSystem, kStatic);
    MORVA_GETTER(deviceModel, kStatic);
    MORVA_GETTER(processorCount, kStatic);
    MORVA_GETTER(systemMemorySize, kStatic);
    MORVA_GETTER(graphicsDeviceVersion, kStatic);
    MORVA_GETTER(graphicsShaderLevel, kStatic);
    MORVA_GETTER(supportsRenderTextures, kStatic);
    MORVA_GETTER(supportsImageEffects, kStatic);
    MORVA_GETTER(supports3DTextures, kStatic);
    MORVA_GETTER(supportsComputeShaders, kStatic);
    MORVA_METHOD(SupportsRenderTextureFormat, kStatic);
}

MORVA_BIND(Profiler) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(GetTotalAllocatedMemory, kStatic);
    MORVA_METHOD(GetTotalReservedMemory, kStatic);
}

void RegisterApplicationDeviceClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    {
        auto platforms = EnumBuilder<RuntimePlatform>(engine, "MorvaEngine", "RuntimePlatform");
        const GenerationName names[] = {
            {"OSXEditor", 0},
            {"OSXPlayer", 1},
            {"WindowsPlayer", 2},
            {"OSXWebPlayer", 3},
            {"OSXDashboardPlayer", 4},
            {"WindowsWebPlayer", 5},
            {"WindowsEditor", 7},
            {"IPhonePlayer", 8},
            {"PS3", 9},
            {"XBOX360", 10},
            {"Android", 11},
            {"NaCl", 12},
            {"LinuxPlayer", 13},
            {"FlashPlayer", 15},
            {"MetroPlayerX86", 18},
            {"MetroPlayerX64", 19},
            {"MetroPlayerARM", 20},
            {"WP8Player", 21},
            {"BB10Player", 22},
            {"BlackBerryPlayer", 22},
            {"TizenPlayer", 23},
            {"PSP2", 24},
            {"PS4", 25},
            {"PSMPlayer", 26},
            {"XboxOne", 27},
            {"SamsungTVPlayer", 28},
        };
        for (const GenerationName& n : names) platforms.Value(n.name, static_cast<RuntimePlatform>(n.value));
    }
    {
        auto languages = EnumBuilder<SystemLanguage>(engine, "MorvaEngine", "SystemLanguage");
        for (int32_t i = 0; i < int32_t(std::size(kLanguageNames)); ++i)
            languages.Value(kLanguageNames[i], static_cast<SystemLanguage>(i));
        languages.Value("Hungarian", static_cast<SystemLanguage>(18));
    }
    {
        auto generations = EnumBuilder<iPhoneGeneration>(engine, "MorvaEngine", "iPhoneGeneration");
        for (const GenerationName& n : kGenerations) generations.Value(n.name, static_cast<iPhoneGeneration>(n.value));
    }
    managed::ClassList<NetworkReachability, UserAuthorization, ScreenOrientation, RenderTextureFormat>::Register(
        engine);

    managed::ClassList<LogCallback, Application, iPhone, Resolution, Screen, SystemInfo, Profiler>::Register(engine);
}

}  // namespace MorvaEngine
