#include "platform/ios/TouchInput.h"

namespace ios {
namespace {
TouchRecord s_Touches[kMaxTouches];
int s_Count = 0;
}  // namespace

void SetFrameTouches(const TouchRecord* touches, int count) {
    if (touches == nullptr || count < 0) count = 0;
    if (count > kMaxTouches) count = kMaxTouches;
    for (int i = 0; i < count; ++i) s_Touches[i] = touches[i];
    s_Count = count;
}

void ClearFrameTouches() { s_Count = 0; }

int GetTouchCount() { return s_Count; }

bool GetTouch(int index, TouchRecord& out) {
    if (index < 0 || index >= s_Count) return false;
    out = s_Touches[index];
    return true;
}

}  // namespace ios
