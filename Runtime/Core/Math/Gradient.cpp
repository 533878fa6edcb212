#include "Runtime/Core/Math/Gradient.h"

namespace {
// The first index i with times[i + 1] >= position, and the fraction 0..256 between keys i and i + 1.
void FindSegment(const uint16_t* times, int count, uint32_t position, int& index, uint32_t& fraction) {
    uint32_t first = times[0], last = times[count - 1];
    uint32_t m = position < first ? first : (position > last ? last : position);
    index = 0;
    while (index < count - 2 && times[index + 1] < m) ++index;
    uint32_t span = uint32_t(times[index + 1]) - uint32_t(times[index]);
    if (span == 0 || times[index + 1] < times[index]) span = 1;
    uint32_t offset = m > times[index] ? m - times[index] : 0;
    fraction = (offset * 65536u / span) / 256u;
    if (fraction > 256u) fraction = 256u;
}

// a + floor((b - a) * f / 256), with the floor of negative differences.
uint8_t Lerp8(uint8_t a, uint8_t b, uint32_t f) {
    int32_t d = (int32_t(b) - int32_t(a)) * int32_t(f);
    int32_t step = d >= 0 ? d / 256 : -((-d + 255) / 256);
    return uint8_t(int32_t(a) + step);
}
}  // namespace

GradientNEW::GradientNEW() : m_ColorTimes{}, m_AlphaTimes{}, m_NumColorKeys(2), m_NumAlphaKeys(2) {
    for (ColorRGBA32& key : m_Keys) key = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
}

ColorRGBA32 GradientNEW::Evaluate32(float time) const {
    if (!(time >= 0.0f)) time = 0.0f;  // NaN too
    if (time > 1.0f) time = 1.0f;
    uint32_t t = uint32_t(time * 65535.0f + 0.5f);
    ColorRGBA32 result(255, 255, 255, 255);
    int colorCount = m_NumColorKeys > kMaxKeys ? kMaxKeys : m_NumColorKeys;
    int alphaCount = m_NumAlphaKeys > kMaxKeys ? kMaxKeys : m_NumAlphaKeys;
    if (colorCount >= 2) {
        int i;
        uint32_t f;
        FindSegment(m_ColorTimes, colorCount, t, i, f);
        const ColorRGBA32& a = m_Keys[i];
        const ColorRGBA32& b = m_Keys[i + 1];
        result = ColorRGBA32(Lerp8(a.r, b.r, f), Lerp8(a.g, b.g, f), Lerp8(a.b, b.b, f), Lerp8(a.a, b.a, f));
    }
    if (alphaCount >= 2) {
        int j;
        uint32_t f;
        FindSegment(m_AlphaTimes, alphaCount, t, j, f);
        result.a = Lerp8(m_Keys[j].a, m_Keys[j + 1].a, f);
    }
    return result;
}

ColorRGBAf GradientNEW::Evaluate(float time) const {
    ColorRGBA32 c = Evaluate32(time);
    return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

void GradientNEW::SetColorKeys(const ColorRGBA32* colors, const uint16_t* times, int count) {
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

void GradientNEW::SetAlphaKeys(const uint8_t* alphas, const uint16_t* times, int count) {
    if (count < 0) count = 0;
    if (count > kMaxKeys) count = kMaxKeys;
    for (int i = 0; i < count; ++i) {
        m_Keys[i].a = alphas[i];
        m_AlphaTimes[i] = times[i];
    }
    m_NumAlphaKeys = uint8_t(count);
}
