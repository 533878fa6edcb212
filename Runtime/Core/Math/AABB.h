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
};
