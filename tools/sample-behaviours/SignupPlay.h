#pragma once
// Sample.SignupFinger is the new player's finger on the sign-up screen (a level of its own, reached when the title
// sends an account at the tutorial's start there): `interval` frames after the screen has set itself up it types
// the player's name ("Aoi") into the name field, submits it (the server counts the players of that name), and
// `interval` frames after the count shows taps the sign-up button. The tutorial's first quest follows; the finger is
// kept across that level load and reports once the quest battle's level has loaded, then rests. One line per step
// ("Sign-up: ...").

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Sample {

class SignupFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", SignupFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // serialized

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t { Type, Count, Quest, Done };
    Stage stage_ = Stage::Type;
    int32_t waited_ = 0;
};

}  // namespace Sample
