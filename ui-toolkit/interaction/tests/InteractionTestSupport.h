#pragma once
// Shared by the interaction suites: a stored field reached by its managed name (older screen data and
// protected state the components read), and a pointer record standing in for the UI camera's current
// touch while a test calls the handlers itself.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/managed/Metadata.h"
#include "platform/managed/Object.h"
#include "ui-toolkit/core/input/UICamera.h"

namespace liroTest {

template <class T>
T& StoredField(System::Object* obj, const char* name) {
    managed::Field* f = obj->GetClass()->FindField(name);
    EXPECT_NE(f, nullptr) << name;
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + f->GetOffset());
}

// A fresh current touch of this scheme pressed on `pressed` and now over `current`.
inline UICamera::MouseOrTouch* UseTouch(UICamera::ControlScheme scheme, MorvaEngine::GameObject* pressed,
                                        MorvaEngine::GameObject* current, int32_t id = 0) {
    auto* touch = managed::New<UICamera::MouseOrTouch>();
    touch->pressed = pressed;
    touch->current = current;
    UICamera::currentTouch = touch;
    UICamera::currentTouchID = id;
    UICamera::currentScheme = scheme;
    return touch;
}

}  // namespace liroTest
