#pragma once
// The graphics library's engine classes (textures; shaders and materials as they arrive), handed to the
// class registry by the engine's class list at start-up, before InitializeClassRegistry.

void RegisterGraphicsClasses();
