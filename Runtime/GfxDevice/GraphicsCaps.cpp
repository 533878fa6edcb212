/*
 * Keeps one process-wide capability record that callers read and change through a reference, and
 * derives the deferred-lighting flag from its other fields. Extension queries fetch their text
 * through a registered provider on first use and cache a copy until the provider changes or the
 * cache is cleared. Half-float conversion looks up two tables by the float's exponent.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstring>
#include <mutex>

namespace {
GraphicsCaps s_GraphicsCapsRecord;
const char* (*s_GLExtensionTextProvider)() = nullptr;
std::string* s_GLExtensionText = nullptr;

struct FloatToHalfTables {
    uint16_t base[256];
    uint8_t shift[256];
};
FloatToHalfTables s_FloatToHalfTables;
std::once_flag s_FloatToHalfTablesOnce;

void BuildFloatToHalfTables() {
    for (int e = 0; e < 256; ++e) {
        int i = e - 127;
        uint16_t base;
        int shift;
        // Too small for a half: the shift of 24 drops all 23 mantissa bits, leaving a signed zero.
        if (i < -24) {
            base = 0;
            shift = 24;
        } else if (i < -14) {
            // Half denormals carry the implicit leading one in the base: 2^-15 gives 0x0400 >> 1 =
            // 0x0200.
            base = uint16_t(0x0400 >> (-14 - i));
            shift = -1 - i;
        } else if (i <= 15) {
            base = uint16_t((i + 15) << 10);
            shift = 13;
        } else if (i < 128) {
            base = 0x7C00;
            shift = 24;
        } else {
            base = 0x7C00;
            shift = 13;
        }
        s_FloatToHalfTables.base[e] = base;
        s_FloatToHalfTables.shift[e] = uint8_t(shift);
    }
}
}  // namespace

GraphicsCaps& GetGraphicsCaps() { return s_GraphicsCapsRecord; }
void ResetGraphicsCaps() { s_GraphicsCapsRecord = GraphicsCaps(); }

void DeriveDeferredLightingSupport(GraphicsCaps& caps, int physicalMemoryMB) {
    // The result is stored, so the fields read here must be filled first.
    caps.hasPrePassRenderLoop = caps.shaderCaps >= 30 && caps.hasRenderToTexture && caps.hasStencil &&
                                caps.hasRenderTargetStencil && caps.hasRenderToCubemap &&
                                (physicalMemoryMB >= 450 || physicalMemoryMB == 0);
}

const char* GetGPUUnsupportedReason(const GraphicsCaps&) { return ""; }

void SetGLExtensionTextProvider(const char* (*provider)()) {
    s_GLExtensionTextProvider = provider;
    ClearGLExtensionCache();
}

void ClearGLExtensionCache() {
    delete s_GLExtensionText;
    s_GLExtensionText = nullptr;
}

bool QueryGLExtension(const char* name) {
    if (s_GLExtensionText == nullptr) {
        const char* text = s_GLExtensionTextProvider != nullptr ? s_GLExtensionTextProvider() : nullptr;
        if (text == nullptr) return false;  // read again next time
        s_GLExtensionText = new std::string(text);
    }
    // An empty name would match without advancing the search below, which could then loop forever.
    if (name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr) return false;
    const char* start = s_GLExtensionText->c_str();
    size_t length = std::strlen(name);
    // A hit inside a longer word does not count, so the search resumes after it.
    for (const char* hit = std::strstr(start, name); hit != nullptr; hit = std::strstr(start, name)) {
        const char* end = hit + length;
        if ((hit == start || hit[-1] == ' ') && (*end == ' ' || *end == '\0')) return true;
        start = end;
    }
    return false;
}

uint16_t FloatToHalfTruncate(float value) {
    std::call_once(s_FloatToHalfTablesOnce, &BuildFloatToHalfTables);
    uint32_t f;
    std::memcpy(&f, &value, sizeof(f));
    uint32_t e = (f >> 23) & 0xFFu;
    // For 1.5f the exponent entry gives 0x3C00 and the mantissa 0x400000 >> 13 adds 0x0200, making
    // 0x3E00.
    return uint16_t(s_FloatToHalfTables.base[e] | ((f >> 16) & 0x8000u) |
                    ((f & 0x7FFFFFu) >> s_FloatToHalfTables.shift[e]));
}

bool Is64BitBlobTarget(int buildTarget) {
    return buildTarget == -2 || buildTarget == 19 || buildTarget == 22 || buildTarget == 24 || buildTarget == 25;
}
