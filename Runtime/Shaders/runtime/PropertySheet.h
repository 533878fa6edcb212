#pragma once
// Property sheets: the values of shader properties for one owner (a shader's defaults, a material, or
// the process-wide global sheet), keyed by property ID, with the lookups that fall back from the
// device's built-ins to the sheet, the global sheet and a default, reporting where the value came from.

#include <cstdint>
#include <deque>
#include <vector>

#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Shaders/runtime/TexEnv.h"

namespace Morva {
class Texture;
}

// Lookup source codes.
enum PropertySource {
    kPropertySourceSheet = 0,
    kPropertySourceGlobal = 1,
    kPropertySourceBuiltin = 2,
    kPropertySourceNoID = 3,
    kPropertySourceDefault = 4,
};

// The owner of a sheet (a material) hears when cached state of its properties changed.
class PropertySheetOwner {
  public:
    virtual void OnSheetPropertiesChanged() = 0;

  protected:
    ~PropertySheetOwner() = default;
};

namespace Tintora {

// A map from property ID to value whose values keep their addresses while the map lives (the texture
// companions point into them). Lookups probe a small open-addressed table of (ID, value pointer), so a
// find costs a multiply and usually one compare; iteration runs in insertion order.
template <class T>
class SheetValueMap {
  public:
    SheetValueMap() = default;
    SheetValueMap(const SheetValueMap& other) : m_Keys(other.m_Keys), m_Values(other.m_Values) { Rebuild(); }
    SheetValueMap& operator=(const SheetValueMap& other) {
        if (this != &other) {
            m_Keys = other.m_Keys;
            m_Values = other.m_Values;
            Rebuild();
        }
        return *this;
    }

    const T* Find(int id) const { return const_cast<SheetValueMap*>(this)->Find(id); }
    T* Find(int id) {
        if (m_Slots.empty()) return nullptr;
        for (uint32_t i = Hash(id);; i = (i + 1) & m_Mask) {
            const Slot& slot = m_Slots[i];
            if (slot.value == nullptr) return nullptr;
            if (slot.key == id) return slot.value;
        }
    }
    // The value of the ID, inserted as init when missing; inserted says which.
    T& FindOrInsert(int id, const T& init, bool* inserted = nullptr) {
        if (T* found = Find(id)) {
            if (inserted != nullptr) *inserted = false;
            return *found;
        }
        m_Keys.push_back(id);
        m_Values.push_back(init);
        if ((m_Keys.size() * 2) > m_Slots.size())
            Rebuild();
        else
            Place(id, &m_Values.back());
        if (inserted != nullptr) *inserted = true;
        return m_Values.back();
    }
    size_t size() const { return m_Keys.size(); }
    int KeyAt(size_t i) const { return m_Keys[i]; }
    const T& ValueAt(size_t i) const { return m_Values[i]; }
    T& ValueAt(size_t i) { return m_Values[i]; }

  private:
    struct Slot {
        int key;
        T* value;
    };
    uint32_t Hash(int id) const { return (uint32_t(id) * 0x9E3779B1u) >> m_Shift & m_Mask; }
    void Place(int id, T* value) {
        uint32_t i = Hash(id);
        while (m_Slots[i].value != nullptr) i = (i + 1) & m_Mask;
        m_Slots[i] = Slot{id, value};
    }
    void Rebuild() {
        size_t capacity = 8;
        while (capacity < m_Keys.size() * 2) capacity *= 2;
        int bits = 0;
        while ((size_t(1) << bits) < capacity) ++bits;
        m_Slots.assign(capacity, Slot{0, nullptr});
        m_Mask = uint32_t(capacity - 1);
        m_Shift = uint32_t(32 - bits);
        for (size_t i = 0; i < m_Keys.size(); ++i) Place(m_Keys[i], &m_Values[i]);
    }
    std::vector<int> m_Keys;
    std::deque<T> m_Values;
    std::vector<Slot> m_Slots;
    uint32_t m_Mask = 0;
    uint32_t m_Shift = 32;
};

struct PropertyVector {
    float v[4];
};

class PropertySheet : public ThreadSharedObject {
  public:
    struct MatrixEntry {
        uint32_t start;
        uint32_t count;
        // Floats reserved for the entry; a later set of up to this many floats reuses them.
        uint32_t capacity;
    };
    struct TexEnvEntry {
        TexEnv* texEnv = nullptr;
        float* scaleOffset = nullptr;
        float* texelSize = nullptr;
    };

    PropertySheet();
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(int id, float value);
    void SetVector(int id, const float* value);
    void SetVectorComponents(int id, float x, float y, float z, float w);
    void SetVectorComponent(int id, int component, float value);
    void SetMatrix(int id, int floatCount, const float* values);
    void SetBuffer(int id, uint64_t handle);
    void AddColorProperty(int id);
    bool IsColorProperty(int id) const;

    TexEnv* SetTexture(int id, Morva::Texture* texture);
    TexEnv* SetRawTexture(int id, int rawTextureID, int width, int height, float texelSizeX, float texelSizeY,
                          float texelScaleX, float texelScaleY);
    TexEnv* SetTextureWithScaleOffset(int id, Morva::Texture* texture, float scaleX, float scaleY, float offsetX,
                                      float offsetY);
    void SetTextureOffset(int id, float x, float y);
    void SetTextureScale(int id, float x, float y);
    void SetTextureScaleOffsetComponent(int id, int index, float value);
    TexEnvEntry& GetOrCreateTexEnv(int id);
    void BindTexEnvCompanions(int id, TexEnvEntry& entry);

    float FindFloat(int id) const;
    const float* FindVector(int id) const;
    // Null and count 0 when the sheet has no matrix of that ID.
    const float* FindMatrix(int id, int* outCount) const;
    uint64_t FindBuffer(int id) const;
    TexEnv* FindTexEnv(int id) const;
    const TexEnvEntry* GetTexEnv(int id) const;
    bool HasProperty(int id) const;
    int GetMemoryEstimate() const;

    static float GetFloatWithFallback(const PropertySheet* props, int id, int* outSource = nullptr);
    static const float* GetVectorWithFallback(const PropertySheet* props, int id, int* outSource = nullptr);
    // At most requested (16 when requested is larger and the value is the identity or a built-in) floats.
    static const float* GetMatrixWithFallback(const PropertySheet* props, int id, int requested, int* outCount,
                                              int* outSource = nullptr);
    static uint64_t GetBufferWithFallback(const PropertySheet* props, int id, int* outSource = nullptr);
    static TexEnv* GetTextureWithFallback(const PropertySheet* props, int id, int dimension, int* outSource = nullptr);
    // (bound dimension, texgen mode); (-1, -1) when neither sheet has the environment.
    static void GetTexEnvDimensionAndTexGen(const PropertySheet* props, int id, int* outDimension, int* outTexGen);

    void SetOwner(PropertySheetOwner* owner) { m_Owner = owner; }
    PropertySheetOwner* GetOwner() const { return m_Owner; }

    const SheetValueMap<float>& GetFloats() const { return m_Floats; }
    const SheetValueMap<PropertyVector>& GetVectors() const { return m_Vectors; }
    const SheetValueMap<MatrixEntry>& GetMatrices() const { return m_Matrices; }
    const SheetValueMap<TexEnvEntry>& GetTexEnvs() const { return m_TexEnvs; }
    const SheetValueMap<uint64_t>& GetBuffers() const { return m_Buffers; }
    size_t GetMatrixStoreSize() const { return m_MatrixStore.size(); }

  protected:
    ~PropertySheet() override;

  private:
    void UpdateScaleOffset(const TexEnvEntry& entry);
    void SetTexelSizeFromTexture(const TexEnvEntry& entry, Morva::Texture* texture);
    TexEnv* BindTexture(int id, Morva::Texture* texture, TexEnvEntry** outEntry);
    void ReportDimensionMismatch(int id, const TexEnv& env, Morva::Texture* texture) const;

    SheetValueMap<float> m_Floats;
    SheetValueMap<PropertyVector> m_Vectors;
    SheetValueMap<MatrixEntry> m_Matrices;
    std::vector<float> m_MatrixStore;
    SheetValueMap<TexEnvEntry> m_TexEnvs;
    std::vector<int> m_ColorProperties;  // sorted
    SheetValueMap<uint64_t> m_Buffers;
    PropertySheetOwner* m_Owner = nullptr;
};

// The process-wide global sheet (null before StaticInitialize).
PropertySheet* GetGlobalProperties();
// The default environment of a dimension code 0-5.
TexEnv* GetDefaultTexEnv(int dimension);
// Creates the global sheet and the default environments once per process.
void StaticInitialize();
// Releases the global sheet and the default environments and cleans the shader name tables.
void StaticCleanup();

}  // namespace Tintora
