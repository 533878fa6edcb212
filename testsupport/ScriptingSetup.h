#pragma once

// The engine with the managed runtime, the scripting API and a MonoManager that has loaded the
// engine and game assemblies: the world the scripting, bridge and framework suites run in.
namespace testsupport {

struct ScriptingSetup {
    bool assetClasses = false;                  // settings, asset bundles, preload data (and text assets)
    bool textAssetClass = false;                // text assets without the other asset classes
    bool graphicsClasses = false;               // textures, meshes, shader assets and materials
    bool physicsClasses = false;                // the 3D physics classes (the kit SDK starts with them)
    bool physics2DClasses = false;              // the 2D physics classes (the 2D world starts with them)
    bool animationClasses = false;              // the Animation component, clips and the animator's assets
    bool uiClasses = false;                     // rect transforms, canvases, canvas groups and canvas renderers
    bool textClasses = false;                   // fonts, text meshes and the GUI elements (starts the font system)
    bool terrainClasses = false;                // terrain assets and colliders (the terrain manager starts with them)
    bool audioClasses = false;                  // audio sources, listeners, clips (no audio manager is made)
    bool managerClassIDs = false;               // resolve the manager table's class IDs
    bool messageHandlers = true;                // game object message identifiers and handlers
    bool keepManagedStackTraces = false;        // leave the manager's log hook that adds managed stack traces
    void (*registerNativeClasses)() = nullptr;  // the suite's own native classes (registered with the engine's)
    void (*registerGameClasses)() = nullptr;    // managed classes of the game assembly
    void (*afterRuntimeStart)() = nullptr;      // runs once the runtime is up, before the assemblies load
    // A fresh application folder under /tmp (and with it the persistent folder), for processes that
    // write fixed file names there while others of the same build run side by side.
    bool privateApplicationFolder = false;
    // A time manager whose game clock stands at 0, for worlds that run no frames but whose code reads the time.
    bool standingClock = false;
    // A delayed-call manager in its slot, as the player has: behaviours instantiated there schedule their Start
    // and coroutines wait there (without one each call is reported and dropped). Nothing runs the calls but the
    // world's own Update of the manager.
    bool delayedCalls = false;
};

// Once per process.
void StartScriptingWorld(const ScriptingSetup& setup);

}  // namespace testsupport
