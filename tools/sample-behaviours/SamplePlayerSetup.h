#pragma once
// The headless player's set-up the sample frame benchmark shares with it, so both run the same
// modules and scripting images in the same order.

struct ScriptingRegistrations;

namespace Sample {

// The player's optional modules in their order: audio, canvas UI, then the sample behaviours.
// Installed with SetRuntimeModuleProvider.
void ProvideSamplePlayerModules();

// The game assembly's classes as the player registers them: every module of the game in dependency
// order (game/startup/GameRegistration.h), then the sample scripts. The generator and the dumper
// register the same, so the scripts levels and prefabs name resolve alike everywhere.
void RegisterSampleGameClasses();

// Installs the engine's native class registration and returns the scripting images in the player's
// order: internal calls and module classes first, then the engine API and the game assembly
// (RegisterSampleGameClasses).
ScriptingRegistrations RegisterSamplePlayerScripting();

// Loads a level through the preload queue and waits for it, as a script's LoadLevel would. False
// when the index names no level or its file cannot be loaded.
bool LoadSampleLevelNow(int index);

}  // namespace Sample
