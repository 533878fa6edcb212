// Application, iPhone, Screen, SystemInfo and Profiler: the player's state and level loading, and the
// shell's folders, services and device values.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Serialization/SerializedFile.h"
#include "Runtime/Textures/RenderTexture.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemServices.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/bindings/AsyncOperationHandle.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/LogForwarding.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/UserAuthorization.h"

namespace MorvaEngine {

namespace {
// The request holds one reference to its operation; completing it resumes the waiting coroutine.
void FinishUserAuthorizationOperation(Morva::AsyncOperation* operation, bool complete) {
    // Exactly one of the two runs: a completed request resumes the coroutine, while an abandoned
    // one only cleans it up.
    if (complete)
        operation->InvokeCoroutine();
    else
        operation->CleanCoroutine();
    // Has to come last, because this may drop the final reference and the operation must not be
    // touched afterwards.
    operation->Release();
}
}  // namespace

// Hands over the operation together with the function that ends it. The reference given back in
// FinishUserAuthorizationOperation is the one the request holds, so that callback should run once
// for each operation.
void SetPendingUserAuthorizationRequest(int32_t bits, Morva::AsyncOperation* operation) {
    RequestUserAuthorization(bits, operation, &FinishUserAuthorizationOperation);
}

namespace {
// The view carries the length, so the text is not cut at an embedded zero byte.
System::String* NewString(const std::string& text) { return System::String::New(std::string_view(text)); }

// Only files a request with the input manager, so the calling script carries on after this
// returns. Without an input manager the call does nothing.
void Application_Quit() {
    if (InputManager* input = GetInputManagerPtr()) input->RequestQuit();
}
int32_t Application_get_loadedLevel() { return GetLoadedLevelIndex(); }
System::String* Application_get_loadedLevelName() { return NewString(GetLoadedLevelName()); }

// Turns a level name or index into file paths and starts a preload operation for them. The managed
// caller gets a handle to that operation, or null when the level cannot be found.
MorvaEngine::AsyncOperation* Application_LoadLevelAsync(System::String* monoLevelName, int32_t index, int32_t additive,
                                                        int32_t mustCompleteNextFrame) {
    const std::string name = managed::ToUTF8(monoLevelName);
    std::string levelPath, sharedAssetsPath;
    // Filled in by GetLevelPaths. The operation below is given this index and not the caller's,
    // which need not match when the level was asked for by name.
    int resolved = -1;
    // Leaves before any operation exists, so a failed lookup has nothing to release or cancel.
    if (!GetLevelPaths(name, index, levelPath, sharedAssetsPath, resolved)) return nullptr;
    // Any nonzero additive value selects the additive mode; zero selects the plain load.
    PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(
        levelPath, sharedAssetsPath, resolved,
        additive != 0 ? PreloadLevelOperation::kLoadLevelAdditive : PreloadLevelOperation::kLoadLevel,
        mustCompleteNextFrame != 0);
    return NewManagedAsyncOperation(operation);
}

// Levels still waiting in the queue count as loading too, so this can be 1 before any work on them
// has begun.
int32_t Application_get_isLoadingLevel() { return PreloadQueueInstance().IsLoadingOrQueued() ? 1 : 0; }
int32_t Application_get_levelCount() { return GetLevelCount(); }
// Constant, as is the editor answer below: this code runs in a player, where scripts are always
// playing and never in an editor.
int32_t Application_get_isPlaying() { return 1; }
int32_t Application_get_isEditor() { return 0; }
int32_t Application_get_platform() { return GetRuntimePlatform(); }

void Application_CaptureScreenshot(System::String* filename, int32_t superSize) {
    ios::RequestScreenCapture(managed::ToUTF8(filename), superSize);
}

void Application_set_runInBackground(int32_t value) { SetRunInBackground(value != 0); }

// Shared by the two path getters below, so the streaming folder always lies inside the data
// folder. A bundle at /a/Game.app gives /a/Game.app/Data and /a/Game.app/Data/Raw.
std::string DataPath() { return AppendPathComponent(ios::BundleFolder(), "Data"); }
System::String* Application_get_dataPath() { return NewString(DataPath()); }
System::String* Application_get_streamingAssetsPath() { return NewString(AppendPathComponent(DataPath(), "Raw")); }

// Created when missing (with its parents); empty when it cannot be made.
System::String* Application_get_persistentDataPath() {
    const std::string folder = ios::DocumentsFolder();
    // Makes each leading part of the path in turn, since mkdir creates one level at a time. The
    // search starts at 1 to step over the root slash: /a/b/c gives /a, then /a/b, and then /a/b/c
    // once no slash is left.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        // When no slash is left, the position is npos and substr returns the whole path.
        const std::string part = folder.substr(0, slash);
        // A part that already exists is the normal case and is not an error; any other failure
        // ends with the empty string. New folders are open to the owner alone.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return NewString(std::string());
        // Tested after mkdir so that the last part is created too. It must also stop the loop
        // here, because npos + 1 wraps to 0 and the search would start over.
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    // EEXIST is also reported when a plain file has the name, so the final path is checked to be a
    // directory before it is handed out.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return NewString(std::string());
    return NewString(folder);
}

// Scripts see the same version text that the serialized file code defines, so changing that
// constant changes this answer as well.
System::String* Application_get_morvaVersion() { return NewString(kSerializedFileEngineVersion); }
void Application_OpenURL(System::String* url) { ios::OpenURLWithSystem(managed::ToUTF8(url)); }
void Application_set_targetFrameRate(int32_t value) { SetTargetFrameRate(value); }
int32_t Application_get_systemLanguage() { return ios::SystemLanguage(); }
int32_t Application_get_internetReachability() { return ios::NetworkReachState(); }
// The remember flag has no store on this platform.
void Application_ReplyToUserAuthorizationRequest(int32_t reply, int32_t) {
    ::ReplyToUserAuthorizationRequest(reply != 0);
}
int32_t Application_GetUserAuthorizationRequestMode_Internal() { return ::GetUserAuthorizationRequestMode(); }

// Each call sets both flags together, so a caller that changes one must pass the other's current
// value again.
void Application_SetLogCallbackDefined(int32_t defined, int32_t threaded) {
    SetManagedLogForwarding(defined != 0, threaded != 0);
}

int32_t iPhone_get_generation() { return ios::DeviceGeneration(); }

int32_t Screen_get_width() { return ios::GetScreenManager().GetWidth(); }
int32_t Screen_get_height() { return ios::GetScreenManager().GetHeight(); }
float Screen_get_dpi() { return ios::GetScreenManager().GetDPI(); }
int32_t Screen_get_orientation() { return ios::GetScreenManager().GetScreenOrientation(); }
void Screen_set_showCursor(int32_t value) { ios::GetScreenManager().SetShowCursor(value != 0); }
void Screen_set_sleepTimeout(int32_t value) { ios::GetScreenManager().SetSleepTimeout(value); }

System::String* SystemInfo_get_operatingSystem() { return NewString(ios::OperatingSystemText()); }
System::String* SystemInfo_get_deviceModel() { return NewString(ios::HardwareModel()); }
int32_t SystemInfo_get_processorCount() { return ios::ProcessorCount(); }
int32_t SystemInfo_get_systemMemorySize() { return ios::PhysicalMemoryMB(); }

// The graphics facts read the device's capability record; render textures are usable exactly when the
// device can render to textures.
System::String* SystemInfo_get_graphicsDeviceVersion() { return NewString(GetGraphicsCaps().fixedVersionString); }
int32_t SystemInfo_get_graphicsShaderLevel() { return GetGraphicsCaps().shaderCaps; }
int32_t SystemInfo_get_supportsRenderTextures() { return Morva::RenderTexture::IsEnabled() ? 1 : 0; }
// Needs both capabilities: a device that renders to textures but has npotRenderTextureLevel 0
// reports 0.
int32_t SystemInfo_get_supportsImageEffects() {
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.npotRenderTextureLevel > 0 ? 1 : 0;
}
int32_t SystemInfo_get_supports3DTextures() { return GetGraphicsCaps().has3DTexture ? 1 : 0; }
int32_t SystemInfo_get_supportsComputeShaders() { return GetGraphicsCaps().hasComputeShaders ? 1 : 0; }
int32_t SystemInfo_SupportsRenderTextureFormat(int32_t format) {
    // The format is used as an array index below, so it is checked first: 0 to 20 pass, while -1
    // and 21 raise. The read further down relies on RaiseArgumentException not returning.
    if (format < 0 || format > 20) {
        RaiseArgumentException("Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Without render-to-texture every valid format reports 0, whatever its table entry says. The
    // conditional operator binds more loosely than &&, so both tests together choose between 1 and
    // 0.
    return caps.hasRenderToTexture && caps.supportsRenderTextureFormat[format] ? 1 : 0;
}

// The managed side takes 32 bits, so a larger total would keep only its low part: 5 GiB would read
// as 1 GiB. The reserved total below is narrowed in the same way.
uint32_t Profiler_GetTotalAllocatedMemory() {
    return static_cast<uint32_t>(GetMemoryManager().GetTotalAllocatedMemory());
}
uint32_t Profiler_GetTotalReservedMemory() {
    return static_cast<uint32_t>(GetMemoryManager().GetTotalReservedMemory());
}
}  // namespace

// Pairs each identifier with its function by hand. Functions of the same signature, such as the
// screen's width and height, could be swapped here without a compile error, so the two names on a
// line must match. A new binding stays out of managed code's reach until it has an entry here.
void RegisterApplicationBindings() {
    RegisterICall<ICall::Application_Quit>(&Application_Quit);
    RegisterICall<ICall::Application_get_loadedLevel>(&Application_get_loadedLevel);
    RegisterICall<ICall::Application_get_loadedLevelName>(&Application_get_loadedLevelName);
    RegisterICall<ICall::Application_LoadLevelAsync>(&Application_LoadLevelAsync);
    RegisterICall<ICall::Application_get_isLoadingLevel>(&Application_get_isLoadingLevel);
    RegisterICall<ICall::Application_get_levelCount>(&Application_get_levelCount);
    RegisterICall<ICall::Application_get_isPlaying>(&Application_get_isPlaying);
    RegisterICall<ICall::Application_get_isEditor>(&Application_get_isEditor);
    RegisterICall<ICall::Application_get_platform>(&Application_get_platform);
    RegisterICall<ICall::Application_CaptureScreenshot>(&Application_CaptureScreenshot);
    RegisterICall<ICall::Application_set_runInBackground>(&Application_set_runInBackground);
    RegisterICall<ICall::Application_get_dataPath>(&Application_get_dataPath);
    RegisterICall<ICall::Application_get_streamingAssetsPath>(&Application_get_streamingAssetsPath);
    RegisterICall<ICall::Application_get_persistentDataPath>(&Application_get_persistentDataPath);
    RegisterICall<ICall::Application_get_morvaVersion>(&Application_get_morvaVersion);
    RegisterICall<ICall::Application_OpenURL>(&Application_OpenURL);
    RegisterICall<ICall::Application_set_targetFrameRate>(&Application_set_targetFrameRate);
    RegisterICall<ICall::Application_get_systemLanguage>(&Application_get_systemLanguage);
    RegisterICall<ICall::Application_get_internetReachability>(&Application_get_internetReachability);
    RegisterICall<ICall::Application_ReplyToUserAuthorizationRequest>(&Application_ReplyToUserAuthorizationRequest);
    RegisterICall<ICall::Application_GetUserAuthorizationRequestMode_Internal>(
        &Application_GetUserAuthorizationRequestMode_Internal);
    RegisterICall<ICall::Application_SetLogCallbackDefined>(&Application_SetLogCallbackDefined);
    RegisterICall<ICall::iPhone_get_generation>(&iPhone_get_generation);
    RegisterICall<ICall::Screen_get_width>(&Screen_get_width);
    RegisterICall<ICall::Screen_get_height>(&Screen_get_height);
    RegisterICall<ICall::Screen_get_dpi>(&Screen_get_dpi);
    RegisterICall<ICall::Screen_get_orientation>(&Screen_get_orientation);
    RegisterICall<ICall::Screen_set_showCursor>(&Screen_set_showCursor);
    RegisterICall<ICall::Screen_set_sleepTimeout>(&Screen_set_sleepTimeout);
    RegisterICall<ICall::SystemInfo_get_operatingSystem>(&SystemInfo_get_operatingSystem);
    RegisterICall<ICall::SystemInfo_get_deviceModel>(&SystemInfo_get_deviceModel);
    RegisterICall<ICall::SystemInfo_get_processorCount>(&SystemInfo_get_processorCount);
    RegisterICall<ICall::SystemInfo_get_systemMemorySize>(&SystemInfo_get_systemMemorySize);
    RegisterICall<ICall::SystemInfo_get_graphicsDeviceVersion>(&SystemInfo_get_graphicsDeviceVersion);
    RegisterICall<ICall::SystemInfo_get_graphicsShaderLevel>(&SystemInfo_get_graphicsShaderLevel);
    RegisterICall<ICall::SystemInfo_get_supportsRenderTextures>(&SystemInfo_get_supportsRenderTextures);
    RegisterICall<ICall::SystemInfo_get_supportsImageEffects>(&SystemInfo_get_supportsImageEffects);
    RegisterICall<ICall::SystemInfo_get_supports3DTextures>(&SystemInfo_get_supports3DTextures);
    RegisterICall<ICall::SystemInfo_get_supportsComputeShaders>(&SystemInfo_get_supportsComputeShaders);
    RegisterICall<ICall::SystemInfo_SupportsRenderTextureFormat>(&SystemInfo_SupportsRenderTextureFormat);
    RegisterICall<ICall::Profiler_GetTotalAllocatedMemory>(&Profiler_GetTotalAllocatedMemory);
    RegisterICall<ICall::Profiler_GetTotalReservedMemory>(&Profiler_GetTotalReservedMemory);
}

}  // namespace MorvaEngine
