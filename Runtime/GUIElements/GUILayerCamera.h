#pragma once
// Joins the GUI layer to the cameras: the camera sequence's GUI-layer step draws the layer on the
// camera's game object, and layers find their camera, its viewport conversion and the render manager's
// window rectangle through the camera module. Installed with the GUI element classes.

void InstallGUILayerCameraHooks();
