/*
 * Drives the theater's screen jolt and its linework pictures. A shake looks its strength up in a
 * small table, raises a flag and hands the motion to the tween library, which calls OnCompleted by
 * name to lower the flag and run the caller's callback. Linework objects come from the playing
 * theater's resource model, so showing, querying and hiding share one lookup, and a shown object
 * is re-parented under the view. Both views publish themselves in Awake.
 */
#include "game/menus/character-theater/views/CameraShakeView.h"

#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::GameObject;

namespace {
struct ShakeRow {
    ShakeType type;
    float amount;  // on x and on y, in world units
    float time;
};
// A type without a row here starts no tween, and its callback is then not run either.
constexpr ShakeRow kShakes[] = {
    {ShakeType::Short, 0.06f, 0.1f},
    {ShakeType::Long, 0.08f, 0.2f},
    {ShakeType::ForShout, 0.04f, 0.9f},
};
}  // namespace

void CameraShakeView::Awake() {
    instance = this;
    isShaking = false;
}

void CameraShakeView::Shake(ShakeType type, System::Action* callback) {
    if (callback == nullptr) callback = SharedNoOpCallback();
    for (const ShakeRow& row : kShakes) {
        if (row.type != type) continue;
        // Raised before the tween starts, so a caller that polls IsShaking right after Shake
        // already sees true.
        isShaking = true;
        TweenKit::Tween::ShakePosition(
            get_gameObject(),
            TweenKit::MakeHash("x", row.amount, "y", row.amount, "time", row.time, "oncomplete", "OnCompleted",
                               "oncompleteparams", static_cast<System::Object*>(callback)));
        return;
    }
}

void CameraShakeView::OnCompleted(System::Action* callback) {
    // Lowered before the callback runs, so a callback that starts another shake does not have its
    // flag cleared afterwards.
    isShaking = false;
    if (callback != nullptr) callback->Invoke();
}

void ConcentratedLineworkView::Awake() { instance = this; }

void ConcentratedLineworkView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

MorvaEngine::Coroutine* ConcentratedLineworkView::Show(ConcentratedLineworkType type) {
    return StartCoroutine(ShowImpl(type));
}

managed::Enumerator ConcentratedLineworkView::ShowImpl(ConcentratedLineworkType type) {
    GameObject* linework = FindLinework(type);
    if (!managed::IsAlive(linework)) co_return;
    // For an object that is already active, SetActive(true) below would change nothing and the
    // linework would not start over.
    if (linework->get_activeSelf()) {
        linework->SetActive(false);
        co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
    }
    MorvaEngine::Transform* t = linework->get_transform();
    // The object is reused and keeps its local values when re-parented with false, so position and
    // scale are set afresh.
    t->SetParent(get_transform(), false);
    t->set_localPosition(MorvaEngine::Vector3{0, 0, 0});
    t->set_localScale(MorvaEngine::Vector3{1, 1, 1});
    linework->SetActive(true);
}

bool ConcentratedLineworkView::IsShown(ConcentratedLineworkType type) {
    GameObject* linework = FindLinework(type);
    return managed::IsAlive(linework) && linework->get_activeSelf();
}

void ConcentratedLineworkView::Hide() {
    // Nothing records which kind is showing, so each one is asked; a new kind has to be added to
    // this list as well.
    for (ConcentratedLineworkType type : {ConcentratedLineworkType::ForDeparture, ConcentratedLineworkType::ForRival,
                                          ConcentratedLineworkType::ForShock}) {
        GameObject* linework = FindLinework(type);
        if (managed::IsAlive(linework) && linework->get_activeSelf()) linework->SetActive(false);
    }
}

GameObject* ConcentratedLineworkView::FindLinework(ConcentratedLineworkType type) {
    // Outside a play there is no linework to show.
    Model::CharacterTheaterResourceManagerModel* resource = CharacterTheaterController::get_CurrentResource();
    return resource != nullptr ? resource->GetConcentratedLinework(type) : nullptr;
}

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(CameraShakeView) {
    MORVA_GETTER(Instance);
    MORVA_GETTER(IsShaking);
    MORVA_FIELD(isShaking, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Shake);
    MORVA_METHOD(OnCompleted);
}

MORVA_BIND(ConcentratedLineworkView) {
    MORVA_GETTER(Instance);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Show);
    MORVA_METHOD(IsShown);
    MORVA_METHOD(Hide);
    MORVA_METHOD(ShowImpl, managed::MethodAttr::Private);
}
