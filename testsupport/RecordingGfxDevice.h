#pragma once
// A headless device that logs every operation with its arguments, for the graphics and shader suites.
// Generated from the device's operation list: each call is recorded, then answered as the headless
// device answers it (base behaviour included, so a base operation's own calls are recorded too).

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"

namespace testsupport {

class RecordingGfxDevice : public NullGfxDevice {
  public:
    struct Call {
        std::string name;
        std::vector<std::string> args;
        std::string Text() const;  // "Name(a, b, c)"
    };

#define MORVA_GFX_RECORDING_DECLARE(kind, result, name, params, args) result name params override;
    MORVA_GFX_DEVICE_OPERATIONS(MORVA_GFX_RECORDING_DECLARE)
    MORVA_GFX_THREADABLE_OPERATIONS(MORVA_GFX_RECORDING_DECLARE)
#undef MORVA_GFX_RECORDING_DECLARE
    using GfxDevice::PresentFrame;

    RecordingGfxDevice() { SetRecordUploads(true); }
    const std::vector<Call>& GetCalls() const { return m_Calls; }
    // The recorded calls as text, in order; only those of the given name when one is given.
    std::vector<std::string> CallTexts(const char* name = nullptr) const;
    void ClearCalls() { m_Calls.clear(); }
    void SetRecording(bool on) { m_Record = on; }
    // The device's own recording flag (a display list being recorded), which the graphics helper reads.
    void SetRecordingFlag(bool recording) { m_IsRecording = recording; }
    // Texture coordinates the other way up (render textures then read upside down), as non-GL devices have them.
    void SetUsesOpenGLTextureCoords(bool value) { m_UsesOpenGLTextureCoords = value; }

  private:
    void BeginCall(const char* name);
    template <class... A>
    void RecordArgs(const A&... values);

    std::vector<Call> m_Calls;
    Call* m_Current = nullptr;
    bool m_Record = true;
};

}  // namespace testsupport
