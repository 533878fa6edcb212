#pragma once
// Sample.LeagueFinger is the player's finger on the league screens the home page's league button leads to (the
// home finger takes that road on the league route, `scripts/run.sh --route league`).
// On the league top, `interval` frames after the index has arrived (the loading indicator gone, no theater or popup
// on screen) it prints what the top shows and taps the ranking button (on its first visit; the ranking's rows are
// printed and the header's back leads to the top again) and then the button to the preparation; there, once the rivals
// are listed, it prints the teams, power, free battles and rivals, sets the team's tactic to Guard through the tactic
// button's popup, chooses the first buff item and taps the first rival's battle button, whose play request leads
// through the go-to-battle animation into the team battle. In the battle, the first time the player's side holds a
// bomb, it taps its first living fighter's thumbnail, which spends the bomb on that fighter's ex skill; once the result
// has counted its points, it prints the rows and taps the result's screen, which leads back to the preparation, where
// the road ends. Each level has its own finger.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Sample {

class LeagueFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", LeagueFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // serialized

    void Update();

  private:
    // In the team battle: a tap on the first living fighter's thumbnail once its side has a bomb; true when tapped.
    bool TapThumbnailWithBomb();
    // After that tap: once the ex skill's cut-in plays, what the side holds then.
    void ReportExSkill();

    int32_t waited_ = 0;
    bool tapped_ = false;
    bool exSkillTapped_ = false;
    bool exSkillSeen_ = false;
    int32_t prepareStep_ = 0;
};

}  // namespace Sample
