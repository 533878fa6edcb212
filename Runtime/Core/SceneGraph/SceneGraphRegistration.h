#pragma once
// Registration of the scene-graph classes (GameObject, Component, Transform) and the TagManager with
// the class registry. Engine start-up calls RegisterSceneGraphClasses before InitializeClassRegistry.

void RegisterSceneGraphClasses();
// For a registry that is already up with placeholders for these classes (tests, late modules):
// installs their factories and runs their initialisation callbacks once.
void InstallSceneGraphClassesIntoRunningRegistry();
