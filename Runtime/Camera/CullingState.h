#pragma once
// Whether a camera is culling right now, and work that waits for the cull to end. Renderers raise
// their became-visible notifications from inside the cull; listeners that would do heavy work there
// (sampling, which moves transforms and may run scripts) defer it until the outermost cull has ended,
// when the results are finished and the scene accepts changes again.

// True between the start of a camera's scene cull and its end (any camera, nested culls included).
bool IsCullingInProgress();

// Called by the camera around its scene cull. Ending the outermost cull runs the ended callbacks.
void BeginCulling();
void EndCulling();

// Modules that defer work register a callback once; it runs after every outermost cull, in
// registration order. Adding one that is already registered does nothing.
using CullingEndedCallback = void (*)();
void AddCullingEndedCallback(CullingEndedCallback callback);
void RemoveCullingEndedCallback(CullingEndedCallback callback);
