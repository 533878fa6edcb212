#pragma once
// The screen change's curtain for the game's test worlds, built as its prefab lays it out: "Fade" (inactive) with
// "Camera/Panel" holding the fade controller (panel depth 700), its black "FadePanel" and its "SlidePanel", both
// hidden.

namespace MorvaEngine {
class GameObject;
}

namespace gametest {

MorvaEngine::GameObject* BuildCurtain();

}  // namespace gametest
