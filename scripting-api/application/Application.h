#pragma once
// MorvaEngine.Application (the player's state, levels, folders, platform services), iPhone (the
// device generation), Screen (the shell's screen), SystemInfo (device facts) and Profiler (memory).

#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/logging/Debug.h"

namespace System {
class String;
}

namespace MorvaEngine {

class AsyncOperation;

enum class RuntimePlatform : int32_t {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    OSXWebPlayer = 3,
    OSXDashboardPlayer = 4,
    WindowsWebPlayer = 5,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    PS3 = 9,
    XBOX360 = 10,
    Android = 11,
    NaCl = 12,
    LinuxPlayer = 13,
    FlashPlayer = 15,
    MetroPlayerX86 = 18,
    MetroPlayerX64 = 19,
    MetroPlayerARM = 20,
    WP8Player = 21,
    BB10Player = 22,
    BlackBerryPlayer = 22,
    TizenPlayer = 23,
    PSP2 = 24,
    PS4 = 25,
    PSMPlayer = 26,
    XboxOne = 27,
    SamsungTVPlayer = 28,
};
enum class SystemLanguage : int32_t { English = 10, Japanese = 22, Unknown = 40 };  // every name registered
enum class NetworkReachability : int32_t {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};
MORVA_ENUM("MorvaEngine", NetworkReachability, NotReachable, ReachableViaCarrierDataNetwork,
           ReachableViaLocalAreaNetwork)
enum class UserAuthorization : int32_t { WebCam = 1, Microphone = 2 };
MORVA_ENUM("MorvaEngine", UserAuthorization, WebCam, Microphone)
enum class ScreenOrientation : int32_t {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
MORVA_ENUM("MorvaEngine", ScreenOrientation, Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight,
           AutoRotation)

// Render-texture formats as scripts number them (0-20; 3, 8, 10 and 20 are unnamed).
enum class RenderTextureFormat : int32_t {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    RGB565 = 4,
    ARGB4444 = 5,
    ARGB1555 = 6,
    Default = 7,
    DefaultHDR = 9,
    ARGBFloat = 11,
    RGFloat = 12,
    RGHalf = 13,
    RFloat = 14,
    RHalf = 15,
    R8 = 16,
    ARGBInt = 17,
    RGInt = 18,
    RInt = 19,
};
MORVA_ENUM("MorvaEngine", RenderTextureFormat, ARGB32, Depth, ARGBHalf, RGB565, ARGB4444, ARGB1555, Default, DefaultHDR,
           ARGBFloat, RGFloat, RGHalf, RFloat, RHalf, R8, ARGBInt, RGInt, RInt)

// Application.LogCallback: (condition, stackTrace, type).
class LogCallback : public managed::DelegateOf<void(System::String*, System::String*, LogType)> {
    MORVA_CLASS_NAMED("MorvaEngine", LogCallback, "Application/LogCallback", System::MulticastDelegate)
};

class Application : public System::Object {
    MORVA_CLASS("MorvaEngine", Application, System::Object)
  public:
    // Replaces the callback (null removes it) and switches the engine's forwarding on or off.
    static void RegisterLogCallback(LogCallback* handler);
    // The engine's forwarding calls this for every message while a callback is registered.
    static void CallLogCallback(System::String* logString, System::String* stackTrace, LogType type);
    static void Quit();
    static int32_t get_loadedLevel();
    static System::String* get_loadedLevelName();
    // By build-settings index or by name (last path component without extension, any case). An
    // unknown level is reported and nothing loads; LoadLevelAsync then returns null.
    static void LoadLevel(int32_t index);
    static void LoadLevel(System::String* name);
    static AsyncOperation* LoadLevelAsync(System::String* levelName);
    static AsyncOperation* LoadLevelAsync(System::String* monoLevelName, int32_t index, bool additive,
                                          bool mustCompleteNextFrame);
    static bool get_isLoadingLevel();
    static int32_t get_levelCount();
    static bool get_isPlaying();
    static bool get_isEditor();
    static RuntimePlatform get_platform();
    // Saved below the documents folder with the next frame; names leaving that folder are refused.
    static void CaptureScreenshot(System::String* filename);
    static void CaptureScreenshot(System::String* filename, int32_t superSize);
    static void set_runInBackground(bool value);
    static System::String* get_dataPath();
    static System::String* get_streamingAssetsPath();
    static System::String* get_persistentDataPath();
    static System::String* get_morvaVersion();
    // Only http and https URLs are handed to the system.
    static void OpenURL(System::String* url);
    static void set_targetFrameRate(int32_t value);
    static SystemLanguage get_systemLanguage();
    static NetworkReachability get_internetReachability();
    static void ReplyToUserAuthorizationRequest(bool reply, bool remember);
    static void ReplyToUserAuthorizationRequest(bool reply) { ReplyToUserAuthorizationRequest(reply, false); }
    static int32_t GetUserAuthorizationRequestMode();
};

class iPhone : public System::Object {
    MORVA_CLASS("MorvaEngine", iPhone, System::Object)
  public:
    static int32_t get_generation();  // an iPhoneGeneration value
};

// A screen resolution record; the properties read and write the fields without checks.
struct Resolution {
    MORVA_VALUE_TYPE("MorvaEngine", Resolution)
  public:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RefreshRate = 0;

    int32_t get_width() const { return m_Width; }
    void set_width(int32_t value) { m_Width = value; }
    int32_t get_height() const { return m_Height; }
    void set_height(int32_t value) { m_Height = value; }
    int32_t get_refreshRate() const { return m_RefreshRate; }
    void set_refreshRate(int32_t value) { m_RefreshRate = value; }
};

class Screen : public System::Object {
    MORVA_CLASS("MorvaEngine", Screen, System::Object)
  public:
    static int32_t get_width();
    static int32_t get_height();
    static float get_dpi();
    static ScreenOrientation get_orientation();
    static void set_showCursor(bool value);  // no cursor on this platform
    // -1 keeps the device awake; any other value lets it sleep.
    static void set_sleepTimeout(int32_t value);
};

class SystemInfo : public System::Object {
    MORVA_CLASS("MorvaEngine", SystemInfo, System::Object)
  public:
    static System::String* get_operatingSystem();
    static System::String* get_deviceModel();
    static int32_t get_processorCount();
    static int32_t get_systemMemorySize();
    static System::String* get_graphicsDeviceVersion();
    static int32_t get_graphicsShaderLevel();
    static bool get_supportsRenderTextures();
    static bool get_supportsImageEffects();
    static bool get_supports3DTextures();
    static bool get_supportsComputeShaders();
    static bool SupportsRenderTextureFormat(RenderTextureFormat format);
};

class Profiler : public System::Object {
    MORVA_CLASS("MorvaEngine", Profiler, System::Object)
  public:
    static uint32_t GetTotalAllocatedMemory();
    static uint32_t GetTotalReservedMemory();
};

// Application, iPhone, Resolution, Screen, SystemInfo, Profiler and their enumerations.
void RegisterApplicationDeviceClasses();

}  // namespace MorvaEngine
