#pragma once
// Sample.GrowthFinger is the player's finger on the character growth screens, spawned by Sample.HomeFinger once the
// home page's entry sequence has ended on the power-up or soul route (`scripts/run.sh --route powerup|soul`) and kept
// across the levels it opens. It taps the home page's first character, which opens the character detail, and there
// the power-up button (powerup route) or the soul board button (soul route); one line per step ("Growth: ...").
// On the power-up screen (the home finger buys coins first) it reports the limit-break tab, chooses three spares,
// confirms the break and reports the gauge after the result animation; then it opens the link tab, puts two
// characters into the base's open slots (a tap on a list item, then one on an open slot), reports the slots and the
// bonus, commits them by changing tabs ("character_link/apply_link") and reports the slots the reload shows. On the
// growth board it reports the nodes, taps the first node it can buy and buys its next level with coins in the status-up
// popup, then the node's last two levels at once (the jump-up, after its confirmation), which completes the node and
// opens its roads, then the next open node's level with gold after the confirmation; after each purchase's effect it
// reports the status panel and the board. Then it opens the exp node's orb popup, feeds one middle orb and reports the
// level.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Vantor::Menus::CharacterPowerup {
class CharacterPowerupView;
}

namespace Sample {

class GrowthFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", GrowthFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // frames between a screen settling and the finger's next tap
    bool soul = false;      // the soul route (else the power-up route)

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t {
        Home,
        Detail,
        Powerup,
        LimitBreakTab,
        Materials,
        Confirm,
        Animation,
        Board,
        StatusUp,
        Effect,
        OrbPopup,
        OrbFed,
        LinkTab,
        LinkList,
        LinkPick,
        LinkSlot,
        LinkCommit,
        LinkBack,
        LinkRead,
        Done
    };
    void UpdatePowerup();
    void UpdateBoard();
    void UpdateLink(Vantor::Menus::CharacterPowerup::CharacterPowerupView* screen);

    Stage stage_ = Stage::Home;
    int32_t waited_ = 0;
    int32_t chosen_ = 0;
    int32_t linked_ = 0;  // characters the finger has put into the link tab's slots
    int32_t boughtNode_ = 0;
    int32_t purchases_ = 0;  // levels bought on the board so far: with coins, by a jump-up, with gold
    int32_t kind_ = 0;       // the way the purchase under way buys (kPurchaseNames' index)
    bool popupSeen_ = false;
    bool pressed_ = false;
};

}  // namespace Sample
