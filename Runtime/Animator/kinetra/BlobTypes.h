#pragma once
// The building blocks of the animation runtime's relocatable records: offset pointers, four-float
// vectors, transforms and fixed inline tables. Records built from them refer to each other only
// through offset pointers, so a whole constant can be moved or copied as one block.

#include <cstddef>
#include <cstdint>

namespace kinetra {

// A signed offset from the field itself to its target (0 = null), followed by a slot for the
// resolved address. Only assignment fills the slot: constants are shared by the evaluation jobs
// of many animators, so reads never write into them.
template <class T>
class OffsetPtr {
  public:
    typedef T ElementType;
    OffsetPtr() : m_Offset(0), m_Address(nullptr) {}
    // Records are copied as whole blobs, never pointer by pointer.
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    OffsetPtr& operator=(T* target) {
        m_Offset = target != nullptr ? reinterpret_cast<const char*>(target) - reinterpret_cast<const char*>(this) : 0;
        m_Address = target;
        return *this;
    }
    T* Get() const {
        return m_Offset != 0 ? reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + m_Offset)
                             : nullptr;
    }
    bool IsNull() const { return m_Offset == 0; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t index) const { return Get()[index]; }
    int64_t GetOffset() const { return m_Offset; }

  private:
    int64_t m_Offset;
    T* m_Address;
};

struct alignas(16) float4 {
    float x, y, z, w;
    float4() : x(0), y(0), z(0), w(0) {}
    float4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    bool operator==(const float4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// Translation (w 0), rotation quaternion (x, y, z, w) and scale (w 1); identity by default.
struct alignas(16) xform {
    float4 t;
    float4 q;
    float4 s;
    xform() : t(0, 0, 0, 0), q(0, 0, 0, 1), s(1, 1, 1, 1) {}
    xform(const float4& inT, const float4& inQ, const float4& inS) : t(inT), q(inQ), s(inS) {}
};

// N inline elements and no count field: the fixed tables of the human description.
template <class T, size_t N>
struct staticvector {
    static constexpr size_t kCapacity = N;
    T m_Data[N];
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    static constexpr size_t size() { return N; }
};

}  // namespace kinetra
