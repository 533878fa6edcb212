#pragma once
// Start-up entry points of the binding units.

namespace MorvaEngine {
// Enters every written internal call into the runtime's table. Runs once, before managed code
// runs; pending calls stay unregistered (InternalCallManifest.h).
void RegisterAllInternalCalls();

// Per class family; RegisterAllInternalCalls calls them all.
void RegisterAnimationBindings();
void RegisterAnimatorBindings();
void RegisterApplicationBindings();
void RegisterAssetBindings();
void RegisterAudioBindings();
void RegisterBehaviourBindings();
void RegisterBoundsBindings();
void RegisterComponentBindings();
void RegisterGameObjectBindings();
void RegisterDebugBindings();
void RegisterEventBindings();
void RegisterGizmosBindings();
void RegisterGradientBindings();
void RegisterGUIBindings();
void RegisterGUIStyleBindings();
void RegisterGameCenterBindings();
void RegisterInputBindings();
void RegisterKeyboardBindings();
void RegisterMaterialBindings();
void RegisterMathBindings();
void RegisterMeshBindings();
void RegisterObjectBindings();
void RegisterPhysicsBindings();
void RegisterParticleSystemBindings();
void RegisterLightingBindings();
void RegisterRendererKindBindings();
void RegisterPhysics2DBindings();
void RegisterPlayerPrefsBindings();
void RegisterRandomBindings();
void RegisterRendererBindings();
void RegisterCameraBindings();
void RegisterGraphicsBindings();
void RegisterDisplayBindings();
void RegisterComputeBufferBindings();
void RegisterSpriteBindings();
void RegisterCanvasBindings();
void RegisterTextGeneratorBindings();
void RegisterGUIElementBindings();
void RegisterSendMouseEventsBindings();
void RegisterTerrainBindings();
void RegisterTextureBindings();
void RegisterTimeBindings();
void RegisterTransformBindings();
void RegisterWWWBindings();
}  // namespace MorvaEngine
