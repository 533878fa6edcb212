#include "game/common/tests/CommonTestWorld.h"

#include "game/common/tests/CommonProbes.h"
#include "testsupport/GameWorld.h"

namespace commontest {
namespace {
// One world per process for every suite of the folder: the game suites' world, with the probes added.
[[maybe_unused]] const bool g_probesRegistered = [] {
    gametest::RegisterGameWorldClasses(&RegisterCommonProbes);
    return true;
}();
}  // namespace

void EnsureCommonWorld() { gametest::EnsureGameWorld(); }

}  // namespace commontest
