/*
 * Implements the scalar maths that scripts and engine code share, and binds a part of it for
 * scripts. Small helpers feed the larger ones: Clamp01 limits the interpolation factors, Repeat
 * underlies DeltaAngle, and DeltaAngle lets the angle versions reuse the plain movement and
 * damping code. No state is kept between calls; damping keeps its velocity in a variable the
 * caller owns.
 */
#include "scripting-api/math/Mathf.h"

#include <cmath>
#include <limits>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace MorvaEngine {
namespace {
// Casting an out-of-range or NaN float to int is undefined in C++, so those cases are settled
// first. 2^31 is exact as a float while the largest int is not, hence >= above and a strict <
// below, where -2^31 itself still fits. 3e9 gives 2147483647.
int32_t ToIntSaturated(float f) {
    if (f != f) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(f);
}
// Must run before Length is read.
managed::Array<float>* CheckArray(managed::Array<float>* values) {
    if (values == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return values;
}
}  // namespace

// The trigonometric, power and logarithm functions compute in double and round to float once at
// the end.
float Mathf::Sin(float f) { return static_cast<float>(std::sin(static_cast<double>(f))); }
float Mathf::Cos(float f) { return static_cast<float>(std::cos(static_cast<double>(f))); }
float Mathf::Tan(float f) { return static_cast<float>(std::tan(static_cast<double>(f))); }
float Mathf::Asin(float f) { return static_cast<float>(std::asin(static_cast<double>(f))); }
float Mathf::Acos(float f) { return static_cast<float>(std::acos(static_cast<double>(f))); }
float Mathf::Atan(float f) { return static_cast<float>(std::atan(static_cast<double>(f))); }
float Mathf::Atan2(float y, float x) { return static_cast<float>(std::atan2(double(y), double(x))); }
float Mathf::Pow(float f, float p) { return static_cast<float>(std::pow(double(f), double(p))); }
float Mathf::Log(float f) { return static_cast<float>(std::log(double(f))); }
// The logarithm of f to base p, as a quotient: f = 8 and p = 2 give 3.
float Mathf::Log(float f, float p) { return static_cast<float>(std::log(double(f)) / std::log(double(p))); }
float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Abs(float f) { return std::fabs(f); }
// Negating in unsigned arithmetic keeps the wrap defined; negating the minimum as a signed int
// would overflow.
int32_t Mathf::Abs(int32_t v) {
    return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;  // wraps for the minimum
}

float Mathf::Min(managed::Array<float>* values) {
    CheckArray(values);
    if (values->Length() == 0) return 0.0f;
    // NaN makes every comparison false, so a NaN in the first element stays as the result while a
    // later one is passed over. Max behaves alike.
    float m = (*values)[0];
    for (int32_t i = 1; i < values->Length(); ++i)
        if ((*values)[i] < m) m = (*values)[i];
    return m;
}
float Mathf::Max(managed::Array<float>* values) {
    CheckArray(values);
    if (values->Length() == 0) return 0.0f;
    float m = (*values)[0];
    for (int32_t i = 1; i < values->Length(); ++i)
        if ((*values)[i] > m) m = (*values)[i];
    return m;
}

float Mathf::Ceil(float f) { return std::ceil(f); }
float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Round(float f) { return std::round(f); }
int32_t Mathf::CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }
int32_t Mathf::FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
int32_t Mathf::RoundToInt(float f) { return ToIntSaturated(std::round(f)); }
float Mathf::Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

// The lower bound is tested first, so with min above max a value below min gives min and other
// numbers give max. A NaN value comes back unchanged.
float Mathf::Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max) {
    return value < min ? min : (value > max ? max : value);
}
float Mathf::Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
float Mathf::Lerp(float a, float b, float t) { return (b - a) * Clamp01(t) + a; }
// Floor rounds down, so negative input wraps upwards: Repeat(-30, 360) is -30 + 360 = 330. A zero
// length gives NaN.
float Mathf::Repeat(float t, float length) { return t - std::floor(t / length) * length; }
// A triangle wave with period 2 * length. For t = 4 and length = 3 the wrapped value is 4, its
// distance from 3 is 1, and the result is 2.
float Mathf::PingPong(float t, float length) {
    float twice = length + length;
    return length - std::fabs((t - std::floor(t / twice) * twice) - length);
}
// The shortest signed turn in degrees: 350 to 10 gives 20, and 10 to 350 gives 340 - 360 = -20. An
// exact half turn gives +180.
float Mathf::DeltaAngle(float current, float target) {
    float r = Repeat(target - current, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}
// The result is not wrapped: halfway from 350 to 10 is 360.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself when it is within reach avoids overshoot and rounding drift. A
    // negative maxDelta skips this and moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    return MoveTowards(current, current + DeltaAngle(current, target), maxDelta);
}
float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // This is 3t² - 2t³: t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    float s = t * (3.0f * t) + t * (t * (-2.0f * t));
    return to * s + (1.0f - s) * from;
}
float Mathf::InverseLerp(float from, float to, float value) {
    if (from < to) {
        if (value < from) return 0.0f;
        if (value > to) return 1.0f;
        return (value - from) / (to - from);
    }
    // A descending range is measured from the other end: from 10 to 0, the value 7 gives 1 - 7/10
    // = 0.3. Equal ends fall through to 0, which avoids dividing by zero.
    if (from > to) {
        if (value < to) return 1.0f;
        if (value > from) return 0.0f;
        return 1.0f - (value - to) / (from - to);
    }
    return 0.0f;
}
// A critically damped spring step, with k approximating exp(-x). Current 0, target 10, velocity 0,
// smoothTime 1 and deltaTime 0.5 give x = 1, k = 0.368, an output of about 2.63 and a velocity of
// about 7.37.
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (smoothTime < 0.0001f) smoothTime = 0.0001f;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (x + 1.0f + x * (x * 0.48f) + x * (x * (x * 0.235f)));
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. The goal is then moved to match, so the step still
    // starts from current.
    change = change > maxChange ? maxChange : change;
    change = change < -maxChange ? -maxChange : change;
    float goal = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    float output = goal + (change + temp) * k;
    float velocity;
    // True when the step passed the real target, or when current already equals it and output is
    // not above it. The output then snaps to the target, and the velocity becomes 0 for a finite
    // target and a positive deltaTime.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (target - target) / deltaTime;
    } else {
        velocity = k * (currentVelocity - omega * temp);
    }
    currentVelocity = velocity;
    return output;
}
float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(),
                      Time::get_deltaTime());
}
float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(),
                           Time::get_deltaTime());
}
float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    // From 350 to 10 the target becomes 370, so damping takes the short way round.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
bool Mathf::Approximately(float a, float b) {
    float scale = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    float tolerance = 1e-6f * scale;
    // Without this floor two zeros would have tolerance 0 and fail the strict comparison. For
    // larger values the tolerance is relative: around 1000000 it is about 1.
    if (tolerance < 9.403955e-38f) tolerance = 9.403955e-38f;
    return std::fabs(b - a) < tolerance;
}

// Functions not listed here, such as Tan, are not bound by this block.
MORVA_BIND(Mathf) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(Sin, kStatic);
    MORVA_METHOD(Cos, kStatic);
    MORVA_METHOD(Sqrt, kStatic);
    MORVA_OVERLOAD(Clamp, (float(float, float, float)), kStatic);
    MORVA_OVERLOAD(Clamp, (int32_t(int32_t, int32_t, int32_t)), kStatic);
    MORVA_METHOD(Clamp01, kStatic);
    MORVA_METHOD(Lerp, kStatic);
    MORVA_METHOD(RoundToInt, kStatic);
    MORVA_METHOD(Approximately, kStatic);
}

void RegisterMathfClass() {
    using namespace managed;
    managed::ClassList<Mathf>::Register(GetEngineImage());
}

}  // namespace MorvaEngine
