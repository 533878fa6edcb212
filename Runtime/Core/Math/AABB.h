#pragma once

#include <cmath>

#include "Runtime/Core/Math/Vector3f.h"

// Box by centre and half size (serialized as "AABB": m_Center, m_Extent).
struct AABB {
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f& GetCenter() { return m_Center; }
    const Vector3f& GetCenter() const { return m_Center; }
    Vector3f& GetExtent() { return m_Extent; }
    const Vector3f& GetExtent() const { return m_Extent; }
    constexpr Vector3f GetMin() const { return m_Center - m_Extent; }
    constexpr Vector3f GetMax() const { return m_Center + m_Extent; }
    constexpr bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }
    constexpr bool operator!=(const AABB& b) const { return !(*this == b); }

    // The boundary counts as inside.
    bool Contains(const Vector3f& p) const {
        const Vector3f lo = GetMin(), hi = GetMax();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    void Encapsulate(const Vector3f& p) {
        const Vector3f lo = Min(GetMin(), p), hi = Max(GetMax(), p);
        m_Center = (hi + lo) * 0.5f;
        m_Extent = (hi - lo) * 0.5f;
    }
    // Corner i takes +extent on x, y, z where bits 0, 1, 2 of i are set: corner 0 is the minimum.
    void GetVertices(Vector3f out[8]) const {
        for (int i = 0; i < 8; ++i)
            out[i] = Vector3f(m_Center.x + ((i & 1) ? m_Extent.x : -m_Extent.x),
                              m_Center.y + ((i & 2) ? m_Extent.y : -m_Extent.y),
                              m_Center.z + ((i & 4) ? m_Extent.z : -m_Extent.z));
    }
};

// Box by corners; the empty box has min +infinity and max -infinity so that any Encapsulate sets it.
struct MinMaxAABB {
    Vector3f m_Min{HUGE_VALF, HUGE_VALF, HUGE_VALF};
    Vector3f m_Max{-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};

    constexpr MinMaxAABB() = default;
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Init() { *this = MinMaxAABB(); }
    bool IsEmpty() const {
        return (m_Min.x == HUGE_VALF && m_Min.y == HUGE_VALF && m_Min.z == HUGE_VALF) ||
               (m_Max.x == -HUGE_VALF && m_Max.y == -HUGE_VALF && m_Max.z == -HUGE_VALF);
    }
    void Encapsulate(const Vector3f& p) {
        m_Min = Min(m_Min, p);
        m_Max = Max(m_Max, p);
    }
    void Encapsulate(const MinMaxAABB& b) {
        m_Min = Min(m_Min, b.m_Min);
        m_Max = Max(m_Max, b.m_Max);
    }
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }
    AABB ToAABB() const { return AABB(GetCenter(), GetExtent()); }
    // Ring order: the min-z ring then the max-z ring, each (min, min), (max, min), (max, max), (min, max) in x, y.
    void GetVertices(Vector3f out[8]) const {
        const Vector3f& a = m_Min;
        const Vector3f& b = m_Max;
        out[0] = Vector3f(a.x, a.y, a.z);
        out[1] = Vector3f(b.x, a.y, a.z);
        out[2] = Vector3f(b.x, b.y, a.z);
        out[3] = Vector3f(a.x, b.y, a.z);
        out[4] = Vector3f(a.x, a.y, b.z);
        out[5] = Vector3f(b.x, a.y, b.z);
        out[6] = Vector3f(b.x, b.y, b.z);
        out[7] = Vector3f(a.x, b.y, b.z);
    }
};
