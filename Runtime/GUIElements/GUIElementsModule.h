#pragma once
// Enters the screen-space GUI element classes (GUIElement, GUILayer, GUIText, GUITexture) into the class
// registry's lifetime table; the text library's registration calls it.

void RegisterGUIElementClasses();
