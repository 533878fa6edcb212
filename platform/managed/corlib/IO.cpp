/*
 * Registers the input-output exception classes with the class library's image at start-up.
 */
#include "platform/managed/corlib/IO.h"

#include "platform/managed/Binding.h"

namespace managed::corlib {
void RegisterIOClasses() {
    ClassList<System::IO::IOException, System::IO::FileNotFoundException>::Register(GetCorlibImage());
}
}  // namespace managed::corlib
