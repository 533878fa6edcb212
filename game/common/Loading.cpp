/*
 * Keeps one indicator object and one wrapper for the whole game, held in two static roots. The
 * constructor spawns the object hidden, and Show and Hide then fade it between alpha 0 and 1 while
 * counting nested calls. Both do nothing while the object is gone; get_Instance is the way to get
 * a new one.
 */
#include "game/common/Loading.h"

#include "game/common/ScenePrefabs.h"
#include "game/common/TransitionUtils.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Common {

namespace {
managed::StaticRoot<Loading> s_loadingInstance{managed::StaticImage::Game};
managed::StaticRoot<MorvaEngine::GameObject> s_loadingObject{managed::StaticImage::Game};

constexpr float kLoadingFadeTime = 0.2f;

bool LoadingObjectAlive() { return managed::IsAlive(s_loadingObject.Get()); }
}  // namespace

Loading::Loading() {
    // A living object is reused, so building a second wrapper does not spawn a second indicator.
    if (!LoadingObjectAlive()) {
        MorvaEngine::GameObject* spawned =
            SpawnScenePrefab(MORVA_LITERAL(LoadingPrefabPath), nullptr, Pellings::LifeTimeEnum::Immediate);
        s_loadingObject = spawned;
        if (spawned != nullptr) {
            MorvaEngine::Object::DontDestroyOnLoad(spawned);
            spawned->SetActive(false);
        }
    }
    if (LoadingObjectAlive()) Utils::TransitionUtils::AlphaTo(s_loadingObject.Get(), 0.0f, 0.0f, nullptr);
    isShowing = false;
}

Loading* Loading::get_Instance() {
    // The object decides, not the wrapper: if the spawn failed, the next call tries again.
    if (!LoadingObjectAlive()) s_loadingInstance = managed::New<Loading>();
    return s_loadingInstance.Get();
}

MorvaEngine::GameObject* Loading::get_LoadingObjectForTests() { return s_loadingObject.Get(); }

void Loading::Show() {
    if (!LoadingObjectAlive()) return;
    // The count holds only the extra Shows. Show, Show, Hide, Hide takes it through 0, 1, 0, and
    // the last Hide finds 0 and fades out.
    if (isShowing) {
        ++nestShowCount;
        return;
    }
    isShowing = true;
    s_loadingObject->SetActive(true);
    Utils::TransitionUtils::AlphaTo(s_loadingObject.Get(), 1.0f, kLoadingFadeTime, nullptr);
}

void Loading::Hide() {
    if (!LoadingObjectAlive()) return;
    if (nestShowCount > 0) {
        --nestShowCount;
        return;
    }
    // Left active while transparent: the next Show only fades it back.
    Utils::TransitionUtils::AlphaTo(s_loadingObject.Get(), 0.0f, kLoadingFadeTime, nullptr);
    isShowing = false;
}

MORVA_BIND(Loading) {
    using namespace managed;
    MORVA_GETTER(Instance, MethodAttr::Public | MethodAttr::Static);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_GETTER(IsShowing);
    MORVA_FIELD(nestShowCount, FieldAttr::Private);
}

}  // namespace Vantor::Common
