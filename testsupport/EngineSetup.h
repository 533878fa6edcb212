#pragma once

// Engine set-up shared by the test suites and benchmarks. The class registry can be built only once
// per process, so every step here runs once; later calls return at once.
namespace testsupport {

struct EngineSetup {
    bool sceneGraph = true;               // game objects, components and transforms
    void (*registerClasses)() = nullptr;  // the suite's classes beyond the object model and scene graph
    bool managerClassIDs = false;         // resolve the manager table's class IDs
    bool messageHandlers = true;          // game object message identifiers and handlers
};

// Main thread, object registries, the object model's and (as asked) scene graph's classes and the suite's own,
// the class registry and class initialisers, then (as asked) manager IDs and message handlers.
void StartEngine(const EngineSetup& setup);

}  // namespace testsupport
