// The headless player: starts the engine from a data folder with the null graphics device and runs
// the player loop for a number of frames on a stepped clock, printing the engine's log and one line
// per frame. Exit status 1 when the data folder is missing or cannot be read.
//
// With --switch LEVEL@FRAME the player loads another level before that frame, as a script's
// LoadLevel would, so a run covers a level switch with its unloading.
//
// Arguments with a single dash (and the values after them) are the engine's command line, stored
// for its flag queries and the managed runtime: "-batchmode", "-automated", "-fmoddebuglevel 2".
//
// With --gfx gles2 the player draws through the OpenGL ES 2.0 device on the headless GL context
// (Mesa's ES 2.0 override is set in this process before EGL starts); --gfx null (the default)
// keeps the null device.
//
//   morva-player [--data DIR] [--frames N] [--dt SECONDS] [--level N] [--switch LEVEL@FRAME]
//                [--gfx null|gles2] [-flag [value...]]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/ScriptingBindings/EngineClassList.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/UI/UIModule.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/MainGLContext.h"
#include "scripting-api/ScriptingApi.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SampleScripts.h"

namespace {

struct Options {
    std::string data = "Data";
    int frames = 10;
    double dt = 0.02;
    int level = 1;
    int switchLevel = -1;
    int switchFrame = -1;
    std::string gfx = "null";
};

// The stepped clock: frame k reads k * dt seconds.
struct SteppedClock {
    double dt = 0.02;
    long frame = 0;
};
SteppedClock s_Clock;
double ReadSteppedClock(void* userData) {
    const SteppedClock& clock = *static_cast<SteppedClock*>(userData);
    return double(clock.frame) * clock.dt;
}

// The engine's monotonic clock follows the stepped clock too: timings it prints are deterministic.
uint64_t ReadSteppedNanoseconds() { return uint64_t(ReadSteppedClock(&s_Clock) * 1e9 + 0.5); }

int Usage() {
    std::fprintf(stderr,
                 "usage: morva-player [--data DIR] [--frames N] [--dt SECONDS] [--level N] [--switch LEVEL@FRAME]"
                 " [--gfx null|gles2] [-flag [value...]]\n");
    return 2;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// The shell reads the timing record when a frame is presented, before the loop resets it.
FrameTimingRecord s_PresentedTiming = {};
void CapturePresentedTiming() { s_PresentedTiming = GetFrameTimingRecord(); }
// The GL device presents through the shell's seam: the headless display, then the timing capture.
void PresentMainDisplayAndCaptureTiming() {
    ios::PresentMainGLDisplay();
    CapturePresentedTiming();
}

// The optional modules in their order: audio, canvas UI, then the sample behaviours.
void ProvideSampleModule() {
    RegisterAudioModule();
    RegisterUIModule();
    AddModuleInitializer(RuntimeModuleEntry{&RegisterSampleBehaviourClasses, nullptr});
}

}  // namespace

// Loads a level through the preload queue and waits for it, as a script's LoadLevel would.
static bool LoadLevelNow(int index) {
    std::string levelPath, sharedPath;
    int resolved = -1;
    if (!GetLevelPaths(std::string(), index, levelPath, sharedPath, resolved)) return false;
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel(levelPath, sharedPath, resolved, PreloadLevelOperation::kLoadLevel, true);
    PreloadQueueInstance().WaitForAllOperations();
    // A level file that cannot be opened completes as a failed load.
    bool loaded = operation->IsDone() && !operation->HasFailed();
    operation->Release();
    return loaded;
}

// An engine flag: one dash and a name ("-batchmode"); "--" options are the player's own.
static bool IsEngineFlag(const char* arg) { return arg[0] == '-' && arg[1] != '-' && arg[1] != '\0'; }

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        double value = 0;
        if (IsEngineFlag(argv[i])) {
            // The engine reads its flags and their values from the stored command line.
            while (i + 1 < argc && argv[i + 1][0] != '-') ++i;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        if (arg == "--data") {
            options.data = argv[++i];
        } else if (arg == "--frames" && ParseNumber(argv[++i], value) && value >= 0 && value <= 1e9) {
            options.frames = int(value);
        } else if (arg == "--dt" && ParseNumber(argv[++i], value) && value > 0 && value <= 10) {
            options.dt = value;
        } else if (arg == "--level" && ParseNumber(argv[++i], value) && value >= 0 && value < 100000) {
            options.level = int(value);
        } else if (arg == "--gfx") {
            options.gfx = argv[++i];
            if (options.gfx != "null" && options.gfx != "gles2") return Usage();
        } else if (arg == "--switch") {
            std::string value = argv[++i];
            size_t at = value.find('@');
            double level = 0, frame = 0;
            if (at == std::string::npos || !ParseNumber(value.substr(0, at).c_str(), level) ||
                !ParseNumber(value.substr(at + 1).c_str(), frame) || level < 0 || level >= 100000 || frame < 1 ||
                frame > 1e9)
                return Usage();
            options.switchLevel = int(level);
            options.switchFrame = int(frame);
        } else {
            return Usage();
        }
    }
    if (!DirectoryExists(options.data)) {
        std::fprintf(stderr, "The data folder %s does not exist\n", options.data.c_str());
        return 1;
    }

    // Mesa reads its version override once, when EGL starts: set it before anything can start it.
    if (options.gfx == "gles2") setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);

    s_Clock.dt = options.dt;
    SetTimeManagerClock(&ReadSteppedClock, &s_Clock);
    SetMonotonicClock(&ReadSteppedNanoseconds);
    SetRuntimeModuleProvider(&ProvideSampleModule);

    PlayerInitRuntime();
    // After the runtime start and before anything reads it, as the shell's entry does.
    SetupArgv(argc, argv);
    GetPlayerSeams().deviceGeneration = &ios::DeviceGeneration;
    // The shell's graphics seams over the headless GL context (a context is made only when a GL
    // device starts).
    ios::InstallMainGLContextSeams();
    if (!IsInteractiveMode()) std::printf("command line: %s\n", IsBatchmode() ? "batch mode" : "automated");
    // The managed runtime starts between the first two start-up calls: internal calls and module
    // classes first, then the engine API and the sample assembly.
    ScriptingRegistrations registrations{};
    registrations.registerAllInternalCalls = &MorvaEngine::RegisterAllInternalCalls;
    registrations.registerModuleClasses = &RegisterModuleClasses;
    registrations.registerEngineClasses = &MorvaEngine::RegisterScriptingApiClasses;
    registrations.registerGameClasses = &Sample::RegisterSampleScriptClasses;
    if (!StartScriptingRuntime(registrations)) {
        std::fprintf(stderr, "The scripting runtime did not start\n");
        return 1;
    }
    SetEngineClassRegistration(&RegisterAllEngineClasses);
    if (!PlayerInitEngineNoGraphics(options.data, options.data + "/..")) return 1;
    if (options.gfx == "gles2") {
        GetPlayerSeams().presentFrame = &PresentMainDisplayAndCaptureTiming;
        if (!InitializeGfxDevice(kRenderingAPIOpenGLES2, 0)) {
            std::fprintf(stderr, "The OpenGL ES 2.0 device did not start\n");
            return 1;
        }
    } else {
        InstallNullGfxDevice(&CapturePresentedTiming);
    }
    if (!PlayerInitEngineGraphics()) return 1;
    PlayerStartFirstLevel();
    if (options.level > 0 && !LoadLevelNow(options.level)) {
        std::fprintf(stderr, "Level %d could not be loaded from %s\n", options.level, options.data.c_str());
        PlayerShutdown(true, true);
        return 1;
    }

    for (int frame = 1; frame <= options.frames; ++frame) {
        s_Clock.frame = frame;
        if (frame == options.switchFrame) {
            std::printf("switching to level %d\n", options.switchLevel);
            if (!LoadLevelNow(options.switchLevel)) {
                std::fprintf(stderr, "Level %d could not be loaded from %s\n", options.switchLevel,
                             options.data.c_str());
                PlayerShutdown(true, true);
                return 1;
            }
        }
        SampleBehaviour::s_UpdateCalls = 0;
        Sample::Spinner::s_UpdateCalls = 0;
        Sample::Spinner::s_StartCalls = 0;
        PlayerLoop();
        const TimeManager* time = GetTimeManagerPtr();
        std::printf("frame %d time %.3f fixed %d behaviours %lld scripts %lld started %lld\n", frame,
                    time ? time->GetCurTime() : 0.0, s_PresentedTiming.fixedStepCount,
                    static_cast<long long>(SampleBehaviour::s_UpdateCalls),
                    static_cast<long long>(Sample::Spinner::s_UpdateCalls),
                    static_cast<long long>(Sample::Spinner::s_StartCalls));
    }
    std::fflush(stdout);
    PlayerShutdown(true, true);
    DestroyGfxDevice();
    PlayerCleanupAtExit();
    return 0;
}
