#pragma once
// The navigation module's classes, registered with the class lifecycle table at start-up.

void RegisterNavigationClasses();
