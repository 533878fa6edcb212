#pragma once
// The canvas UI module: registers the four native UI classes and, when the canvas class starts,
// fills the canvas hooks of the player loop.

// Records the lifetime callbacks of RectTransform, CanvasGroup, Canvas and CanvasRenderer.
void RegisterUIClasses();
// Appends the module's entry to the runtime module table (the player's module provider).
void RegisterUIModule();
// Fills / empties the six canvas hooks of the player loop.
void InstallCanvasPlayerLoopHooks();
void RemoveCanvasPlayerLoopHooks();
// Installs the canvas material table over the engine's materials, shaders and device.
void InstallCanvasEngineMaterialServices();
// Installs the canvas camera table over the engine's cameras, the render manager and intermediate
// renderers.
void InstallCanvasEngineCameraServices();
