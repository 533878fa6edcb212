#pragma once
// MorvaEngine.MorvaString: the composite formatting every value type's ToString goes through.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace managed {
template <class T>
class Array;
}

namespace MorvaEngine {

class MorvaString : public System::Object {
    MORVA_CLASS("MorvaEngine", MorvaString, System::Object)
  public:
    // String.Format(format, args): a null format raises ArgumentNullException, a malformed one
    // FormatException; a null argument list counts as empty.
    static System::String* Format(System::String* format, managed::Array<System::Object*>* args);
};

void RegisterMorvaStringClass();

}  // namespace MorvaEngine
