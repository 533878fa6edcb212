// The rendering half of the application controller: the API choice at launch, the display link that
// runs one engine frame per tick on the main queue, and the engine's three rendering callbacks.

#include <cmath>

#include "Classes/MetalHelper.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaShellHooks.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/Application.h"
#include "platform/ios/MainGLContext.h"
#include "platform/ios/Screen.h"

namespace {
int s_SelectedRenderingAPI = apiNone;
// Kept apart from the number because a selection in which no probe succeeds still counts as made:
// the API stays apiNone, and renderingAPI() returns 0 without recording an assertion failure.
bool s_RenderingAPISelected = false;

// The probes' results; the tokens stand for the framework bundle and device objects.
const int kMetalBundleToken = 0;
// The value 0 of the two tokens is never read. Only their addresses are handed out, and as two
// separate objects they give two different non-null pointers.
const int kMetalDeviceToken = 0;
bool s_MetalBundleLoaded = false;
bool s_MetalDeviceMade = false;
bool s_EAGLContextMade = false;

// Works in two steps, framework bundle first, then device. When the device cannot be made the
// bundle is unloaded and its flag cleared, so MorvaGetMetalBundle() answers null again before the
// OpenGL ES probes run. The shell's Metal services are installed only once a device exists.
bool ProbeMetal() {
    s_MetalBundleLoaded = ios::LoadMetalFrameworkBundle();
    if (!s_MetalBundleLoaded) return false;
    s_MetalDeviceMade = ios::CreateMetalSystemDefaultDevice();
    if (s_MetalDeviceMade) {
        InstallMetalShellServices();
        return true;
    }
    ios::UnloadMetalFrameworkBundle();
    s_MetalBundleLoaded = false;
    return false;
}

bool ProbeGLES(int api) {
    // A later probe's context replaces an earlier one.
    s_EAGLContextMade = ios::CreateEAGLContext(api);
    return s_EAGLContextMade;
}
}  // namespace

int MorvaSelectedRenderingAPI() { return s_SelectedRenderingAPI; }

// The result tells whether a context exists and is not an EAGL context itself: it is the address
// of the main GL display or of the flag above. It also changes once the main GL context appears,
// so callers should test it for null and not keep it for comparison.
const void* MorvaGetEAGLContext() {
    if (!s_EAGLContextMade) return nullptr;
    // In the switch mode no GL context exists: the probe's answer stands for one.
    return ios::HasMainGLContext() ? static_cast<const void*>(&ios::GetMainGLDisplay())
                                   : static_cast<const void*>(&s_EAGLContextMade);
}
const void* MorvaGetMetalBundle() { return s_MetalBundleLoaded ? &kMetalBundleToken : nullptr; }
const void* GetMetalDevice() { return s_MetalDeviceMade ? &kMetalDeviceToken : nullptr; }
const void* MorvaGetMetalCommandQueue() { return MorvaMainDisplayMetalCommandQueue(); }
// Sets the choice without probing. Any number but apiNone makes a later selectRenderingAPI()
// record the assertion failure; apiNone opens the selection again and clears the probe flags, so
// the bundle, device and EAGL getters answer null.
void MorvaSetSelectedRenderingAPI(int api) {
    s_SelectedRenderingAPI = api;
    s_RenderingAPISelected = api != apiNone;
    if (api == apiNone) s_MetalBundleLoaded = s_MetalDeviceMade = s_EAGLContextMade = false;
}

// The setting is an upper limit, and -1 or absent settings mean no limit. With a target of 3,
// OpenGL ES 3 (3 >= 3) and 2 (3 >= 2) pass, while Metal (3 >= 4) does not.
bool MorvaIsRenderingAPIAllowed(int api) {
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const int target = settings ? settings->targetIOSGraphics : -1;
    return target == -1 || target >= api;
}

void MorvaAppController::selectRenderingAPI() {
    if (s_RenderingAPISelected) {
        ios::RecordAssertionFailure(kAppControllerRenderingSourcePath,
                                    "[MorvaAppController selectRenderingApi] called twice");
        return;
    }
    s_RenderingAPISelected = true;
    struct Candidate {
        int api;
        bool versionHolds;
    };
    // The order is the preference, since the loop ends at the first probe that succeeds. On a 7.x
    // system without a limit, Metal is skipped unprobed, OpenGL ES 3 is tried, and OpenGL ES 2
    // only if that fails.
    const Candidate candidates[] = {{apiMetal, _ios80orNewer}, {apiOpenGLES3, _ios70orNewer}, {apiOpenGLES2, true}};
    for (const Candidate& candidate : candidates) {
        if (!candidate.versionHolds || !MorvaIsRenderingAPIAllowed(candidate.api)) continue;
        const bool probed = candidate.api == apiMetal ? ProbeMetal() : ProbeGLES(candidate.api);
        if (probed) {
            s_SelectedRenderingAPI = candidate.api;
            return;
        }
    }
}

int MorvaAppController::renderingAPI() const {
    if (!s_RenderingAPISelected) {
        ios::RecordAssertionFailure(
            kAppControllerRenderingSourcePath,
            "[MorvaAppController renderingAPI] called before [MorvaAppController selectRenderingApi]");
        return 0;
    }
    return s_SelectedRenderingAPI;
}

// --- Display link ----------------------------------------------------------------------------------

int MorvaGetTargetFrameRate() {
    // Keeps the rate within 1 to 60: 0 or -1 becomes 30, 45 stays 45 and 120 becomes 60.
    int fps = GetTargetFrameRate();
    if (fps <= 0) fps = 30;
    return fps > 60 ? 60 : fps;
}

int32_t MorvaDisplayLinkIntervalAtCreation(int framesPerSecond) {
    return ios::DisplayLinkIntervalAtCreation(framesPerSecond);
}
int32_t MorvaDisplayLinkIntervalForChange(int framesPerSecond) {
    return ios::DisplayLinkIntervalForChange(framesPerSecond);
}

// The callback holds a plain this pointer, so the controller has to outlive the link's ticks.
void MorvaAppController::createDisplayLink() {
    m_DisplayLink = ios::GetMainRunLoop().AddDisplayLink([this] { repaintDisplayLink(); });
    ios::SetMainDisplayLink(m_DisplayLink);
    ios::CreateDisplayLink(MorvaGetTargetFrameRate());
    if (ios::DisplayLinkFrameInterval() < 1)
        ios::RecordAssertionFailure(kAppControllerRenderingSourcePath, "animationFrameInterval >= 1");
}
void MorvaAppController::repaintDisplayLink() {
    // One frame at a time: the link waits while its frame is queued on the main queue.
    ios::DisplayLink* link = m_DisplayLink;
    if (link) link->SetPaused(true);
    // The activity check runs when the block does, not at the tick, so a shell that went inactive
    // in between skips the frame. The link is resumed either way, or no further tick would come.
    // The block uses the link it paused, even if m_DisplayLink has changed since.
    ios::GetMainRunLoop().DispatchMainAsync([this, link] {
        if (!IsMorvaShellInactive()) repaint();
        if (link) link->SetPaused(false);
    });
}

// The orientation and surface hooks run even while the engine is paused; only the frame is left
// out. They come first so that the frame draws on a surface already brought up to date.
void MorvaAppController::repaint() {
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    CallMorvaShellHook(hooks.checkOrientationRequest, *this);
    CallMorvaShellHook(hooks.recreateSurfaceIfNeeded, *this);
    if (!GetMorvaEngineEntryPoints().isPaused()) MorvaRunFrame(false);
}

// --- Engine callbacks ------------------------------------------------------------------------------

void MorvaAppController::callbackGfxInited() {
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    CallMorvaShellHook(hooks.initRenderingForAPI, MorvaSelectedRenderingAPI());
    // Set before the subclass hook, which can therefore rely on IsRenderingInitialized(). The hook
    // in turn precedes the plug-in call, so a render delegate attached there still receives
    // mainDisplayInited:.
    m_RenderingInitialized = true;
    shouldAttachRenderDelegate();
    CallRenderPluginWithArgument("mainDisplayInited:", hooks.mainDisplaySurface ? hooks.mainDisplaySurface() : nullptr);
    CallMorvaShellHook(hooks.recreateSurface, *this);
    CallMorvaShellHook(hooks.allowScreenshot);
}

// By this point the frame has been run; returning early only keeps it off the screen.
void MorvaAppController::callbackPresent(const MorvaFrameStats*) {
    if (IsMorvaShellInactive() || IsMorvaPresentSuppressed()) return;
    CallMorvaShellHook(GetMorvaShellHooks().presentDisplays);
}

void MorvaAppController::callbackFramerateChange(int framesPerSecond) {
    ios::DisplayLinkFramerateChange(framesPerSecond);
}

void MorvaNotifyGfxInited() {
    if (MorvaAppController* controller = GetAppController()) controller->callbackGfxInited();
}
void MorvaNotifyPresent(const MorvaFrameStats* stats) {
    if (MorvaAppController* controller = GetAppController()) controller->callbackPresent(stats);
}
void MorvaNotifyFramerateChange(int framesPerSecond) {
    if (MorvaAppController* controller = GetAppController()) controller->callbackFramerateChange(framesPerSecond);
}
