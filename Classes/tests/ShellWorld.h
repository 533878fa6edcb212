#pragma once
#include <gtest/gtest.h>

namespace testsupport {

// The world every suite of the shell's binary runs in: the engine, the scripting API and the asset classes (the
// settings, bundles and preload data the shell makes objects of). Every suite starts the same world, so whichever
// runs first, the classes the others need are there. Once per process.
void StartShellWorld();

class ShellWorldTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { StartShellWorld(); }
};

}  // namespace testsupport
