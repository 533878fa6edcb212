#pragma once
// Sample.SignupFinger is the new player's finger on the sign-up screen (a level of its own, reached when the title
// sends an account at the tutorial's start there): `interval` frames after the screen has set itself up it types
// the player's name ("Aoi") into the name field, submits it (the server counts the players of that name), and
// `interval` frames after the count shows taps the sign-up button. The tutorial's first quest follows; the finger is
// kept across the levels and plays it as a player does, by touches on the game view (the tutorial has no auto play):
// it holds the floating pad towards the nearest enemy, box or the block's end and holds the attack button once one is
// in reach; on the result it taps the home button the tutorial's arrow points at, and on the home page it reports
// the tutorial's next step once its story has been tapped away and its arrow points at the gacha button, then rests.
// One line per step ("Sign-up: ..."). When a person plays (a window), it only watches the tutorial's battle: it says
// where the attack button is once the battle takes touches, and when the pad and the attack are held together.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace Sample {

class SignupFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", SignupFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // serialized

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t { Type, Count, Quest, Fight, Result, Home, Done };
    enum class Hand : int32_t { Off, Pad, Attack, Heavy };
    void Fight();
    // The person's hands in the tutorial's battle, said once each.
    void WatchHands();
    // The finger goes down, moves or comes up at X, Y, which it keeps: a lift comes up where the finger is, as a
    // person's does (a lift elsewhere slides across the view within a frame, which the battle reads as a flick).
    void Touch(float x, float y, int32_t phase);
    // Lifts the finger when it is down.
    void Lift();
    Stage stage_ = Stage::Type;
    int32_t waited_ = 0;
    Hand hand_ = Hand::Off;
    int32_t held_ = 0;  // frames the finger has been down
    int32_t block_ = -1;
    bool heavyTapped_ = false;  // reported once
    bool heavyTried_ = false;   // tapped in this spell of being blocked (once: a refused tap would be tapped forever)
    float touchX_ = -1, touchY_ = -1;  // where the finger is down
    // Where the controlled character stood when it last came nearer to its goal, and the frames since.
    MorvaEngine::Vector3 lastPlace_{0, 0, 0};
    MorvaEngine::Vector3 padAt_{0, 0, 0};  // where the thumb planted the pad
    float padSince_ = 0;                   // and when
    int32_t stuck_ = 0;
    bool saidButton_ = false, saidTogether_ = false;
};

}  // namespace Sample
