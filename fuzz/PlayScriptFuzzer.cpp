// A play (the player's --play) as text: what parses has at most the step limit, texts within their bound, bounds on
// waiting above zero, finite points, capture names that stay inside the capture folder, and an application that is
// never left away from the front, and a thumb pressed that lifts before another goes down and before the end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/sample-behaviours/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    Sample::PlayScript play;
    std::string error;
    if (!Sample::ParsePlayScript(std::string(reinterpret_cast<const char*>(data), size), play, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (play.steps.size() > Sample::kMaxPlaySteps) __builtin_trap();
    int line = 0;
    bool away = false;
    bool pressed = false;
    for (const Sample::PlayStep& step : play.steps) {
        if (step.line <= line || step.text.size() > Sample::kMaxPlayText) __builtin_trap();
        line = step.line;
        if (!(step.within > 0) || !std::isfinite(step.within) || !std::isfinite(step.x) || !std::isfinite(step.y) ||
            !std::isfinite(step.toX) || !std::isfinite(step.toY))
            __builtin_trap();
        if (step.kind == Sample::PlayStepKind::Press) {
            if (pressed || step.target != Sample::PlayTargetKind::Point) __builtin_trap();
            pressed = true;
        }
        if (step.kind == Sample::PlayStepKind::Lift) {
            if (!pressed) __builtin_trap();
            pressed = false;
        }
        if (step.kind == Sample::PlayStepKind::Capture &&
            (step.text.empty() || step.text[0] == '.' || step.text.find('/') != std::string::npos))
            __builtin_trap();
        if ((step.kind == Sample::PlayStepKind::Tap || step.kind == Sample::PlayStepKind::Wait) &&
            step.target == Sample::PlayTargetKind::None)
            __builtin_trap();
        if (away && step.kind != Sample::PlayStepKind::App) __builtin_trap();
        away = step.kind == Sample::PlayStepKind::App &&
               (step.app == Sample::PlayAppEvent::Resign || step.app == Sample::PlayAppEvent::Background);
    }
    if (away || pressed) __builtin_trap();
    return 0;
}
