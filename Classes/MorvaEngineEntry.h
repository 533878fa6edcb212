#pragma once
// The engine-side entry points of the shell: the controller's only way into the engine (start-up,
// pause, focus, shutdown, frames, notifications), and the calls the engine makes back into the shell
// (present, frame-rate change, input polling). The controller calls them through
// GetMorvaEngineEntryPoints(), which tests replace with recording functions.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Player/Player.h"

namespace ios {
class PlistValue;
struct ErrorRecord;
}  // namespace ios

// What callbackPresent: receives: the player's frame-phase timings and the device's frame counters.
struct MorvaFrameStats {
    FrameTimingRecord timing;
    int32_t drawCalls;
    int32_t batches;
    int32_t triangles;
    int32_t vertices;
};

struct MorvaEngineEntryPoints {
    bool (*bootEngineNoGfx)(const std::string& applicationPath);  // ends the process on failure
    bool (*bootEngineGfx)();                                      // ends the process on failure
    void (*loadFirstLevel)();
    void (*shutdown)();
    void (*setFocus)(bool focused);
    void (*setPause)(bool paused);
    bool (*isPaused)();
    void (*stepPlayerLoop)();     // one step whatever the pause state
    void (*advancePlayerLoop)();  // one step while running; the quit path
    // Creates the graphics device for the selected API; the player installs the null device here.
    bool (*initializeGfxDevice)(int renderingAPI);
    void (*onLocalNotification)(const ios::PlistValue& notification);
    void (*onRemoteNotification)(const ios::PlistValue& payload);
    void (*onRemoteNotificationToken)(const std::vector<uint8_t>& token);
    void (*onRemoteNotificationError)(const ios::ErrorRecord& error);
};
MorvaEngineEntryPoints& GetMorvaEngineEntryPoints();
// The real entry points.
MorvaEngineEntryPoints MorvaDefaultEngineEntryPoints();

bool MorvaBootRuntime(int argc, char** argv);
bool MorvaBootEngineNoGfx(const std::string& applicationPath);
bool MorvaBootEngineGfx();
void MorvaLoadFirstLevel();
void MorvaShutdown();
void MorvaSetFocus(bool focused);
void MorvaSetPause(bool paused);
bool MorvaIsPaused();
void MorvaStepPlayerLoop();
void MorvaAdvancePlayerLoop();
void MorvaOnLocalNotification(const ios::PlistValue& notification);
void MorvaOnRemoteNotification(const ios::PlistValue& payload);
void MorvaOnRemoteNotificationToken(const std::vector<uint8_t>& token);
void MorvaOnRemoteNotificationError(const ios::ErrorRecord& error);

// The scripting runtime's registrations main passes (the program's image list).
struct ScriptingRegistrations;
void SetMorvaScriptingRegistrations(const ScriptingRegistrations& registrations);
// InitializeScriptingRuntime: internal calls, module classes, root domain; false when it did not start.
bool InitializeScriptingRuntime();

// The build's feature set: gyroscope and device-motion updates (the sensors read it).
void SetMorvaGyroscopeEnabled(bool enabled);
bool IsMorvaGyroscopeEnabled();

// One frame (the display-link tick's, or a forced one while paused).
void MorvaRunFrame(bool forced);
inline void MorvaRepaintNow() { MorvaRunFrame(false); }
inline void MorvaRepaintIgnoringPause() { MorvaRunFrame(true); }
// Frames run through MorvaRunFrame so far.
uint64_t MorvaRunFrameCount();

// The engine's calls into the shell.
void MorvaPollInput();
void PresentFrameViaAppController();
void MorvaNotifyGfxInited();
void MorvaNotifyPresent(const MorvaFrameStats* stats);
void MorvaNotifyFramerateChange(int framesPerSecond);
int MorvaSelectedRenderingAPI();
// The rendering globals the probes write: the GLES probe's context (the main display's GL context
// here), the Metal framework bundle and device (opaque; null unless the Metal probe succeeded). The
// Metal command queue belongs to the main display's surface record, which the display layer makes.
const void* MorvaGetEAGLContext();
const void* MorvaGetMetalBundle();
const void* GetMetalDevice();
const void* MorvaGetMetalCommandQueue();
void MorvaSetSelectedRenderingAPI(int api);  // written once by selectRenderingAPI
// The engine's target frame rate, 30 when 0 or negative, at most 60.
int MorvaGetTargetFrameRate();
// The display-link interval at creation and on a change of the target frame rate.
int32_t MorvaDisplayLinkIntervalAtCreation(int framesPerSecond);
int32_t MorvaDisplayLinkIntervalForChange(int framesPerSecond);
// targetIOSGraphics of the player settings: -1 (automatic) or at least the API.
bool MorvaIsRenderingAPIAllowed(int api);

// Installs the shell's player seams: present, frame-rate change, both preference seams, plug-in
// message delivery.
void InstallMorvaShellSeams();

// The native plug-ins' messages, delivered once a frame (the player loop's seam).
class SendMessageQueue;
void DeliverQueuedMessages(SendMessageQueue& queue);
void DeliverPluginMessages();
