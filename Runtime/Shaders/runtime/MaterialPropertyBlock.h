#pragma once
// A flat list of shader property values a renderer hands to the device for one draw, on top of the
// material's sheet. Searched linearly: blocks are small and rebuilt per draw.

#include <cstdint>

#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDevice.h"

// The colour-space conversions materials use (per component).
float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

class MaterialPropertyBlock {
  public:
    typedef MaterialPropertyRecord Property;

    MaterialPropertyBlock();
    // A block viewing recorded descriptors and values it does not own (the render thread's replay).
    MaterialPropertyBlock(Property* properties, size_t propertyCount, float* values, size_t valueCount);

    void AddProperty(int name, const float* values, int rows, int cols, int arraySize);
    void AddPropertyFloat(int name, float value);
    void AddPropertyVector(int name, const float* vector);
    void AddPropertyColor(int name, const float* color);
    void AddPropertyMatrix(int name, const float* matrix);
    void AddPropertyTexture(int name, int dimension, int textureID);

    void ReplacePropertyTexture(int name, int dimension, int textureID);
    void ReplacePropertyVector(int name, const float* vector);
    void ReplacePartialProperty(int name, int cols, int component, float value);
    void ReplacePropertyFloat(int name, float value) { ReplacePartialProperty(name, 1, 0, value); }
    void ReplacePartialColorProperty(int name, int cols, int component, float value);

    const float* FindProperty(int name, int rows, int cols) const;
    const float* FindFloat(int name) const { return FindProperty(name, 1, 1); }
    const float* FindVector(int name) const { return FindProperty(name, 1, 4); }
    bool GetColor(int name, float* outColor) const;

    void Clear();
    // This block becomes an owned copy of the other's properties and values.
    void CopyFrom(const MaterialPropertyBlock& other) {
        m_Properties.assign(other.m_Properties.begin(), other.m_Properties.end());
        m_Values.assign(other.m_Values.begin(), other.m_Values.end());
    }
    bool IsEmpty() const { return m_Properties.empty(); }
    const DynamicArray<Property>& GetProperties() const { return m_Properties; }
    const DynamicArray<float>& GetValues() const { return m_Values; }

  private:
    Property* FindFirst(int name);
    void GrowValues(size_t count);

    DynamicArray<Property> m_Properties{MemoryLabel::DynamicArray};
    DynamicArray<float> m_Values{MemoryLabel::DynamicArray};
};
