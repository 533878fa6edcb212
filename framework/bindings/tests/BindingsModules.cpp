// The modules this suite's classes stand on, registered once before any test in start-up order:
// the engine API, the framework, then the bindable values and events.
#include <gtest/gtest.h>

#include "framework/bindings/BindingsRegistration.h"
#include "framework/core/CoreRegistration.h"
#include "scripting-api/ScriptingApi.h"

namespace {
class BindingsModulesEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        MorvaEngine::RegisterScriptingApiClasses();
        Pinwale::RegisterFrameworkClasses();
        Pinwale::RegisterBindingsClasses();
    }
};
[[maybe_unused]] ::testing::Environment* const g_bindingsModules =
    ::testing::AddGlobalTestEnvironment(new BindingsModulesEnvironment);
}  // namespace
