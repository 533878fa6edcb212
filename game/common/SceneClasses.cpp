/*
 * Fixes which scene-layer classes are registered with the managed image, and in what order. The
 * type list carries both facts, and Register hands the image to it, so adding a class means
 * extending the list and kClassCount together.
 */
#include "game/common/SceneClasses.h"

#include "game/common/Ad.h"
#include "game/common/BaseScene.h"
#include "game/common/Loading.h"
#include "game/common/ResourcesManager.h"
#include "game/common/SceneManager.h"
#include "game/common/UI/DepthManager.h"
#include "game/common/UI/Fade.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/UI/PopupSceneTransition.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Common;
// In registration order: a base before the classes that derive from it.
using SceneClassesList =
    managed::ClassList<Common::UI::DepthManager, Loading, Ad, AppleReviewManager, Common::UI::FadeState,
                       Common::UI::FadeController, Common::UI::FadeManager, Common::UI::Fade,
                       Common::UI::PopupSceneTransition, BaseScene, BasePopupScene, SceneManager,
                       Managers::AssetRequest, Managers::AssetRequest::CallbackDelegate, Managers::ResourcesManager>;
// Compares the 15 listed types with the constant that code including just the header sees. Adding
// a sixteenth type here without raising kClassCount stops the build.
static_assert(SceneClassesList::kCount == SceneClasses::kClassCount, "SceneClasses.h counts the list");
}  // namespace

void SceneClasses::Register(managed::Image* image) { SceneClassesList::Register(image); }
}  // namespace Vantor
