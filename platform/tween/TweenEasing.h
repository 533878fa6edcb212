#pragma once
// The tween library's easing curves: the eased fraction of the way from start to end at a fraction t of
// the duration. Every curve gives 0 at t = 0 and 1 at t = 1; the in-between shapes are the classic
// polynomial, sine, exponential, circular, bounce, back and elastic curves, plus two of our own
// (spring: a damped overshoot that settles; punch: a harder hit that rings out faster).

#include <cstdint>

namespace TweenKit {

// The values are the kit's enumeration values, which callers store and pass as numbers.
enum class EaseType : int32_t {
    easeInQuad = 0,
    easeOutQuad = 1,
    easeInOutQuad = 2,
    easeInCubic = 3,
    easeOutCubic = 4,
    easeInOutCubic = 5,
    easeInQuart = 6,
    easeOutQuart = 7,
    easeInOutQuart = 8,
    easeInQuint = 9,
    easeOutQuint = 10,
    easeInOutQuint = 11,
    easeInSine = 12,
    easeOutSine = 13,
    easeInOutSine = 14,
    easeInExpo = 15,
    easeOutExpo = 16,
    easeInOutExpo = 17,
    easeInCirc = 18,
    easeOutCirc = 19,
    easeInOutCirc = 20,
    linear = 21,
    spring = 22,
    easeInBounce = 23,
    easeOutBounce = 24,
    easeInOutBounce = 25,
    easeInBack = 26,
    easeOutBack = 27,
    easeInOutBack = 28,
    easeInElastic = 29,
    easeOutElastic = 30,
    easeInOutElastic = 31,
    punch = 32,
};
constexpr int32_t kEaseTypeCount = 33;

// The eased fraction at t (0..1); an unknown type eases linearly.
float EaseFraction(EaseType type, float t);

// The curves cheap enough for a per-frame step to have inline (the polynomial ins and outs, the straight line):
// true with the eased fraction, as EaseFraction gives it (it answers these through here); false for the others.
inline bool EaseFractionInline(EaseType type, float t, float& eased) {
    switch (type) {
        case EaseType::easeInQuad:
            eased = t * t;
            return true;
        case EaseType::easeOutQuad:
            eased = -t * (t - 2.0f);
            return true;
        case EaseType::easeInCubic:
            eased = t * t * t;
            return true;
        case EaseType::easeOutCubic: {
            const float u = t - 1.0f;
            eased = u * u * u + 1.0f;
            return true;
        }
        case EaseType::easeInQuart:
            eased = t * t * t * t;
            return true;
        case EaseType::easeOutQuart: {
            const float u = t - 1.0f;
            eased = -(u * u * u * u - 1.0f);
            return true;
        }
        case EaseType::easeInQuint:
            eased = t * t * t * t * t;
            return true;
        case EaseType::easeOutQuint: {
            const float u = t - 1.0f;
            eased = u * u * u * u * u + 1.0f;
            return true;
        }
        case EaseType::linear:
            eased = t;
            return true;
        default:
            return false;
    }
}

// start + (end - start) x the eased fraction.
inline float Ease(EaseType type, float start, float end, float t) {
    return start + (end - start) * EaseFraction(type, t);
}

// The member name ("easeOutCubic"); null for a number outside the enumeration.
const char* EaseTypeName(int32_t value);
// The member whose name matches text without regard to case; -1 when none does.
int32_t EaseTypeFromName(const char* text, int32_t length);

}  // namespace TweenKit
