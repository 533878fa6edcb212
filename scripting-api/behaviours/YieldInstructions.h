#pragma once
// What a coroutine may yield: the native scheduler reads these classes' fields.

#include <cstdint>

#include "platform/managed/Object.h"

namespace MorvaEngine {

class YieldInstruction : public System::Object {};

class WaitForSeconds : public YieldInstruction {
public:
    float m_Seconds = 0;
};

class WaitForFixedUpdate : public YieldInstruction {};
class WaitForEndOfFrame : public YieldInstruction {};

// The handle of a running coroutine: m_Ptr is the native record.
class Coroutine : public YieldInstruction {
public:
    intptr_t m_Ptr = 0;
};

}  // namespace MorvaEngine
