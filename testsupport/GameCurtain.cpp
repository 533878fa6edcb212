/*
 * Builds the fade curtain's object tree in code and wires its controller to the two panels it
 * drives. The caller gets the inactive root and reaches the rest through it.
 */
#include "testsupport/GameCurtain.h"

#include "game/common/UI/FadeManager.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace gametest {
namespace {
MorvaEngine::GameObject* Child(MorvaEngine::GameObject* parent, const char* name) {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(name));
    // With false, the child keeps its local position, rotation and scale under the new parent.
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
}  // namespace

MorvaEngine::GameObject* BuildCurtain() {
    MorvaEngine::GameObject* root = Child(nullptr, "Fade");
    // Switched off before anything is put below it, so the panel and controller are added under an
    // inactive root.
    root->SetActive(false);
    MorvaEngine::GameObject* panel = Child(Child(root, "Camera"), "Panel");
    panel->AddComponent<UIPanel>()->set_depth(700);
    auto* controller = panel->AddComponent<Vantor::Common::UI::FadeController>();
    MorvaEngine::GameObject* black = Child(panel, "FadePanel");
    black->AddComponent<UIWidget>();
    black->SetActive(false);
    MorvaEngine::GameObject* slide = Child(panel, "SlidePanel");
    slide->AddComponent<UIWidget>();
    slide->SetActive(false);
    // The controller is added before these objects exist, so its references are set last.
    controller->fadePanel = black;
    controller->slidePanel = slide;
    return root;
}

}  // namespace gametest
