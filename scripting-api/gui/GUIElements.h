#pragma once
// The screen-space GUI components as scripts see them: GUIElement with its hit test, GUITexture
// (tint, texture, pixel inset), GUIText (its own material instance) and the camera's GUILayer, which
// names the element under a screen point (what the mouse events' GUI channel uses). Members forward
// to the native elements (scripting-api/bindings/GUIElementBindings.cpp).

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

class Camera;
class Material;
class Texture;

class GUIElement : public Behaviour {
    MORVA_CLASS("MorvaEngine", GUIElement, Behaviour)
  public:
    // Whether the element's screen rectangle holds the point, measured against the whole window.
    bool HitTest(Vector3 screenPosition);

  private:
    static bool INTERNAL_CALL_HitTest(GUIElement* self, Vector3* screenPosition, Camera* camera);
};

class GUITexture : public GUIElement {
    MORVA_CLASS("MorvaEngine", GUITexture, GUIElement)
  public:
    Color get_color();
    void set_color(Color value);
    Texture* get_texture();
    void set_texture(Texture* value);
    Rect get_pixelInset();
    void set_pixelInset(Rect value);

  private:
    void INTERNAL_get_color(Color* value);
    void INTERNAL_set_color(Color* value);
    void INTERNAL_get_pixelInset(Rect* value);
    void INTERNAL_set_pixelInset(Rect* value);
};

class GUIText : public GUIElement {
    MORVA_CLASS("MorvaEngine", GUIText, GUIElement)
  public:
    // The text's own instance of its material (made on first use and kept by the text).
    Material* get_material();
};

class GUILayer : public Behaviour {
    MORVA_CLASS("MorvaEngine", GUILayer, Behaviour)
  public:
    // The topmost element under the point for this layer's camera, or null.
    GUIElement* HitTest(Vector3 screenPosition);

  private:
    static GUIElement* INTERNAL_CALL_HitTest(GUILayer* self, Vector3* screenPosition);
};

void RegisterGUIElementApiClasses();

}  // namespace MorvaEngine
