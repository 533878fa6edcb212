#pragma once
// Draws made only so that the GL driver builds a program's code before anyone sees it (a screen's standing warm-up).
// A software rasterizer builds that code at the first draw of each pairing of a shader with a kind of texture and
// target, tens of milliseconds each; Mesa keeps what it built in its shader cache, where a context sharing the main
// one's objects finds it too. While a DriverWarmUpScope is open on the main thread, the device's draws are not made
// on the main context: each is described (its program, textures, vertex layout, render states and target formats)
// and drawn on a thread of its own, in a context sharing the main one's objects, into a small target of the same
// formats, so the main context's first real draw of that pairing finds the code built. A draw that cannot be handed
// over (no such thread or context, an ES 2 context, client-side arrays, a target or layout it cannot copy, a draw entry
// a test wraps) is made at once, as without the scope.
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

// The draws handed to the thread, those it has drawn and those of them it could not make (a GL error, a target it
// could not complete), since start-up; tests wait for the drawn to reach the handed over with
// WaitForDriverWarmUpDraws, which returns the number drawn.
struct DriverWarmUpCounts {
    int64_t handedOver = 0;
    int64_t drawn = 0;
    int64_t failed = 0;
};
DriverWarmUpCounts GetDriverWarmUpCounts();
int64_t WaitForDriverWarmUpDraws();
// Ends the thread and its context (the device goes away, or the main context was replaced); the next scope starts
// them again.
void StopDriverWarmUpThread();
