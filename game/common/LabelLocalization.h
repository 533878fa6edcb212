#pragma once
// Vantor.Common.UI.LabelLocalization: sets the label on its object from a message key once, at start,
// in the language current then. A key that finds no text leaves the label empty.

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

    managed::Ptr<System::String> key;  // set in the scene

  private:
    managed::Ref<UILabel> label;
};

}  // namespace Vantor::Common::UI
