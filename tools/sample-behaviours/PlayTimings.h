#pragma once
// What a player waits for in a play. For each screen and popup the play opens: the time from the step that opened it
// until it has settled (nothing moving, the screen or popup showing), as main-thread CPU and wall time, with the wall
// time that waited on a request to the server or on a download shown apart. Over the whole run: the frame times'
// median, 99th percentile and worst, and the frames over 33 ms outside level loads, each named by its screen. Each
// settled opening also shows the process's resident memory and the managed objects live after a collection as it
// settled (the run collects once for each frame an opening settles in, outside the frame's account). The
// play driver feeds it one turn a frame; at the play's end a short table goes to the console and a CSV beside the
// pictures.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Sample {

// One frame as the driver's turn saw it: the time since the last turn and what showed.
struct PlayFrame {
    double wall = 0;     // seconds
    double cpu = 0;      // main-thread CPU seconds
    double toolCpu = 0;  // the play's own main-thread CPU seconds, left out of `cpu`
    std::string screen;
    std::string popup;     // the common popup's message; empty while none shows
    bool settled = false;  // no curtain, loading indicator, level load or moving popup screen
    bool loading = false;  // a level loaded in this frame (or went on loading)
    // A battle's loading screen covered the screen as the frame began: the battle's level load as a player sees
    // it (its downloads, its caches and the field built and drawn once before the screen goes).
    bool loadingScreen = false;
    bool story = false;  // a character story played over the screen, or was about to, as the frame ended
    // In a frame an opening settled in: a closed popup screen's prefab was still loaded, as it stays until the next
    // level load collects the unused assets (`SettledFramePopupKept`).
    bool popupKept = false;
    bool network = false;   // a request to the server was in flight or queued
    bool download = false;  // a download was in flight
    // The interval the frame was paced to (seconds; 0 unpaced): a frame at 30 frames a second takes 33.3 ms on
    // time, so a frame is slow only when it is also late by the pacer's own rule (over one and a half of it).
    double interval = 0;
    // Read on settled frames only (0 otherwise): the process's resident memory, less what the play's own record of
    // its frames takes (`PlayTimings::RecordBytes`, 120 bytes a frame: some 6 MB by a default play's end on a GL
    // device, 8 MB on the null device's quicker frames, 34 MB by a play that stood a minute on the null device), and
    // the managed heap in use (in a frame an opening settled in, the bytes of the objects a collection left live:
    // `SettledFrameManaged`).
    double residentBytes = 0;
    double managedBytes = 0;
};

// Which frames carry a level load, from what a turn between two frames can read: whether a load is pending. A
// load asked for in a frame is carried out in the next one (a level asked for at once is loaded before that
// frame's behaviours run; one loading in the background goes on in each frame that begins with it pending), so a
// frame carries a load when one was pending as it began, not when one is pending as it ends: that is the frame
// that asked for it.
class LoadingFrames {
  public:
    // The reading at a turn; the answer is for the frame that has just ended.
    bool Turn(bool pendingNow) {
        const bool carried = m_PendingAtStart;
        m_PendingAtStart = pendingNow;
        return carried;
    }

  private:
    bool m_PendingAtStart = false;
};

// The play's own work on the main thread (its finger's searches, the run's report, the screen check) is no part of
// the game's frames: it is timed in sections and left out of the frame each falls in. Sections nest; a turn that
// falls inside one takes what the section has run so far, and the rest goes to the next frame's account.
class ToolTime {
  public:
    struct Reading {
        double cpu = 0, wall = 0;  // seconds, from any fixed start
    };
    void Begin(Reading now);
    void End(Reading now);
    // The tool's time since the last turn, given at this turn.
    Reading Turn(Reading now);

  private:
    int m_Depth = 0;
    Reading m_Open;   // where the outermost open section began (or the last turn inside it)
    Reading m_Spent;  // closed sections since the last turn
};

class PlayTimings {
  public:
    // A step has acted: what opens next is its doing.
    void Stepped(const std::string& step);
    // Whether an opening settled in this frame.
    bool Frame(const PlayFrame& frame);
    // The managed heap as a collection after the last frame left it: that frame's figure and its settled openings'.
    void SettledFrameManaged(double bytes);
    // Whether a closed popup screen's prefab was still loaded in the last frame: that frame's and its openings'.
    void SettledFramePopupKept(bool kept);
    // The bytes the record of the frames takes so far: each frame's own and its texts' beyond a short string's.
    double RecordBytes() const { return m_RecordBytes; }
    // The run has ended: what has not settled is counted up to the last frame.
    void End();

    struct Opening {
        std::string what;  // "screen NAME" or "popup \"MESSAGE\""
        std::string step;  // the step that opened it ("(start)" before the first)
        size_t firstFrame = 0;
        size_t lastFrame = 0;  // the frame it settled in (inclusive), or the last frame seen
        bool settled = false;
        double cpu = 0, wall = 0, network = 0, download = 0;  // seconds
        double residentBytes = 0, managedBytes = 0;           // at the frame it settled in (0 unsettled)
        bool story = false;                                   // a character story played over it as it settled
        bool popupKept = false;  // a closed popup screen's prefab was still loaded as it settled
    };
    struct FrameSummary {
        size_t frames = 0;
        double median = 0, p99 = 0, worst = 0;  // wall seconds
        std::vector<size_t> slow;               // frames over 33 ms and late, outside level loads
    };
    static constexpr double kSlowFrame = 0.033;
    // The openings' goals, main-thread CPU seconds from the step to settled (Table marks an opening over its goal).
    static constexpr double kOpeningGoal = 0.100;
    static constexpr double kFirstOpeningGoal = 0.150;  // the title and the first home page

    const std::vector<Opening>& Openings() const { return m_Openings; }
    const std::vector<PlayFrame>& Frames() const { return m_Frames; }
    FrameSummary Summary() const;
    // The console's table, one line each.
    std::vector<std::string> Table() const;
    // A row per opening, and a row per frame.
    std::string Csv() const;
    std::string FramesCsv() const;

  private:
    void Settle(Opening& opening, size_t frame);

    std::vector<PlayFrame> m_Frames;
    std::vector<Opening> m_Openings;
    std::string m_Step = "(start)";
    size_t m_WindowStart = 0;  // the first frame counted for the next opening
    std::string m_Screen;
    std::string m_Popup;
    std::vector<size_t> m_Open;  // openings not yet settled
    double m_RecordBytes = 0;
};

// The run's timings, read from the running game once a driver's turn.
void PlayTimingsStepped(const std::string& step);
void PlayTimingsTurn();
// Zeroes the stack below the caller's frame, where the play's turn is about to lay its frames. The frames a turn lays
// are read by the collection of a settled frame's heap figure; a slot its functions leave unwritten still holds what
// the game's calls of the frame before left at that depth (a button a click went to, a closed popup's tween), and
// the conservative scan reads such a word as a reference that keeps a destroyed screen whole. Called just before the
// turn, so the figure is what the game holds.
void PlayTimingsClearStack();
// Whether the game waits on a request to the server (one in flight or queued; a bundle's or an image's download
// does not count).
bool PlayWaitsOnServer();
// Whether a battle's loading screen shows (its object active in the hierarchy), read as each frame ends.
bool PlayBattleLoadingScreenShows();
// A section of the play's own work on the main thread, for as long as it lives.
struct PlayToolSection {
    PlayToolSection();
    ~PlayToolSection();
    PlayToolSection(const PlayToolSection&) = delete;
    PlayToolSection& operator=(const PlayToolSection&) = delete;
};
// The play has ended: the table goes to `say`, the openings to FOLDER/timings.csv and the frames to
// FOLDER/frames.csv.
void FinishPlayTimings(const std::function<void(const std::string&)>& say, const std::string& folder);

}  // namespace Sample
