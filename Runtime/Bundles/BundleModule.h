#pragma once
// Start-up entry of the bundle module: registers its classes and hands the player loop the
// per-frame web-stream update. Called before InitializeClassRegistry.

void RegisterBundleModule();
