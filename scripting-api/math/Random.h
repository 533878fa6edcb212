#pragma once
// MorvaEngine.Random: the engine's process-wide pseudo-random generator.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

class Random : public System::Object {
    MORVA_CLASS("MorvaEngine", Random, System::Object)
  public:
    static float get_value();                        // [0, 1], both ends reachable
    static float Range(float min, float max);        // both ends included; min > max allowed
    static int32_t Range(int32_t min, int32_t max);  // [min, max); (max, min] when min > max
    static float RandomRange(float min, float max) { return Range(min, max); }
    static Vector3 get_insideUnitSphere();
    static Vector3 get_onUnitSphere();
    static Quaternion get_rotation();  // w never negative

  private:
    friend void RegisterMathApiClasses();
    static int32_t RandomRangeInt(int32_t min, int32_t max);
};

// MorvaEngine.Gizmos: debugging shapes; the player draws nothing and the colour reads white.
class Gizmos : public System::Object {
    MORVA_CLASS("MorvaEngine", Gizmos, System::Object)
  public:
    static void DrawLine(Vector3 from, Vector3 to);
    static void DrawWireSphere(Vector3 center, float radius);
    static void DrawSphere(Vector3 center, float radius);
    static void DrawWireCube(Vector3 center, Vector3 size);
    static void DrawCube(Vector3 center, Vector3 size);
    static void DrawIcon(Vector3 center, System::String* name, bool allowScaling);
    static void DrawIcon(Vector3 center, System::String* name) { DrawIcon(center, name, true); }
    static Color get_color();
    static void set_color(Color value);
    static void set_matrix(Matrix4x4 value);
};

// Registers the math area's managed classes in "MorvaEngine.dll".
void RegisterMathApiClasses();

}  // namespace MorvaEngine
