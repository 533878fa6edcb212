// GUIElement, GUITexture, GUIText and GUILayer, and the GUIText / GUITexture getters of Component and
// GameObject: the bodies call the native screen-space GUI elements (Runtime/GUIElements).
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/GUIElements/GUIText.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Textures/Texture.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/SceneObjectBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/gui/GUIElements.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {
namespace {

// The native classes are global; the managed ones of the same names are this namespace's.
template <class Native>
Native& GUIElementSelf(ScriptingObject* wrapper) {
    // The result is dereferenced without a null test, so this relies on the helper not returning
    // when the wrapper has no native object. The class ID passed belongs to the type cast to,
    // which is what makes the static_cast valid.
    return *static_cast<Native*>(ScriptingWrapperToObjectOrThrow(wrapper, Native::kClassID));
}

// Null stays null, so a getter whose native reference is empty hands managed code a null instead
// of a wrapper. The cast to Managed is unchecked: the caller must name the managed class that
// matches the native object.
template <class Managed>
Managed* GUIElementWrapper(Morva::Object* object) {
    // The null test comes first, so GetScriptingWrapper is asked only about real objects.
    return object != nullptr ? static_cast<Managed*>(GetScriptingWrapper(object)) : nullptr;
}

// Without a camera the rectangle is measured against the whole window; with one, against its view.
int32_t GUIElement_INTERNAL_CALL_HitTest(MorvaEngine::GUIElement* self, MorvaEngine::Vector3* screenPosition,
                                         System::Object* camera) {
    ::GUIElement& element = GUIElementSelf<::GUIElement>(self);
    // The camera is optional, so it goes through the lookup whose result may be null, unlike self.
    // It arrives typed as a plain System::Object, hence the cast before the lookup by the Camera
    // class ID.
    auto* nativeCamera = static_cast<Morva::Camera*>(
        ScriptingWrapperToObject(static_cast<ScriptingObject*>(camera), Morva::Camera::kClassID));
    // A null camera selects the window rectangle here, so a missing camera is a valid call and
    // raises nothing.
    const Rectf view = nativeCamera != nullptr ? nativeCamera->GetPixelRect() : GetGUIElementWindowRect();
    // Only x and y take part; a position of (120, 45, 7) tests the point (120, 45). The bool goes
    // back as an int32 1 or 0.
    return element.HitTest(Vector2f(screenPosition->x, screenPosition->y), view) ? 1 : 0;
}

// Struct values cross the call by pointer: the getter fills the caller's Color instead of
// returning one.
void GUITexture_INTERNAL_get_color(MorvaEngine::GUITexture* self, MorvaEngine::Color* value) {
    // The four components are copied out by name, so the caller gets its own value and later
    // changes to it do not reach the element until the setter is called.
    const ColorRGBAf& c = GUIElementSelf<::GUITexture>(self).GetColor();
    *value = MorvaEngine::Color{c.r, c.g, c.b, c.a};
}
// Builds a native colour from the four managed components and passes it on with no clamping at
// this level.
void GUITexture_INTERNAL_set_color(MorvaEngine::GUITexture* self, MorvaEngine::Color* value) {
    GUIElementSelf<::GUITexture>(self).SetColor(ColorRGBAf(value->r, value->g, value->b, value->a));
}
// An element without a texture yields a managed null through GUIElementWrapper.
MorvaEngine::Texture* GUITexture_get_texture(MorvaEngine::GUITexture* self) {
    return GUIElementWrapper<MorvaEngine::Texture>(GUIElementSelf<::GUITexture>(self).GetTexture());
}
void GUITexture_set_texture(MorvaEngine::GUITexture* self, MorvaEngine::Texture* value) {
    ::GUITexture& texture = GUIElementSelf<::GUITexture>(self);
    // No class ID is given to this lookup, so the cast to Texture rests on the managed parameter
    // type alone. Widening that type would make the cast invalid.
    texture.SetTexture(static_cast<Morva::Texture*>(ScriptingObjectToObject(value)));
}
void GUITexture_INTERNAL_get_pixelInset(MorvaEngine::GUITexture* self, MorvaEngine::Rect* value) {
    // The managed Rect is filled in the order x, y, width, height. The last two are sizes, not the
    // far edges: an inset from x 10 to x 74 is stored as 10 and 64.
    const Rectf& r = GUIElementSelf<::GUITexture>(self).GetPixelInset();
    *value = MorvaEngine::Rect{r.x, r.y, r.width, r.height};
}
// The inverse of the getter: m_XMin and m_YMin are the corner, m_Width and m_Height the extent, so
// a value read by the getter can be written back unchanged.
void GUITexture_INTERNAL_set_pixelInset(MorvaEngine::GUITexture* self, MorvaEngine::Rect* value) {
    GUIElementSelf<::GUITexture>(self).SetPixelInset(
        Rectf(value->m_XMin, value->m_YMin, value->m_Width, value->m_Height));
}

// The text's material (its own, else its font's or the default font's, else the built-in "Font.mat"),
// instantiated once for the text and kept as its material.
MorvaEngine::Material* GUIText_get_material(MorvaEngine::GUIText* self) {
    ::GUIText& text = GUIElementSelf<::GUIText>(self);
    // The query below fills both pointers, but only the material is used here; the font is needed
    // just to make the call.
    Morva::Font* font = nullptr;
    // Starts as null so that the test after the query is meaningful even when the query leaves it
    // unset.
    Morva::Material* material = nullptr;
    text.GetFontAndMaterial(&font, &material);
    // The built-in material is looked up only when neither the text nor a font supplied one.
    if (material == nullptr)
        material = static_cast<Morva::Material*>(
            GetBuiltinResourceManager().GetResource(Morva::Material::kClassID, "Font.mat"));
    // The shared source material is passed in with the text it is wanted for; what comes back is
    // either that same material or another one made for this text. Changes by script then do not
    // touch the material shared with other texts.
    Morva::Material* instance = Morva::Material::GetInstantiatedMaterial(material, &text);
    // Storing the instance is what makes the next call find it as the text's own material. When
    // the returned material is the one passed in, there is nothing to store and the text is left
    // untouched.
    if (instance != material) text.SetMaterial(instance);
    return GUIElementWrapper<MorvaEngine::Material>(instance);
}

// Asks the layer for the element under a point, ignoring z as the single element test does. Unlike
// that test, it takes no camera or rectangle.
MorvaEngine::GUIElement* GUILayer_INTERNAL_CALL_HitTest(MorvaEngine::GUILayer* self,
                                                        MorvaEngine::Vector3* screenPosition) {
    ::GUILayer& layer = GUIElementSelf<::GUILayer>(self);
    // A point that hits no element gives a null element, which becomes a managed null.
    return GUIElementWrapper<MorvaEngine::GUIElement>(layer.HitTest(Vector2f(screenPosition->x, screenPosition->y)));
}

// Native selects the component to search for and Managed only types the wrapper, so each use must
// name both sides of the same class.
template <class Native, class Managed>
Managed* GUIElementOfGameObject(Morva::GameObject* gameObject) {
    // Either a null game object or a game object without such a component ends in a managed null,
    // so asking for an element that is not there is no error.
    return GUIElementWrapper<Managed>(gameObject != nullptr ? gameObject->FindComponentOfClass(Native::kClassID)
                                                            : nullptr);
}
// The component itself must resolve, but its game object pointer may be null; the helper then
// returns null.
MorvaEngine::GUIText* Component_get_guiText(MorvaEngine::Component* self) {
    return GUIElementOfGameObject<::GUIText, MorvaEngine::GUIText>(
        ScriptingObjectToComponentOrThrow(self).GetGameObjectPtr());
}
MorvaEngine::GUITexture* Component_get_guiTexture(MorvaEngine::Component* self) {
    return GUIElementOfGameObject<::GUITexture, MorvaEngine::GUITexture>(
        ScriptingObjectToComponentOrThrow(self).GetGameObjectPtr());
}
// The address of a reference is not null, so the helper's null branch matters only to the
// Component getters.
MorvaEngine::GUIText* GameObject_get_guiText(MorvaEngine::GameObject* self) {
    return GUIElementOfGameObject<::GUIText, MorvaEngine::GUIText>(&ScriptingObjectToGameObjectOrThrow(self));
}
MorvaEngine::GUITexture* GameObject_get_guiTexture(MorvaEngine::GameObject* self) {
    return GUIElementOfGameObject<::GUITexture, MorvaEngine::GUITexture>(&ScriptingObjectToGameObjectOrThrow(self));
}

}  // namespace

// The bodies have internal linkage, so this function is their way out of the file: a new body
// needs a line here, with the ICall entry and the function naming the same call.
void RegisterGUIElementBindings() {
    RegisterICall<ICall::GUIElement_INTERNAL_CALL_HitTest>(&GUIElement_INTERNAL_CALL_HitTest);
    RegisterICall<ICall::GUITexture_INTERNAL_get_color>(&GUITexture_INTERNAL_get_color);
    RegisterICall<ICall::GUITexture_INTERNAL_set_color>(&GUITexture_INTERNAL_set_color);
    RegisterICall<ICall::GUITexture_get_texture>(&GUITexture_get_texture);
    RegisterICall<ICall::GUITexture_set_texture>(&GUITexture_set_texture);
    RegisterICall<ICall::GUITexture_INTERNAL_get_pixelInset>(&GUITexture_INTERNAL_get_pixelInset);
    RegisterICall<ICall::GUITexture_INTERNAL_set_pixelInset>(&GUITexture_INTERNAL_set_pixelInset);
    RegisterICall<ICall::GUIText_get_material>(&GUIText_get_material);
    RegisterICall<ICall::GUILayer_INTERNAL_CALL_HitTest>(&GUILayer_INTERNAL_CALL_HitTest);
    RegisterICall<ICall::Component_get_guiText>(&Component_get_guiText);
    RegisterICall<ICall::Component_get_guiTexture>(&Component_get_guiTexture);
    RegisterICall<ICall::GameObject_get_guiText>(&GameObject_get_guiText);
    RegisterICall<ICall::GameObject_get_guiTexture>(&GameObject_get_guiTexture);
}

}  // namespace MorvaEngine
