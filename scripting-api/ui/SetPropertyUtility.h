#pragma once
// MorvaEngine.UI.SetPropertyUtility: the compare-then-assign setters of the canvas UI properties;
// true when the stored value changed, so a widget marks itself dirty only on real changes.

#include <cmath>
#include <type_traits>

#include "platform/managed/Box.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine::UI {

class SetPropertyUtility {
  public:
    // Colours: exact comparison of the four channels.
    static bool SetColor(Color& currentValue, Color newValue) {
        if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b &&
            currentValue.a == newValue.a) {
            return false;
        }
        currentValue = newValue;
        return true;
    }
    // Reference values: the element type's own Equals (engine objects: destroyed equals null).
    template <class T>
    static bool SetClass(T*& currentValue, T* newValue) {
        static_assert(std::is_base_of_v<System::Object, T>, "SetClass takes references");
        if (currentValue == nullptr && newValue == nullptr) return false;
        if (currentValue != nullptr && static_cast<System::Object*>(currentValue)->Equals(newValue)) return false;
        currentValue = newValue;
        return true;
    }
    // Values: the value type's own Equals, as on its box (NaN equals NaN for the float types).
    template <class T>
    static bool SetStruct(T& currentValue, T newValue) {
        if (ValueEquals(currentValue, newValue)) return false;
        currentValue = newValue;
        return true;
    }

  private:
    template <class T>
    static bool ValueEquals(const T& a, const T& b) {
        if constexpr (std::is_floating_point_v<T>) {
            return a == b || (std::isnan(a) && std::isnan(b));
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            return a == b;
        } else {
            return managed::Box(a)->Equals(managed::Box(b));
        }
    }
};

}  // namespace MorvaEngine::UI
