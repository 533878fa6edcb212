/*
 * Declares stateless float and int helpers for rounding, clamping, interpolation, angles and
 * damping. Angles in the angle helpers are degrees, while the trigonometric functions use radians.
 * The damping functions are the ones that need care between calls, because they read and update a
 * velocity held by the caller.
 */
#pragma once
// MorvaEngine.Mathf: single-precision helpers whose exact edge results game code relies on.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace managed {
// Only pointers to the array appear below, so this declaration is enough.
template <class T>
class Array;
}

namespace MorvaEngine {

class Mathf : public System::Object {
    MORVA_CLASS("MorvaEngine", Mathf, System::Object)
  public:
    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);
    static float Pow(float f, float p);
    static float Log(float f);
    static float Log(float f, float p);
    static float Sqrt(float f);
    static float Abs(float f);
    static int32_t Abs(int32_t v);  // the most negative int comes back unchanged
    // If either argument is NaN the comparison is false and b is returned, so the order of
    // arguments matters; the same holds for Max.
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    static float Min(managed::Array<float>* values);  // empty: 0; null: NullReferenceException
    // Null and empty arrays are handled as in Min.
    static float Max(managed::Array<float>* values);
    static float Ceil(float f);
    static float Floor(float f);
    static float Round(float f);  // halves away from zero
    // Beyond the int range: the nearest limit; NaN: 0.
    static int32_t CeilToInt(float f);
    static int32_t FloorToInt(float f);
    static int32_t RoundToInt(float f);
    static float Sign(float f);  // 1 for f >= 0 (and -0), else -1 (NaN too)
    static float Clamp(float value, float min, float max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    static float Clamp01(float value);
    static float Lerp(float a, float b, float t);
    // For a positive length the result runs from 0 up to length, also for negative t.
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // The result lies above -180 and up to 180.
    static float DeltaAngle(float current, float target);
    // The factor t is limited to 0..1, as in Lerp.
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    // The result may leave 0..360: from 350 towards 10 with maxDelta 30 it is 370.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);
    // The range may run downwards; values outside it give 0 or 1.
    static float InverseLerp(float from, float to, float value);
    // Reads Time.deltaTime; no speed limit.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
    // Keep one currentVelocity per damped value and pass it back unchanged on the next call, since
    // it carries the motion from step to step.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    // The target taken as current + DeltaAngle(current, target), then SmoothDamp.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                                 float deltaTime);
    static bool Approximately(float a, float b);
};

void RegisterMathfClass();

}  // namespace MorvaEngine
