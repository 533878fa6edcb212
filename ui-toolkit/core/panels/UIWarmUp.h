#pragma once
// Widgets drawn once before anyone sees them. The GL driver builds a program's code for each new pairing of a
// shader with the kind of texture it reads (the texture's format, whether its sides are powers of two, its
// filtering and wrapping) and the target's formats, at that pairing's first draw; on a software rasterizer that
// takes tens of milliseconds a time. A screen whose scroll view, tab or hidden panel first shows a clipped widget,
// or a widget of an atlas of another kind, stalls in that frame. WarmUpLoadedWidgets draws one quad for each pairing
// that loaded widgets would be drawn with, shown or hidden, with the shader their panels' clipping gives them,
// into a small target of the screen's formats, so that those first draws happen where the caller chooses.
#include <cstdint>

namespace MorvaEngine {
class Material;
class Shader;
class Texture;
}  // namespace MorvaEngine

namespace UIWarmUp {

// Draws, off-screen, the shader and texture of every widget loaded now (in the level, hidden ones included, and in
// loaded prefabs) under every clipping a loaded panel gives, and under none, one and two clipping panels: what those
// widgets, and widgets made later under those panels with those textures or textures of the same kind, will be
// drawn with. Pairings an earlier call drew are not drawn again. Returns the number of pairings drawn (0 on a
// device without render textures, where there is no driver code to build). Nothing on screen changes and no
// widget or panel is touched.
int32_t WarmUpLoadedWidgets();

// The same pairings, split by need: those a widget showing now is drawn with under its own panel's clipping are
// drawn at once (the next frame would build their code anyway); the rest (hidden widgets, clippings no showing widget
// has yet) are queued for WarmUpQueued, so that a screen's opening pays only for what it shows. Returns the number
// drawn now.
int32_t WarmUpShownWidgetsAndQueueTheRest();
// Draws up to `count` queued pairings, first queued first, leaving out those whose shader or textures have gone
// since; returns how many it drew. Their draws go to the driver's warm-up thread where there is one
// (Runtime/GfxDevice/DriverWarmUp.h), so the frame does not wait for their code to be built.
int32_t WarmUpQueued(int32_t count);
// The pairings queued and not drawn yet.
int32_t QueuedWarmUps();

// Draws now, off-screen, the pairing a widget drawn with `base`, `shader` and `texture` (as a widget gives them: its
// material, its shader, its main texture; each may be null) is drawn with under `clipCount` clipping panels: the
// shader those panels give it, as for a loaded widget. A screen with little of its own to draw so builds, while it
// stands still, the driver code of widgets the next screen shows in its first frame, before they are loaded; that
// screen's own warm-up then finds the pairing drawn (one queued is taken out of the queue). Returns 1 when drawn, 0
// when drawn before, when no shader is found for it, or on a device without render textures.
int32_t WarmUpWidgetPairing(MorvaEngine::Material* base, MorvaEngine::Shader* shader, MorvaEngine::Texture* texture,
                            int32_t clipCount);

}  // namespace UIWarmUp
