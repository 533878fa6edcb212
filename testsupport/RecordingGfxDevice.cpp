/*
 * Writes each device operation into a list as a name and argument texts, then hands the call to
 * the headless device for its result. The macro expands one override per operation, and every
 * override runs BeginCall, RecordArgs and the base call in that order. The first two share
 * m_Current, the entry being filled.
 */
#include "testsupport/RecordingGfxDevice.h"

#include <cstdio>
#include <type_traits>

#include "Runtime/Core/Math/Matrix4x4f.h"

namespace testsupport {
namespace {
template <class T>
std::string FormatRecordedArgument(const T& value) {
    char buffer[64];
    // Tested before the integral branch, because bool is integral too and would otherwise read 1
    // or 0.
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
        // %g keeps six significant digits: 0.078125 stays whole, while 1234567 reads 1.23457e+06.
        std::snprintf(buffer, sizeof(buffer), "%g", double(value));
        return buffer;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_same_v<T, const char*>) {
        return value != nullptr ? std::string("\"") + value + "\"" : "null";
    } else if constexpr (std::is_pointer_v<T>) {
        return value != nullptr ? "ptr" : "null";
    } else if constexpr (std::is_same_v<T, Matrix4x4f>) {
        std::string text = "[";
        for (int i = 0; i < 16; ++i) {
            std::snprintf(buffer, sizeof(buffer), i == 0 ? "%g" : " %g", double(value.m_Data[i]));
            text += buffer;
        }
        return text + "]";
    } else {
        return "{}";
    }
}
}  // namespace

std::string RecordingGfxDevice::Call::Text() const {
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i == 0 ? "" : ", ") + args[i];
    return text + ")";
}

std::vector<std::string> RecordingGfxDevice::CallTexts(const char* name) const {
    std::vector<std::string> texts;
    for (const Call& call : m_Calls)
        if (name == nullptr || call.name == name) texts.push_back(call.Text());
    return texts;
}

void RecordingGfxDevice::BeginCall(const char* name) {
    // With recording off the pointer is null, and RecordArgs returns before formatting anything.
    m_Current = m_Record ? &m_Calls.emplace_back() : nullptr;
    if (m_Current != nullptr) m_Current->name = name;
}

template <class... A>
void RecordingGfxDevice::RecordArgs(const A&... values) {
    if (m_Current == nullptr) return;
    (m_Current->args.push_back(FormatRecordedArgument(values)), ...);
    // Dropped before the base operation runs: calls recorded inside it grow m_Calls, which may
    // move the entry this pointer names.
    m_Current = nullptr;
}

#define MORVA_GFX_RECORDING_DEFINE(kind, result, name, params, args) \
    result RecordingGfxDevice::name params {                         \
        BeginCall(#name);                                            \
        RecordArgs args;                                             \
        return NullGfxDevice::name args;                             \
    }
MORVA_GFX_DEVICE_OPERATIONS(MORVA_GFX_RECORDING_DEFINE)
MORVA_GFX_THREADABLE_OPERATIONS(MORVA_GFX_RECORDING_DEFINE)
#undef MORVA_GFX_RECORDING_DEFINE

}  // namespace testsupport
