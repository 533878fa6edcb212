#pragma once

// Rectangle by corner (x, y) and size; serialized as x, y, width, height.
template <typename T>
struct RectT {
    T x, y, width, height;

    constexpr RectT() : x(0), y(0), width(0), height(0) {}
    constexpr RectT(T inX, T inY, T inWidth, T inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    constexpr T GetXMax() const { return x + width; }
    constexpr T GetYMax() const { return y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Inclusive of the minimum edges, exclusive of the maximum ones.
    constexpr bool Contains(T px, T py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    constexpr bool operator==(const RectT& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    constexpr bool operator!=(const RectT& r) const { return !(*this == r); }
};

using Rectf = RectT<float>;
using RectInt = RectT<int>;
