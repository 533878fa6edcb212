#pragma once
// The ledger of pending hooks: every place where built engine code hands work to a module that does
// not exist yet. Each entry says what waits, where its caller sits, and which module fills it. The
// caller stays in place and either reports once that the work was skipped (ReportPendingHook) or
// does nothing, as documented here; it never pretends the work was done.
//
// To fill a hook: build the module, make the caller call it, and delete the entry's line below
// (the compiler then points at every caller that still names it). A module that is only present in
// some runs (installed at start-up) marks its hook filled at run time with FillPendingHook instead.
//
// The sibling list for internal calls is scripting-api/bindings/InternalCallManifest.cpp.

#include <cstdint>
#include <span>
#include <string>

// X(identifier, what waits, where its caller is, which module fills it)
#define MORVA_PENDING_HOOKS(X)                                                                                        \
    /* Rendering. */                                                                                                  \
    X(ShaderGrabTextures, "grab passes: the current camera's size, rectangle and projection (the pool's half is in)", \
      "Runtime/Shaders/runtime/IntShader.cpp: Pass::ApplyGrabPass (reports; grabs and binds nothing)",                \
      "cameras (MorvaGraphics, Runtime/Camera: GetRenderTextureGrabPassServices, getCurrentCamera added, "            \
      "SetGrabPassServices)")                                                                                         \
    X(CameraNeighbourSteps, "canvases prepared for a camera's on-demand render",                                      \
      "Runtime/Camera/Camera.cpp: StandaloneRender (the step is left out)",                                           \
      "canvases (MorvaUI): SetCameraSceneHooks, keeping the record's other entries")                                  \
    /* Audio. */                                                                                                      \
    X(AudioModuleSlot, "the IAudio module slot", "Runtime/Core/Objects/ModuleInterfaces.cpp: GetIAudio (null)",       \
      "audio (MorvaAudio, Runtime/Audio: RegisterAudioModule)")                                                       \
    /* Physics. */                                                                                                    \
    X(PhysicsModuleSlot, "the IPhysics module slot", "Runtime/Core/Objects/ModuleInterfaces.cpp: GetIPhysics (null)", \
      "physics (MorvaPhysics, Runtime/Physics)")                                                                      \
    X(RaycastModuleSlot, "the IRaycast module slot", "Runtime/Core/Objects/ModuleInterfaces.cpp: GetIRaycast (null)", \
      "physics (MorvaPhysics, Runtime/Physics)")                                                                      \
    X(CharacterControllerManager, "the character-controller manager created at physics start-up",                     \
      "Runtime/Physics/PhysicsManager.cpp: PhysicsManager::InitializeClass (none created)",                           \
      "character controller (MorvaPhysics, Runtime/Physics)")                                                         \
    /* Animation. */                                                                                                  \
    X(AnimationStateNetworkSlot, "the AnimationStateNetworkProvider module slot",                                     \
      "Runtime/Core/Objects/ModuleInterfaces.cpp: GetAnimationStateNetworkProvider (null)",                           \
      "legacy animation (MorvaAnimation, Runtime/Animation)")                                                         \
    /* Terrain, navigation and UI. */                                                                                 \
    X(CanvasCameraServices,                                                                                           \
      "camera queries of camera-space canvases and their batches handed to cameras as intermediate renderers",        \
      "Runtime/UI/CanvasDrawing.cpp: SubmitCanvasBatch; Canvas.cpp: GetRootCamera (no camera resolves)",              \
      "cameras (MorvaGraphics, Runtime/Camera: UI::SetCanvasCameraServices)")                                         \
    /* Game client. */                                                                                                \
    /* Battle. */                                                                                                     \
    X(ShellCameraCapture, "camera enumeration and the capture controller behind WebCamTexture",                       \
      "Runtime/Textures/WebCamTexture.cpp: GetWebCamDevices, WebCamTexture::CreateCapture (no cameras, no capture)",  \
      "application shell camera capture (Classes/CameraCapture.cpp: InstallMorvaCameraCapture fills "                 \
      "GetCameraCaptureServices at launch and marks this hook filled)")

enum class PendingHook : int32_t {
#define MORVA_PENDING_HOOK_ENUM(id, waiting, caller, filledBy) id,
    MORVA_PENDING_HOOKS(MORVA_PENDING_HOOK_ENUM)
#undef MORVA_PENDING_HOOK_ENUM
        kCount
};

struct PendingHookEntry {
    PendingHook hook;
    const char* name;      // the identifier, for printouts
    const char* waiting;   // what waits
    const char* caller;    // where the caller that skips the work sits
    const char* filledBy;  // the module that fills it
};

// Every entry of the ledger, in declaration order.
std::span<const PendingHookEntry> GetPendingHookLedger();
const PendingHookEntry& GetPendingHookEntry(PendingHook hook);
// The number of entries in the ledger (what CI prints).
int32_t CountPendingHooks();

// True until a module marks the hook filled in this run.
bool IsPendingHook(PendingHook hook);
// A module whose presence is decided at run time marks its hook filled when it installs itself.
void FillPendingHook(PendingHook hook);

// Reports once per run, as a warning, that the hook's work was skipped: "<waiting> skipped: waits
// for <filledBy>". Nothing when the hook was filled. Returns true when the hook is still pending.
bool ReportPendingHook(PendingHook hook);

// One line per entry: "name: waiting | caller: ... | filled by: ...", then the count line.
std::string FormatPendingHookLedger();

// Tests only: forget run-time fills and the once-per-run reports.
void ResetPendingHooksForTests();
