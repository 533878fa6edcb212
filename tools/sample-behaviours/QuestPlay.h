#pragma once
// Sample.QuestFinger is the player's finger on the quest road, spawned by Sample.HomeFinger once the home page's
// entry sequence has ended on the quest route (`scripts/run.sh --route quest`) and kept across the levels it opens.
// It taps the home page's quest button, on the stage select the platform of its stage (`stageId`: the sample's first,
// 1001, unless the route names another), the
// stage detail's preparation button and the preparation's go button, and in the "QuestBattle" level reports the first
// block once its enemies stand, taps the auto button once the party can play and reports the blocks, the boss, the
// finish and the result view (once its clear time has counted up) while the party plays by itself, tapping the EX
// button once the boss stands and the party holds a bomb (the EX with its cut-in and its end reported); one line per
// step ("Quest: ..."). With `eventQuests` (the event route, `scripts/run.sh --route event`) it takes the stage select's
// event button instead: on the event-quest popup the first quest that is open, then its first difficulty that is not
// locked, and from the stage detail on the same road. With `continueOnce` (`scripts/run.sh --route questcontinue`, on
// stage 1006, whose enemies hit hard) it leaves auto play off, walks the party into the first group with the pad and
// lets it stand until it has fallen, taps the continue popup's continue button, sees the party back and the battle
// going on, and then turns auto play on for the rest of the quest (a party still standing after two minutes is said
// so, and auto play takes over at once; a party that falls again is continued again, at most three times in all).
// It also reports each story theater the battle plays, the all-clear theater over the result view among them
// (`scripts/run.sh --route questallclear`: the veteran account's first clear of stage 1013, the story's last). With
// `timeBuffOnce` (`scripts/run.sh --route timebuff`) it taps the preparation's time-buff button instead of the go
// button, reports the boosts the popup lists and closes it, and the road ends back on the preparation.

#include <cstdint>
#include <string>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Games::QuestBattle {
class QuestBattleController;
}

namespace Sample {

class QuestFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", QuestFinger, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t MaxContinues = 3;
    int32_t stageId = 1001;  // the stage select's platform the finger takes
    int32_t chapter = 1;     // the main quest section it lies in (another is chosen on the world map)
    int32_t interval = 30;   // frames between a screen settling and the finger's next tap
    bool eventQuests = false;
    bool continueOnce = false;
    // On the preparation: open the time-buff popup, report its boosts, close it, and end the road there.
    bool timeBuffOnce = false;

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t {
        Home,
        Select,
        Detail,
        Prepare,
        Battle,
        Done,
        Events,
        EventDifficulty,
        Auto,
        Fight,
        Result,
        Fall,
        Continue,
        TimeBuff,
        WorldMap
    };
    static int32_t CurrentChapter();
    void ReportFight(Vantor::Games::QuestBattle::QuestBattleController* battle);
    void ReportEx(Vantor::Games::QuestBattle::QuestBattleController* battle);
    void ReportTheater(Vantor::Games::QuestBattle::QuestBattleController* battle);
    void TapContinue();
    void WalkIntoTheEnemies(Vantor::Games::QuestBattle::QuestBattleController* battle);
    Stage stage_ = Stage::Home;
    int32_t waited_ = 0;
    int32_t block_ = 0;
    bool popupSeen_ = false;
    bool battleSeen_ = false;
    bool bossesSeen_ = false;
    bool finishedSeen_ = false;
    int32_t exWaited_ = 0;
    bool exTapped_ = false;
    bool exStarted_ = false;
    bool timeBuffShown_ = false;
    bool exEnded_ = false;
    bool theaterSeen_ = false;  // a story theater is playing and has been reported
    bool continued_ = false;
    int32_t continues_ = 0;  // continues paid
    float fellAt_ = -1.0f;   // game time the party's last member fell, until the continue popup shows
    bool allClear_ = false;  // the result view carries the all-clear theater
    bool resultSeen_ = false;
    bool worldMapTaken_ = false;
    int32_t cardTaps_ = 0;
    // The stage select the world map was opened over: another chapter's stages come with a stage select of their own.
    int32_t selectBeforeMap_ = 0;
    bool theaterPlayed_ = false;  // the all-clear theater has been seen playing
    int32_t walked_ = 0;          // frames the pad has been held forward; -1 once let go, below -1 waiting to try again
    int32_t padTries_ = 0;        // touches lifted again because the pad did not show
    int32_t standing_ = 0;        // frames the party has stood among the enemies since
    std::string clearTime_;       // the result's clear time as last seen, while it counts up
    int32_t steady_ = 0;          // frames it has stood still
};

}  // namespace Sample
