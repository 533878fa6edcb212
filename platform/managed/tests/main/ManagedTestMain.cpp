// Test main of the managed suites: the runtime must be started (collector, images, core
// library) before any test touches a managed object. Other suites that use managed objects
// link this target as their MAIN.
#include <gtest/gtest.h>

#include "platform/managed/Runtime.h"

int main(int argc, char** argv) {
    managed::Initialize();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
