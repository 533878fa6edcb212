#pragma once
// The text library's engine classes (fonts; text meshes and GUI elements as they arrive), handed to the
// class registry by the engine's class list at start-up, before InitializeClassRegistry.

void RegisterTextClasses();
