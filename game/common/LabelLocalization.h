#pragma once
// Vantor.Common.UI.LabelLocalization: sets the label on its object from a message key at start, in the language
// current then, and again in a new language: on "OnLocalize" (a language change tells every UI root) and, for a
// label hidden at that moment, when it is enabled again. A key that finds no text leaves the label empty.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UILabel;

namespace Vantor::Common::UI {

class LabelLocalization : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common.UI", LabelLocalization, MorvaEngine::MonoBehaviour)
  public:
    System::String* get_Key() const { return key.Get(); }
    void Start();
    void OnEnable();
    void OnLocalize();

    managed::Ptr<System::String> key;  // set in the scene

  private:
    void Show();

    managed::Ref<UILabel> label;
    bool started = false;
    uint32_t shownAtChange = 0;  // the language change count the text was set at
};

}  // namespace Vantor::Common::UI
