#pragma once
// The theater suites' world: the game suites' world (with a master database of the test's own) with a panel and a 1136
// x 640 screen widget carrying the screen-size view, objects made under the panel, labels in a grid font (every
// character from the space to '~' advances 10 at size 32), and the sound engine with the theater's two effects known
// (their posts are read back from the engine's record), with a test sound and a test music event beside them.

#include <string>
#include <vector>

#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/Ref.h"
#include "scripting-api/object/GameObject.h"

class UIFont;
class UILabel;
class UIPanel;
class UIWidget;

namespace theatertest {

class TheaterTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A child of the panel (or of `parent`).
    MorvaEngine::GameObject* Make(const char* name, MorvaEngine::GameObject* parent = nullptr);
    // A child with a widget of that size, centred on its parent.
    UIWidget* MakeWidget(const char* name, int32_t width, int32_t height, MorvaEngine::GameObject* parent = nullptr);
    // A label of that size in the grid font at size 32, its overflow free to grow.
    UILabel* MakeLabel(const char* name, int32_t width, int32_t height, MorvaEngine::GameObject* parent = nullptr);
    // The screen widget with FullScreenSizeView, started (Width and Height measured).
    void MakeScreen(int32_t width = 1136, int32_t height = 640);
    // Sound effects posted since the last call, by event name.
    std::vector<std::string> TakePostedEvents();
    // The same posts as "<event> obj=<target> ...".
    std::vector<std::string> TakePostedLines();

    // Two events of the test bank beside the theater's own effects.
    static constexpr const char* kTestSe = "Play_SE_THEATER_TEST";
    static constexpr const char* kTestBgm = "Play_BGM_THEATER_TEST";

    managed::Ref<UIPanel> panel_;
    managed::Ref<UIFont> font_;
};

}  // namespace theatertest
