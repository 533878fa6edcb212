// The player: the application shell run headless on an application bundle (a folder holding
// Info.plist and Data/, with Data/Managed/). The display link is fired by a stepped frame clock (or
// the real 60 Hz one), one engine frame per tick; a headless controller prints one line per frame,
// and after the frames asked for the application resigns, goes to the background and terminates.
// kPlayerUsage below lists the options (`morva-player --help`); a bad one is named, with status 2.
//
// --gfx gles3 (the default) draws through the OpenGL ES 3.0 device on the headless GL context;
// --gfx gles2 through the OpenGL ES 2.0 device (Mesa's ES 2.0 override is set in this process first,
// so the ES 3 probe fails and the shell falls back to ES 2); --gfx null keeps the null device. Arguments with a single
// dash (and the values after them) are the engine's command line ("-batchmode", "-automated", "-fmoddebuglevel 2").
// --capture saves the frames it lists and --capture-every every K-th frame as PNG files (frame-0001.png ...) through
// the shell's screen capture into --capture-dir (build/frames beside the player's build folder); --capture-screens
// saves one picture each time a new screen or popup has settled (the scene manager's screen has changed, then nothing
// has moved for a second: no level loading, the loading indicator down, no popup screen moving, no story fading; a new
// common popup once it has opened), named after it in order ("03-MyPage.png", "04-MyPage-popup.png"), and at the end
// a contact sheet of them all ("contact-sheet.png", Classes/ContactSheet.h) beside them. Each frame line ends with
// the draw calls and triangles the device counted for the frame. --touches plays a touch script
// (tools/sample-behaviours/TouchScript.h) frame by frame, as the system would deliver the fingers; --play carries out
// a play (tools/sample-behaviours/PlayScript.h), printing each step as it acts, and the run ends with it (status 1
// when a step could not be carried out, naming its line and what was on screen). With MORVA_SAMPLE_ROUTE set (run.sh
// --route) the run ends when the route's finger has done its work, or with status 1 when it cannot go on or its
// budget (MORVA_SAMPLE_ROUTE_FRAMES frames, and as many 60ths of a wall second) has passed; --frames caps it instead.
// --log FILE sends everything the run prints (the engine's log, the frame lines, the errors) into FILE and leaves the
// console to the run at the player's level: a line per screen entered and per popup, per request and its answer's
// status, per battle started and finished with its result, the play's steps and the fingers' progress, and at the
// end a summary (tools/sample-behaviours/RunReport.h): the screens, battles and requests, the frames and the game
// time beside the wall time, the pictures, and the log's counts of its lines marked as errors and warnings (the log
// marks them, and says a repeated one once). A failed run's last lines say why and name the log's line that says it.
// A play (or --capture-screens, or --strict-screens on a route) checks each settled screen and popup as a player would
// read it (tools/sample-behaviours/ScreenCheck.h), and a play the screen at each of its capture steps, its next step
// waiting for the check's second look: each finding still there a quarter of a second later is printed ("screen check:
// SCREEN: PATH: RULE (DETAIL)", a capture step's under its picture's name) and the run ends with their count;
// --strict-screens ends the run with status 1 when there is any.
// --window plays in a desktop window (platform/desktop/) instead of headless: --size is the window's size in points,
// the game's screen follows the window when it is resized, the real clock paces the frames (presented with vertical
// sync where the display has it), the pointer, a touchscreen, the keyboard and game controllers are the device's,
// and the run lasts until the window is closed (or --frames); without a display it ends at once with status 1.
// --mute keeps a window run silent (headless runs never open an output device).
// One player plays on a device at a time: the player holds the device's lock (player.lock in its preferences folder,
// $HOME/.morva or MORVA_USER_DEFAULTS's) while it runs, and a second player on that device ends at once with status 1,
// naming the device. A frame that takes over 10 s of wall time (MORVA_LONG_FRAME_SECONDS) is said ("long frame: ...").
// Exit status 1 when the bundle is missing or cannot be read, and when an exception escaped the game's code.
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/ContactSheet.h"
#include "Classes/DeviceIdentity.h"
#include "Classes/DisplayManager.h"
#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaShellHooks.h"
#include "Classes/MorvaView.h"
#include "Classes/Screenshot.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/SeamLedger.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/logging/Logger.h"
#include "platform/audio/AudioKit.h"
#include "platform/audio/MixMeasure.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/ios/Application.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemFontFolders.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/TouchInput.h"
#include "platform/ios/Views.h"
#include "platform/ios/WWW.h"
#include "platform/managed/net/HttpTransfer.h"
#include "plugins/ios/QMPCore.h"
#include "plugins/ios/shell/NativePlugins.h"
#include "plugins/ios/shell/VantorClientPlugin.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/PlayDriver.h"
#include "tools/sample-behaviours/PlayTimings.h"
#include "tools/sample-behaviours/RunReport.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SamplePlayerSetup.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-behaviours/ScreenWalk.h"
#include "tools/sample-behaviours/TouchScript.h"
#include "tools/sample-data/SampleDataCommon.h"

namespace {

// The stepped clock's wait: a frame whose only wait is on work off the main thread (the loading thread's read, a
// request's answer) waits for it, at most the rest of the refresh period, as a display's refresh would hold it.
void WaitForWorkOffTheMainThread(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto left = [&] { return std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count(); };
    WaitForLoadingThreadHandOver(seconds);
    managed::net::WaitWhileTransfersAwaited(left());
    WaitForWebRequests(left());
}

// The software rasteriser's threads on a machine of more processors than this (main below).
constexpr long kSoftwareRasteriserThreads = 4;

struct PlayerOptions {
    std::string data;
    int frames = 10;
    double dt = 1.0 / 60.0;
    bool realTime = false;
    int level = 1;
    std::string levelName;  // --level by name: resolved once mainData has loaded
    bool framesGiven = false;
    std::string touches;  // a touch script standing in for the player's fingers
    std::string play;     // a play: a person's steps, carried out as the game lets them
    int switchLevel = -1;
    int switchFrame = -1;
    std::string gfx = "gles3";
    int width = 960;
    int height = 640;
    std::vector<int> captureFrames;  // sorted, without repeats
    int captureEvery = 0;
    bool captureScreens = false;  // a picture of each screen and popup once it has settled
    std::string captureDir;
    std::string systemFonts;  // the device's system font folder; empty: none
    bool logSummary = false;
    bool listSeams = false;
    std::string log;             // the file the run's whole output goes to; empty: the output itself
    bool traceBodies = false;    // each animator's and rigid body's place after each frame line
    bool strictScreens = false;  // a screen check's finding fails the run
    bool window = false;         // a desktop window instead of headless
    bool mute = false;           // a window run without sound
    std::string audioCapture;    // the mix into this float WAV file, in step with the frame clock; empty: none
    bool verbose = false;        // the GL extension list among the start-up lines
    bool help = false;
};
PlayerOptions s_Options;

// The run's console: the output and errors themselves, or with --log the ones the player was started with, while
// the output and errors go to the log file.
FILE* s_Console = stdout;
FILE* s_ConsoleErrors = stderr;
// The run at the player's level (RunReport.h) is told; with --log the log file gets each line too, in its place.
bool s_Reporting = false;

void Say(const std::string& line);
void SayError(const std::string& line);

// The mix capture (--audio-capture): the frames written so far, the file and the marks beside it.
struct AudioCaptureRun {
    AudioKit::MixWavWriter wav;
    std::FILE* marks = nullptr;
    int sampleRate = 48000;
    std::vector<float> block;
    bool story = false;
};
AudioCaptureRun* s_AudioCapture = nullptr;

void MarkAudioCapture(const std::string& line) {
    if (s_AudioCapture == nullptr || s_AudioCapture->marks == nullptr) return;
    std::fprintf(s_AudioCapture->marks, "%.3f\t%s\n",
                 double(s_AudioCapture->wav.FramesWritten()) / s_AudioCapture->sampleRate, line.c_str());
}

// The mix up to the frame clock's time (a frame's share of it), added to the file.
void CaptureAudioTurn() {
    if (s_AudioCapture == nullptr) return;
    AudioCaptureRun& c = *s_AudioCapture;
    // The stories' stretches are marked too: they play over a screen that stays the same.
    const bool story = Sample::PlayStoryPlays();
    if (story != c.story) MarkAudioCapture(story ? "story: begins" : "story: ends");
    c.story = story;
    const double now = std::max(0.0, ios::GetFrameClock().Now());
    const uint64_t due = uint64_t(std::llround(now * c.sampleRate));
    while (c.wav.IsOpen() && c.wav.FramesWritten() < due) {
        const unsigned frames = unsigned(std::min<uint64_t>(due - c.wav.FramesWritten(), 4096));
        c.block.resize(size_t(frames) * 2);
        AudioKit::CaptureMix(frames, c.block.data());
        if (!c.wav.Append(c.block.data(), frames)) {
            SayError("morva-player: the audio capture stopped: " + s_Options.audioCapture + " cannot be written (" +
                     std::strerror(errno) + ")");
            c.wav.Close();
        }
    }
}

void EndAudioCapture() {
    if (s_AudioCapture == nullptr) return;
    AudioCaptureRun& c = *s_AudioCapture;
    const double seconds = double(c.wav.FramesWritten()) / c.sampleRate;
    if (c.marks != nullptr) std::fclose(c.marks);
    c.marks = nullptr;
    const bool written = c.wav.Close();
    s_AudioCapture = nullptr;
    char line[64];
    std::snprintf(line, sizeof(line), "%.1f s", seconds);
    if (written)
        Say("audio capture: " + std::string(line) + " into " + s_Options.audioCapture);
    else
        SayError("morva-player: the audio capture " + s_Options.audioCapture + " is incomplete");
}

void Say(const std::string& line) {
    MarkAudioCapture(line);
    std::fprintf(s_Console, "%s\n", line.c_str());
    std::fflush(s_Console);
    if (s_Console != stdout) std::printf("%s\n", line.c_str());
}

void SayError(const std::string& line) {
    std::fprintf(s_ConsoleErrors, "%s\n", line.c_str());
    std::fflush(s_ConsoleErrors);
    if (s_ConsoleErrors != stderr) std::fprintf(stderr, "%s\n", line.c_str());
}

// A line for the console alone (a finger's progress, which its log line already holds).
void SayOnConsole(const std::string& line) {
    if (s_Console == stdout) return;
    std::fprintf(s_Console, "%s\n", line.c_str());
    std::fflush(s_Console);
}

// The device log's lines join the marked console: the game logger's reports ("[date][Error][caller]...") are marked
// and counted by the level they name, as the engine's own errors and warnings are. A report is printed without its
// wall-clock date, which the stepped clock's log has no use for and which would keep a repeated line from being said
// once.
void WriteDeviceLogLine(const char* line) {
    const Pinwale::LogLevel level = Pinwale::LevelOfReportLine(line);
    const char* text = level == Pinwale::LogLevel::Off ? line : std::strchr(line, ']') + 1;
    switch (level) {
        case Pinwale::LogLevel::Error:
        case Pinwale::LogLevel::Fatal:
            PrintConsoleError("%s\n", text);
            break;
        case Pinwale::LogLevel::Warn:
            PrintConsoleWarning("%s\n", text);
            break;
        default:
            PrintToConsole("%s\n", text);
            break;
    }
}

// Lines in the log file so far: the number of the line written last.
size_t LogLinesSoFar() {
    std::fflush(stdout);
    std::fflush(stderr);
    FILE* file = std::fopen(s_Options.log.c_str(), "rb");
    if (file == nullptr) return 0;
    size_t lines = 0;
    char buffer[65536];
    for (size_t read; (read = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
        lines += size_t(std::count(buffer, buffer + read, '\n'));
    std::fclose(file);
    return lines;
}

// Why the run failed (its first failure) and where the log says so; the run's last lines repeat it.
std::string s_Failure;
size_t s_FailureLogLine = 0;
bool s_RunFailed = false;

void Fail(const std::string& line) {
    SayError(line);
    s_RunFailed = true;
    if (!s_Failure.empty()) return;
    s_Failure = line;
    if (s_Console != stdout) s_FailureLogLine = LogLinesSoFar();
}

// The failure's last lines, with the log in a file: why, and the log's line that says so. A failure the player did
// not see (the engine's start ending the process) is read from the log: its last error line, else its last lines.
void SayFailureEnd(int status) {
    if (s_Console == stdout) return;
    const std::string log = std::filesystem::path(s_Options.log).filename().string();
    if (!s_Failure.empty()) {
        std::fprintf(s_ConsoleErrors, "run failed: %s (%s line %zu: %s)\n", s_Failure.c_str(), log.c_str(),
                     s_FailureLogLine, s_Options.log.c_str());
        std::fflush(s_ConsoleErrors);
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::string text;
    ReadStringFromFile(&text, s_Options.log);
    std::vector<std::pair<size_t, std::string>> lines, errors;
    size_t number = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        ++number;
        if (line.find_first_not_of(" \t\r") != std::string::npos) lines.emplace_back(number, line);
        if (line.rfind("error: ", 0) == 0 || line.rfind("ERROR", 0) == 0 || line.rfind("Error", 0) == 0)
            errors.emplace_back(number, line);
        start = end + 1;
    }
    std::fprintf(s_ConsoleErrors, "run failed with status %d; the log (%s) says:\n", status, s_Options.log.c_str());
    std::vector<std::pair<size_t, std::string>> last;
    if (!errors.empty())
        last.push_back(errors.back());
    else
        last.assign(lines.end() - std::min<ptrdiff_t>(2, ptrdiff_t(lines.size())), lines.end());
    for (const auto& [at, line] : last)
        std::fprintf(s_ConsoleErrors, "  %s line %zu: %s\n", log.c_str(), at, line.c_str());
    std::fflush(s_ConsoleErrors);
}

// Every end of the process passes here: a failed run's last lines say why.
[[noreturn]] void EndRun(int status) {
    if (status != 0) SayFailureEnd(status);
    std::fflush(nullptr);
    std::_Exit(status);
}

// Everything written on the output and errors from here on (the engine's, the libraries', the frame lines) goes into
// the log file; the console keeps the original two for Say. False when the file cannot be made.
bool SendOutputToLog(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(path, error);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    const int log = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) return false;
    const int out = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int err = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    FILE* console = out >= 0 ? fdopen(out, "w") : nullptr;
    FILE* errors = err >= 0 ? fdopen(err, "w") : nullptr;
    if (console == nullptr || errors == nullptr) {
        close(log);
        return false;
    }
    std::setvbuf(console, nullptr, _IOLBF, 0);
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    close(log);
    s_Console = console;
    s_ConsoleErrors = errors;
    s_Options.log = file.lexically_normal().string();
    return true;
}

const char kPlayerUsage[] =
    "usage: morva-player [options] [-flag [value...]]\n"
    "  --data DIR              the application bundle (Info.plist and Data/; a Data folder names its parent)\n"
    "  --frames N              at most N frames (default 10; a play or route ends the run on its own)\n"
    "  --dt SECONDS            the stepped clock's refresh period (default 1/60)\n"
    "  --real-time             the real 60 Hz clock instead of the stepped one\n"
    "  --level N|NAME          the level to start after level 0 (default 1), by index or name\n"
    "  --touches FILE          a touch script on the game view (its \"frames N\" sets the run's length)\n"
    "  --play FILE             carry out a play; the run ends with it (status 1 when a step cannot act)\n"
    "  --switch LEVEL@FRAME    load another level before that frame\n"
    "  --gfx gles3|gles2|null  the OpenGL ES 3.0 device (default), the ES 2.0 device or the null device\n"
    "  --size WxH              the screen in pixels (default 960x640)\n"
    "  --capture N[,M...]      pictures of these frames (frame-0008.png)\n"
    "  --capture-every K       a picture of every K-th frame\n"
    "  --capture-screens       a picture of each settled screen and popup, and their contact sheet\n"
    "  --capture-dir DIR       where the pictures go (default build/frames)\n"
    "  --log FILE              the run's whole output into FILE; the console follows the run at the player's level\n"
    "  --log-summary           print how many errors, assertions, exceptions and warnings were logged\n"
    "  --list-seams            at the end, each seam of the player and the shell: \"seam: NAME installed|empty\"\n"
    "  --trace-bodies          where each animator and rigid body left its object, after each frame line\n"
    "  --system-fonts DIR      the device's system font folder\n"
    "  --strict-screens        a screen check's finding (on a play's or a route's settled screens) fails the run\n"
    "  --window                play in a desktop window (its size --size) until it is closed, or --frames\n"
    "  --mute                  keep a window run silent\n"
    "  --audio-capture FILE    the sound mix, as the device would be handed it, into FILE (a float WAV file) in step\n"
    "                          with the frame clock (nothing is heard meanwhile), the console's lines with their time\n"
    "                          in it into FILE.marks\n"
    "  --verbose               the GL context's extension list in the start-up lines\n"
    "  --help                  this text\n"
    "  -flag [value...]        the engine's command line (-batchmode, -automated)\n";

// A bad option, named, with the usage: status 2.
int PlayerUsage(const std::string& why) {
    std::fprintf(stderr, "morva-player: %s\n%s", why.c_str(), kPlayerUsage);
    return 2;
}

bool ParsePlayerNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// Whole numbers in [low, high] only.
bool ParsePlayerInt(const std::string& text, int low, int high, int& out) {
    double value = 0;
    if (!ParsePlayerNumber(text.c_str(), value) || value != std::floor(value) || value < low || value > high)
        return false;
    out = int(value);
    return true;
}

// "WxH", each side 1..8192.
bool ParsePlayerSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParsePlayerInt(text.substr(0, x), 1, 8192, width) &&
           ParsePlayerInt(text.substr(x + 1), 1, 8192, height);
}

// "N[,M...]", frame numbers from 1.
bool ParseCaptureList(const std::string& text, std::vector<int>& frames) {
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        int frame = 0;
        if (!ParsePlayerInt(text.substr(start, comma - start), 1, 1000000000, frame)) return false;
        frames.push_back(frame);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return true;
}

// An engine flag: one dash and a name ("-batchmode"); "--" options are the player's own.
bool IsEngineFlag(const char* arg) { return arg[0] == '-' && arg[1] != '-' && arg[1] != '\0'; }

// 0 when parsed, else the exit status.
int ParsePlayerOptions(int argc, char** argv, PlayerOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double value = 0;
        if (IsEngineFlag(argv[i])) {
            // The engine reads its flags and their values from the stored command line.
            while (i + 1 < argc && argv[i + 1][0] != '-') ++i;
            continue;
        }
        bool* flag = arg == "--real-time"         ? &options.realTime
                     : arg == "--log-summary"     ? &options.logSummary
                     : arg == "--list-seams"      ? &options.listSeams
                     : arg == "--capture-screens" ? &options.captureScreens
                     : arg == "--trace-bodies"    ? &options.traceBodies
                     : arg == "--verbose"         ? &options.verbose
                     : arg == "--strict-screens"  ? &options.strictScreens
                     : arg == "--window"          ? &options.window
                     : arg == "--mute"            ? &options.mute
                     : arg == "--help"            ? &options.help
                                                  : nullptr;
        if (flag != nullptr) {
            *flag = true;
            continue;
        }
        static const char* const kValued[] = {"--data",         "--frames",        "--dt",           "--level",
                                              "--touches",      "--play",          "--gfx",          "--size",
                                              "--capture",      "--capture-every", "--capture-dir",  "--log",
                                              "--system-fonts", "--switch",        "--audio-capture"};
        if (std::find_if(std::begin(kValued), std::end(kValued), [&](const char* name) { return arg == name; }) ==
            std::end(kValued))
            return PlayerUsage("unknown option " + arg);
        if (i + 1 >= argc) return PlayerUsage(arg + " takes a value");
        const std::string text = argv[++i];
        auto refuse = [&](const char* takes) {
            return PlayerUsage(arg + " takes " + takes + ", not \"" + text + "\"");
        };
        if (text.empty()) return refuse("a value");
        if (arg == "--data") {
            options.data = text;
        } else if (arg == "--frames") {
            if (!ParsePlayerNumber(text.c_str(), value) || value < 0 || value > 1e9)
                return refuse("a number of frames");
            options.frames = int(value);
            options.framesGiven = true;
        } else if (arg == "--dt") {
            if (!ParsePlayerNumber(text.c_str(), value) || value <= 0 || value > 10) return refuse("seconds (0 to 10)");
            options.dt = value;
        } else if (arg == "--level") {
            if (ParsePlayerNumber(text.c_str(), value)) {
                if (value < 0 || value >= 100000 || value != std::floor(value)) return refuse("a level index or name");
                options.level = int(value);
            } else {
                options.levelName = text;
            }
        } else if (arg == "--touches") {
            options.touches = text;
        } else if (arg == "--play") {
            options.play = text;
        } else if (arg == "--gfx") {
            options.gfx = text;
            if (text != "null" && text != "gles2" && text != "gles3") return refuse("gles3, gles2 or null");
        } else if (arg == "--size") {
            if (!ParsePlayerSize(text, options.width, options.height)) return refuse("WxH (each 1 to 8192)");
        } else if (arg == "--capture") {
            if (!ParseCaptureList(text, options.captureFrames)) return refuse("frame numbers N[,M...]");
        } else if (arg == "--capture-every") {
            if (!ParsePlayerInt(text, 1, 1000000000, options.captureEvery)) return refuse("a number of frames");
        } else if (arg == "--capture-dir") {
            options.captureDir = text;
        } else if (arg == "--log") {
            options.log = text;
        } else if (arg == "--system-fonts") {
            options.systemFonts = text;
        } else if (arg == "--audio-capture") {
            options.audioCapture = text;
        } else if (arg == "--switch") {
            size_t at = text.find('@');
            double level = 0, frame = 0;
            if (at == std::string::npos || !ParsePlayerNumber(text.substr(0, at).c_str(), level) ||
                !ParsePlayerNumber(text.substr(at + 1).c_str(), frame) || level < 0 || level >= 100000 || frame < 1 ||
                frame > 1e9)
                return refuse("LEVEL@FRAME");
            options.switchLevel = int(level);
            options.switchFrame = int(frame);
        }
    }
    if (options.gfx == "null" &&
        (!options.captureFrames.empty() || options.captureEvery > 0 || options.captureScreens)) {
        std::fprintf(stderr, "morva-player: --capture needs a GL device (--gfx gles3 or gles2)\n");
        return 2;
    }
    if (options.gfx == "null" && options.window) {
        std::fprintf(stderr, "morva-player: --window needs a GL device (--gfx gles3 or gles2)\n");
        return 2;
    }
    if (options.window &&
        (options.width < desktop::kSmallestWindowWidth || options.height < desktop::kSmallestWindowHeight)) {
        std::fprintf(stderr,
                     "morva-player: --window --size %dx%d is smaller than the game's layouts are made for; the "
                     "window is at least %dx%d\n",
                     options.width, options.height, desktop::kSmallestWindowWidth, desktop::kSmallestWindowHeight);
        return 2;
    }
    return 0;
}

bool WantsCapture(int frame) {
    if (s_Options.captureEvery > 0 && frame % s_Options.captureEvery == 0) return true;
    return std::binary_search(s_Options.captureFrames.begin(), s_Options.captureFrames.end(), frame);
}

// build/frames for a player at build/tools/morva-player; beside the working folder otherwise.
std::string DefaultCaptureFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !self.has_parent_path()) return std::filesystem::absolute("frames", error).string();
    return (self.parent_path().parent_path() / "frames").string();
}

// The bundle a --data folder names: the folder itself, or the parent of a "Data" folder holding
// mainData.
std::string BundleOfDataOption(const std::string& data) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(data, error).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    if (path.filename() == "Data" && FileExists((path / "mainData").string()) &&
        !DirectoryExists((path / "Data").string()))
        path = path.parent_path();
    return path.string();
}

void FailLevelLoad(int level) {
    Fail("Level " + std::to_string(level) + " could not be loaded from " + s_Options.data);
    PlayerShutdown(true, true);
    ios::ExitProcess(1);
}

// The first level, then the level the options start with (by name through the build's level list).
void LoadPlayerFirstLevels() {
    MorvaLoadFirstLevel();
    if (!s_Options.levelName.empty()) {
        const BuildSettings* build = GetBuildSettingsPtr();
        const int index = build != nullptr ? build->GetLevelIndexByName(s_Options.levelName) : -1;
        if (index < 0) {
            Fail("No level named " + s_Options.levelName + " in " + s_Options.data);
            PlayerShutdown(true, true);
            ios::ExitProcess(1);
        }
        s_Options.level = index;
    }
    if (s_Options.level > 0 && !Sample::LoadSampleLevelNow(s_Options.level)) FailLevelLoad(s_Options.level);
}

// The touch script's fingers, injected frame by frame through the shell's touch stand-in on the game view
// as the system would deliver them, and its keyboard lines played on the shell's on-screen keyboard.
class ScriptedFingers {
  public:
    void Load(Sample::TouchScript script) { m_Script = std::move(script); }

    void Inject(int frame, ios::View* view, double time) {
        // Fingers that ended in an earlier frame are done with.
        for (auto it = m_Touches.begin(); it != m_Touches.end();)
            it = it->second->phase == ios::kTouchEnded ? m_Touches.erase(it) : std::next(it);
        // The keyboard's lines of this frame, before its fingers.
        for (; m_NextKey < m_Script.keyboard.size() && m_Script.keyboard[m_NextKey].frame <= frame; ++m_NextKey) {
            const Sample::TouchScriptKeyboard& k = m_Script.keyboard[m_NextKey];
            if (k.frame < frame) continue;
            if (k.done)
                ios::PlayerPressesKeyboardDone();
            else
                ios::PlayerTypesOnKeyboard(k.text);
        }
        std::vector<ios::Touch*> changed;
        for (; m_Next < m_Script.events.size() && m_Script.events[m_Next].frame <= frame; ++m_Next) {
            const Sample::TouchScriptEvent& e = m_Script.events[m_Next];
            if (e.frame < frame || view == nullptr) continue;
            std::unique_ptr<ios::Touch>& touch = m_Touches[e.finger];
            if (touch == nullptr) touch = std::make_unique<ios::Touch>();
            // The view measures in points from its top left.
            const float scale = view->ContentScaleFactor() > 0 ? view->ContentScaleFactor() : 1.0f;
            const ios::Point at{e.x / scale, view->Bounds().size.height - e.y / scale};
            touch->previousLocation = e.phase == ios::kTouchBegan ? at : touch->location;
            touch->location = at;
            touch->phase = e.phase;
            touch->timestamp = time;
            touch->view = view;
            changed.push_back(touch.get());
        }
        if (changed.empty()) return;
        ios::Event event;
        for (auto& entry : m_Touches) event.allTouches.push_back(entry.second.get());
        ios::InjectTouches(changed, event);
    }

  private:
    Sample::TouchScript m_Script;
    size_t m_Next = 0;
    size_t m_NextKey = 0;
    std::map<int, std::unique_ptr<ios::Touch>> m_Touches;
};
ScriptedFingers s_ScriptedFingers;
Sample::PlayDriver s_Play;

// The pictures of --capture-screens. A new screen (the scene manager's current one changed) is pictured once nothing
// has moved, and no full-screen flash has shown, for kSettleSeconds of game time and no request to the server is on its
// way (a screen waiting on its answer is not yet what it shows: the title's start caption comes with the login's
// answer), for at most kServerWaitSeconds of wall time; a new popup (the common popup came up or says something else)
// once it has ended its opening for kPopupTurns turns (a play answers a popup within a few frames). A popup going
// away leaves the screen under it as it was pictured, and so does a screen left before it settled (the terms' page
// over the title); a screen is not pictured under a popup.
class SettledScreens {
  public:
    static constexpr double kSettleSeconds = 1.0;
    static constexpr double kServerWaitSeconds = 10;
    static constexpr int kPopupTurns = 2;

    // Before the frame: the picture to take of it (its file's stem), else empty.
    std::string Turn(double seconds) {
        const std::string screen = Sample::PlayScreenName();
        std::string message;
        const bool popup = Sample::PlayPopupShown(message);
        if (screen != m_Screen) m_ScreenPending = screen != m_Pictured;
        if (popup && (!m_Popup || message != m_Message)) {
            m_PopupPending = true;
            m_PopupOpened = 0;
        }
        if (!popup) m_PopupPending = false;
        if (screen != m_Screen || popup != m_Popup || message != m_Message) m_Still = 0;
        m_Screen = screen;
        m_Popup = popup;
        m_Message = message;
        // The flash is looked for only while a picture waits: it walks the screen's objects.
        if (!Sample::PlayMoving().empty() || Sample::PlayStoryFading() ||
            ((m_ScreenPending || m_PopupPending) && Sample::PlayFlashing())) {
            m_Still = 0;
            m_PopupOpened = 0;
            return std::string();
        }
        const auto now = std::chrono::steady_clock::now();
        if (!m_ScreenPending || !Sample::PlayWaitsOnServer()) {
            m_ServerWaitSince.reset();
        } else if (!m_ServerWaitSince) {
            m_ServerWaitSince = now;
        }
        if (m_ServerWaitSince && std::chrono::duration<double>(now - *m_ServerWaitSince).count() < kServerWaitSeconds)
            m_Still = 0;
        else
            m_Still += seconds;
        if (popup) {
            if (!m_PopupPending) return std::string();
            m_PopupOpened = Sample::PlayPopupOpened() ? m_PopupOpened + 1 : 0;
            if (m_PopupOpened < kPopupTurns || IsScreenshotPending()) return std::string();
            m_PopupPending = false;
            return Named(screen, "-popup");
        }
        if (!m_ScreenPending || m_Still < kSettleSeconds || IsScreenshotPending()) return std::string();
        m_ScreenPending = false;
        m_Pictured = screen;
        return Named(screen, "");
    }

  private:
    std::string Named(const std::string& screen, const char* suffix) {
        char number[16];
        std::snprintf(number, sizeof(number), "%02d-", ++m_Count);
        return number + FileSafe(screen.empty() ? "Screen" : screen) + suffix;
    }

    // Letters, digits, '-' and '_' only: a level's name must not reach outside the capture folder.
    static std::string FileSafe(const std::string& name) {
        std::string out = name;
        for (char& c : out)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
        return out;
    }

    std::string m_Screen, m_Message;
    std::string m_Pictured;  // the screen last pictured
    std::optional<std::chrono::steady_clock::time_point> m_ServerWaitSince;
    bool m_Popup = false;
    bool m_ScreenPending = true;
    bool m_PopupPending = false;
    int m_PopupOpened = 0;
    double m_Still = 0;
    int m_Count = 0;
};
SettledScreens s_SettledScreens;

// The screen check of each settled screen and popup and of each capture step of a play, and its count for the
// run's end. What a look finds is looked at again kRecheckTurns turns later and said only when still there: a
// caption filled a frame late is not a fault. Pictures come over the network in the world's time while a stepped
// clock runs far ahead of it (a box's first thumbnails take a few tenths of a second, hundreds of stepped frames), so
// the second look also waits until the loads on their way have ended, for at most kLoadWaitSeconds of wall time: one
// that never ends holds nothing back. Each look waits on its own, so a screen settling while another look waits does
// not cut that one short. A capture step's look holds the play's next step until its second look (Holding): a step
// that left the screen first would drop its findings.
class ScreenChecks {
  public:
    static constexpr int kRecheckTurns = 15;
    static constexpr double kLoadWaitSeconds = 10;
    // A look longer than this misses the check's goal; their count is said with the mean.
    static constexpr double kSlowLookSeconds = 0.005;

    void Check(const std::string& screen, bool holdsPlay = false) {
        Look look;
        look.screen = screen;
        look.first = Run();
        look.looked = std::chrono::steady_clock::now();
        look.wait = kRecheckTurns;
        look.holdsPlay = holdsPlay;
        ++m_Screens;
        if (!look.first.empty()) m_Pending.push_back(std::move(look));
    }

    // One turn a frame.
    void Turn() {
        Sample::NoteCaptionPictures();
        if (m_Pending.empty()) return;
        const bool loading = Sample::PlayLoadsInFlight() > 0;
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < m_Pending.size();) {
            Look& look = m_Pending[i];
            if ((loading && std::chrono::duration<double>(now - look.looked).count() < kLoadWaitSeconds) ||
                --look.wait > 0) {
                ++i;
                continue;
            }
            Finish(look);
            m_Pending.erase(m_Pending.begin() + std::ptrdiff_t(i));
        }
    }

    // A capture step's look has not yet looked twice.
    bool Holding() const {
        return std::any_of(m_Pending.begin(), m_Pending.end(), [](const Look& look) { return look.holdsPlay; });
    }

    // "screen check: N findings on M screens"; nothing when no screen settled. The pending second looks are taken
    // now.
    void SayCount() {
        for (const Look& look : m_Pending) Finish(look);
        m_Pending.clear();
        if (m_Screens == 0) return;
        char line[300];
        const int looks = std::max(1, m_Looks);
        std::snprintf(line, sizeof(line),
                      "screen check: %d finding%s on %d screen%s (%.1f ms a look, %.1f ms of it the main thread's CPU; "
                      "%d of %d looks over %.0f ms)",
                      m_Findings, m_Findings == 1 ? "" : "s", m_Screens, m_Screens == 1 ? "" : "s",
                      1000 * m_Seconds / looks, 1000 * m_CpuSeconds / looks, m_SlowLooks, m_Looks,
                      1000 * kSlowLookSeconds);
        Say(line);
    }
    int Findings() const { return m_Findings; }

  private:
    struct Look {
        std::string screen;
        std::vector<Sample::ScreenFinding> first;
        std::chrono::steady_clock::time_point looked;
        int wait = 0;
        bool holdsPlay = false;
    };

    void Finish(const Look& look) {
        const std::vector<Sample::ScreenFinding> again = Run();
        for (const Sample::ScreenFinding& finding : look.first) {
            const bool still = std::any_of(again.begin(), again.end(), [&](const Sample::ScreenFinding& f) {
                return f.rule == finding.rule && f.path == finding.path;
            });
            if (!still) continue;
            ++m_Findings;
            Say("screen check: " + Sample::ScreenFindingLine(look.screen, finding));
        }
    }

    std::vector<Sample::ScreenFinding> Run() {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        std::vector<Sample::ScreenFinding> findings =
            Sample::CheckScreen(Sample::WalkScreen(), Sample::ScreenContext());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m_Seconds += seconds;
        m_CpuSeconds += ThreadCpuSeconds() - cpuStart;
        m_SlowLooks += seconds > kSlowLookSeconds ? 1 : 0;
        ++m_Looks;
        return findings;
    }

    // The main thread's own CPU time: a look's wall time beyond it is time spent waiting for a core.
    static double ThreadCpuSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    std::vector<Look> m_Pending;
    int m_Screens = 0;
    int m_Looks = 0;
    int m_SlowLooks = 0;
    int m_Findings = 0;
    double m_Seconds = 0;
    double m_CpuSeconds = 0;
};
ScreenChecks s_ScreenChecks;
std::chrono::steady_clock::time_point s_WallStart;
std::vector<ContactSheetPicture> s_ScreenPictures;
// A route (run.sh --route) ends the run when its finger has done its work; a play leaves the fingers idle.
bool s_RouteRun = false;
int s_RouteBudget = 0;       // frames (and 60ths of a wall second) a route without --frames may take
size_t s_StoredScreens = 0;  // screens pictured and stored

// The null device answers the texture limits the ES 3 device falls back to: left at the caps' defaults (256) the
// dynamic fonts could not grow past one small page, and a run on the null device said errors no device run says.
bool InstallNullDeviceForShell(int) {
    if (InstallNullGfxDevice(&PresentFrameViaAppController) == nullptr) return false;
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.maxTextureSize = caps.maxCubeMapSize = caps.maxRenderTextureSize = 2048;
    return true;
}

// Where each animator left its object this frame (the sample's animated cube).
void PrintAnimatedPositions() {
    const AnimatorManager* animators = GetAnimatorManagerPtr();
    if (animators == nullptr) return;
    for (Morva::Animator* animator : animators->GetNormalList()) {
        Morva::GameObject* gameObject = animator->GetGameObjectPtr();
        Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        if (transform == nullptr) continue;
        const Vector3f p = transform->GetLocalPosition();
        std::printf("animator %s position %.3f %.3f %.3f\n", gameObject->GetName(), p.x, p.y, p.z);
    }
}

// Rounded to the printed precision with negative zero folded into zero, so a body resting at 0 prints
// the same whichever side of it the solver leaves it.
double PrintedCoordinate(float value) {
    const double rounded = std::round(double(value) * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

// Where each rigidbody's object is this frame (the sample's falling boxes), in instance ID order.
void PrintRigidbodyPositions() {
    std::vector<Morva::Object*> bodies;
    FindObjectsOfClass(Morva::Rigidbody::kClassID, &bodies, true);
    for (Morva::Object* object : bodies) {
        Morva::GameObject* gameObject = static_cast<Morva::Rigidbody*>(object)->GetGameObjectPtr();
        Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        if (transform == nullptr) continue;
        const Vector3f p = transform->GetPosition();
        std::printf("rigidbody %s position %.3f %.3f %.3f\n", gameObject->GetName(), PrintedCoordinate(p.x),
                    PrintedCoordinate(p.y), PrintedCoordinate(p.z));
    }
}

// The game view of the running controller, the view the window's fingers touch; null until it exists.
ios::View* RunningGameView() {
    auto* controller = dynamic_cast<MorvaAppController*>(ios::Application::Shared().GetDelegate());
    return controller != nullptr ? static_cast<ios::View*>(static_cast<MorvaView*>(controller->morvaView())) : nullptr;
}

// The window changed size: the device's screen, its window and the game view follow, as on a rotation; the
// rendering resolution is the new screen's, found as at the start, and the next frame rebuilds the rendering
// surface at it.
void ResizeScreenToWindow(float width, float height, float scale) {
    ios::Screen::Main().Set(width, height, scale, scale);
    auto* controller = dynamic_cast<MorvaAppController*>(ios::Application::Shared().GetDelegate());
    if (controller == nullptr) return;
    const ios::Rect frame = ios::MakeRect(0, 0, width, height);
    if (auto* window = static_cast<ios::View*>(controller->window())) window->SetFrame(frame);
    if (auto* root = static_cast<ios::View*>(controller->rootView())) root->SetFrame(frame);
    ios::View* view = RunningGameView();
    if (view != nullptr) {
        view->SetContentScaleFactor(scale);
        view->SetFrame(frame);
    }
    // The rendering resolution asked for at the start was the old screen's: the new one's, found the same way.
    if (DisplayManager::Exists())
        if (DisplayConnection* main = DisplayManager::Instance().mainDisplay()) main->updateScreenSize();
    unsigned renderW = 0, renderH = 0;
    MorvaGetRenderingResolution(&renderW, &renderH);
    if (renderW > 0 && renderH > 0) RequestMainScreenResolution(int32_t(renderW), int32_t(renderH));
    if (view != nullptr) view->LayoutSubviews();
    Say("window: " + std::to_string(int(width)) + "x" + std::to_string(int(height)) + " points");
}

// The screenshot key: the next frame as the device captures it ("capture-001.png", the game's screen at its own
// size) and as the window shows it ("window-001.png"), into the capture folder.
int s_Screenshots = 0;
std::string ScreenshotPath(const char* kind) {
    char name[40];
    std::snprintf(name, sizeof(name), "%s-%03d.png", kind, s_Screenshots);
    return (std::filesystem::path(s_Options.captureDir) / name).string();
}

void TakeScreenshot() {
    ++s_Screenshots;
    ios::RequestScreenCaptureToPath(ScreenshotPath("capture"), 1);
    desktop::RequestWindowPicture();
}

// RGBA rows, top row first, as a PNG without alpha, as the device's captures are.
bool WriteTopDownPicture(const std::vector<uint8_t>& rgba, int width, int height, const std::string& path) {
    // In the engine's image order: the bottom row first.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t y = 0; y < size_t(height); ++y)
        for (size_t x = 0; x < size_t(width); ++x)
            std::copy_n(rgba.data() + ((size_t(height) - 1 - y) * size_t(width) + x) * 4, 3,
                        rgb.data() + (y * size_t(width) + x) * 3);
    const ImageReference image(width, height, width * 3, kTexFormatRGB24, rgb.data());
    return WriteImageToPNGFile(image, path);
}

void SaveWindowPicture(const std::vector<uint8_t>& rgba, int width, int height) {
    const std::string path = ScreenshotPath("window");
    if (WriteTopDownPicture(rgba, width, height, path))
        Say("screenshot: " + path + " (and " + std::filesystem::path(ScreenshotPath("capture")).filename().string() +
            ")");
    else
        SayError("The screenshot " + path + " cannot be written");
}

// The application's name under its icon, the window's title.
std::string BundleDisplayName() {
    const ios::PlistValue& info = ios::MainBundleInfoDictionary();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"})
        if (!info.Get(key).AsString().empty()) return info.Get(key).AsString();
    return "morva-player";
}

// The device's folder: where its preferences live ($HOME/.morva, or MORVA_USER_DEFAULTS's folder), and the name a
// person knows it by (the home folder, or that folder).
struct DeviceFolder {
    std::string folder, name;
};
DeviceFolder PlayerDeviceFolder() {
    if (const char* prefs = std::getenv("MORVA_USER_DEFAULTS"); prefs != nullptr && *prefs != '\0') {
        std::string folder = std::filesystem::path(prefs).parent_path().string();
        if (folder.empty()) folder = ".";
        return {folder, folder};
    }
    const char* home = std::getenv("HOME");
    const std::string name = home != nullptr && *home != '\0' ? home : "/tmp";
    return {name + "/.morva", name};
}

// One player per device: two at once would spoil each other's session (one's sign-in replaces the other's, both
// resume one quest). The lock is held until the process ends; its file names the holder's process.
bool TakeDeviceLock() {
    const DeviceFolder device = PlayerDeviceFolder();
    std::error_code error;
    std::filesystem::create_directories(device.folder, error);
    const std::string path = device.folder + "/player.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "morva-player: the device %s cannot be locked (%s: %s)\n", device.name.c_str(),
                     path.c_str(), std::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char holder[32] = {};
        const ssize_t read = ::pread(fd, holder, sizeof(holder) - 1, 0);
        std::string pid(holder, read > 0 ? size_t(read) : 0);
        pid.erase(std::remove_if(pid.begin(), pid.end(), [](char c) { return !std::isdigit(uint8_t(c)); }), pid.end());
        std::fprintf(stderr,
                     "morva-player: the device %s is in use by another player%s; one player plays on a device at a "
                     "time\n",
                     device.name.c_str(), pid.empty() ? "" : (" (process " + pid + ")").c_str());
        ::close(fd);
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The holder's number is for the message only: the lock holds without it.
    const bool named = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
    static_cast<void>(named);
    return true;  // the descriptor stays open: the lock is the process's
}

// A frame longer than this in wall time is said: a player sees the game frozen.
double LongFrameSeconds() {
    const char* text = std::getenv("MORVA_LONG_FRAME_SECONDS");
    char* end = nullptr;
    const double seconds = text != nullptr ? std::strtod(text, &end) : 0;
    return text != nullptr && end != text && *end == '\0' && seconds > 0 ? seconds : 10.0;
}

double MainThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The game's controller with the player's output: a line per frame, the level switch, the end after the
// frames asked for.
class HeadlessAppController final : public VantorAppController {
  public:
    static ios::ApplicationDelegate* Create() { return new HeadlessAppController(); }

    bool DidFinishLaunchingWithOptions(ios::Application& application, const ios::PlistValue& options) override {
        if (!IsInteractiveMode()) std::printf("command line: %s\n", IsBatchmode() ? "batch mode" : "automated");
        return MorvaAppController::DidFinishLaunchingWithOptions(application, options);
    }

    void startMorva(ios::Application& application) override {
        MorvaAppController::startMorva(application);
        if (s_Options.frames == 0) application.ScriptEvent(&ios::Application::Terminate);
    }

    void repaint() override {
        NoteFrameWall();
        if (m_Frame + 1 == s_Options.switchFrame && !MorvaIsPaused()) {
            std::printf("switching to level %d\n", s_Options.switchLevel);
            if (!Sample::LoadSampleLevelNow(s_Options.switchLevel)) FailLevelLoad(s_Options.switchLevel);
        }
        SampleBehaviour::s_UpdateCalls = 0;
        Sample::Spinner::s_UpdateCalls = 0;
        Sample::Spinner::s_StartCalls = 0;
        const uint64_t before = MorvaRunFrameCount();
        s_ScriptedFingers.Inject(m_Frame + 1, static_cast<ios::View*>(static_cast<MorvaView*>(morvaView())),
                                 ios::FrameClockSeconds(nullptr));
        {
            // The run's own looks at the game are left out of the play's frame times.
            const Sample::PlayToolSection tool;
            if (s_Reporting) Sample::RunReportTurn();
            if (s_Play.Loaded() && !m_PlayEnded) Sample::PlayTimingsClearStack();
            PlayTurn();
            // The route's end is the run's: the frame it was seen before is not run (its answers and screens would
            // come after the route's last line).
            if (RouteTurn()) return;
            ScreenTurn();
        }
        // The capture is taken when the frame presents, while its pixels are still in the back buffer.
        const bool capture = WantsCapture(m_Frame + 1);
        if (capture) {
            char name[32];
            std::snprintf(name, sizeof(name), "frame-%04d.png", m_Frame + 1);
            ios::RequestScreenCaptureToPath((std::filesystem::path(s_Options.captureDir) / name).string(), 1);
        }
        MorvaAppController::repaint();
        if (MorvaRunFrameCount() == before) return;
        ++m_Frame;
        CaptureAudioTurn();
        if (capture && !IsScreenshotPending()) ++m_Captured;
        const Sample::PlayToolSection tool;
        const TimeManager* time = GetTimeManagerPtr();
        std::printf("frame %d time %.3f fixed %d behaviours %lld scripts %lld started %lld draws %d triangles %d\n",
                    m_Frame, time ? time->GetCurTime() : 0.0, m_Presented.fixedStepCount,
                    static_cast<long long>(SampleBehaviour::s_UpdateCalls),
                    static_cast<long long>(Sample::Spinner::s_UpdateCalls),
                    static_cast<long long>(Sample::Spinner::s_StartCalls), m_DrawCalls, m_Triangles);
        if (s_Options.traceBodies) {
            PrintAnimatedPositions();
            PrintRigidbodyPositions();
        }
        if (s_RouteRun && !m_RouteEnded && s_RouteBudget > 0 && m_Frame >= s_RouteBudget &&
            std::chrono::steady_clock::now() - s_WallStart >= std::chrono::milliseconds(s_RouteBudget * 50 / 3)) {
            m_RouteEnded = true;
            const std::string& last = Sample::LastProgressLine();
            Fail("route: " + Sample::SampleRoute() + " did not finish within its budget of " +
                 std::to_string(s_RouteBudget) + " frames" + (last.empty() ? "" : "; its last line: \"" + last + "\"") +
                 Sample::BattleState());
            ios::Application::Shared().ScriptEvent(&ios::Application::Terminate);
        }
        if (m_Frame == s_Options.frames) {
            // A play still under way when its frames are up has not been carried out.
            if (s_Play.Loaded() && !m_PlayEnded) {
                m_PlayEnded = true;
                Fail("play: " + s_Play.Unfinished("the run's " + std::to_string(m_Frame) + " frames ended"));
            }
            if (s_RouteRun && !m_RouteEnded) {
                m_RouteEnded = true;
                const std::string& last = Sample::LastProgressLine();
                Fail("route: " + Sample::SampleRoute() + " did not finish within its " + std::to_string(m_Frame) +
                     " frames" + (last.empty() ? "" : "; its last line: \"" + last + "\"") + Sample::BattleState());
            }
            ios::Application::Shared().ScriptEvent(&ios::Application::Terminate);
        }
    }

    // The timing record is read when a frame is presented, before the loop resets it.
    void callbackPresent(const MorvaFrameStats* stats) override {
        if (stats != nullptr) {
            m_Presented = stats->timing;
            m_DrawCalls = stats->drawCalls;
            m_Triangles = stats->triangles;
        }
        MorvaAppController::callbackPresent(stats);
    }

    // The engine's shutdown waits for the capture writer, so the files are complete when this prints.
    void WillTerminate(ios::Application& application) override {
        // Before the shutdown, which empties some of them.
        if (s_Options.listSeams)
            for (const SeamEntry& seam : ListMorvaSeams())
                Say("seam: " + seam.name + (seam.installed ? " installed" : " empty"));
        MorvaAppController::WillTerminate(application);
        EndAudioCapture();
        if (!s_Options.captureFrames.empty() || s_Options.captureEvery > 0)
            Say("captured " + std::to_string(m_Captured) + " frames into " + s_Options.captureDir);
        if (s_Options.captureScreens) WriteScreenSheet();
        s_ScreenChecks.SayCount();
        if (s_Options.strictScreens && s_ScreenChecks.Findings() > 0)
            Fail("screen check: " + std::to_string(s_ScreenChecks.Findings()) + " findings (--strict-screens)");
        if (s_Reporting) SaySummary();
        if (s_Options.window && !desktop::WindowPacingSummary().empty()) Say(desktop::WindowPacingSummary());
        if (s_Options.window && !desktop::WindowLateFramesSummary().empty()) Say(desktop::WindowLateFramesSummary());
        if (s_Options.window && !desktop::WindowPresentSummary().empty()) Say(desktop::WindowPresentSummary());
        if (s_Options.logSummary) {
            char line[160];
            std::snprintf(line, sizeof(line), "logged %llu errors, %llu assertions, %llu exceptions, %llu warnings",
                          static_cast<unsigned long long>(GetLogMessageCount(LogType::Error)),
                          static_cast<unsigned long long>(GetLogMessageCount(LogType::Assert)),
                          static_cast<unsigned long long>(GetLogMessageCount(LogType::Exception)),
                          static_cast<unsigned long long>(GetLogMessageCount(LogType::Warning)));
            Say(line);
        }
    }

  private:
    // The run's length in frames, in game time (the frame clock's) beside the wall time it took, on which device;
    // with --log, where the log is and what it counted.
    void SaySummary() const {
        Say("== summary");
        for (const std::string& line : Sample::CurrentRunTally().Lines()) Say(line);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - s_WallStart).count();
        char line[256];
        std::snprintf(line, sizeof(line), "run: %d frames, %.1f s of game time in %.1f s of wall time on the %s device",
                      m_Frame, ios::FrameClockSeconds(nullptr), wall,
                      s_Options.gfx == "null"    ? "null"
                      : s_Options.gfx == "gles2" ? "ES 2"
                                                 : "ES 3");
        Say(line);
        if (!s_Options.captureDir.empty()) {
            std::string pictures = "pictures: " + s_Options.captureDir;
            if (s_Options.captureScreens) {
                const std::string sheet = (std::filesystem::path(s_Options.captureDir) / "contact-sheet.png").string();
                pictures += " (" + std::to_string(s_StoredScreens) + " screens" +
                            (FileExists(sheet) ? "; their contact sheet " + sheet : std::string()) + ")";
            }
            Say(pictures);
        }
        if (s_Options.log.empty()) return;
        // The counts are the log's lines marked as errors and warnings; a line said again is printed once.
        const ConsoleLineTally tally = GetConsoleLineTally();
        const std::vector<ConsoleRepeat> repeats = GetConsoleRepeats();
        for (const ConsoleRepeat& repeat : repeats)
            std::printf("said %llu times in all (printed once): %s\n", static_cast<unsigned long long>(repeat.times),
                        repeat.line.c_str());
        std::string counts = std::to_string(tally.errors) + " errors, ";
        if (tally.assertions > 0) counts += std::to_string(tally.assertions) + " assertions, ";
        counts += std::to_string(tally.warnings) + " warnings";
        const uint64_t repeated = tally.saidErrors + tally.saidAssertions + tally.saidWarnings -
                                  (tally.errors + tally.assertions + tally.warnings);
        if (repeated > 0)
            counts += "; " + std::to_string(repeats.size()) + " of them said " + std::to_string(repeated) +
                      " times more, listed at the log's end";
        Say("engine log: " + s_Options.log + " (" + counts + ")");
    }

    // A settled screen is checked and, with --capture-screens, pictured this frame; --capture's frames go first, the
    // screen waits a frame.
    void ScreenTurn() {
        // Strict on a route checks its screens too: it would otherwise pass having looked at none.
        if (!s_Options.captureScreens && !s_Play.Loaded() && !s_Options.strictScreens) return;
        s_ScreenChecks.Turn();
        const double now = ios::FrameClockSeconds(nullptr);
        const double seconds = m_ScreenClock < 0 ? 0 : now - m_ScreenClock;
        m_ScreenClock = now;
        if (WantsCapture(m_Frame + 1)) return;
        const std::string name = s_SettledScreens.Turn(seconds);
        if (name.empty()) return;
        s_ScreenChecks.Check(name);
        if (!s_Options.captureScreens) return;
        const std::string path = (std::filesystem::path(s_Options.captureDir) / (name + ".png")).string();
        Say("screen: " + name + " settled");
        // In a window, the picture is what the display shows of it.
        if (!s_Options.window ||
            !desktop::RequestDisplayedPicture([path](const std::vector<uint8_t>& rgba, int width, int height) {
                WriteTopDownPicture(rgba, width, height, path);
            }))
            ios::RequestScreenCaptureToPath(path, 1);
        s_ScreenPictures.push_back({path, name});
    }

    // The contact sheet of the screens pictured (those whose files were stored), beside them.
    static void WriteScreenSheet() {
        std::vector<ContactSheetPicture> stored;
        for (const ContactSheetPicture& picture : s_ScreenPictures)
            if (FileExists(picture.path)) stored.push_back(picture);
        const std::string sheet = (std::filesystem::path(s_Options.captureDir) / "contact-sheet.png").string();
        std::string error;
        if (stored.empty()) {
            Say("captured no screens into " + s_Options.captureDir);
        } else if (WriteContactSheet(stored, SampleData::kBuiltinFontFile, sheet, error)) {
            s_StoredScreens = stored.size();
            Say("captured " + std::to_string(stored.size()) + " screen" + (stored.size() == 1 ? "" : "s") + " into " +
                s_Options.captureDir + " (contact sheet: contact-sheet.png)");
        } else {
            SayError("The contact sheet cannot be made: " + error);
        }
    }

    // The wall time since the last repaint: the frame a player saw last stood that long.
    void NoteFrameWall() {
        const auto now = std::chrono::steady_clock::now();
        const double cpu = MainThreadCpuSeconds();
        if (m_LastRepaint) {
            const double wall = std::chrono::duration<double>(now - *m_LastRepaint).count();
            if (wall > m_LongFrameSeconds) {
                char line[200];
                std::snprintf(line, sizeof(line),
                              "long frame: frame %d took %.1f s of wall time, %.0f ms of it the main thread's CPU",
                              m_Frame, wall, 1000 * (cpu - m_LastRepaintCpu));
                const std::string& last = Sample::LastProgressLine();
                Say(line + (last.empty() ? std::string() : "; the last line before it: \"" + last + "\""));
            }
        }
        m_LastRepaint = now;
        m_LastRepaintCpu = cpu;
    }

    // The route's turn: its finger's end terminates the application, a finger that cannot go on with status 1.
    // True once the route has ended.
    bool RouteTurn() {
        if (!s_RouteRun || m_RouteEnded) return m_RouteEnded;
        const Sample::RouteState state = Sample::CurrentRouteState();
        if (state == Sample::RouteState::Running) return false;
        m_RouteEnded = true;
        const std::string route = "route: " + Sample::SampleRoute();
        if (state == Sample::RouteState::Finished)
            Say(route + " finished after " + std::to_string(m_Frame) + " frames: " + Sample::RouteEndLine());
        else
            Fail(route + " stopped " + Sample::RouteEndLine());
        ios::Application::Shared().ScriptEvent(&ios::Application::Terminate);
        return true;
    }

    // The play's turn before the frame: its end terminates the application, a failed step with status 1.
    void PlayTurn() {
        if (!s_Play.Loaded() || m_PlayEnded) return;
        const double now = ios::FrameClockSeconds(nullptr);
        const double seconds = m_PlayClock < 0 ? 0 : now - m_PlayClock;
        m_PlayClock = now;
        const Sample::PlayDriver::Result result = s_Play.Frame(seconds);
        if (result == Sample::PlayDriver::Result::Running) return;
        m_PlayEnded = true;
        Sample::FinishPlayTimings(&Say, s_Options.captureDir);
        if (result == Sample::PlayDriver::Result::Failed) {
            Fail("play: " + s_Play.Message());
        } else {
            Say("play: finished");
        }
        ios::Application::Shared().ScriptEvent(&ios::Application::Terminate);
    }

    int m_Frame = 0;
    std::optional<std::chrono::steady_clock::time_point> m_LastRepaint;
    double m_LastRepaintCpu = 0;
    const double m_LongFrameSeconds = LongFrameSeconds();
    double m_PlayClock = -1;
    double m_ScreenClock = -1;
    bool m_PlayEnded = false;
    bool m_RouteEnded = false;
    FrameTimingRecord m_Presented = {};
    int32_t m_DrawCalls = 0;
    int32_t m_Triangles = 0;
    int m_Captured = 0;
};

}  // namespace

int main(int argc, char** argv) {
    s_WallStart = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
    // Before any thread starts: the C allocator gives each thread that allocates an arena of its own (up to eight
    // per core), and what the loading, network and job threads free stays in theirs, out of reach of the others and
    // of the trim after a level load, so the resident set climbed by half over a play while the bytes in use held
    // still. Two arenas keep the main thread's apart from the workers' and let freed memory be used again.
    mallopt(M_ARENA_MAX, 2);
#endif
    // Also before any thread starts (another thread's getenv would race the change): Mesa's software rasteriser
    // builds each new pairing of shader and states with LLVM's optimising passes on the thread that first draws it,
    // 20 to 75 ms a time, in the frame a screen first shows it. Its quick build (no optimising passes) takes about
    // half that, for drawing a little slower ever after (docs/platform.md). A choice of the user's own is kept; no
    // other driver reads the setting.
    setenv("GALLIVM_PERF", "nopt", 0);
    // The same rasteriser draws on one thread per processor. A frame of these screens is 10 to 40 ms of its work in
    // all; spread over fifteen threads, waking and joining them all for each frame's draws costs more CPU than four
    // do (a quarter more over a minute of the home page, some 5 % over the battles' heavier frames), and beside
    // other work (a second play, a build) the spare threads crowd the machine the window shares: four finish a
    // frame within a few milliseconds. On four processors or fewer it keeps its own count.
    if (const long processors = sysconf(_SC_NPROCESSORS_ONLN); processors > kSoftwareRasteriserThreads)
        setenv("LP_NUM_THREADS", std::to_string(kSoftwareRasteriserThreads).c_str(), 0);
    // The driver can carry out a context's GL calls on a thread of its own: the calling thread queues them and goes
    // on, and the rasteriser's vertex and set-up work (a device's GPU does it) leaves the main thread for what the
    // frame runs in parallel, its results the same. Over the default play a frame's main-thread CPU is a fifth less
    // and the openings' a sixth (docs/platform.md). A call that answers a value waits for the queue, as a driver's
    // own thread does. Only Mesa reads the setting; a choice of the user's own is kept.
    const bool glThreadOurs = std::getenv("mesa_glthread") == nullptr;
    setenv("mesa_glthread", "true", 0);
    // Lines reach the output in the order they are written, whatever the mix of output and errors.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (int status = ParsePlayerOptions(argc, argv, s_Options)) return status;
    if (s_Options.help) {
        std::fputs(kPlayerUsage, stdout);
        return 0;
    }
    if (!s_Options.touches.empty()) {
        std::string text, error;
        Sample::TouchScript script;
        if (!ReadStringFromFile(&text, s_Options.touches) || !Sample::ParseTouchScript(text, script, error)) {
            std::fprintf(stderr, "The touch script %s cannot be used: %s\n", s_Options.touches.c_str(),
                         error.empty() ? "it cannot be read" : error.c_str());
            return 1;
        }
        if (!s_Options.framesGiven && script.frames > 0) s_Options.frames = script.frames;
        s_ScriptedFingers.Load(std::move(script));
    }
    if (!s_Options.play.empty()) {
        std::string text, error;
        Sample::PlayScript play;
        if (!ReadStringFromFile(&text, s_Options.play) || !Sample::ParsePlayScript(text, play, error)) {
            std::fprintf(stderr, "The play %s cannot be used: %s\n", s_Options.play.c_str(),
                         error.empty() ? "it cannot be read" : error.c_str());
            return 1;
        }
        // The play ends the run; --frames bounds it.
        if (!s_Options.framesGiven) s_Options.frames = 0x7fffffff;
        s_Play.Load(std::move(play), std::filesystem::path(s_Options.play).filename().string());
        s_Play.say = &Say;
        s_Play.holding = [] { return s_ScreenChecks.Holding(); };
        s_Play.capture = [](const std::string& name) {
            s_ScreenChecks.Check(name, true);
            if (s_Options.gfx == "null") {
                Say("play: no picture of " + name + " on the null device");
                return;
            }
            ios::RequestScreenCaptureToPath((std::filesystem::path(s_Options.captureDir) / (name + ".png")).string(),
                                            1);
        };
    }
    if (s_Options.window) {
        const std::string missing = desktop::MissingDisplayReason();
        if (!missing.empty()) {
            std::fprintf(stderr, "morva-player: --window: %s\n", missing.c_str());
            return 1;
        }
        // A person plays: the real clock, until the window is closed. Without a play, a route or a touch script,
        // no stand-in finger acts either.
        s_Options.realTime = true;
        if (!s_Options.framesGiven) s_Options.frames = 0x7fffffff;
        const char* route = std::getenv("MORVA_SAMPLE_ROUTE");
        if (s_Options.play.empty() && s_Options.touches.empty() && (route == nullptr || *route == '\0'))
            Sample::SetPersonDrives(true);
    }
    const std::string bundle = s_Options.data.empty() ? ios::BundleFolder() : BundleOfDataOption(s_Options.data);
    if (!DirectoryExists(bundle)) {
        std::fprintf(stderr, "The data folder %s does not exist\n", s_Options.data.c_str());
        return 1;
    }
    if (!TakeDeviceLock()) return 1;
    ios::SetBundleFolder(bundle);
    SetBundlePath(bundle);
    if (!s_Options.systemFonts.empty()) {
        if (!DirectoryExists(s_Options.systemFonts)) {
            std::fprintf(stderr, "The system font folder %s does not exist\n", s_Options.systemFonts.c_str());
            return 1;
        }
        std::error_code error;
        ios::SetSystemFontFolders(
            {std::filesystem::absolute(s_Options.systemFonts, error).lexically_normal().string()});
    }
    ios::Screen::Main().Set(float(s_Options.width), float(s_Options.height), 1, 1);
    if (!s_Options.captureFrames.empty() || s_Options.captureEvery > 0 || s_Options.captureScreens ||
        !s_Options.play.empty() || s_Options.window) {
        if (s_Options.captureDir.empty()) s_Options.captureDir = DefaultCaptureFolder();
        std::error_code error;
        std::filesystem::create_directories(s_Options.captureDir, error);
        if (!DirectoryExists(s_Options.captureDir)) {
            std::fprintf(stderr, "The capture folder %s cannot be made\n", s_Options.captureDir.c_str());
            return 1;
        }
        s_Options.captureDir = std::filesystem::absolute(s_Options.captureDir, error).lexically_normal().string();
    }

    if (!s_Options.log.empty() && !SendOutputToLog(s_Options.log)) {
        std::fprintf(stderr, "The log file %s cannot be made\n", s_Options.log.c_str());
        return 1;
    }
    if (!s_Options.log.empty() || !s_Options.play.empty()) {
        s_Reporting = true;
        Sample::StartRunReport(&Say);
    }
    // The fingers' progress reaches the console too when the log is a file of its own.
    Sample::SetProgressSink(&SayOnConsole);
    s_RouteRun = Sample::RouteAskedFor() && s_Options.play.empty();
    if (s_RouteRun && !s_Options.framesGiven) {
        // The route's own budget (run.sh's table) in frames, and as many 60ths of a second of the world's time: a
        // stepped clock runs far ahead of the network on a fast device.
        const char* budget = std::getenv("MORVA_SAMPLE_ROUTE_FRAMES");
        if (budget == nullptr || !ParsePlayerInt(budget, 1, 1000000000, s_RouteBudget)) s_RouteBudget = 30000;
        s_Options.frames = 0x7fffffff;
    }
    ios::SetExitHook(&EndRun);
    // A log a person reads: errors and warnings marked as such and counted, a repeated one said once; the GL
    // context's extension list only when asked for.
    SetConsoleLinesMarked(true);
    morva::plugins::SetDeviceLogWriter(&WriteDeviceLogLine);
    SetGLESExtensionListPrinted(s_Options.verbose);

    // Mesa reads its version override once, when EGL starts: set it before anything can start it.
    // The ES 2 device's frames come out wrong through the driver's own thread (the sample level's sky and particles
    // missing): it keeps the calls on the main thread.
    if (s_Options.gfx == "gles2") {
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
        if (glThreadOurs) unsetenv("mesa_glthread");
    }
    // The game's mix keeps its peaks under full scale: a battle's blows over its music summed past it and clipped.
    AudioKit::SetPeakLimitDefault(true);

    if (s_Options.window) {
        desktop::WindowOptions window;
        window.title = BundleDisplayName();
        window.width = s_Options.width;
        window.height = s_Options.height;
        window.glesLevel = s_Options.gfx == "gles2" ? 2 : 3;
        desktop::WindowShell shell;
        shell.gameView = &RunningGameView;
        shell.resized = &ResizeScreenToWindow;
        shell.screenshotKey = &TakeScreenshot;
        shell.windowPicture = &SaveWindowPicture;
        shell.contextRebuilt = &RebuildGraphicsAfterContextLoss;
        // The window's context can be lost: textures keep their pixels to be made again.
        SetGfxContextLosable(true);
        std::string error;
        if (!desktop::OpenWindow(window, std::move(shell), &error)) {
            SayError("morva-player: the window cannot be opened: " + error);
            return 1;
        }
        // The screen is the window, in points, at its pixels per point.
        float width = 0, height = 0, scale = 1;
        desktop::WindowSize(width, height, scale);
        ios::Screen::Main().Set(width, height, scale, scale);
        // Heard through the machine's output device, unless muted.
        AudioKit::SetAudioOutput(s_Options.mute ? AudioKit::AudioOutput::Loopback
                                                : AudioKit::AudioOutput::DefaultDevice);
    }

    // The mix capture: every audio system made from here on renders only when a frame asks, so the file holds the
    // sound of the frames the clock gave, the same each stepped run.
    if (!s_Options.audioCapture.empty()) {
        static AudioCaptureRun capture;
        capture.sampleRate = 48000;
        if (!capture.wav.Open(s_Options.audioCapture, capture.sampleRate, 2)) {
            SayError("morva-player: the audio capture " + s_Options.audioCapture + " cannot be written");
            return 2;
        }
        capture.marks = std::fopen((s_Options.audioCapture + ".marks").c_str(), "w");
        AudioKit::StartMixCapture(capture.sampleRate);
        s_AudioCapture = &capture;
    }

    // The frame clock fires the display link and is the engine's clock.
    if (s_Options.realTime)
        ios::GetFrameClock().SetReal();
    else {
        ios::GetFrameClock().SetStepped(s_Options.dt);
        ios::GetFrameClock().SetStepWait(&WaitForWorkOffTheMainThread);
    }
    SetTimeManagerClock(&ios::FrameClockSeconds, nullptr);
    SetMonotonicClock(&ios::FrameClockNanoseconds);
    SetRuntimeModuleProvider(&Sample::ProvideSamplePlayerModules);

    // The sample player's scripting images, in their order.
    SetMorvaScriptingRegistrations(Sample::RegisterSamplePlayerScripting());

    // The devices draw into the display manager's surfaces over the headless GL context (MorvaMain
    // installs it); the null device draws nothing and the API probe answers from the framework
    // switches without making a context.
    MorvaEngineEntryPoints& entry = GetMorvaEngineEntryPoints();
    entry.loadFirstLevel = &LoadPlayerFirstLevels;
    if (s_Options.gfx == "null") {
        ios::SetGLESProbeMode(ios::GLESProbeMode::Switch);
        entry.initializeGfxDevice = &InstallNullDeviceForShell;
    }

    // The native plug-ins' class-load work (the game's controller class, the invitation plug-in's listener),
    // then the headless controller over the game's as the delegate class, as its class-load hook would set it.
    RegisterNativePlugins();
    ios::RegisterDelegateClass("HeadlessAppController", &HeadlessAppController::Create);
    AppControllerClassName = "HeadlessAppController";
    const int status = MorvaMain(argc, argv);
    // A terminated application ends there, as the system ends it: no library clean-up at exit, which
    // would race the transfers still in flight (the chat's quit request, sent as the application
    // terminates, has its TLS set-up torn down under it).
    std::fflush(nullptr);
    // An exception nothing in the game caught may have left a screen dead (a step that never calls on): the run
    // is not a success, whatever else it did.
    const uint64_t escaped = GetLogMessageCount(LogType::Exception);
    if (escaped > 0 && status == 0 && !s_RunFailed)
        Fail("run: " + std::to_string(escaped) + (escaped == 1 ? " exception" : " exceptions") +
             " escaped the game's code (see the engine log)");
    EndRun(s_RunFailed ? 1 : status);
}
