// Compiled by the "managed.misspelt_member_fails" checks: as it is, it compiles; with
// MORVA_MISSPELT the Bind function names a member the class does not have, which must not.
#include "platform/managed/Binding.h"
#include "platform/managed/ManagedClass.h"

namespace CompileCheck {
class Enemy : public System::Object {
    MORVA_CLASS("CompileCheck", Enemy, System::Object)
  public:
    int32_t health = 100;
    void Update() {}
};

MORVA_BIND(Enemy) {
#ifdef MORVA_MISSPELT
    MORVA_FIELD(helth);
#else
    MORVA_FIELD(health);
#endif
    MORVA_METHOD(Update);
}

void Register() { managed::ClassList<Enemy>::Register(managed::GetGameImage()); }
}  // namespace CompileCheck
