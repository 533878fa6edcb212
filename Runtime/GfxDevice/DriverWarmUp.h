#pragma once
// Draws made only so that the GL driver builds a program's code before anyone sees it (a screen's standing warm-up).
// A software rasterizer builds that code at the first draw of each pairing of a shader with a kind of texture and
// target, tens of milliseconds each; Mesa keeps what it built in its shader cache, where a context sharing the main
// one's objects finds it too. While a DriverWarmUpScope is open on the main thread, the device's draws are not made
// on the main context: each is described (its program, textures, vertex layout, render states and target formats)
// and drawn on a thread of its own, in a context sharing the main one's objects, into a small target of the same
// formats, so the main context's first real draw of that pairing finds the code built. Where no context can share the
// main one's objects (the player makes none on Mesa's software rasterisers), the described draws are queued all the
// same and made on the main context itself after each present (MakeQueuedDriverWarmUpDraws). A draw that cannot be
// handed over (an ES 2 context, client-side arrays, a target or layout it cannot copy, a draw entry a test wraps) is
// made at once, as without the scope. The thread binds the main thread's objects only once the main thread's commands
// before the draw have completed (a fence handed over with it).
#include <cstdint>

class DriverWarmUpScope {
  public:
    DriverWarmUpScope();
    ~DriverWarmUpScope();
    DriverWarmUpScope(const DriverWarmUpScope&) = delete;
    DriverWarmUpScope& operator=(const DriverWarmUpScope&) = delete;
    // True when the scope's draws go to the thread.
    bool InBackground() const { return m_Background; }

  private:
    bool m_Background = false;
};

// The draws handed to the thread, those it has drawn (or left out), those of them it could not make (a GL error, a
// target it could not complete) and those it left out because the main thread deleted or re-specified one of their
// objects first, since start-up; tests wait for the drawn to reach the handed over with WaitForDriverWarmUpDraws,
// which returns the number drawn.
struct DriverWarmUpCounts {
    int64_t handedOver = 0;
    int64_t drawn = 0;
    int64_t failed = 0;
    int64_t leftOut = 0;
};
DriverWarmUpCounts GetDriverWarmUpCounts();
int64_t WaitForDriverWarmUpDraws();
// Ends the thread and its context (the device goes away, or the main context was replaced), dropping the draws it
// has not made; the next scope asks for a context and starts them again.
void StopDriverWarmUpThread();

// The thread binds the main thread's programs and 2D textures and no other object of the main thread's (a unit's cube
// map, 3D texture or sampler object is left unbound there). Before the main thread deletes one of those names, it
// calls DriverWarmUpWillDelete: the queued draws naming it are left out, so the thread never binds the name once it is
// free (or an object made again under it); a draw being made that has it bound keeps the object alive in its context
// until it unbinds it. Before it re-specifies a texture's storage or sampling state in place, it calls
// DriverWarmUpWillRespecify, which also waits for the draw being made if that has it bound. Both return at once while
// nothing is queued. The contents of a texture (sub-images, rendering into it) need neither: the thread's triangles
// cover no pixels, so it reads no texel.
enum class DriverWarmUpObject { kTexture, kProgram };
void DriverWarmUpWillDelete(DriverWarmUpObject kind, uint32_t name);
void DriverWarmUpWillRespecify(uint32_t texture);
// A program's uniforms are its own state, which the driver reads on the thread while a draw binding the program is
// made. The devices call DriverWarmUpWillUseProgram each time they make a program current, or find it current already,
// before they write its uniforms: it waits while the draw being made has that program bound, and the thread binds no
// program the main thread so claimed until the main thread claims another (0, none, at the end of a frame), hands a
// draw over or waits for the thread's draws (WaitForDriverWarmUpDraws). It returns at once while nothing is queued.
void DriverWarmUpWillUseProgram(uint32_t program);
// Where the draws are queued for the main context, the device calls this after each present: it makes them there
// with their own target and buffers, and puts the context's render states and bindings back after, as many as fit in
// `budgetMilliseconds` and at least one, so a screen's warm-up is spread over the frames under its curtain instead of
// stopping one frame for all the code it builds. Returns the number made. WaitForDriverWarmUpDraws makes all that are
// queued at once.
int MakeQueuedDriverWarmUpDraws(double budgetMilliseconds);
// Tests: while held, the thread takes no draw, nor does the main context (they stay queued).
void HoldDriverWarmUpThreadForTests(bool held);
