#include "tools/sample-behaviours/PlayTimings.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/ComponentListVersion.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPService.h"
#include "framework/network/WWWWorker.h"
#include "framework/network/WebClientWorker.h"
#include "game/battle/hud/UIController.h"
#include "platform/ios/Application.h"
#include "platform/ios/Screen.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/HeapCensus.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/bindings/ObjectSearch.h"
#include "scripting-api/object/GameObject.h"
#include "tools/sample-behaviours/PlayDriver.h"

namespace Sample {

void PlayTimings::Stepped(const std::string& step) {
    m_Step = step;
    m_WindowStart = m_Frames.size();
}

bool PlayTimings::Frame(const PlayFrame& frame) {
    const size_t index = m_Frames.size();
    bool settledHere = false;
    m_Frames.push_back(frame);
    // A text past the short-string buffer (15 characters) takes a block of its own.
    auto heapBytes = [](const std::string& text) { return text.capacity() > 15 ? double(text.capacity() + 1) : 0.0; };
    m_RecordBytes += double(sizeof(PlayFrame)) + heapBytes(m_Frames.back().screen) + heapBytes(m_Frames.back().popup);
    // An opening that another of its kind replaced before it settled ends unsettled.
    auto open = [&](std::string what, bool screen) {
        for (size_t k : m_Open) {
            Opening& earlier = m_Openings[k];
            if ((earlier.what.rfind("screen ", 0) == 0) == screen && !earlier.settled && index > 0) {
                Settle(earlier, index - 1);
                earlier.settled = false;
            }
        }
        m_Open.erase(std::remove_if(m_Open.begin(), m_Open.end(),
                                    [&](size_t k) { return (m_Openings[k].what.rfind("screen ", 0) == 0) == screen; }),
                     m_Open.end());
        Opening opening;
        opening.what = std::move(what);
        opening.step = m_Step;
        opening.firstFrame = std::min(m_WindowStart, index);
        opening.lastFrame = index;
        m_Open.push_back(m_Openings.size());
        m_Openings.push_back(std::move(opening));
    };
    if (!frame.screen.empty() && frame.screen != m_Screen) {
        m_Screen = frame.screen;
        open("screen " + frame.screen, true);
    }
    if (frame.popup != m_Popup) {
        m_Popup = frame.popup;
        if (!frame.popup.empty()) open("popup \"" + frame.popup + "\"", false);
    }
    for (auto it = m_Open.begin(); it != m_Open.end();) {
        Opening& opening = m_Openings[*it];
        const bool screen = opening.what.rfind("screen ", 0) == 0;
        const bool showing =
            screen ? opening.what == "screen " + frame.screen : opening.what == "popup \"" + frame.popup + "\"";
        if (!screen && !showing) {
            // The popup went before it settled.
            Settle(opening, index > opening.firstFrame ? index - 1 : index);
            opening.settled = false;
            it = m_Open.erase(it);
            continue;
        }
        if (!frame.settled || !showing) {
            opening.lastFrame = index;
            ++it;
            continue;
        }
        Settle(opening, index);
        settledHere = true;
        // What opens after this was waited for from here on, until the next step acts.
        m_WindowStart = index + 1;
        it = m_Open.erase(it);
    }
    return settledHere;
}

void PlayTimings::SettledFrameManaged(double bytes) {
    if (m_Frames.empty()) return;
    const size_t last = m_Frames.size() - 1;
    m_Frames[last].managedBytes = bytes;
    for (Opening& opening : m_Openings)
        if (opening.settled && opening.lastFrame == last) opening.managedBytes = bytes;
}

void PlayTimings::SettledFramePopupKept(bool kept) {
    if (m_Frames.empty()) return;
    const size_t last = m_Frames.size() - 1;
    m_Frames[last].popupKept = kept;
    for (Opening& opening : m_Openings)
        if (opening.settled && opening.lastFrame == last) opening.popupKept = kept;
}

void PlayTimings::Settle(Opening& opening, size_t frame) {
    opening.lastFrame = frame;
    opening.settled = true;
    opening.cpu = opening.wall = opening.network = opening.download = 0;
    opening.residentBytes = frame < m_Frames.size() ? m_Frames[frame].residentBytes : 0;
    opening.managedBytes = frame < m_Frames.size() ? m_Frames[frame].managedBytes : 0;
    opening.story = frame < m_Frames.size() && m_Frames[frame].story;
    opening.popupKept = frame < m_Frames.size() && m_Frames[frame].popupKept;
    for (size_t i = opening.firstFrame; i <= frame && i < m_Frames.size(); ++i) {
        const PlayFrame& f = m_Frames[i];
        opening.cpu += f.cpu;
        opening.wall += f.wall;
        if (f.download)
            opening.download += f.wall;
        else if (f.network)
            opening.network += f.wall;
    }
}

void PlayTimings::End() {
    for (size_t k : m_Open) {
        Settle(m_Openings[k], m_Frames.empty() ? 0 : m_Frames.size() - 1);
        m_Openings[k].settled = false;
    }
    m_Open.clear();
}

PlayTimings::FrameSummary PlayTimings::Summary() const {
    FrameSummary summary;
    summary.frames = m_Frames.size();
    if (m_Frames.empty()) return summary;
    std::vector<double> walls;
    walls.reserve(m_Frames.size());
    for (size_t i = 0; i < m_Frames.size(); ++i) {
        walls.push_back(m_Frames[i].wall);
        const PlayFrame& f = m_Frames[i];
        if (f.wall > kSlowFrame && f.wall > 1.5 * f.interval && !f.loading && !f.loadingScreen)
            summary.slow.push_back(i);
    }
    std::sort(walls.begin(), walls.end());
    const size_t n = walls.size();
    summary.median = n % 2 == 1 ? walls[n / 2] : (walls[n / 2 - 1] + walls[n / 2]) / 2;
    summary.p99 = walls[std::min(n - 1, size_t(std::ceil(0.99 * double(n))) - 1)];
    summary.worst = walls.back();
    return summary;
}

namespace {

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", seconds * 1000.0);
    return text;
}

// At most `width` bytes, cut before a character (never inside one's UTF-8 sequence).
// Megabytes with that many decimals; "-" for none (an opening that never settled).
std::string Megabytes(double bytes, int decimals = 1) {
    if (bytes <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", decimals, bytes / (1024.0 * 1024.0));
    return text;
}

std::string Percent(double change) {
    char text[32];
    std::snprintf(text, sizeof(text), "%+.1f %%", change * 100.0);
    return text;
}

// The home page's memory at its later visits beside its first: what the screens between them left held. Two kinds of
// visit hold more by design and are set apart: one with a character story playing over the page holds the story's
// windows and pictures besides, and one after a popup screen closed over it still has that popup's prefab loaded
// (with its widgets' managed objects), as every loaded prefab stays until the next level load collects the unused
// assets.
std::string HomeMemoryLine(const std::vector<PlayTimings::Opening>& openings) {
    std::vector<const PlayTimings::Opening*> visits, underStory, popupKept;
    for (const PlayTimings::Opening& o : openings) {
        if (o.what != "screen MyPage" || !o.settled || o.managedBytes <= 0) continue;
        if (visits.empty())
            visits.push_back(&o);
        else
            (o.story ? underStory : o.popupKept ? popupKept : visits).push_back(&o);
    }
    if (visits.size() < 2) return "";
    const double first = visits.front()->managedBytes;
    auto apart = [first](const std::vector<const PlayTimings::Opening*>& group, const char* what) -> std::string {
        if (group.empty()) return "";
        double low = group[0]->managedBytes / first - 1.0, high = low;
        for (const PlayTimings::Opening* o : group) {
            low = std::min(low, o->managedBytes / first - 1.0);
            high = std::max(high, o->managedBytes / first - 1.0);
        }
        return ", " + (group.size() == 1 ? Percent(low) : Percent(low) + " to " + Percent(high)) + " at the " +
               std::to_string(group.size()) + " " + what;
    };
    const std::string setApart = apart(underStory, "under a story") +
                                 apart(popupKept, "after a popup, its prefab kept until the next level load");
    auto change = [&](size_t i) { return visits[i]->managedBytes / first - 1.0; };
    double low = change(1), high = low, residentLow = visits[1]->residentBytes, residentHigh = residentLow;
    for (size_t i = 2; i < visits.size(); ++i) {
        low = std::min(low, change(i));
        high = std::max(high, change(i));
        residentLow = std::min(residentLow, visits[i]->residentBytes);
        residentHigh = std::max(residentHigh, visits[i]->residentBytes);
    }
    const size_t lastFrom = visits.size() > 4 ? visits.size() - 3 : 1;
    double lastLow = change(lastFrom), lastHigh = lastLow;
    for (size_t i = lastFrom + 1; i < visits.size(); ++i) {
        lastLow = std::min(lastLow, change(i));
        lastHigh = std::max(lastHigh, change(i));
    }
    const size_t later = visits.size() - 1;
    return "timings: the home page's managed heap " + Megabytes(first, 2) + " MB at its first visit, " + Percent(low) +
           " to " + Percent(high) + " at the " + std::to_string(later) + " later (the last " +
           std::to_string(visits.size() - lastFrom) + " " + Percent(lastLow) + " to " + Percent(lastHigh) + ")" +
           setApart + "; resident, the play's own record left out, " + Megabytes(visits.front()->residentBytes) +
           " MB at its first, " + Megabytes(residentLow) + " to " + Megabytes(residentHigh) + " at the later";
}

std::string Clipped(const std::string& text, size_t width) {
    if (text.size() <= width) return text;
    size_t cut = width - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

std::vector<std::string> PlayTimings::Table() const {
    std::vector<std::string> lines;
    char line[512];
    std::snprintf(line, sizeof(line), "timings: %-40s %8s %9s %9s %9s %7s %7s  %s", "opened (to settled)", "cpu ms",
                  "wall ms", "server ms", "downl. ms", "rss MB", "heap MB", "after the step");
    lines.push_back(line);
    // An opening's goal is main-thread CPU from its step to settled: the title and the first home page have more,
    // as they follow the start-up's and the sign-in's loads.
    bool titleSeen = false, homeSeen = false;
    size_t over = 0;
    for (const Opening& o : m_Openings) {
        double goal = kOpeningGoal;
        if (o.what == "screen Title" && !titleSeen) {
            titleSeen = true;
            goal = kFirstOpeningGoal;
        } else if (o.what == "screen MyPage" && !homeSeen) {
            homeSeen = true;
            goal = kFirstOpeningGoal;
        }
        const bool late = o.cpu > goal;
        over += late ? 1 : 0;
        std::snprintf(line, sizeof(line), "timings: %-40s %8s %9s %9s %9s %7s %7s  %s%s%s", Clipped(o.what, 40).c_str(),
                      Milliseconds(o.cpu).c_str(), Milliseconds(o.wall).c_str(), Milliseconds(o.network).c_str(),
                      Milliseconds(o.download).c_str(), Megabytes(o.residentBytes).c_str(),
                      Megabytes(o.managedBytes, 2).c_str(), Clipped(o.step, 60).c_str(),
                      o.settled ? "" : " (never settled)",
                      late ? (" (over its goal of " + Milliseconds(goal) + " ms)").c_str() : "");
        lines.push_back(line);
    }
    lines.push_back("timings: " + std::to_string(over) + " of " + std::to_string(m_Openings.size()) +
                    " openings over their goal (" + Milliseconds(kOpeningGoal) + " ms of main-thread CPU; the title " +
                    "and the first home page " + Milliseconds(kFirstOpeningGoal) + " ms)");
    if (const std::string home = HomeMemoryLine(m_Openings); !home.empty()) lines.push_back(home);
    const FrameSummary summary = Summary();
    std::string frames = "timings: " + std::to_string(summary.frames) + " frames: median " +
                         Milliseconds(summary.median) + " ms, 99th percentile " + Milliseconds(summary.p99) +
                         " ms, worst " + Milliseconds(summary.worst) + " ms; " + std::to_string(summary.slow.size()) +
                         " over 33 ms outside level loads";
    // By screen, in the order they first had one.
    std::vector<std::pair<std::string, int>> byScreen;
    for (size_t i : summary.slow) {
        const std::string& screen = m_Frames[i].screen.empty() ? std::string("(no screen)") : m_Frames[i].screen;
        auto found = std::find_if(byScreen.begin(), byScreen.end(), [&](const auto& e) { return e.first == screen; });
        if (found == byScreen.end())
            byScreen.emplace_back(screen, 1);
        else
            ++found->second;
    }
    for (size_t k = 0; k < byScreen.size(); ++k)
        frames += (k == 0 ? ": " : ", ") + byScreen[k].first + " " + std::to_string(byScreen[k].second);
    lines.push_back(frames);
    return lines;
}

std::string PlayTimings::Csv() const {
    std::string csv = "what,step,first_frame,last_frame,settled,cpu_ms,wall_ms,server_ms,download_ms,rss_mb,heap_mb\n";
    for (const Opening& o : m_Openings)
        csv += CsvField(o.what) + "," + CsvField(o.step) + "," + std::to_string(o.firstFrame) + "," +
               std::to_string(o.lastFrame) + "," + (o.settled ? "yes" : "no") + "," + Milliseconds(o.cpu) + "," +
               Milliseconds(o.wall) + "," + Milliseconds(o.network) + "," + Milliseconds(o.download) + "," +
               Megabytes(o.residentBytes) + "," + Megabytes(o.managedBytes, 2) + "\n";
    return csv;
}

void ToolTime::Begin(Reading now) {
    if (m_Depth++ == 0) m_Open = now;
}

void ToolTime::End(Reading now) {
    if (m_Depth == 0) return;
    if (--m_Depth > 0) return;
    m_Spent.cpu += now.cpu - m_Open.cpu;
    m_Spent.wall += now.wall - m_Open.wall;
}

ToolTime::Reading ToolTime::Turn(Reading now) {
    Reading spent = m_Spent;
    if (m_Depth > 0) {
        spent.cpu += now.cpu - m_Open.cpu;
        spent.wall += now.wall - m_Open.wall;
        m_Open = now;
    }
    m_Spent = Reading{};
    return spent;
}

std::string PlayTimings::FramesCsv() const {
    std::string csv = "frame,screen,popup,wall_ms,cpu_ms,level_loading,server,download,play_cpu_ms,loading_screen\n";
    for (size_t i = 0; i < m_Frames.size(); ++i) {
        const PlayFrame& f = m_Frames[i];
        csv += std::to_string(i) + "," + CsvField(f.screen) + "," + CsvField(f.popup) + "," + Milliseconds(f.wall) +
               "," + Milliseconds(f.cpu) + "," + (f.loading ? "yes" : "no") + "," + (f.network ? "yes" : "no") + "," +
               (f.download ? "yes" : "no") + "," + Milliseconds(f.toolCpu) + "," + (f.loadingScreen ? "yes" : "no") +
               "\n";
    }
    return csv;
}

namespace {

PlayTimings s_Timings;
bool s_Started = false;
std::chrono::steady_clock::time_point s_LastWall;
double s_LastCpu = 0;
LoadingFrames s_Loading;
LoadingFrames s_LoadingScreen;
ToolTime s_Tool;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The process's resident set from /proc/self/statm (its second field, in pages); 0 when it cannot be read.
double ResidentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(file, "%lu %lu", &size, &resident);
    std::fclose(file);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) : 0;
}

// The service's workers, for what the frame waited on: a download is a bundle's or an image's file, anything else
// in flight or queued is a request to the server. The service is found again at most once a second while it is
// gone.
managed::Handle<Pinwale::Network::HTTPService> s_Service;
std::chrono::steady_clock::time_point s_LastLook;

bool IsDownload(System::String* url) {
    const std::string text = url != nullptr ? url->ToUTF8() : std::string();
    return text.find("/asset_bundle/") != std::string::npos || text.find("/raw_image/") != std::string::npos;
}

template <class T>
void ReadPool(Pinwale::Network::HTTPServiceImpl<T>* pool, bool& network, bool& download) {
    if (pool == nullptr) return;
    if (pool->QueuedCount() > 0) network = true;
    auto* workers = pool->get_ConnectionPool();
    for (int32_t i = 0; workers != nullptr && i < workers->Count(); ++i) {
        T* worker = (*workers)[i];
        if (!managed::IsAlive(worker) || !worker->get_IsConnected()) continue;
        (IsDownload(worker->get_Url()) ? download : network) = true;
    }
}

void ReadNetwork(bool& network, bool& download, std::chrono::steady_clock::time_point now) {
    Pinwale::Network::HTTPService* service = s_Service.Get();
    if (!managed::IsAlive(service) && now - s_LastLook > std::chrono::seconds(1)) {
        s_LastLook = now;
        MorvaEngine::GameObject* holder =
            MorvaEngine::GameObject::Find(System::String::New(Pinwale::Network::HTTPService::GameObjectName));
        service = managed::IsAlive(holder) ? holder->GetComponent<Pinwale::Network::HTTPService>() : nullptr;
        s_Service.Reset(service);
    }
    if (!managed::IsAlive(service)) return;
    ReadPool(service->get_WwwPool(), network, download);
    ReadPool(service->get_WebClientPool(), network, download);
}

// The battles' loading screen, held until its scene goes. While none is held it is searched for again, hidden ones
// too, whenever a component list has changed since the last search: the battle's level brings it, so it is held from
// the frame its level has loaded in, however soon after it shows and however briefly (a search at most once a second
// missed screens that showed for less than that, and marked a longer one only from the search that found it).
managed::Handle<Vantor::Games::QuestBattle::UI::LoadingUI> s_BattleLoadingScreen;
bool s_BattleLoadingSearched = false;
uint32_t s_BattleLoadingSearchVersion = 0;

// Not an asset (a prefab's screen never shows).
bool InScene(Morva::Object* object) { return !object->IsPersistent(); }

}  // namespace

bool PlayBattleLoadingScreenShows() {
    using Vantor::Games::QuestBattle::UI::LoadingUI;
    LoadingUI* screen = s_BattleLoadingScreen.Get();
    if (!managed::IsAlive(screen) &&
        (!s_BattleLoadingSearched || s_BattleLoadingSearchVersion != GetComponentListVersion())) {
        PlayToolSection section;
        managed::ArrayBase* found = MorvaEngine::FindObjectsOfScriptingType(managed::TypeOf<LoadingUI>(), &InScene);
        screen = nullptr;
        for (int32_t i = 0; screen == nullptr && found != nullptr && i < found->Length(); ++i)
            screen = managed::As<LoadingUI*>(*static_cast<System::Object**>(found->ElementAddress(i, sizeof(void*))));
        // After the search, which may bind wrappers.
        s_BattleLoadingSearchVersion = GetComponentListVersion();
        s_BattleLoadingSearched = true;
        s_BattleLoadingScreen.Reset(screen);
    }
    return managed::IsAlive(screen) && screen->get_gameObject()->get_activeInHierarchy();
}

void PlayTimingsStepped(const std::string& step) { s_Timings.Stepped(step); }

bool PlayWaitsOnServer() {
    bool network = false, download = false;
    ReadNetwork(network, download, std::chrono::steady_clock::now());
    return network;
}

ToolTime::Reading ToolReading() {
    return {ThreadCpuSeconds(),
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count()};
}

PlayToolSection::PlayToolSection() { s_Tool.Begin(ToolReading()); }
PlayToolSection::~PlayToolSection() { s_Tool.End(ToolReading()); }

namespace {
// For finding what holds memory: with MORVA_HEAP_CENSUS naming a file, each settled opening appends the heap's census
// there, with the holders of the classes MORVA_HEAP_CENSUS_TRACED lists (full names, separated by ';') and, with
// MORVA_HEAP_CENSUS_DEPTH, every block by that many first links of its chain (MORVA_HEAP_CENSUS_ROWS rows of each).
void AppendHeapCensus(const PlayFrame& frame) {
    static const char* path = std::getenv("MORVA_HEAP_CENSUS");
    if (path == nullptr || *path == '\0') return;
    managed::HeapCensusOptions options;
    if (const char* traced = std::getenv("MORVA_HEAP_CENSUS_TRACED")) {
        std::string list = traced;
        for (size_t from = 0; from <= list.size();) {
            const size_t end = std::min(list.find(';', from), list.size());
            if (end > from) options.traced.push_back(list.substr(from, end - from));
            from = end + 1;
        }
    }
    if (const char* rows = std::getenv("MORVA_HEAP_CENSUS_ROWS")) options.holderRows = std::strtoul(rows, nullptr, 10);
    if (const char* texts = std::getenv("MORVA_HEAP_CENSUS_TEXTS"))
        options.duplicateTextRows = std::strtoul(texts, nullptr, 10);
    if (const char* depth = std::getenv("MORVA_HEAP_CENSUS_DEPTH"))
        options.holderDepth = std::strtoul(depth, nullptr, 10);
    const std::string census = managed::TakeHeapCensus(options);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << "census of " << frame.screen << (frame.popup.empty() ? "" : " under " + frame.popup) << "\n" << census;
}
}  // namespace

void PlayTimingsClearStack() { managed::ZeroStackBelowCaller(); }

void PlayTimingsTurn() {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = ThreadCpuSeconds();
    const ToolTime::Reading tool = s_Tool.Turn({cpu, std::chrono::duration<double>(wall.time_since_epoch()).count()});
    if (!s_Started) {
        s_Started = true;
        s_LastWall = wall;
        s_LastCpu = cpu;
        s_Loading.Turn(MorvaEngine::Application::get_isLoadingLevel());
        s_LoadingScreen.Turn(PlayBattleLoadingScreenShows());
        return;
    }
    PlayFrame frame;
    frame.wall = std::max(0.0, std::chrono::duration<double>(wall - s_LastWall).count() - tool.wall);
    frame.cpu = std::max(0.0, cpu - s_LastCpu - tool.cpu);
    frame.toolCpu = tool.cpu;
    frame.interval = ios::GetFrameClock().RefreshPeriod() * std::max(1, int(ios::DisplayLinkFrameInterval()));
    s_LastWall = wall;
    s_LastCpu = cpu;
    frame.screen = PlayScreenName();
    std::string message;
    if (PlayPopupShown(message)) frame.popup = message;
    frame.loading = s_Loading.Turn(MorvaEngine::Application::get_isLoadingLevel());
    frame.loadingScreen = s_LoadingScreen.Turn(PlayBattleLoadingScreenShows());
    frame.settled = PlayMoving().empty() && (frame.popup.empty() || PlayPopupOpened());
    frame.story = PlayStoryShows();
    ReadNetwork(frame.network, frame.download, wall);
    if (frame.settled) {
        frame.residentBytes = std::max(0.0, ResidentBytes() - s_Timings.RecordBytes());
        frame.managedBytes = double(managed::GetHeapBytesInUse());
    }
    if (s_Timings.Frame(frame)) {
        // What the heap holds live, not what garbage it gathered since the last collection: the play's own work. A
        // collection keeps the unreachable objects that have a finalizer, and all they name, until the finalizer
        // thread has run them (0.05 MB at a home page): they are run first, so they count no more than other garbage.
        PlayToolSection section;
        // The turn's own calls before this one laid their frames below it too.
        managed::ZeroStackBelowCaller();
        managed::RunPendingFinalizers();
        s_Timings.SettledFrameManaged(double(managed::CollectLiveBytes()));
        s_Timings.SettledFramePopupKept(PlayClosedPopupKept());
        // The census's frames lie where the collections' did: what their marking left in a slot the census's callers
        // do not write would read to its walk as a root.
        managed::ZeroStackBelowCaller();
        AppendHeapCensus(frame);
    }
}

void FinishPlayTimings(const std::function<void(const std::string&)>& say, const std::string& folder) {
    s_Timings.End();
    for (const std::string& line : s_Timings.Table()) say(line);
    if (folder.empty()) return;
    for (const auto& [name, text] :
         {std::pair{"/timings.csv", s_Timings.Csv()}, {"/frames.csv", s_Timings.FramesCsv()}}) {
        const std::string path = folder + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) say("timings: " + path + " cannot be written");
    }
}

}  // namespace Sample
