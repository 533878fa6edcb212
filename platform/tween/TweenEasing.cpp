/*
 * Turns elapsed fractions of a tween into eased fractions, and converts between ease numbers and
 * their names. EaseFraction first offers the type to the inline curves in the header and handles
 * the rest in its switch, where small helpers supply the shapes that several cases share. Both
 * name functions work from one constant table indexed by the enumeration value. Nothing here keeps
 * mutable state, so a result depends on the arguments alone.
 */
#include "platform/tween/TweenEasing.h"

#include <cmath>

namespace TweenKit {
namespace {

constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves pass their ends: with 1.70158, easeInBack dips to about -0.1 near t
// = 0.42.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// The order must follow EaseType's values, since the index is the number. A missing last entry
// would be a null pointer, which EaseTypeFromName would read through.
constexpr const char* kEaseNames[kEaseTypeCount] = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch"};

// Four parabolas of the same steepness, 7.5625 being 2.75 squared, so each piece reaches 1 where
// the next begins. The second bottoms out at 0.75 and climbs back to 0.25 + 0.75 = 1 at t = 2 /
// 2.75.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InOutPower(float t, int power) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, float(power));
    t -= 2.0f;
    const float tail = std::pow(t, float(power));
    // Here t runs from -1 to 0, so an even power loses the sign and has to be flipped. At an
    // original t of 0.75, power 2 gives -0.5 * (0.25 - 2) = 0.875 and power 3 gives 0.5 * (-0.125
    // + 2) = 0.9375.
    return (power % 2 == 0) ? -0.5f * (tail - 2.0f) : 0.5f * (tail + 2.0f);
}

// Expects t shifted to run from -1 up to 0. The quarter-period offset puts the sine at -1 when t =
// 0, so a sign of -1 makes the swing end at 1.
float Elastic(float t, float period, float sign) {
    const float s = period / 4.0f;
    return sign * std::exp2(10.0f * t) * std::sin((t - s) * 2.0f * kPi / period);
}

// A damped oscillation about the end that starts at 0 and ends at exactly 1.
float Ring(float t, float damping, float cycles) {
    // The exponential alone never reaches zero; the factor (1 - t) removes what is left at the
    // end. Cycles counts half waves: 3 crosses the end value at t = 1/6, 1/2 and 5/6.
    return 1.0f - (1.0f - t) * std::exp(-damping * t) * std::cos(cycles * kPi * t);
}

}  // namespace

float EaseFraction(EaseType type, float t) {
    float eased;
    // eased is set only when this returns true.
    if (EaseFractionInline(type, t, eased)) return eased;
    switch (type) {
        case EaseType::easeInOutQuad:
            return InOutPower(t, 2);
        case EaseType::easeInOutCubic:
            return InOutPower(t, 3);
        case EaseType::easeInOutQuart:
            return InOutPower(t, 4);
        case EaseType::easeInOutQuint:
            return InOutPower(t, 5);
        case EaseType::easeInSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case EaseType::easeOutSine:
            return std::sin(t * kPi / 2.0f);
        case EaseType::easeInOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case EaseType::easeInExpo:
            // The formula alone gives 2^-10, about 0.001, at t = 0, hence the exact 0.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case EaseType::easeOutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case EaseType::easeInOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::exp2(10.0f * (t - 1.0f));
            return 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));
        case EaseType::easeInCirc:
            return -(std::sqrt(1.0f - t * t) - 1.0f);
        case EaseType::easeOutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case EaseType::easeInOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
        case EaseType::spring:
            return Ring(t, 5.0f, 3.0f);
        case EaseType::easeInBounce:
            return 1.0f - OutBounce(1.0f - t);
        case EaseType::easeOutBounce:
            return OutBounce(t);
        case EaseType::easeInOutBounce:
            // Each half is a bounce at half height, the first one mirrored. For t = 0.25,
            // OutBounce(0.5) is 0.765625, giving about 0.117.
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case EaseType::easeInBack:
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case EaseType::easeOutBack: {
            const float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case EaseType::easeInOutBack: {
            // The larger overshoot makes up for the halving below, keeping the dip at about a
            // tenth.
            const float s = kBackOvershoot * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
            t -= 2.0f;
            return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
        }
        case EaseType::easeInElastic:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return Elastic(t - 1.0f, kElasticPeriod, -1.0f);
        case EaseType::easeOutElastic:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return std::exp2(-10.0f * t) * std::sin((t - kElasticPeriod / 4.0f) * 2.0f * kPi / kElasticPeriod) + 1.0f;
        case EaseType::easeInOutElastic: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            const float period = kElasticPeriod * 1.5f;
            // Recentres t to -1..1; both branches give 0.5 at the middle, so the halves join.
            t = t * 2.0f - 1.0f;
            if (t < 0.0f) return 0.5f * Elastic(t, period, -1.0f);
            return 0.5f * std::exp2(-10.0f * t) * std::sin((t - period / 4.0f) * 2.0f * kPi / period) + 1.0f;
        }
        case EaseType::punch:
            return Ring(t, 8.0f, 5.0f);
        case EaseType::easeInQuad:
        case EaseType::easeOutQuad:
        case EaseType::easeInCubic:
        case EaseType::easeOutCubic:
        case EaseType::easeInQuart:
        case EaseType::easeOutQuart:
        case EaseType::easeInQuint:
        case EaseType::easeOutQuint:
        case EaseType::linear:
            break;  // answered above
    }
    // Reached by a number outside the enumeration, which therefore eases linearly.
    return t;
}

const char* EaseTypeName(int32_t value) { return value >= 0 && value < kEaseTypeCount ? kEaseNames[value] : nullptr; }

// Text needs no terminator, as length bounds the reads. Only ASCII letters are folded.
int32_t EaseTypeFromName(const char* text, int32_t length) {
    for (int32_t i = 0; i < kEaseTypeCount; ++i) {
        const char* name = kEaseNames[i];
        int32_t j = 0;
        for (; j < length && name[j] != '\0'; ++j) {
            const char a = text[j] >= 'A' && text[j] <= 'Z' ? char(text[j] - 'A' + 'a') : text[j];
            const char b = name[j] >= 'A' && name[j] <= 'Z' ? char(name[j] - 'A' + 'a') : name[j];
            if (a != b) break;
        }
        // Both must end together, so a prefix such as "easeIn" or an empty text matches nothing.
        if (j == length && name[j] == '\0') return i;
    }
    return -1;
}

}  // namespace TweenKit
