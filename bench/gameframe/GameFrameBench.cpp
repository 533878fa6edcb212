// The game's frames at 960x640 on the OpenGL ES 3.0 device over Mesa's software rasterizer, against the engine
// sample's frame (its level 1) in the same program: the settled home page (MyPage) of the sample server's ready
// account, and a quest battle of stage 1001 with the main team (the sample's largest: three, one on the field at a
// time) and the friend who can follow now, fought under auto play: its first block, eight enemies in two groups (the
// most of any first block; the sample's one block of ten comes second in its stages), and its boss block, where the
// friend joins the fight (the battle brings friends in at a boss block only) against the boss and three enemies.
// Each scene runs in a child process of this program (an engine starts once per process): the application shell
// headless as the player runs it, on a stepped 1/60 s clock, reaching its scene by the play bench/gameframe/frames.play
// against a sample server of its own (the generated game sample, as the player's tests use it), then running one
// frame (the shell's repaint, glFinish) each time the parent asks and answering what it took. Goals: the home page
// no dearer than 2x the engine sample's frame, the battle no dearer than 3x. Without an ES 3 device the benchmarks
// skip with a message.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/gles30/EntryPointsGLES30.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Time/TimeManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/model/QuestStage.h"
#include "platform/ios/Application.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/Views.h"
#include "platform/managed/List.h"
#include "plugins/ios/shell/NativePlugins.h"
#include "plugins/ios/shell/VantorClientPlugin.h"
#include "tools/sample-behaviours/PlayDriver.h"
#include "tools/sample-behaviours/RunReport.h"
#include "tools/sample-behaviours/SampleBehaviours.h"
#include "tools/sample-behaviours/SamplePlayerSetup.h"

extern char** environ;

namespace {

constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 640;
// Frames run before the timing (one second of game time).
constexpr int kWarmUpFrames = 60;
// How long a battle scene's block may take to come after the battle's picture (two minutes of game time), and how
// long the block is given once it has come, for its announcement and for the party to close in on the enemies.
constexpr int kBlockFrames = 7200;
constexpr int kWaveSettleFrames = 60;
constexpr int kBossSettleFrames = 240;
// Stage 1001's boss block.
constexpr int kBossBlock = 1;
// What the parent hands a child: the scene, the bundle, the play, and the pipes' descriptors.
constexpr const char* kChildScene = "MORVA_GAME_FRAME_SCENE";
constexpr const char* kChildBundle = "MORVA_GAME_FRAME_BUNDLE";
constexpr const char* kChildPlay = "MORVA_GAME_FRAME_PLAY";
constexpr const char* kChildPipes = "MORVA_GAME_FRAME_PIPES";

// The quest battle's wave block and its boss block (where the friend joins the fighter on the field).
enum class Scene { EngineSample, HomePage, QuestBattle, QuestBoss };
const char* const kSceneNames[] = {"engine-sample", "home", "battle", "boss"};
const char* SceneName(Scene scene) { return kSceneNames[int(scene)]; }
bool IsBattle(Scene scene) { return scene == Scene::QuestBattle || scene == Scene::QuestBoss; }

// ---- The child: one scene, a frame per request ---------------------------------------------------------------

struct ChildState {
    Scene scene = Scene::EngineSample;
    int commands = -1, answers = -1;
    Sample::PlayDriver play;
    bool reached = false;  // the play's picture of the scene was asked: the next frames are served
    bool serving = false;
    bool ended = false;
};
ChildState s_Child;

void Answer(const std::string& line) {
    const std::string text = line + "\n";
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(s_Child.answers, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += size_t(n);
    }
}

void EndChild() {
    if (s_Child.ended) return;
    s_Child.ended = true;
    ios::Application::Shared().ScriptEvent(&ios::Application::Terminate);
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The shell's game controller; before its scene it plays the play (or, for the engine sample, lets a few frames
// run: scripts start, the canvas fills), then it runs a frame per request.
class FrameServingController final : public VantorAppController {
  public:
    static ios::ApplicationDelegate* Create() { return new FrameServingController(); }

    void startMorva(ios::Application& application) override {
        MorvaAppController::startMorva(application);
        if (MorvaSelectedRenderingAPI() != kRenderingAPIOpenGLES3) {
            Answer("skip no OpenGL ES 3.0 device here (the shell started API " +
                   std::to_string(MorvaSelectedRenderingAPI()) + ")");
            EndChild();
        }
    }

    void repaint() override {
        if (s_Child.ended) return;
        if (s_Child.serving) return Serve();
        if (s_Child.scene != Scene::EngineSample) {
            const double now = ios::FrameClockSeconds(nullptr);
            const double seconds = m_PlayClock < 0 ? 0 : now - m_PlayClock;
            m_PlayClock = now;
            Sample::RunReportTurn();
            const Sample::PlayDriver::Result result = s_Child.play.Frame(seconds);
            if (result == Sample::PlayDriver::Result::Failed) {
                Answer("fail play: " + s_Child.play.Message());
                return EndChild();
            }
            if (result == Sample::PlayDriver::Result::Finished && !s_Child.reached) {
                Answer("fail the play ended before it reached the " + std::string(SceneName(s_Child.scene)));
                return EndChild();
            }
        }
        const uint64_t before = MorvaRunFrameCount();
        MorvaAppController::repaint();
        if (MorvaRunFrameCount() == before) return;
        if (s_Child.scene == Scene::EngineSample && ++m_Frames == 10) s_Child.reached = true;
        if (!s_Child.reached) return;
        // The boss block: once the wave has fallen, the party has moved on and the friend has come; then its
        // announcement ends and the fight is on.
        if (IsBattle(s_Child.scene)) {
            if (m_BlockFrames == 0 && !BlockReached()) {
                if (++m_Frames < kBlockFrames) return;
                Answer("fail the battle did not reach its block within " + std::to_string(kBlockFrames) + " frames (" +
                       Counts() + ")");
                return EndChild();
            }
            if (++m_BlockFrames < (s_Child.scene == Scene::QuestBoss ? kBossSettleFrames : kWaveSettleFrames)) return;
        }
        s_Child.serving = true;
        Answer("ready " + Counts());
    }

    void callbackPresent(const MorvaFrameStats* stats) override {
        if (stats != nullptr) {
            m_DrawCalls = stats->drawCalls;
            m_Triangles = stats->triangles;
            const FrameTimingRecord& t = stats->timing;
            m_UpdateTicks = t.fixedBehaviourTicks + t.physicsTicks + t.behaviourTicks + t.delayedCallTicks +
                            t.skinningTicks + t.animationTicks;
        }
        MorvaAppController::callbackPresent(stats);
    }

  private:
    // One request: 'f' runs a frame and answers its nanoseconds, draw calls and triangles; 'c' answers the scene's
    // fighters; anything else (or the parent gone) ends the run.
    void Serve() {
        if (!m_Pending) {
            char command = 0;
            if (read(s_Child.commands, &command, 1) != 1 || (command != 'f' && command != 'c')) return EndChild();
            if (command == 'c') {
                // MORVA_GAME_FRAME_PICTURES=DIR: a picture of the frame after the first counts (the first timed one),
                // to see what is timed.
                const char* pictures = std::getenv("MORVA_GAME_FRAME_PICTURES");
                if (pictures != nullptr && !m_Pictured)
                    ios::RequestScreenCaptureToPath(std::string(pictures) + "/" + SceneName(s_Child.scene) + ".png", 1);
                m_Pictured = true;
                return Answer("counts " + Counts());
            }
            m_Pending = true;
        }
        const uint64_t before = MorvaRunFrameCount();
        const int64_t cpuStart = ProcessCpuNanoseconds();
        const auto start = std::chrono::steady_clock::now();
        MorvaAppController::repaint();
        const auto finishing = std::chrono::steady_clock::now();
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        const int64_t cpu = ProcessCpuNanoseconds() - cpuStart;
        // A repaint that ran no frame keeps the request for the next.
        if (MorvaRunFrameCount() == before) return;
        m_Pending = false;
        // The loop adds the render ticks after the present, into the record it has just reset.
        const uint64_t render = GetFrameTimingRecord().renderTicks;
        const auto ns = [](std::chrono::steady_clock::duration d) {
            return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
        };
        Answer("frame " + ns(end - start) + " " + std::to_string(cpu) + " " + std::to_string(m_DrawCalls) + " " +
               std::to_string(m_Triangles) + " " + std::to_string(m_UpdateTicks) + " " + std::to_string(render) + " " +
               ns(end - finishing));
    }

    // The CPU time of every thread of the process (the rasterizer's among them): what a frame costs, whatever else
    // the machine runs.
    static int64_t ProcessCpuNanoseconds() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    // The scene's block has begun with its enemies up: the first, the wave; the last, the boss's, once the friend who
    // joins there is on the field.
    static bool BlockReached() {
        auto* battle = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
        auto* playables = Vantor::Managers::PlayablesManager::get_Instance();
        const bool boss = s_Child.scene == Scene::QuestBoss;
        return battle != nullptr && battle->questBlockSequence != nullptr &&
               battle->questBlockSequence->GetCurrentBlockIndex() == (boss ? kBossBlock : 0) && playables != nullptr &&
               (!boss || playables->GetPlayableTargetsList()->Count() > 1) &&
               Vantor::Managers::EnemiesManager::GetEnemies()->Count() > 0;
    }

    // The battle's characters on the field (the team's fighter and the friends) and its living enemies (bosses too).
    static std::string Counts() {
        int fighters = 0, enemies = 0;
        if (auto* playables = Vantor::Managers::PlayablesManager::get_Instance())
            fighters = playables->GetPlayableTargetsList()->Count();
        if (IsBattle(s_Child.scene)) enemies = Vantor::Managers::EnemiesManager::GetEnemies()->Count();
        return std::to_string(fighters) + " " + std::to_string(enemies);
    }

    double m_PlayClock = -1;
    int m_Frames = 0;
    int m_BlockFrames = 0;
    bool m_Pending = false;
    bool m_Pictured = false;
    int32_t m_DrawCalls = 0;
    int32_t m_Triangles = 0;
    uint64_t m_UpdateTicks = 0;  // the presented frame's behaviours, physics, animation and delayed calls
};

void LoadEngineSampleLevel() {
    MorvaLoadFirstLevel();
    if (s_Child.scene == Scene::EngineSample && !Sample::LoadSampleLevelNow(1)) {
        Answer("fail the engine sample's level 1 did not load");
        EndChild();
    }
}

int RunChild(const char* scene) {
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(scene, kSceneNames[i]) == 0) s_Child.scene = Scene(i);
    const char* pipes = std::getenv(kChildPipes);
    if (pipes == nullptr || std::sscanf(pipes, "%d,%d", &s_Child.commands, &s_Child.answers) != 2) return 2;
    const std::string bundle = std::getenv(kChildBundle) != nullptr ? std::getenv(kChildBundle) : "";
    if (s_Child.scene != Scene::EngineSample) {
        const char* file = std::getenv(kChildPlay);
        std::string text, error;
        Sample::PlayScript script;
        if (file == nullptr || !ReadStringFromFile(&text, file) || !Sample::ParsePlayScript(text, script, error)) {
            Answer("fail the play cannot be read: " + error);
            return 1;
        }
        s_Child.play.Load(std::move(script), "frames.play");
        s_Child.play.say = &Say;
        // The battle's blocks come after its picture.
        const std::string wanted = SceneName(IsBattle(s_Child.scene) ? Scene::QuestBattle : s_Child.scene);
        s_Child.play.capture = [wanted](const std::string& name) {
            if (name == wanted) s_Child.reached = true;
        };
        Sample::StartRunReport(&Say);
    }
    ios::SetBundleFolder(bundle);
    SetBundlePath(bundle);
    ios::Screen::Main().Set(float(kFrameWidth), float(kFrameHeight), 1, 1);
    ios::GetFrameClock().SetStepped(1.0 / 60.0);
    SetTimeManagerClock(&ios::FrameClockSeconds, nullptr);
    SetMonotonicClock(&ios::FrameClockNanoseconds);
    SetRuntimeModuleProvider(&Sample::ProvideSamplePlayerModules);
    SetMorvaScriptingRegistrations(Sample::RegisterSamplePlayerScripting());
    GetMorvaEngineEntryPoints().loadFirstLevel = &LoadEngineSampleLevel;
    RegisterNativePlugins();
    ios::RegisterDelegateClass("FrameServingController", &FrameServingController::Create);
    AppControllerClassName = "FrameServingController";
    char name[] = "GameFrameBench";
    char* argv[] = {name, nullptr};
    const int status = MorvaMain(1, argv);
    // As the player ends: no library clean-up racing the transfers still in flight.
    std::fflush(nullptr);
    std::_Exit(status);
}

// ---- The parent: the sample data, the servers and the children -----------------------------------------------

struct Workspace {
    std::string folder, error;
    bool made = false;
};
Workspace s_Workspace;

bool RunQuietly(const std::vector<std::string>& arguments);

void RemoveWorkspace() {
    // MORVA_GAME_FRAME_KEEP=1 leaves the children's logs, the servers' and the bundles for a look.
    if (std::getenv("MORVA_GAME_FRAME_KEEP") != nullptr) {
        std::printf("kept %s\n", s_Workspace.folder.c_str());
        return;
    }
    std::error_code error;
    if (!s_Workspace.folder.empty()) std::filesystem::remove_all(s_Workspace.folder, error);
}

// The engine sample's bundle as scripts/run.sh shows it and the game sample with its server's data, once.
const Workspace& MakeWorkspace() {
    if (s_Workspace.made) return s_Workspace;
    s_Workspace.made = true;
    char pattern[] = "/tmp/morva-gameframe-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        s_Workspace.error = "no temporary folder";
        return s_Workspace;
    }
    s_Workspace.folder = pattern;
    std::atexit(&RemoveWorkspace);
    const std::string& w = s_Workspace.folder;
    if (!RunQuietly({MORVA_SAMPLE_DATA_GENERATOR, "--bundle", w + "/engine", "--levels", "3", "--objects", "6"}))
        s_Workspace.error = "the sample generator failed on the engine sample";
    else if (!RunQuietly({MORVA_SAMPLE_DATA_GENERATOR, "--game", "--bundle", w + "/game", "--server", w + "/server",
                          "--certs", w + "/certs"}))
        s_Workspace.error = "the sample generator failed on the game sample";
    return s_Workspace;
}

// NAME=VALUE, for an environment.
std::string Variable(const char* name, const std::string& value) {
    std::string out = name;
    out += '=';
    out += value;
    return out;
}

// The program with its arguments, this environment's variables after the ones given, its output and errors into a file.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool RunQuietly(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments, {}, "/dev/null");
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        usleep(50000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string TailOf(const std::string& path, size_t lines) {
    std::ifstream file(path);
    std::vector<std::string> all;
    for (std::string line; std::getline(file, line);) all.push_back(line);
    std::string out;
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += all[i] + " | ";
    return out;
}

// A scene's child (and, for the game, its sample server), started when a benchmark first needs it and kept until
// another scene is wanted.
struct World {
    Scene scene = Scene::EngineSample;
    bool started = false;
    std::string folder, error, skip;
    pid_t child = -1, server = -1;
    int commands = -1, answers = -1;
    std::string pending;  // the answers read past the last line
    int fighters = 0, enemies = 0;
    int firstFighters = 0, firstEnemies = 0;  // when the timing began

    bool ready() const { return started && error.empty() && skip.empty(); }

    bool Fail(const std::string& message) {
        error = message;
        return false;
    }

    // The next answer line, waiting at most `seconds`; empty when the child went away or took too long.
    std::string ReadLine(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            const size_t end = pending.find('\n');
            if (end != std::string::npos) {
                std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::string();
            pollfd p{answers, POLLIN, 0};
            if (poll(&p, 1, int(std::min<long long>(left.count(), 1000))) < 0) return std::string();
            if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
            char buffer[256];
            const ssize_t n = read(answers, buffer, sizeof(buffer));
            if (n <= 0) return std::string();
            pending.append(buffer, size_t(n));
        }
    }

    bool StartServer() {
        const std::string out = folder + "/server.txt";
        const std::string& w = s_Workspace.folder;
        server = Spawn(
            {MORVA_SAMPLE_SERVER, "--data", w + "/server", "--certs", w + "/certs", "--state", folder + "/state.sqlite",
             "--account", "ready", "--settings", folder + "/bundle/Data/deployment.json"},
            {}, out);
        if (server <= 0) return Fail("the sample server did not start");
        for (int i = 0; i < 300; ++i) {
            std::ifstream file(out);
            for (std::string line; std::getline(file, line);)
                if (line.size() >= 7 && line.compare(line.size() - 7, 7, ": ready") == 0) return true;
            if (waitpid(server, nullptr, WNOHANG) == server) {
                server = -1;
                return Fail("the sample server ended: " + TailOf(out, 5));
            }
            usleep(100000);
        }
        return Fail("the sample server did not become ready");
    }

    bool Start() {
        const Workspace& workspace = MakeWorkspace();
        if (!workspace.error.empty()) return Fail(workspace.error);
        folder = workspace.folder + "/" + SceneName(scene);
        std::error_code fault;
        std::filesystem::create_directories(folder + "/home", fault);
        std::string bundle = workspace.folder + "/engine";
        if (scene != Scene::EngineSample) {
            // A bundle of its own: the server writes its deployment settings into it.
            bundle = folder + "/bundle";
            std::filesystem::copy(workspace.folder + "/game", bundle, std::filesystem::copy_options::recursive, fault);
            if (fault) return Fail("the game sample could not be copied: " + fault.message());
            if (!StartServer()) return false;
        }
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return Fail("no pipes");
        // The child's ends are kept open across its exec under numbers of their own.
        const int childRead = fcntl(toChild[0], F_DUPFD, 10), childWrite = fcntl(fromChild[1], F_DUPFD, 10);
        const std::string home = folder + "/home";
        const std::string pipes = std::to_string(childRead) + "," + std::to_string(childWrite);
        child =
            Spawn({"/proc/self/exe"},
                  {Variable(kChildScene, SceneName(scene)), Variable(kChildBundle, bundle),
                   Variable(kChildPlay, MORVA_GAME_FRAME_PLAY), Variable(kChildPipes, pipes), Variable("HOME", home),
                   Variable("MORVA_USER_DEFAULTS", home + "/prefs"), Variable("MORVA_KEY_STORE", home + "/keys")},
                  folder + "/child.txt");
        close(childRead);
        close(childWrite);
        close(toChild[0]);
        close(fromChild[1]);
        commands = toChild[1];
        answers = fromChild[0];
        if (child <= 0) return Fail("the scene's process did not start");
        // The play reaches its scene in well under a minute on an idle machine; a loaded one gets ten.
        const std::string line = ReadLine(600);
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "ready") {
            words >> fighters >> enemies;
            // A scene's first frames load and compile what it shows first (a battle's effects on their first hits).
            FrameCost cost;
            for (int i = 0; i < kWarmUpFrames; ++i)
                if (!Frame(cost)) return false;
            ReadCounts();
            firstFighters = fighters;
            firstEnemies = enemies;
            return true;
        }
        if (word == "skip") {
            skip = line.substr(5);
            return false;
        }
        if (!line.empty()) return Fail(line);
        // The shell ends at once when no device starts.
        const std::string tail = TailOf(folder + "/child.txt", 6);
        if (tail.find("gfx device intialization failed") != std::string::npos) {
            skip = "no OpenGL ES device starts here";
            return false;
        }
        return Fail("the scene was not reached: " + tail);
    }

    // One frame: its wall and CPU seconds, draw calls and triangles; false when the child did not answer.
    struct FrameCost {
        double seconds = 0, cpuSeconds = 0, draws = 0, triangles = 0;
        // The main thread's split: the updates, the render submission, the wait in glFinish for the rasterizer.
        double update = 0, render = 0, finish = 0;
    };
    bool Frame(FrameCost& cost) {
        if (write(commands, "f", 1) != 1) return Fail("the scene's process went away");
        std::istringstream words(ReadLine(60));
        std::string word;
        long long nanoseconds = 0, cpuNanoseconds = 0, update = 0, render = 0, finish = 0;
        words >> word >> nanoseconds >> cpuNanoseconds >> cost.draws >> cost.triangles >> update >> render >> finish;
        cost.update = double(update) * 1e-9;
        cost.render = double(render) * 1e-9;
        cost.finish = double(finish) * 1e-9;
        if (word != "frame") return Fail("the scene's process did not answer: " + TailOf(folder + "/child.txt", 6));
        cost.seconds = double(nanoseconds) * 1e-9;
        cost.cpuSeconds = double(cpuNanoseconds) * 1e-9;
        return true;
    }

    void ReadCounts() {
        if (write(commands, "c", 1) != 1) return;
        std::istringstream words(ReadLine(60));
        std::string word;
        words >> word >> fighters >> enemies;
    }

    void End() {
        if (commands >= 0) {
            const ssize_t said = write(commands, "q", 1);
            static_cast<void>(said);  // a child already gone is stopped below
            close(commands);
            commands = -1;
        }
        if (child > 0) {
            for (int i = 0; i < 100 && waitpid(child, nullptr, WNOHANG) != child; ++i) usleep(50000);
            Stop(child);
        }
        if (answers >= 0) close(answers);
        answers = -1;
        Stop(server);
    }
};
// The engine sample's world lives beside the game scene's (it needs no server), so each game frame is timed next to
// an engine sample frame under the same load: the ratio holds on a busy machine where the figures themselves drift.
World s_Sample, s_World;

World& WorldOf(Scene scene) {
    World& world = scene == Scene::EngineSample ? s_Sample : s_World;
    if (world.started && world.scene == scene) return world;
    world.End();
    world = World();
    world.scene = scene;
    world.started = true;
    world.Start();
    return world;
}

void FrameOf(benchmark::State& state, Scene scene) {
    World& world = WorldOf(scene);
    World* sample = scene == Scene::EngineSample ? nullptr : &WorldOf(Scene::EngineSample);
    if (!world.skip.empty()) return state.SkipWithError(("skipped: " + world.skip).c_str());
    if (!world.error.empty()) return state.SkipWithError(world.error.c_str());
    if (sample != nullptr && !sample->ready()) sample = nullptr;
    double total = 0, cpuTotal = 0, sampleTotal = 0, sampleCpuTotal = 0, longest = 0;
    double update = 0, render = 0, finish = 0;
    World::FrameCost cost;
    for (auto _ : state) {
        if (!world.Frame(cost)) return state.SkipWithError(world.error.c_str());
        state.SetIterationTime(cost.seconds);
        total += cost.seconds;
        cpuTotal += cost.cpuSeconds;
        update += cost.update;
        render += cost.render;
        finish += cost.finish;
        longest = std::max(longest, cost.seconds);
        // The engine sample's frame right after, outside the timing.
        World::FrameCost sampleCost;
        if (sample != nullptr && sample->Frame(sampleCost)) {
            sampleTotal += sampleCost.seconds;
            sampleCpuTotal += sampleCost.cpuSeconds;
        } else {
            sample = nullptr;
        }
    }
    const double mean = state.iterations() > 0 ? total / double(state.iterations()) : 0;
    world.ReadCounts();
    state.counters["fps"] = mean > 0 ? 1.0 / mean : 0;
    state.counters["longest_ms"] = longest * 1e3;
    const double perFrameMs = state.iterations() > 0 ? 1e3 / double(state.iterations()) : 0;
    state.counters["cpu_ms"] = cpuTotal * perFrameMs;
    state.counters["update_ms"] = update * perFrameMs;
    state.counters["render_ms"] = render * perFrameMs;
    state.counters["gl_finish_ms"] = finish * perFrameMs;
    state.counters["draws"] = cost.draws;
    state.counters["triangles"] = cost.triangles;
    if (IsBattle(scene)) {
        // On the field when the timing began and when this run ended.
        state.counters["fighters"] = world.firstFighters;
        state.counters["enemies"] = world.firstEnemies;
        state.counters["fighters_left"] = world.fighters;
        state.counters["enemies_left"] = world.enemies;
    }
    // The game frames' time over the engine sample frames' run between them.
    if (sample != nullptr && sampleTotal > 0) state.counters["x_sample"] = total / sampleTotal;
    if (sample != nullptr && sampleCpuTotal > 0) state.counters["x_sample_cpu"] = cpuTotal / sampleCpuTotal;
}

// By their own clocks (the shell's repaint and glFinish); most of a frame's drawing runs on Mesa's threads.
void BM_EngineSampleFrame(benchmark::State& state) { FrameOf(state, Scene::EngineSample); }
BENCHMARK(BM_EngineSampleFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_HomePageFrame(benchmark::State& state) { FrameOf(state, Scene::HomePage); }
BENCHMARK(BM_HomePageFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_QuestBattleFrame(benchmark::State& state) { FrameOf(state, Scene::QuestBattle); }
BENCHMARK(BM_QuestBattleFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_QuestBossBlockFrame(benchmark::State& state) { FrameOf(state, Scene::QuestBoss); }
BENCHMARK(BM_QuestBossBlockFrame)->Unit(benchmark::kMillisecond)->UseManualTime();

void StopOnSignal(int) {
    for (pid_t pid : {s_World.child, s_World.server, s_Sample.child})
        if (pid > 0) kill(pid, SIGTERM);
    _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* scene = std::getenv(kChildScene)) return RunChild(scene);
    // A child that went away must not end the parent on its pipe; an interrupted run takes its servers with it.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGINT, &StopOnSignal);
    signal(SIGTERM, &StopOnSignal);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    s_World.End();
    s_Sample.End();
    return 0;
}
