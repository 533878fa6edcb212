#pragma once
// The debug menu's environment switch: shows the server environment and switches it from a popup list
// whose items are "None" and the environment names.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Pinwale {
class ILogger;
}
class UILabel;
class UIPopupList;

namespace Vantor::Menus::DebugMenu {

class EnvironmentSwitchView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.DebugMenu", EnvironmentSwitchView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> label;
    managed::Ref<UIPopupList> popupList;

    void Initialize();
    void OnChangedEnvironment();

  private:
    Pinwale::ILogger* logger = nullptr;
};

}  // namespace Vantor::Menus::DebugMenu
