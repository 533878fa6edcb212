/*
 * Evaluates colour gradients in integer arithmetic, either straight from the two key lists or from
 * a merged table. A float time becomes 0..65535, a segment search turns it into a key index and a
 * 0..256 fraction, and each byte channel is interpolated by that fraction. InitializeOptimized
 * samples the gradient at every distinct key time and stores reciprocals, so the table must be
 * rebuilt after the keys change. Both searches expect ascending times, and only the merged table
 * sorts them.
 */
#include "Runtime/Core/Math/Gradient.h"

namespace Morva {

namespace {
// The first index i with times[i + 1] >= position, and the fraction 0..256 between keys i and i + 1.
void FindGradientSegment(const uint16_t* times, int count, uint32_t position, int& index, uint32_t& fraction) {
    // Needs count >= 2, because times[index + 1] is read even when the search does not advance.
    uint32_t first = times[0], last = times[count - 1];
    uint32_t m = position < first ? first : (position > last ? last : position);
    index = 0;
    while (index < count - 2 && times[index + 1] < m) ++index;
    uint32_t span = uint32_t(times[index + 1]) - uint32_t(times[index]);
    // A zero or descending span would divide by zero or wrap around; 1 stands in, and the cap
    // below limits the fraction.
    if (span == 0 || times[index + 1] < times[index]) span = 1;
    uint32_t offset = m > times[index] ? m - times[index] : 0;
    // Offsets stay at or below 65535, so the product fits in 32 bits. With keys at 0 and 65535,
    // position 32768 gives 32768 / 256 = 128.
    fraction = (offset * 65536u / span) / 256u;
    if (fraction > 256u) fraction = 256u;
}

// a + floor((b - a) * f / 256), with the floor of negative differences.
uint8_t GradientLerp8(uint32_t a, uint32_t b, uint32_t f) {
    int32_t d = (int32_t(b) - int32_t(a)) * int32_t(f);
    // Integer division truncates toward zero, so negative values are biased to round down. At f =
    // 128, both 0 to 255 and 255 to 0 give 127.
    int32_t step = d >= 0 ? d / 256 : -((-d + 255) / 256);
    return uint8_t(int32_t(a) + step);
}

uint32_t GradientTime16(float time) {
    if (!(time >= 0.0f)) time = 0.0f;  // NaN too
    // Tested before the cast, since converting an out-of-range float to an integer is undefined. A
    // time of 0.5 becomes 32768.
    if (time > 1.0f) return 65535u;
    return uint32_t(time * 65535.0f + 0.5f);
}
}  // namespace

// The empty braces zero both time arrays, leaving just the second key's times to set.
Gradient::Gradient() : m_ColorTimes{}, m_AlphaTimes{}, m_NumColorKeys(2), m_NumAlphaKeys(2) {
    for (ColorRGBA32& key : m_Keys) key = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
}

ColorRGBA32 Gradient::Evaluate(float time) const { return Evaluate16(GradientTime16(time)); }

ColorRGBA32 Gradient::Evaluate16(uint32_t t) const {
    ColorRGBA32 result(255, 255, 255, 255);
    // Counts beyond the key arrays (a damaged file) never index past them.
    int colorCount = m_NumColorKeys > kMaxKeys ? kMaxKeys : m_NumColorKeys;
    int alphaCount = m_NumAlphaKeys > kMaxKeys ? kMaxKeys : m_NumAlphaKeys;
    if (colorCount >= 2) {
        int i;
        uint32_t f;
        FindGradientSegment(m_ColorTimes, colorCount, t, i, f);
        const ColorRGBA32& a = m_Keys[i];
        const ColorRGBA32& b = m_Keys[i + 1];
        // Alpha is interpolated over the colour times here and stands only if there are fewer than
        // two alpha keys.
        result = ColorRGBA32(GradientLerp8(a.r, b.r, f), GradientLerp8(a.g, b.g, f), GradientLerp8(a.b, b.b, f),
                             GradientLerp8(a.a, b.a, f));
    }
    if (alphaCount >= 2) {
        int j;
        uint32_t f;
        // Alpha has its own times, so its segment and fraction are searched separately from the
        // colour's.
        FindGradientSegment(m_AlphaTimes, alphaCount, t, j, f);
        result.a = GradientLerp8(m_Keys[j].a, m_Keys[j + 1].a, f);
    }
    return result;
}

ColorRGBAf Gradient::EvaluateColor(float time) const {
    ColorRGBA32 c = Evaluate(time);
    return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// Leaves the alpha in m_Keys alone, as it belongs to the other list. Times are stored as given,
// without sorting.
void Gradient::SetColorKeys(const ColorRGBA32* colors, const uint16_t* times, int count) {
    if (count < 0) count = 0;
    if (count > kMaxKeys) count = kMaxKeys;
    for (int i = 0; i < count; ++i) {
        m_Keys[i].r = colors[i].r;
        m_Keys[i].g = colors[i].g;
        m_Keys[i].b = colors[i].b;
        m_ColorTimes[i] = times[i];
    }
    m_NumColorKeys = uint8_t(count);
}

void Gradient::SetAlphaKeys(const uint8_t* alphas, const uint16_t* times, int count) {
    if (count < 0) count = 0;
    if (count > kMaxKeys) count = kMaxKeys;
    for (int i = 0; i < count; ++i) {
        m_Keys[i].a = alphas[i];
        m_AlphaTimes[i] = times[i];
    }
    m_NumAlphaKeys = uint8_t(count);
}

void Gradient::RepairAfterRead() {
    if (m_NumColorKeys > kMaxKeys) m_NumColorKeys = kMaxKeys;
    if (m_NumAlphaKeys > kMaxKeys) m_NumAlphaKeys = kMaxKeys;
    // The first key's time is reset too, so that the pair spans the whole range.
    if (m_NumColorKeys < 2) {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
    if (m_NumAlphaKeys < 2) {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
}

void Gradient::InitializeOptimized(OptimizedGradient& out) const {
    const int colorCount = m_NumColorKeys > kMaxKeys ? kMaxKeys : m_NumColorKeys;
    const int alphaCount = m_NumAlphaKeys > kMaxKeys ? kMaxKeys : m_NumAlphaKeys;
    uint32_t count = 0;
    // Two lists of at most eight keys fill at most the 16 entries of the table.
    for (int i = 0; i < colorCount; ++i) out.times[count++] = m_ColorTimes[i];
    for (int i = 0; i < alphaCount; ++i) out.times[count++] = m_AlphaTimes[i];
    // Duplicates: each later equal entry is replaced by the last one.
    for (uint32_t k = 0; k < count; ++k) {
        for (uint32_t j = k + 1; j < count;) {
            if (out.times[j] == out.times[k])
                out.times[j] = out.times[--count];
            else
                ++j;
        }
    }
    // Neighbour-exchange sort, stepping back after each exchange.
    for (uint32_t i = 1; i < count;) {
        if (out.times[i] < out.times[i - 1]) {
            uint32_t t = out.times[i];
            out.times[i] = out.times[i - 1];
            out.times[i - 1] = t;
            if (i > 1) --i;
        } else {
            ++i;
        }
    }
    // Sampling at every key time of both lists captures each point where a channel can change
    // slope. Dividing by 65535 is undone by the rounding in GradientTime16, so the sample lands on
    // the key time itself.
    for (uint32_t i = 0; i < count; ++i) out.colors[i] = Evaluate(float(out.times[i]) / 65535.0f).GetUInt32();
    out.count = count;
    out.reciprocals[0] = 0;
    for (uint32_t i = 1; i < count; ++i) {
        uint32_t span = out.times[i] - out.times[i - 1];
        // The added 1 makes up for the truncated division, so a full span reaches 256. For span 3,
        // 5592406 * 3 >> 16 is 256, whereas 5592405 * 3 >> 16 would be 255.
        out.reciprocals[i] = 0x1000000u / (span == 0 ? 1u : span) + 1u;
    }
}

ColorRGBA32 OptimizedGradient::Evaluate(float time) const { return Evaluate16(GradientTime16(time)); }

ColorRGBA32 OptimizedGradient::Evaluate16(uint32_t t) const {
    if (count < 2) return ColorRGBA32(255, 255, 255, 255);
    // Clamping to the table's range keeps the unsigned subtraction below from wrapping.
    if (t < times[0]) t = times[0];
    if (t > times[count - 1]) t = times[count - 1];
    // Starts at 1 because entry i describes the segment from i - 1 to i.
    uint32_t i = 1;
    while (i < count - 1 && times[i] < t) ++i;
    const uint32_t f = (reciprocals[i] * (t - times[i - 1])) >> 16;
    const uint32_t a = colors[i - 1], b = colors[i];
    return ColorRGBA32(GradientLerp8(a & 0xFF, b & 0xFF, f), GradientLerp8((a >> 8) & 0xFF, (b >> 8) & 0xFF, f),
                       GradientLerp8((a >> 16) & 0xFF, (b >> 16) & 0xFF, f), GradientLerp8(a >> 24, b >> 24, f));
}

}  // namespace Morva
