#pragma once
// MorvaEngine.Shader and MorvaEngine.Material: shader lookup and property IDs; materials made by
// scripts, their typed properties by name and by ID, keywords, passes and render queue.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Object.h"

namespace System {
class String;
}

namespace MorvaEngine {

class ComputeBuffer;
class Texture;

class Shader : public Object {
    MORVA_CLASS("MorvaEngine", Shader, Object)
  public:
    // Null for an unknown name.
    static Shader* Find(System::String* name);
    bool get_isSupported();
    // The interned property ID of the name; -1 for null.
    static int32_t PropertyToID(System::String* name);
};

class Material : public Object {
    MORVA_CLASS("MorvaEngine", Material, Object)
  public:
    // NullReferenceException for a null or destroyed shader (no material is made then).
    explicit Material(Shader* shader) : Material(managed::NoConstructorTag{}) { Ctor(shader); }
    // A copy of the source's shader, name and saved properties.
    explicit Material(Material* source) : Material(managed::NoConstructorTag{}) { Ctor(source); }
    // A wrapper the engine binds itself.
    explicit Material(managed::NoConstructorTag) {}
    void Ctor(Shader* shader) { Internal_CreateWithShader(this, shader); }
    void Ctor(Material* source) { Internal_CreateWithMaterial(this, source); }

    // The error shader when none is set.
    Shader* get_shader();
    void set_shader(Shader* value);
    // "_Color" and "_MainTex".
    Color get_color() { return GetColor(ColorPropertyName()); }
    void set_color(Color value) { SetColor(ColorPropertyName(), value); }
    Texture* get_mainTexture() { return GetTexture(MainTexPropertyName()); }
    void set_mainTexture(Texture* value) { SetTexture(MainTexPropertyName(), value); }
    Vector2 get_mainTextureOffset() { return GetTextureOffset(MainTexPropertyName()); }
    void set_mainTextureOffset(Vector2 value) { SetTextureOffset(MainTexPropertyName(), value); }
    Vector2 get_mainTextureScale() { return GetTextureScale(MainTexPropertyName()); }
    void set_mainTextureScale(Vector2 value) { SetTextureScale(MainTexPropertyName(), value); }

    void SetColor(System::String* propertyName, Color color);
    void SetColor(int32_t nameID, Color color);
    // The zero colour when the property is absent.
    Color GetColor(System::String* propertyName);
    Color GetColor(int32_t nameID);
    // x, y, z, w stored as a colour's r, g, b, a.
    void SetVector(System::String* propertyName, Vector4 vector);
    void SetVector(int32_t nameID, Vector4 vector);
    // Null clears the texture.
    void SetTexture(System::String* propertyName, Texture* texture);
    void SetTexture(int32_t nameID, Texture* texture);
    // The buffer's GPU handle under the property; 0 for a null or released buffer.
    void SetBuffer(System::String* propertyName, ComputeBuffer* buffer);
    Texture* GetTexture(System::String* propertyName);
    Texture* GetTexture(int32_t nameID);
    // (0, 0) and (1, 1) for an unknown property.
    Vector2 GetTextureOffset(System::String* propertyName);
    Vector2 GetTextureScale(System::String* propertyName);
    void SetTextureOffset(System::String* propertyName, Vector2 offset);
    void SetTextureScale(System::String* propertyName, Vector2 scale);
    void SetMatrix(System::String* propertyName, Matrix4x4 matrix);
    void SetMatrix(int32_t nameID, Matrix4x4 matrix);
    void SetFloat(System::String* propertyName, float value);
    void SetFloat(int32_t nameID, float value);
    void SetInt(System::String* propertyName, int32_t value) { SetFloat(propertyName, static_cast<float>(value)); }
    bool HasProperty(System::String* propertyName);
    bool HasProperty(int32_t nameID);

    int32_t get_passCount();
    // False (with a logged error) for a pass outside the shader's passes.
    bool SetPass(int32_t pass);
    // The material's own queue when >= 0, else the shader's.
    int32_t get_renderQueue();
    void set_renderQueue(int32_t value);
    // A null or destroyed source logs "Trying to copy properties from null material." and changes nothing.
    void CopyPropertiesFromMaterial(Material* mat);
    // Added once; a keyword already present changes nothing.
    void EnableKeyword(System::String* keyword);
    managed::Array<System::String*>* get_shaderKeywords();

    static void Internal_CreateWithShader(Material* mono, Shader* shader);
    static void Internal_CreateWithMaterial(Material* mono, Material* source);

  private:
    static System::String* ColorPropertyName();
    static System::String* MainTexPropertyName();
    static void Internal_GetTextureOffset(Material* mat, System::String* name, Vector2* output);
    static void Internal_GetTextureScale(Material* mat, System::String* name, Vector2* output);
    static void INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color* color);
    static void INTERNAL_CALL_SetTextureOffset(Material* self, System::String* propertyName, Vector2* offset);
    static void INTERNAL_CALL_SetTextureScale(Material* self, System::String* propertyName, Vector2* scale);
    static void INTERNAL_CALL_SetMatrix(Material* self, int32_t nameID, Matrix4x4* matrix);
};

void RegisterMaterialApiClasses();

}  // namespace MorvaEngine
