#include "platform/managed/corlib/IO.h"

#include "platform/managed/Registration.h"

namespace managed::corlib {
void RegisterIOClasses() {
    ClassBuilder<System::IO::IOException, System::SystemException>(GetCorlibImage(), "System.IO", "IOException");
}
}  // namespace managed::corlib
