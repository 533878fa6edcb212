#include "framework/services/tests/ServicesWorld.h"

#include <gtest/gtest.h>

#include "framework/async/tests/AsyncTestSupport.h"
#include "framework/billing/tests/BillingTestSupport.h"
#include "framework/core/CoreRegistration.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "framework/plugins/tests/PluginsTestSupport.h"
#include "framework/services/ServicesRegistration.h"
#include "testsupport/ScriptingSetup.h"

namespace servicestest {
namespace {
// The player's order: the framework core, then the services; then what the suites add.
void RegisterServicesWorldClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
    networktest::RegisterNetworkTestClasses();
    asynctest::RegisterAsyncTestClasses();
    pluginstest::RegisterPluginsTestClasses();
    billingtest::RegisterBillingTestClasses();
}
}  // namespace

void EnsureServicesWorld() {
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;  // text assets for stub answers, asset bundles
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;  // textures of texture requests
    setup.registerGameClasses = &RegisterServicesWorldClasses;
    testsupport::StartScriptingWorld(setup);
}

}  // namespace servicestest

namespace {
class ServicesWorldEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { servicestest::EnsureServicesWorld(); }
};
[[maybe_unused]] ::testing::Environment* const g_servicesWorldEnvironment =
    ::testing::AddGlobalTestEnvironment(new ServicesWorldEnvironment);
}  // namespace
