#pragma once
// The failure of a start-up step (the master database, the asset download): the text the title shows
// in its error popup before it offers the retry.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}

namespace Vantor::Menus::Initialize {

class InitializeFailureMessage : public System::Object {
    MORVA_CLASS("Vantor.Menus.Initialize", InitializeFailureMessage, System::Object)
  public:
    explicit InitializeFailureMessage(System::String* message) : message_(message) {}

    System::String* get_Message() const { return message_; }
    void set_Message(System::String* value) { message_ = value; }

    static InitializeFailureMessage* CreateSimpleErrorMessage(System::String* message);

  private:
    System::String* message_ = nullptr;
};

}  // namespace Vantor::Menus::Initialize
