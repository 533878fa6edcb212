// The class-library modules beyond the core. Each module has one registration function; the
// runtime calls them here, in order, during Initialize. Add a module's call below.
#include "platform/managed/Runtime.h"

namespace managed {
void RegisterThreadingClasses();
void RegisterCryptographyClasses();
void RegisterXmlClasses();
void RegisterNetClasses();
namespace corlib {
void RegisterIOClasses();
void RegisterNumberFormatting();
void RegisterTextAndTimeClasses();
void RegisterCollectionClasses();
}  // namespace corlib

void RegisterClassLibrary() {
    corlib::RegisterNumberFormatting();
    corlib::RegisterTextAndTimeClasses();
    corlib::RegisterCollectionClasses();
    RegisterThreadingClasses();
    RegisterCryptographyClasses();
    RegisterXmlClasses();
    corlib::RegisterIOClasses();
    RegisterNetClasses();
}
}  // namespace managed
