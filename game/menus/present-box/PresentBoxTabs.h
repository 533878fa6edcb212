#pragma once
// The present box's tab bar. Its tab keys are the server's groups, in the order of the buttons on screen.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Menus::PresentBox {

class PresentBoxTabController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.PresentBox", PresentBoxTabController, MorvaEngine::MonoBehaviour)
  public:
    using KeyList = System::Collections::Generic::List<System::String*>;

    // "other", "ap", "friend_point", filled once.
    static KeyList* get_TabKeys();

  private:
    static managed::StaticRoot<KeyList> TabKeys;
};

}  // namespace Vantor::Menus::PresentBox
