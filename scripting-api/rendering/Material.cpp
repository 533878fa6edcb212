/*
 * Connects script-side shaders and materials to the engine and binds both classes. Most property
 * access by name first turns the name into an ID with Shader::PropertyToID and then calls the
 * overload taking that ID, which holds the engine call. Buffers and texture offsets and scales are
 * different: their name string goes to the engine as it is. Colours, matrices, offsets and scales
 * are sent by pointer to a local copy, through private static forwarders that take the material as
 * self.
 */
#include "scripting-api/rendering/Material.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/rendering/ComputeBuffer.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

Shader* Shader::Find(System::String* name) { return ICallCell<ICall::Shader_Find>::Invoke(name); }
// The slot returns an integer, and the comparison makes any nonzero answer true.
bool Shader::get_isSupported() { return ICallCell<ICall::Shader_get_isSupported>::Invoke(this) != 0; }
// The name overloads of the property methods rest on this lookup and do not test its result. With
// a null name, SetFloat(nullptr, 2.0f) therefore goes on as SetFloat(-1, 2.0f).
int32_t Shader::PropertyToID(System::String* name) { return ICallCell<ICall::Shader_PropertyToID>::Invoke(name); }

// get_color and set_color both take their name from here, so they stay on the same property. On a
// shader without it, get_color gives the zero colour.
System::String* Material::ColorPropertyName() { return MORVA_LITERAL("_Color"); }
System::String* Material::MainTexPropertyName() { return MORVA_LITERAL("_MainTex"); }

// mono is a wrapper that already exists: the constructor first delegates to the NoConstructorTag
// one, then Ctor calls this to have the engine create the material for it.
void Material::Internal_CreateWithShader(Material* mono, Shader* shader) {
    ICallCell<ICall::Material_Internal_CreateWithShader>::Invoke(mono, shader);
}
void Material::Internal_CreateWithMaterial(Material* mono, Material* source) {
    ICallCell<ICall::Material_Internal_CreateWithMaterial>::Invoke(mono, source);
}
Shader* Material::get_shader() { return ICallCell<ICall::Material_get_shader>::Invoke(this); }
void Material::set_shader(Shader* value) { ICallCell<ICall::Material_set_shader>::Invoke(this, value); }

// Looks the name up on every call; code that sets the same property often can keep the ID and call
// the other overload directly.
void Material::SetColor(System::String* propertyName, Color color) {
    SetColor(Shader::PropertyToID(propertyName), color);
}
// The address is that of the by-value parameter, valid only while this call runs.
void Material::SetColor(int32_t nameID, Color color) { INTERNAL_CALL_SetColor(this, nameID, &color); }
void Material::INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color* color) {
    ICallCell<ICall::Material_INTERNAL_CALL_SetColor>::Invoke(self, nameID, color);
}
Color Material::GetColor(System::String* propertyName) { return GetColor(Shader::PropertyToID(propertyName)); }
// Unlike Light's colour, the result comes back by value from the slot, so no out-pointer helper is
// needed.
Color Material::GetColor(int32_t nameID) { return ICallCell<ICall::Material_GetColor>::Invoke(this, nameID); }
void Material::SetVector(System::String* propertyName, Vector4 vector) {
    SetVector(Shader::PropertyToID(propertyName), vector);
}
void Material::SetVector(int32_t nameID, Vector4 vector) {
    // Vectors have no slot of their own and share the colour path. (2, -1, 0, 4) travels as r = 2,
    // g = -1, b = 0, a = 4, with no clamping on this side, so a change to SetColor also affects
    // vectors.
    SetColor(nameID, Color{vector.x, vector.y, vector.z, vector.w});
}
void Material::SetTexture(System::String* propertyName, Texture* texture) {
    SetTexture(Shader::PropertyToID(propertyName), texture);
}
void Material::SetTexture(int32_t nameID, Texture* texture) {
    ICallCell<ICall::Material_SetTexture>::Invoke(this, nameID, texture);
}
void Material::SetBuffer(System::String* propertyName, ComputeBuffer* buffer) {
    // The name is handed over unresolved, so there is no step through PropertyToID and no overload
    // by ID.
    ICallCell<ICall::Material_SetBuffer>::Invoke(this, propertyName, buffer);
}
Texture* Material::GetTexture(System::String* propertyName) { return GetTexture(Shader::PropertyToID(propertyName)); }
Texture* Material::GetTexture(int32_t nameID) { return ICallCell<ICall::Material_GetTexture>::Invoke(this, nameID); }
Vector2 Material::GetTextureOffset(System::String* propertyName) {
    Vector2 offset{};
    Internal_GetTextureOffset(this, propertyName, &offset);
    return offset;
}
Vector2 Material::GetTextureScale(System::String* propertyName) {
    // The local starts value-initialised, so the (1, 1) given for an unknown property has to come
    // from the engine writing through the pointer, not from this line.
    Vector2 scale{};
    Internal_GetTextureScale(this, propertyName, &scale);
    return scale;
}
void Material::Internal_GetTextureOffset(Material* mat, System::String* name, Vector2* output) {
    ICallCell<ICall::Material_Internal_GetTextureOffset>::Invoke(mat, name, output);
}
void Material::Internal_GetTextureScale(Material* mat, System::String* name, Vector2* output) {
    ICallCell<ICall::Material_Internal_GetTextureScale>::Invoke(mat, name, output);
}
void Material::SetTextureOffset(System::String* propertyName, Vector2 offset) {
    INTERNAL_CALL_SetTextureOffset(this, propertyName, &offset);
}
void Material::SetTextureScale(System::String* propertyName, Vector2 scale) {
    INTERNAL_CALL_SetTextureScale(this, propertyName, &scale);
}
void Material::INTERNAL_CALL_SetTextureOffset(Material* self, System::String* propertyName, Vector2* offset) {
    ICallCell<ICall::Material_INTERNAL_CALL_SetTextureOffset>::Invoke(self, propertyName, offset);
}
void Material::INTERNAL_CALL_SetTextureScale(Material* self, System::String* propertyName, Vector2* scale) {
    ICallCell<ICall::Material_INTERNAL_CALL_SetTextureScale>::Invoke(self, propertyName, scale);
}
void Material::SetMatrix(System::String* propertyName, Matrix4x4 matrix) {
    SetMatrix(Shader::PropertyToID(propertyName), matrix);
}
void Material::SetMatrix(int32_t nameID, Matrix4x4 matrix) { INTERNAL_CALL_SetMatrix(this, nameID, &matrix); }
void Material::INTERNAL_CALL_SetMatrix(Material* self, int32_t nameID, Matrix4x4* matrix) {
    ICallCell<ICall::Material_INTERNAL_CALL_SetMatrix>::Invoke(self, nameID, matrix);
}
void Material::SetFloat(System::String* propertyName, float value) {
    SetFloat(Shader::PropertyToID(propertyName), value);
}
void Material::SetFloat(int32_t nameID, float value) {
    ICallCell<ICall::Material_SetFloat>::Invoke(this, nameID, value);
}
bool Material::HasProperty(System::String* propertyName) { return HasProperty(Shader::PropertyToID(propertyName)); }
bool Material::HasProperty(int32_t nameID) { return ICallCell<ICall::Material_HasProperty>::Invoke(this, nameID) != 0; }
int32_t Material::get_passCount() { return ICallCell<ICall::Material_get_passCount>::Invoke(this); }
// Graphics::DrawMeshNow draws with the pass that the last successful call made current. Check the
// result before drawing: after false, a pass set earlier is still the one in use.
bool Material::SetPass(int32_t pass) { return ICallCell<ICall::Material_SetPass>::Invoke(this, pass) != 0; }
int32_t Material::get_renderQueue() { return ICallCell<ICall::Material_get_renderQueue>::Invoke(this); }
void Material::set_renderQueue(int32_t value) { ICallCell<ICall::Material_set_renderQueue>::Invoke(this, value); }
void Material::CopyPropertiesFromMaterial(Material* mat) {
    ICallCell<ICall::Material_CopyPropertiesFromMaterial>::Invoke(this, mat);
}
void Material::EnableKeyword(System::String* keyword) {
    ICallCell<ICall::Material_EnableKeyword>::Invoke(this, keyword);
}
managed::Array<System::String*>* Material::get_shaderKeywords() {
    // The slot's return type is less specific than a string array, and static_cast does no runtime
    // check; the element type rests on what the engine call creates.
    return static_cast<managed::Array<System::String*>*>(ICallCell<ICall::Material_get_shaderKeywords>::Invoke(this));
}

MORVA_BIND(Shader) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(Find, kStatic);
    MORVA_GETTER(isSupported);
    MORVA_METHOD(PropertyToID, kStatic);
}

MORVA_BIND(Material) {
    using namespace managed;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    using System::String;
    // Both constructors share the managed name ".ctor" and are told apart by their parameter type
    // alone.
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(Shader*)), kCtor);
    MORVA_OVERLOAD_AS(Ctor, ".ctor", (void(Material*)), kCtor);
    // The two creation helpers are public in the class and bound so; the other static helpers
    // below are private in both places.
    MORVA_METHOD(Internal_CreateWithShader, kStatic);
    MORVA_METHOD(Internal_CreateWithMaterial, kStatic);
    MORVA_PROPERTY(shader);
    MORVA_PROPERTY(color);
    MORVA_PROPERTY(mainTexture);
    MORVA_PROPERTY(mainTextureOffset);
    MORVA_PROPERTY(mainTextureScale);
    // The signature picks one overload of the name, and its outer parentheses keep the comma
    // between parameter types from splitting the macro argument.
    MORVA_OVERLOAD(SetColor, (void(String*, Color)));
    MORVA_OVERLOAD(SetColor, (void(int32_t, Color)));
    MORVA_METHOD(INTERNAL_CALL_SetColor, kPrivateStatic);
    MORVA_OVERLOAD(GetColor, (Color(String*)));
    MORVA_OVERLOAD(GetColor, (Color(int32_t)));
    MORVA_OVERLOAD(SetVector, (void(String*, Vector4)));
    MORVA_OVERLOAD(SetVector, (void(int32_t, Vector4)));
    MORVA_OVERLOAD(SetTexture, (void(String*, Texture*)));
    MORVA_OVERLOAD(SetTexture, (void(int32_t, Texture*)));
    MORVA_METHOD(SetBuffer);
    MORVA_OVERLOAD(GetTexture, (Texture * (String*)));
    MORVA_OVERLOAD(GetTexture, (Texture * (int32_t)));
    MORVA_METHOD(GetTextureOffset);
    MORVA_METHOD(GetTextureScale);
    MORVA_METHOD(Internal_GetTextureOffset, kPrivateStatic);
    MORVA_METHOD(Internal_GetTextureScale, kPrivateStatic);
    MORVA_METHOD(SetTextureOffset);
    MORVA_METHOD(SetTextureScale);
    MORVA_METHOD(INTERNAL_CALL_SetTextureOffset, kPrivateStatic);
    MORVA_METHOD(INTERNAL_CALL_SetTextureScale, kPrivateStatic);
    MORVA_OVERLOAD(SetMatrix, (void(String*, Matrix4x4)));
    MORVA_OVERLOAD(SetMatrix, (void(int32_t, Matrix4x4)));
    MORVA_METHOD(INTERNAL_CALL_SetMatrix, kPrivateStatic);
    MORVA_OVERLOAD(SetFloat, (void(String*, float)));
    MORVA_OVERLOAD(SetFloat, (void(int32_t, float)));
    // Has no engine slot: the inline body converts to float and calls SetFloat by name. Integers
    // beyond 24 bits can lose precision, so 16777217 is stored as 16777216.
    MORVA_METHOD(SetInt);
    MORVA_OVERLOAD(HasProperty, (bool(String*)));
    MORVA_OVERLOAD(HasProperty, (bool(int32_t)));
    // Bound as a getter alone because the class declares no setter for it.
    MORVA_GETTER(passCount);
    MORVA_METHOD(SetPass);
    MORVA_PROPERTY(renderQueue);
    MORVA_METHOD(CopyPropertiesFromMaterial);
    MORVA_METHOD(EnableKeyword);
    MORVA_GETTER(shaderKeywords);
}

void RegisterMaterialApiClasses() { managed::ClassList<Shader, Material>::Register(managed::GetEngineImage()); }

}  // namespace MorvaEngine
