#pragma once
// The canvas UI suite's world: the engine with the behaviour and UI classes, a screen of a given
// size, game objects made by the test (destroyed after it), captured log lines, and quads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/UI/UIVertex.h"

namespace UI {
class Canvas;
class CanvasRenderer;
class RectTransform;
}  // namespace UI

namespace uitest {

void EnsureUIEngine();
std::vector<std::string>& CapturedLogs();
int CountLogs(const std::string& text);

class UIWorld : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A game object with a RectTransform under parent (none: a root).
    Morva::GameObject* MakeUI(const char* name, Morva::GameObject* parent = nullptr);
    template <class T>
    T* Add(Morva::GameObject* gameObject) {
        return static_cast<T*>(AddByName(gameObject, T::kClassName));
    }
    Morva::Object* AddByName(Morva::GameObject* gameObject, const char* className);
    UI::RectTransform* RectOf(Morva::GameObject* gameObject);
    // An overlay root canvas on a new object.
    UI::Canvas* MakeOverlayCanvas(const char* name, Morva::GameObject** outObject = nullptr);
    // A renderer on a new child with one quad over rect (element space), material and texture IDs.
    UI::CanvasRenderer* MakeQuad(Morva::GameObject* parent, const char* name, const Rectf& rect, int32_t material,
                                 int32_t texture = 0, UI::UIColor32 color = {255, 255, 255, 255});

    std::vector<int32_t> m_Objects;
};

// count quads side by side, each 10 x 10, starting at x.
std::vector<UI::UIVertex> MakeQuads(int count, float x = 0.0f, UI::UIColor32 color = {255, 255, 255, 255});

}  // namespace uitest
