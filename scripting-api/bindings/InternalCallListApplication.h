#pragma once
// Internal calls of the application and device family: Application, iPhone, Screen, SystemInfo and
// Profiler. Included by InternalCallList.h.

#include <cstdint>

namespace System {
class String;
}
namespace MorvaEngine {
class AsyncOperation;
}

#define MORVA_INTERNAL_CALLS_APPLICATION(X)                                                                            \
    /* Application: the player's state, levels, folders and platform services. */                                      \
    X(Application_Quit, "MorvaEngine.Application::Quit()", Bound, void())                                              \
    X(Application_get_loadedLevel, "MorvaEngine.Application::get_loadedLevel()", Bound, int32_t())                     \
    X(Application_get_loadedLevelName, "MorvaEngine.Application::get_loadedLevelName()", Bound, System::String*())     \
    X(Application_LoadLevelAsync,                                                                                      \
      "MorvaEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)", Bound,      \
      MorvaEngine::AsyncOperation*(System::String*, int32_t, int32_t, int32_t))                                        \
    X(Application_get_isLoadingLevel, "MorvaEngine.Application::get_isLoadingLevel()", Bound, int32_t())               \
    X(Application_get_levelCount, "MorvaEngine.Application::get_levelCount()", Bound, int32_t())                       \
    X(Application_get_isPlaying, "MorvaEngine.Application::get_isPlaying()", Bound, int32_t())                         \
    X(Application_get_isEditor, "MorvaEngine.Application::get_isEditor()", Bound, int32_t())                           \
    X(Application_get_platform, "MorvaEngine.Application::get_platform()", Bound, int32_t())                           \
    X(Application_CaptureScreenshot, "MorvaEngine.Application::CaptureScreenshot(System.String,System.Int32)", Bound,  \
      void(System::String*, int32_t))                                                                                  \
    X(Application_set_runInBackground, "MorvaEngine.Application::set_runInBackground(System.Boolean)", Bound,          \
      void(int32_t))                                                                                                   \
    X(Application_get_dataPath, "MorvaEngine.Application::get_dataPath()", Bound, System::String*())                   \
    X(Application_get_streamingAssetsPath, "MorvaEngine.Application::get_streamingAssetsPath()", Bound,                \
      System::String*())                                                                                               \
    X(Application_get_persistentDataPath, "MorvaEngine.Application::get_persistentDataPath()", Bound,                  \
      System::String*())                                                                                               \
    X(Application_get_morvaVersion, "MorvaEngine.Application::get_morvaVersion()", Bound, System::String*())           \
    X(Application_OpenURL, "MorvaEngine.Application::OpenURL(System.String)", Bound, void(System::String*))            \
    X(Application_set_targetFrameRate, "MorvaEngine.Application::set_targetFrameRate(System.Int32)", Bound,            \
      void(int32_t))                                                                                                   \
    X(Application_get_systemLanguage, "MorvaEngine.Application::get_systemLanguage()", Bound, int32_t())               \
    X(Application_get_internetReachability, "MorvaEngine.Application::get_internetReachability()", Bound, int32_t())   \
    X(Application_ReplyToUserAuthorizationRequest,                                                                     \
      "MorvaEngine.Application::ReplyToUserAuthorizationRequest(System.Boolean,System.Boolean)", Bound,                \
      void(int32_t, int32_t))                                                                                          \
    X(Application_GetUserAuthorizationRequestMode_Internal,                                                            \
      "MorvaEngine.Application::GetUserAuthorizationRequestMode_Internal()", Bound, int32_t())                         \
    X(Application_SetLogCallbackDefined,                                                                               \
      "MorvaEngine.Application::SetLogCallbackDefined(System.Boolean,System.Boolean)", Bound, void(int32_t, int32_t))  \
    /* iPhone: the device generation. */                                                                               \
    X(iPhone_get_generation, "MorvaEngine.iPhone::get_generation()", Bound, int32_t())                                 \
    /* Screen: the shell's screen manager. */                                                                          \
    X(Screen_get_width, "MorvaEngine.Screen::get_width()", Bound, int32_t())                                           \
    X(Screen_get_height, "MorvaEngine.Screen::get_height()", Bound, int32_t())                                         \
    X(Screen_get_dpi, "MorvaEngine.Screen::get_dpi()", Bound, float())                                                 \
    X(Screen_get_orientation, "MorvaEngine.Screen::get_orientation()", Bound, int32_t())                               \
    X(Screen_set_showCursor, "MorvaEngine.Screen::set_showCursor(System.Boolean)", Bound, void(int32_t))               \
    X(Screen_set_sleepTimeout, "MorvaEngine.Screen::set_sleepTimeout(System.Int32)", Bound, void(int32_t))             \
    /* SystemInfo: device facts (the graphics ones wait for the device's capabilities). */                             \
    X(SystemInfo_get_operatingSystem, "MorvaEngine.SystemInfo::get_operatingSystem()", Bound, System::String*())       \
    X(SystemInfo_get_deviceModel, "MorvaEngine.SystemInfo::get_deviceModel()", Bound, System::String*())               \
    X(SystemInfo_get_processorCount, "MorvaEngine.SystemInfo::get_processorCount()", Bound, int32_t())                 \
    X(SystemInfo_get_systemMemorySize, "MorvaEngine.SystemInfo::get_systemMemorySize()", Bound, int32_t())             \
    X(SystemInfo_get_graphicsDeviceVersion, "MorvaEngine.SystemInfo::get_graphicsDeviceVersion()", Bound,              \
      System::String*())                                                                                               \
    X(SystemInfo_get_graphicsShaderLevel, "MorvaEngine.SystemInfo::get_graphicsShaderLevel()", Bound, int32_t())       \
    X(SystemInfo_get_supportsRenderTextures, "MorvaEngine.SystemInfo::get_supportsRenderTextures()", Bound, int32_t()) \
    X(SystemInfo_get_supportsImageEffects, "MorvaEngine.SystemInfo::get_supportsImageEffects()", Bound, int32_t())     \
    X(SystemInfo_get_supports3DTextures, "MorvaEngine.SystemInfo::get_supports3DTextures()", Bound, int32_t())         \
    X(SystemInfo_get_supportsComputeShaders, "MorvaEngine.SystemInfo::get_supportsComputeShaders()", Bound, int32_t()) \
    X(SystemInfo_SupportsRenderTextureFormat,                                                                          \
      "MorvaEngine.SystemInfo::SupportsRenderTextureFormat(MorvaEngine.RenderTextureFormat)", Bound, int32_t(int32_t)) \
    /* Profiler: the memory manager's totals. */                                                                       \
    X(Profiler_GetTotalAllocatedMemory, "MorvaEngine.Profiler::GetTotalAllocatedMemory()", Bound, uint32_t())          \
    X(Profiler_GetTotalReservedMemory, "MorvaEngine.Profiler::GetTotalReservedMemory()", Bound, uint32_t())
