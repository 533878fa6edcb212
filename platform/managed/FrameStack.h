// The calling thread's managed frames, for the runtime's own sources: the invoke and the delegate call push
// and pop one per call inline. Callers elsewhere use ManagedFrame (Exception.h), which does the same out of
// line; both write this one stack, which CaptureStackFrames reads.
#pragma once

namespace managed {
class Method;
namespace frames {
inline constexpr int kMaxFrames = 256;
// Method records only (native metadata, not managed objects). Frames past the last slot are counted, not kept.
struct FrameStack {
    const Method* frames[kMaxFrames] = {};
    int depth = 0;
};
// Constant-initialised, so a use from another unit reads the thread's block directly.
extern thread_local constinit FrameStack t_frames;

class ScopedFrame {
  public:
    explicit ScopedFrame(const Method* m) {
        FrameStack& s = t_frames;
        if (s.depth < kMaxFrames) s.frames[s.depth] = m;
        ++s.depth;
    }
    ~ScopedFrame() { --t_frames.depth; }
    ScopedFrame(const ScopedFrame&) = delete;
    ScopedFrame& operator=(const ScopedFrame&) = delete;
};
}  // namespace frames
}  // namespace managed
