// A touch script (the player's --touches) as text: what parses has frames going forward, fingers in range,
// finite coordinates, each finger moving or ending only while down, and keyboard lines in frame order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/sample-behaviours/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    Sample::TouchScript script;
    std::string error;
    if (!Sample::ParseTouchScript(std::string(reinterpret_cast<const char*>(data), size), script, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    bool down[16] = {};
    int frame = 0;
    for (const Sample::TouchScriptEvent& e : script.events) {
        if (e.frame < 1 || e.frame < frame || e.finger < 0 || e.finger > 15) __builtin_trap();
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) __builtin_trap();
        if ((e.phase == 0) == down[e.finger]) __builtin_trap();
        down[e.finger] = e.phase != 3;
        frame = e.frame;
    }
    int keyFrame = 0;
    for (const Sample::TouchScriptKeyboard& k : script.keyboard) {
        if (k.frame < 1 || k.frame < keyFrame || (k.done && !k.text.empty())) __builtin_trap();
        keyFrame = k.frame;
    }
    if (script.events.size() + script.keyboard.size() > Sample::kMaxTouchScriptEvents) __builtin_trap();
    return 0;
}
