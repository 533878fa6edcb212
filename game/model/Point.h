#pragma once
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
class String;
}

namespace Vantor::Model {

// A map position in hundredths: "x&z" or "x&z&angle".
struct Point {
    MORVA_VALUE_TYPE("Vantor.Model", Point)
    float X = 0.0f;
    float Z = 0.0f;
    int32_t AngleY = 0;

    Point() = default;
    Point(int32_t x, int32_t z, int32_t angleY)
        : X(static_cast<float>(x) / 100.0f), Z(static_cast<float>(z) / 100.0f), AngleY(angleY) {}

    MorvaEngine::Vector3 get_Position() const { return MorvaEngine::Vector3{X, 0.0f, Z}; }
    // The angle only with exactly three parts. Fewer than two parts: IndexOutOfRangeException; a
    // part that is no decimal integer: FormatException; a null text: NullReferenceException.
    static Point FromString(System::String* point);
};

}  // namespace Vantor::Model
