/*
 * Forwards hit tests and property access for screen-space GUI elements to the native engine, and
 * binds the element classes to the managed runtime. Each call goes through an ICallCell chosen by
 * its ICall value, and no state is kept here. Structs such as vectors, colours and rects travel by
 * pointer, so their public methods wrap an INTERNAL_ method that takes an address; object
 * references are passed and returned directly.
 */
#include "scripting-api/gui/GUIElements.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

// The parameter is a local copy, so its address is valid for the length of the call. This overload
// names no camera and passes null.
bool GUIElement::HitTest(Vector3 screenPosition) { return INTERNAL_CALL_HitTest(this, &screenPosition, nullptr); }
bool GUIElement::INTERNAL_CALL_HitTest(GUIElement* self, Vector3* screenPosition, Camera* camera) {
    // The native result is a number; comparing it with 0 turns any nonzero value into true.
    return ICallCell<ICall::GUIElement_INTERNAL_CALL_HitTest>::Invoke(self, screenPosition, camera) != 0;
}

Color GUITexture::get_color() {
    // Zeroed first, so the result is defined even if the call writes nothing; the native side
    // fills it through the pointer.
    Color value{};
    INTERNAL_get_color(&value);
    return value;
}
void GUITexture::set_color(Color value) { INTERNAL_set_color(&value); }
void GUITexture::INTERNAL_get_color(Color* value) {
    ICallCell<ICall::GUITexture_INTERNAL_get_color>::Invoke(this, value);
}
void GUITexture::INTERNAL_set_color(Color* value) {
    ICallCell<ICall::GUITexture_INTERNAL_set_color>::Invoke(this, value);
}
Texture* GUITexture::get_texture() { return ICallCell<ICall::GUITexture_get_texture>::Invoke(this); }
void GUITexture::set_texture(Texture* value) { ICallCell<ICall::GUITexture_set_texture>::Invoke(this, value); }
Rect GUITexture::get_pixelInset() {
    Rect value{};
    INTERNAL_get_pixelInset(&value);
    return value;
}
void GUITexture::set_pixelInset(Rect value) { INTERNAL_set_pixelInset(&value); }
void GUITexture::INTERNAL_get_pixelInset(Rect* value) {
    ICallCell<ICall::GUITexture_INTERNAL_get_pixelInset>::Invoke(this, value);
}
void GUITexture::INTERNAL_set_pixelInset(Rect* value) {
    ICallCell<ICall::GUITexture_INTERNAL_set_pixelInset>::Invoke(this, value);
}

Material* GUIText::get_material() { return ICallCell<ICall::GUIText_get_material>::Invoke(this); }

GUIElement* GUILayer::HitTest(Vector3 screenPosition) { return INTERNAL_CALL_HitTest(this, &screenPosition); }
GUIElement* GUILayer::INTERNAL_CALL_HitTest(GUILayer* self, Vector3* screenPosition) {
    return ICallCell<ICall::GUILayer_INTERNAL_CALL_HitTest>::Invoke(self, screenPosition);
}

// These getters belong to Component and GameObject, whose classes are not among those registered
// below.
GUIText* Component::get_guiText() { return ICallCell<ICall::Component_get_guiText>::Invoke(this); }
GUITexture* Component::get_guiTexture() { return ICallCell<ICall::Component_get_guiTexture>::Invoke(this); }
GUIText* GameObject::get_guiText() { return ICallCell<ICall::GameObject_get_guiText>::Invoke(this); }
GUITexture* GameObject::get_guiTexture() { return ICallCell<ICall::GameObject_get_guiTexture>::Invoke(this); }

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(GUIElement) {
    using namespace managed;
    MORVA_METHOD(HitTest);
    MORVA_METHOD(INTERNAL_CALL_HitTest, MethodAttr::Private | MethodAttr::Static);
}

MORVA_BIND(GUITexture) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_PROPERTY(color);
    MORVA_PROPERTY(texture);
    MORVA_PROPERTY(pixelInset);
    // The pointer-taking helpers are bound too, but as private, so scripts are offered only the
    // properties.
    MORVA_METHOD(INTERNAL_get_color, MethodAttr::Private);
    MORVA_METHOD(INTERNAL_set_color, MethodAttr::Private);
    MORVA_METHOD(INTERNAL_get_pixelInset, MethodAttr::Private);
    MORVA_METHOD(INTERNAL_set_pixelInset, MethodAttr::Private);
}

MORVA_BIND(GUIText) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // Only a getter is bound, which makes material read-only on this class.
    MORVA_GETTER(material);
}

MORVA_BIND(GUILayer) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(HitTest);
    MORVA_METHOD(INTERNAL_CALL_HitTest, MethodAttr::Private | MethodAttr::Static);
}

// A class bound above must also be named in this list to be registered with the engine image.
void RegisterGUIElementApiClasses() {
    managed::ClassList<GUIElement, GUITexture, GUIText, GUILayer>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
