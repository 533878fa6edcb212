/*
 * Keeps a block as two arrays, one of descriptors and one of raw floats, where a descriptor's
 * offset says where its values start. The Add methods append without looking for an existing name.
 * The Replace methods search first, overwrite the floats in place when the shape matches, and
 * append when the name is absent. Colours are converted to linear space on the way in when the
 * active colour space is 1, and GetColor converts them back.
 */
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Utilities/LogReporter.h"

// Piecewise sRGB curve: 0.5 gives about 0.214. Above 1 it becomes a plain 2.4 power, so 2 gives
// about 5.28, and the two power branches both meet at 1.
float GammaToLinearSpace(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    if (value < 1.0f) return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

// Approximate inverse, with 0.41666 standing for 1/2.4. Negative input is flattened to 0, so it
// does not survive a round trip through GammaToLinearSpace.
float LinearToGammaSpace(float value) {
    if (value <= 0.0f) return 0.0f;
    if (value <= 0.0031308f) return value * 12.92f;
    float p = std::pow(value, 0.41666f);
    return value <= 1.0f ? 1.055f * p - 0.055f : p;
}

namespace {
bool PropertyBlockIsLinear() { return GetActiveColorSpace() == 1; }
void ReportPropertyShapeMismatch() { ErrorString("The material property is different from already stored property."); }
}  // namespace

MaterialPropertyBlock::MaterialPropertyBlock() = default;

MaterialPropertyBlock::MaterialPropertyBlock(Property* properties, size_t propertyCount, float* values,
                                             size_t valueCount) {
    m_Properties.assign_external(properties, propertyCount);
    m_Values.assign_external(values, valueCount);
}

void MaterialPropertyBlock::Clear() {
    m_Properties.clear();
    m_Values.clear();
}

// Appends zeroed floats and returns nothing; the caller learns of a failed allocation by comparing
// the size afterwards.
void MaterialPropertyBlock::GrowValues(size_t count) {
    m_Values.reserve(m_Values.size() + count);
    m_Values.resize(m_Values.size() + count, 0.0f);
}

void MaterialPropertyBlock::AddProperty(int name, const float* values, int rows, int cols, int arraySize) {
    size_t count = size_t(rows) * size_t(cols) * size_t(arraySize);
    // The offset is taken before the array grows: with 4 floats stored, a 4x4 matrix gets offset 4
    // and the array ends at 20. Rows and columns are narrowed to 8 bits, so they must stay below
    // 256.
    Property property{name, uint8_t(rows), uint8_t(cols), 0, arraySize, int32_t(m_Values.size())};
    size_t offset = m_Values.size();
    GrowValues(count);
    if (m_Values.size() != offset + count) return;  // the allocator refused; the block stays as it was
    if (count != 0) std::memcpy(m_Values.data() + offset, values, sizeof(float) * count);
    // The descriptor goes in last, so it cannot refer to values that were not stored.
    m_Properties.push_back(property);
}

void MaterialPropertyBlock::AddPropertyFloat(int name, float value) { AddProperty(name, &value, 1, 1, 1); }
void MaterialPropertyBlock::AddPropertyVector(int name, const float* vector) { AddProperty(name, vector, 1, 4, 1); }
void MaterialPropertyBlock::AddPropertyMatrix(int name, const float* matrix) { AddProperty(name, matrix, 4, 4, 1); }

void MaterialPropertyBlock::AddPropertyColor(int name, const float* color) {
    float value[4] = {color[0], color[1], color[2], color[3]};
    if (PropertyBlockIsLinear())
        for (int i = 0; i < 3; ++i) value[i] = GammaToLinearSpace(value[i]);
    AddProperty(name, value, 1, 4, 1);
}

void MaterialPropertyBlock::AddPropertyTexture(int name, int dimension, int textureID) {
    float slot;
    // The ID's bits are copied into the float slot, not converted to a number, so a reader has to
    // copy them back out the same way.
    std::memcpy(&slot, &textureID, sizeof(slot));
    AddProperty(name, &slot, 1, 1, 1);
    if (!m_Properties.empty() && m_Properties.back().name == name) m_Properties.back().texDim = uint8_t(dimension);
}

// Matches by name alone. A Replace call therefore reports a mismatch when the first entry of that
// name has another shape, even if a later one would fit.
MaterialPropertyBlock::Property* MaterialPropertyBlock::FindFirst(int name) {
    for (Property& property : m_Properties)
        if (property.name == name) return &property;
    return nullptr;
}

void MaterialPropertyBlock::ReplacePropertyTexture(int name, int dimension, int textureID) {
    Property* property = FindFirst(name);
    if (property == nullptr) return AddPropertyTexture(name, dimension, textureID);
    if (property->rows != 1 || property->cols != 1 || property->arraySize != 1) return ReportPropertyShapeMismatch();
    std::memcpy(&m_Values[size_t(property->offset)], &textureID, sizeof(float));
    property->texDim = uint8_t(dimension);
}

void MaterialPropertyBlock::ReplacePropertyVector(int name, const float* vector) {
    Property* property = FindFirst(name);
    if (property == nullptr) return AddPropertyVector(name, vector);
    if (property->rows != 1 || property->cols != 4 || property->arraySize != 1) return ReportPropertyShapeMismatch();
    std::memcpy(&m_Values[size_t(property->offset)], vector, sizeof(float) * 4);
}

void MaterialPropertyBlock::ReplacePartialProperty(int name, int cols, int component, float value) {
    if (cols < 1 || cols > 4 || component < 0 || component >= cols) return;
    Property* property = FindFirst(name);
    if (property == nullptr) {
        float values[4] = {0, 0, 0, 0};
        // The other components of a new property are zero: cols 4, component 2, value 0.5 stores
        // {0, 0, 0.5, 0}.
        values[component] = value;
        return AddProperty(name, values, 1, cols, 1);
    }
    if (property->rows != 1 || property->cols != cols || property->arraySize != 1) return ReportPropertyShapeMismatch();
    m_Values[size_t(property->offset + component)] = value;
}

void MaterialPropertyBlock::ReplacePartialColorProperty(int name, int cols, int component, float value) {
    // Component 3 is alpha and stays unconverted, as in AddPropertyColor.
    if (PropertyBlockIsLinear() && component >= 0 && component < 3) value = GammaToLinearSpace(value);
    ReplacePartialProperty(name, cols, component, value);
}

// The array size is not compared, so asking for a vector also finds a vector array and yields its
// first element. The pointer leads into m_Values and must not be kept across an Add or Clear.
const float* MaterialPropertyBlock::FindProperty(int name, int rows, int cols) const {
    for (const Property& property : m_Properties)
        if (property.name == name && property.rows == rows && property.cols == cols)
            return m_Values.data() + property.offset;
    return nullptr;
}

bool MaterialPropertyBlock::GetColor(int name, float* outColor) const {
    const float* found = FindVector(name);
    if (found == nullptr) return false;
    std::memcpy(outColor, found, sizeof(float) * 4);
    if (PropertyBlockIsLinear())
        for (int i = 0; i < 3; ++i) outColor[i] = LinearToGammaSpace(outColor[i]);
    return true;
}
