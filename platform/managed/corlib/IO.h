#pragma once
// The input-output failures of the class library.
#include "platform/managed/Exception.h"

namespace System::IO {
MORVA_DECLARE_EXCEPTION("System.IO", IOException, SystemException)
MORVA_DECLARE_EXCEPTION("System.IO", FileNotFoundException, IOException)
}  // namespace System::IO
