#pragma once
// UILocalize: shows the localized text of its key on the label of its object (or the localized sprite
// name on its sprite) and refreshes on "OnLocalize". An empty key takes the label's text at the first
// refresh.

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

class UILocalize : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UILocalize, MorvaEngine::MonoBehaviour)
  public:
    void set_value(System::String* value);

    // Engine callbacks and the broadcast message.
    void Start();
    void OnEnable();
    void OnLocalize();

    System::String* key = nullptr;

  private:
    bool mStarted = false;
};
