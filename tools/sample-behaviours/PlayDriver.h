#pragma once
// The play's driver: carries out a play (PlayScript.h) on the running game, a step at a time, once a frame from
// the player's loop. A step acts only when what it names can take it: the object shows (it and its parents are
// on, it is on the screen and not transparent) and has settled (its place and opacity unchanged for a few
// frames), the loading indicator is down, no level is loading, no popup screen is moving, and no popup covers
// it (an object inside the popup is not covered); a capture waits besides until no one-time UI tween plays, so its
// picture and the screen check are of a screen at rest. A step that cannot act within its bound fails the play,
// naming its line and what was on the screen. While a play is loaded the sample's stand-in fingers leave the game
// to it (PlayDrives).

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tools/sample-behaviours/PlayScript.h"

namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine

namespace Sample {

// What the driver's waits read, for the player's pictures of settled screens: why nothing can be tapped now (the
// loading indicator, a level loading, a popup screen moving; empty when nothing moves), the screen's name (the scene
// manager's current screen, else the loaded level's), and whether the common popup shows (`message`: what it says).
std::string PlayMoving();
// Whether a playing story's window, cover or standing picture changed its opacity since the last frame (a settled
// screen's picture waits for it; taps do not).
bool PlayStoryFading();
// What the story's fading answer adds up: the alphas of the fading views the object search finds now, each on an
// active object (the views found again only when a component list changed).
float PlayFadingViewsAlpha();
// Whether a full-screen flash shows (the gacha's, while its cut's clip plays): a settled screen's picture waits for
// its end.
bool PlayFlashing();
std::string PlayScreenName();
bool PlayPopupShown(std::string& message);
// Whether a character story (the theater) plays now.
bool PlayStoryPlays();
// Whether a story plays or is about to (its window's tap catcher is up): a play's "no theater" waits while it does.
bool PlayStoryShows();
// Whether the prefab of a popup screen not shown now is loaded: a closed popup's, which stays loaded, with its widgets'
// managed objects, until the next level load collects the unused assets.
bool PlayClosedPopupKept();
// Whether the shown common popup has opened: grown to (nearly) full size and opaque.
bool PlayPopupOpened();
// The resource manager's asynchronous loads still on their way (pictures and bundles a screen asked for); 0 when
// none is, or the manager has not started.
int PlayLoadsInFlight();
// Whether the object a tap's raycast hit (`hit`) lies over the tapped `target`, so that the tap waits: anything
// outside the target and its parents, except, for a target named by its label, a collider of the label's own panel
// drawn under it (a title's whole-screen tap area under its caption). A blocker of the panel drawn over the label (a
// popup's while its animation plays) lies over it.
bool PlayTapLiesOver(MorvaEngine::GameObject* hit, MorvaEngine::Transform* target, bool byLabel);

class PlayDriver {
  public:
    enum class Result { Running, Finished, Failed };

    // `name` names the play in messages (its file).
    void Load(PlayScript script, std::string name);
    bool Loaded() const { return m_Loaded; }

    // One turn, before the frame runs; `seconds` is the game time since the last turn. Running until the last
    // step has acted; Failed (Message says why) when a step's bound has passed both in the game's time and in the
    // world's (a stepped clock runs far ahead of the network).
    Result Frame(double seconds);
    const std::string& Message() const { return m_Message; }
    // The run ends (`why`) before the play has: the step still waiting, with what was on the screen.
    std::string Unfinished(const std::string& why) const;

    // A picture of the next frame, named (the player writes it into its capture folder, and checks the screen).
    std::function<void(const std::string& name)> capture;
    // After a capture step, the next step waits while this says so: the player's screen check of the captured
    // screen has not yet taken its second look, and a step that changed the screen first would drop its findings.
    std::function<bool()> holding;
    // Each step's line as it acts ("play: STEP"), for the run's console; printed on the output when unset.
    std::function<void(const std::string& line)> say;
    // Each act of a step, a repeated step's every touch among them: what opens next is that touch's doing, so the
    // run's timings count an opening from the last touch before it. The run's timings hear it when unset.
    std::function<void(const std::string& step)> acted;

  private:
    bool Act(const PlayStep& step);
    void Said(const PlayStep& step) const;
    void Acted(const PlayStep& step) const;
    std::string OnScreen() const;
    // The standing captures' turn: true when one acted or failed this turn, with the turn's result.
    bool StandingCaptures(double seconds, Result& result);

    PlayScript m_Script;
    std::string m_Name;
    bool m_Loaded = false;
    size_t m_Next = 0;
    double m_Waited = 0;  // game seconds the current step has waited
    double m_Held = 0;    // game seconds its own repeated touches have been down (for its bound, not its repeats)
    int m_Frames = 0;     // frames the current step has waited
    std::chrono::steady_clock::time_point m_Started;  // when it began to wait
    bool m_Lift = false;                              // a tap's finger goes up on the next turn
    bool m_LiftRepeats = false;                       // that finger is the waiting step's repeated touch
    bool m_Captured = false;                          // a capture step acted: the next waits while `holding`
    float m_TapX = 0, m_TapY = 0;
    double m_HoldLeft = 0;    // game seconds until a held finger lifts
    double m_NextRepeat = 0;  // when, in the step's waited seconds, a repeated tap comes next
    int m_Settled = 0;        // turns the current step's object has kept its place and opacity
    float m_SeenX = 0, m_SeenY = 0, m_SeenAlpha = 0;
    // The thumb a Press put down: where it went down, where it leans to, and the game seconds it has been down.
    bool m_Thumb = false;
    float m_ThumbX = 0, m_ThumbY = 0, m_ThumbToX = 0, m_ThumbToY = 0;
    double m_ThumbDown = 0;
    std::string m_Why;  // why the current step cannot act yet
    // Standing captures not yet taken ("capture NAME when "PATH""): their step, and how long each has waited.
    struct Standing {
        const PlayStep* step;
        double waited;
        std::chrono::steady_clock::time_point started;
    };
    std::vector<Standing> m_Standing;
    std::string m_Message;
};

// In a quest battle under way, what moves it on ("; battle: ...", each character and automatic player), or empty:
// a run that ends with a battle standing says why.
std::string BattleState();

}  // namespace Sample
