#pragma once
// The shell's display functions as the engine's scripting layer reaches them: the display manager
// (Classes/) installs them; the display handle is the screen. Empty while no display manager exists.

#include <cstdint>

namespace ios {

struct DisplayServices {
    // The screen's size in pixels (both the system and the rendering size of a display).
    void (*systemResolution)(void* display, int32_t* width, int32_t* height) = nullptr;
    // The render-surface records the engine draws the display into; either out may be null.
    void (*renderingBuffers)(void* display, void** color, void** depth) = nullptr;
    void (*setRenderingResolution)(void* display, int32_t width, int32_t height) = nullptr;
    void (*activate)(void* display) = nullptr;
};
DisplayServices& GetDisplayServices();

}  // namespace ios
