/*
 * Builds a 3-D character for the menu screens and runs it: walking to a destination, turning under
 * a swipe, taps, faces, and the sounds and effects its motions call for. CharacterMesh loads the
 * model and can attach the controller, whose Update does nothing until Initialize has run. Setting
 * the character model writes its motion events into the animation clips, sounds and effects as
 * marked text; when a clip plays, OnSound and OnEffect take that text apart again, so writer and
 * reader must agree on the format. Each frame then settles the idle state, the turn, the walk and
 * the face, in that order.
 */
#include "game/common/CharacterMenu.h"

#include <cmath>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/quest/BulletControl.h"
#include "game/common/MouseSwipe.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CompositeFormat.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/physics/Physics2D.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/input/UICamera.h"

namespace Vantor::Common {

namespace {

using Games::Common::AnimationEventUtility;
using Games::Common::FaceType;
using MorvaEngine::Vector3;

System::String* MenuText(const char* text) { return System::String::New(text); }

// One decimal is kept, so (0, 1.26, -0.5) travels as "(0.0, 1.3, -0.5)"; StringToVector3 reads
// this form back.
System::String* MenuVectorText(Vector3 v) {
    return System::String::New(managed::corlib::FormatUtf8("({0:F1}, {1:F1}, {2:F1})", v.x, v.y, v.z));
}

const char* MenuFlagText(bool flag) { return flag ? "True" : "False"; }

bool MenuIsEmpty(System::String* text) { return text == nullptr || text->Length() == 0; }

// Splits at every mark, keeping empty pieces.
managed::Array<System::String*>* MenuSplitAt(System::String* text, const char* mark) {
    // The empty pieces matter to the readers: the texts begin and end with the mark, so the first
    // piece is empty and the values start at index 1.
    auto* separators = managed::Array<System::String*>::New(1);
    (*separators)[0] = MenuText(mark);
    return managed::StringOps::Split(text, separators, managed::StringOps::StringSplitOptions::None);
}

bool ReadFlagPiece(System::String* piece) { return managed::corlib::ParseBoolean(managed::StringOps::Trim(piece)); }

float ReadDeltaTime() { return MorvaEngine::Time::get_deltaTime(); }

}  // namespace

// --- model creation -------------------------------------------------------------------------------------------

MorvaEngine::GameObject* CharacterMesh::InstantiateCharacter(MorvaEngine::Transform* parent,
                                                             Model::CharacterModel* character, bool addMenuController,
                                                             bool shadow) {
    using Games::QuestBattle::Animations::MotionSetting;
    // A null character, a character without motion settings and a model that fails to load all
    // give null, so callers must test the result.
    MotionSetting* setting = character != nullptr ? character->get_MotionSetting() : nullptr;
    if (setting == nullptr) return nullptr;
    System::String* modelPath = setting->get_CharacterAssetBundlePath();
    System::String* controllerPath = setting->get_AnimatorControllerAssetBundlePath();
    auto* names = managed::New<System::Collections::Generic::List<System::String*>>();
    // Both names are resolved and handed to the asset map in one call, ahead of the loads that use
    // the same two paths.
    names->Add(ResourceManagerBridge::ResolveAssetPathByType(managed::TypeOf<MorvaEngine::GameObject>(), modelPath));
    names->Add(ResourceManagerBridge::ResolveAssetPathByType(managed::TypeOf<MorvaEngine::RuntimeAnimatorController>(),
                                                             controllerPath));
    Model::Orvels::MAssetMap::LoadByNames(names);

    MorvaEngine::GameObject* model = AssetBundleLoader::LoadGameObject(
        modelPath, nullptr, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    if (model == nullptr) return nullptr;
    auto* controller = AssetBundleLoader::Load<MorvaEngine::RuntimeAnimatorController>(
        controllerPath, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    if (auto* animator = model->GetComponent<MorvaEngine::Animator>(); animator != nullptr && controller != nullptr)
        animator->set_runtimeAnimatorController(controller);
    model->get_transform()->set_parent(parent);

    if (!shadow) {
        // The swap covers all materials of a renderer, not just the first, since one left out
        // would keep its own shader.
        MorvaEngine::Shader* noShadow = MorvaEngine::Shader::Find(MenuText(NoShadowShader));
        for (MorvaEngine::Renderer* renderer : *model->GetComponentsInChildren<MorvaEngine::Renderer>(true)) {
            managed::Array<MorvaEngine::Material*>* materials = renderer->get_materials();
            if (materials == nullptr) continue;
            for (MorvaEngine::Material* material : *materials)
                if (material != nullptr) material->set_shader(noShadow);
        }
    }
    // Initialize sets the world position to the origin, and it does so after the parenting above.
    // A parent standing elsewhere therefore does not decide where the model stands; Initialize
    // with a position does.
    if (addMenuController) model->AddComponent<CharacterMenuController>()->Initialize();
    auto* capsule = model->AddComponent<MorvaEngine::CapsuleCollider>();
    if (capsule != nullptr) {
        // Centre 0.75 and height 1.5 make the capsule run from 0 to 1.5, from the model's origin
        // upwards. The ray in OnMouseDown needs this collider to find the model.
        capsule->set_center(Vector3{0.0f, 0.75f, 0.0f});
        capsule->set_radius(0.5f);
        capsule->set_height(1.5f);
    }
    Utils::LayersUtils::SetLayerRecursively(model, MenuText("Playable"));
    return model;
}

// --- the controller -------------------------------------------------------------------------------------------

void CharacterMenuController::Awake() {
    Animator = GetComponent<MorvaEngine::Animator>();
    // Run writes the position straight to the transform, so no body is kept that physics could
    // move against it.
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) MorvaEngine::Object::Destroy(body);
    // Without a "Controller" object, or without its MouseSwipe, mouseSwipe stays unset and Turn
    // does nothing.
    if (MorvaEngine::GameObject* controller = MorvaEngine::GameObject::Find(MenuText("Controller"))) {
        mouseSwipe = controller->GetComponent<MouseSwipe>();
        if (mouseSwipe) mouseSwipe->CameraSwipeMode = MouseSwipeCameraMode::Raw;
    }
    characterMdl = get_transform()->Find(MenuText("mdl"));
    stateIdle = MorvaEngine::Animator::StringToHash(MenuText(IdleStateName));
    stateIdle2 = MorvaEngine::Animator::StringToHash(MenuText(Idle2StateName));
}

void CharacterMenuController::Initialize() { Initialize(Vector3{0.0f, 0.0f, 0.0f}); }

void CharacterMenuController::Initialize(Vector3 defaultPosition) {
    // Destination and position are made equal, so Run finds no way to go; isInit is what lets
    // Update start working.
    PositionDestination = defaultPosition;
    get_transform()->set_position(defaultPosition);
    isInit = true;
}

void CharacterMenuController::set_CharacterModel(Model::CharacterModel* value) {
    characterModel = value;
    // The settings must be in place before the clips are loaded, as the loader reads
    // motionSettings; a null value clears them and loads nothing. With isIdling false,
    // get_IsPlayingAnimtion answers true until Update has brought the model to its idle state, so
    // PlayAnimation is refused until then.
    motionSettings = value != nullptr ? value->get_MotionSetting() : nullptr;
    LoadCharacterAnimationFile(get_gameObject());
    isIdling = false;
    startedMotion = false;
}

void CharacterMenuController::SetIdleAndFaceMotions() {
    if (!characterModel) return;
    Model::Orvels::MCharacter* master = Model::Orvels::MCharacter::LoadFromPK(characterModel->get_MCharacterId());
    // A character without its master record keeps the default standing state and face.
    if (master == nullptr) return;
    standAnimState = master->get_StandAnimationState();
    // A record without a face gives 0, which KeepStandingFace takes as face 1.
    const auto face = master->get_StandFace();
    standFace = face.get_HasValue() ? face.get_Value() : 0;
}

bool CharacterMenuController::CurrentStateIs(const char* fullPath) {
    // With no animator no state ever matches, which makes get_IsPlayingAnimtion answer true and
    // PlayAnimation do nothing.
    if (!Animator) return false;
    return get_CurrentBaseState().get_nameHash() == MorvaEngine::Animator::StringToHash(MenuText(fullPath));
}

bool CharacterMenuController::InTransition() { return Animator && Animator->IsInTransition(0); }

MorvaEngine::AnimatorStateInfo CharacterMenuController::get_CurrentBaseState() {
    if (!Animator) return MorvaEngine::AnimatorStateInfo{};
    return Animator->GetCurrentAnimatorStateInfo(0);
}

bool CharacterMenuController::get_IsPlayingAnimtion() {
    // A blend counts as playing, because the state read during it is still the one being left.
    if (!isIdling || InTransition()) return true;
    return !CurrentStateIs(IdleStateName) && !CurrentStateIs(Idle2StateName);
}

void CharacterMenuController::PlayAnimation(System::String* animation) {
    if (get_IsPlayingAnimtion()) return;
    // Time 0 starts the motion from its beginning. A call made while another motion plays is
    // dropped, not queued. startedMotion makes the next return to the stand state a blend instead
    // of a cut.
    if (Animator) Animator->Play(animation, -1, 0.0f);
    isIdling = false;
    startedMotion = true;
}

void CharacterMenuController::LookAtPoint(Vector3 point) {
    MorvaEngine::Transform* self = get_transform();
    self->LookAt(point);
    // A point above or below the model would tilt it, so the pitch that LookAt gave is taken out
    // again and the model stays upright.
    Vector3 angles = self->get_localEulerAngles();
    angles.x = 0.0f;
    self->set_localEulerAngles(angles);
}

void CharacterMenuController::ChangeFace(int32_t number) {
    // The number is stored as asked for, before the tests below, so a model without an "mdl" child
    // or renderer still counts as changed and KeepStandingFace does not try again every frame. A 7
    // is stored as 7 although face 1 is shown.
    currentFaceIndex = number;
    if (!characterMdl) return;
    MorvaEngine::Renderer* renderer = characterMdl->GetComponent<MorvaEngine::Renderer>();
    if (renderer == nullptr) return;
    // Faces 2 to 4 have their quarter of the atlas; any other number shows face 1.
    const FaceType type = number >= 2 && number <= 4 ? static_cast<FaceType>(number) : FaceType::Default;
    MorvaEngine::Material* material = renderer->get_material();
    if (material != nullptr)
        material->SetTextureOffset(MenuText("_MainTex2"), AnimationEventUtility::GetChangeFaceTexcoord(type));
}

void CharacterMenuController::SetCharacterIdleAnimation() {
    if (!motionSettings) return;
    if (!MenuIsEmpty(standAnimState.Get()) && Animator) {
        // Right after a character is set, no motion has played yet and the stand state is cut in
        // at once. After a motion the animator comes back here with startedMotion true, and the
        // change is blended with 0.1 instead.
        if (CurrentStateIs(IdleStateName) && !startedMotion) {
            Animator->Play(standAnimState.Get(), -1, 0.0f);
        } else {
            Animator->CrossFade(standAnimState.Get(), 0.1f);
        }
    }
    // Set even when there is no stand state to play, as this flag is what lets PlayAnimation
    // through again.
    isIdling = true;
}

System::String* CharacterMenuController::EffectText(MotionEvent* e) {
    // Seven marks around six values split into eight pieces: 0 empty, 1 path, 2 position, 3
    // rotation, 4 to 6 the flags for movable, projectile and laser, 7 empty. ReadEffectText reads
    // by these indexes, so a new order here must be followed there.
    const std::string text = std::string(EffectMark) + e->get_EffectPrefabPath()->ToUTF8() + EffectMark +
                             MenuVectorText(e->EffectPosition)->ToUTF8() + EffectMark +
                             MenuVectorText(e->EffectRotation)->ToUTF8() + EffectMark +
                             MenuFlagText(e->IsMovableEffect) + EffectMark + MenuFlagText(e->IsProjectileEffect) +
                             EffectMark + MenuFlagText(e->IsLaser) + EffectMark;
    return System::String::New(text);
}

System::String* CharacterMenuController::EventText(MotionEvent* e) {
    System::String* text = nullptr;
    if (!MenuIsEmpty(e->BankEvent))
        text = System::String::New(std::string(SoundMark) + e->BankEvent->ToUTF8() + SoundMark);
    // An event carries a single text, so when it has both a sound and an effect, the effect
    // replaces the sound. With neither, the result is null and no text is set; a face change needs
    // only its number.
    if (!MenuIsEmpty(e->get_EffectPrefabPath())) text = EffectText(e);
    return text;
}

void CharacterMenuController::LoadCharacterAnimationFile(MorvaEngine::GameObject*) {
    if (!motionSettings) return;
    MotionSetting* setting = motionSettings.Get();
    auto* clipPaths = setting->get_ClipPaths();
    auto* names = managed::New<System::Collections::Generic::List<System::String*>>();
    for (int32_t i = 0; i < clipPaths->get_Count(); ++i) {
        names->Add(ResourceManagerBridge::ResolveAssetPathByType(managed::TypeOf<MorvaEngine::AnimationClip>(),
                                                                 clipPaths->get_Item(i)));
    }
    Model::Orvels::MAssetMap::LoadByNames(names);
    auto* states = setting->get_StateNames();
    for (int32_t s = 0; s < states->get_Count(); ++s) {
        System::String* state = states->get_Item(s);
        auto* clip = AssetBundleLoader::Load<MorvaEngine::AnimationClip>(
            setting->GetClipPathByState(state), Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
        // A state without a clip or without events is skipped, and the remaining states still get
        // theirs.
        if (clip == nullptr) continue;
        auto* events = setting->GetMotionEventByState(state);
        if (events == nullptr) continue;
        for (int32_t i = 0; i < events->get_Count(); ++i) {
            MotionEvent* motionEvent = events->get_Item(i);
            auto* animationEvent = managed::New<MorvaEngine::AnimationEvent>();
            animationEvent->set_time(motionEvent->Time);
            animationEvent->set_functionName(motionEvent->Function);
            animationEvent->set_intParameter(motionEvent->FaceNumber);
            // The bank is requested here, well before the clip reaches the event and OnSound plays
            // it. This does not depend on which text EventText picks below.
            if (!MenuIsEmpty(motionEvent->BankEvent))
                SoundManager::get_Instance()->LoadSoundBankFromEvent(motionEvent->BankEvent);
            if (System::String* text = EventText(motionEvent)) animationEvent->set_stringParameter(text);
            clip->AddEvent(animationEvent);
        }
    }
}

System::Collections::Generic::List<System::String*>* CharacterMenuController::ReadVoiceBanksAhead(
    System::Collections::Generic::List<Model::CharacterModel*>* characters) {
    auto* events = managed::New<System::Collections::Generic::List<System::String*>>();
    for (int32_t i = 0; characters != nullptr && i < characters->get_Count(); ++i) {
        Model::CharacterModel* character = characters->get_Item(i);
        MotionSetting* setting = character != nullptr ? character->get_ReadMotionSetting() : nullptr;
        // When the character gives no settings, they are looked up by its 3-D resource id. Null
        // characters, and those with no settings either way, are passed over.
        if (setting == nullptr && character != nullptr)
            setting = Model::CharacterModel::ReadMotionSettingOf(character->get_Resource3dId());
        if (setting == nullptr) continue;
        auto* states = setting->get_StateNames();
        for (int32_t s = 0; s < states->get_Count(); ++s) {
            auto* stateEvents = setting->GetMotionEventByState(states->get_Item(s));
            for (int32_t e = 0; stateEvents != nullptr && e < stateEvents->get_Count(); ++e) {
                System::String* bankEvent = stateEvents->get_Item(e)->BankEvent;
                if (!MenuIsEmpty(bankEvent)) events->Add(bankEvent);
            }
        }
    }
    // Without a single bank event the answer is null and the sound manager is not called, which
    // also covers a null list of characters.
    if (events->get_Count() == 0) return nullptr;
    return SoundManager::get_Instance()->LoadEventBanksAhead(events);
}

void CharacterMenuController::Update() {
    if (!isInit) return;
    // Waits until the animator rests in the first idle state, with no blend running, before asking
    // for the stand state. A model coming back from a motion takes the same way.
    if (motionSettings && CurrentStateIs(IdleStateName) && !InTransition()) SetCharacterIdleAnimation();
    // Run comes after Turn so that a walk has the last word on the facing: its LookAt replaces the
    // swipe's turn within the frame. At the destination Run returns early and the turn stays.
    Turn();
    Run();
    KeepStandingFace(CurrentStateIs(IdleStateName) || CurrentStateIs(Idle2StateName));
}

void CharacterMenuController::Turn() {
    if (!IsRotable || !characterToRotate || !mouseSwipe) return;
    const float movement = mouseSwipe->MovementX;
    // The path is summed without its sign: a swipe of 3 and back by 2 adds 5, while the model ends
    // up turned by 1 degree. The model follows from the first movement on; the threshold only
    // decides whether the release counts as a turn or a tap.
    if (movement != 0.0f) rotationAmount += std::fabs(movement);
    if (rotationAmount > RotationTreshold) isRotating = true;
    get_transform()->Rotate(Vector3{0.0f, 1.0f, 0.0f}, -movement);
}

void CharacterMenuController::Run() {
    MorvaEngine::Transform* self = get_transform();
    const Vector3 position = self->get_position();
    // The arrival below writes the destination itself as the position, which is what lets this
    // exact comparison match and end the walk.
    if (position.x == PositionDestination.x && position.y == PositionDestination.y &&
        position.z == PositionDestination.z)
        return;
    const Vector3 toGo = PositionDestination - position;
    const float deltaTime = ReadDeltaTime();
    // The walk ends when the rest is no longer than one step, so the model cannot overshoot and
    // swing back. With speed 2 and frames of 0.05 s a step is 0.1: from 0.25 away it goes to 0.15,
    // then 0.05, and the next frame arrives.
    const float step = std::fabs(deltaTime * speed);
    if (toGo.get_magnitude() > step) {
        self->set_position(position + toGo.get_normalized() * (deltaTime * speed));
        // The target is taken at the model's own height, so it turns towards the destination
        // without leaning up or down.
        self->LookAt(Vector3{PositionDestination.x, self->get_position().y, PositionDestination.z});
        if (Animator) Animator->SetBool(MenuText(RunningFlag), true);
        return;
    }
    // A chained walk is neither snapped into place nor turned to the front, and the running flag
    // stays on, so the model can run on to a new PositionDestination without a visible stop. The
    // callback comes again each frame until the destination changes or the callback is cleared.
    if (OnChainAfterStopped) {
        OnChainAfterStopped->Invoke();
        return;
    }
    self->set_position(PositionDestination);
    self->set_rotation(MorvaEngine::Quaternion::get_identity());
    if (Animator) Animator->SetBool(MenuText(RunningFlag), false);
    // Called last, when place, facing and running flag are final, so a handler finds the model at
    // rest and can send it on at once.
    if (OnMoveStopped) OnMoveStopped->Invoke();
}

void CharacterMenuController::KeepStandingFace(bool inIdleState) {
    // A standing face of 0 means none was given. Outside the idle states nothing is changed, so a
    // face set by a motion's event or a voice lasts until the model is idle again.
    const int32_t target = standFace != 0 ? standFace : 1;
    if (currentFaceIndex != target && inIdleState) ChangeFace(target);
}

void CharacterMenuController::OnMouseDown() {
    MorvaEngine::Camera* main = MorvaEngine::Camera::get_main();
    if (main == nullptr) return;
    const Vector3 pointer = MorvaEngine::Input::get_mousePosition();
    MorvaEngine::RaycastHit hit{};
    if (MorvaEngine::Camera* ui = UICamera::currentCamera.Get(); managed::IsAlive(ui)) {
        // A press on the UI is not a press on the model; only what the UI camera draws counts, as its ray
        // also runs through the stage and the model standing there.
        if (MorvaEngine::Physics::Raycast(ui->ScreenPointToRay(pointer), &hit, 100.0f, ui->get_cullingMask())) return;
    }
    // The ray reports the nearest collider, and that must sit on this very transform, so whatever
    // stands in front of the model takes the press.
    if (MorvaEngine::Physics::Raycast(main->ScreenPointToRay(pointer), &hit, 100.0f) &&
        hit.get_transform() == get_transform())
        PressModel();
}

void CharacterMenuController::OnMouseUp() {
    // The engine sends the release to the object under the press even when the UI took that press (a
    // button over the model); only a press on the model itself makes its release a tap or a turn.
    const bool pressedHere = characterToRotate.Get() != nullptr;
    // Cleared before the returns below, so Turn stops with the release wherever the pointer is by
    // then.
    characterToRotate = nullptr;
    if (!pressedHere) return;
    MorvaEngine::Camera* main = MorvaEngine::Camera::get_main();
    if (main == nullptr) return;
    MorvaEngine::RaycastHit hit{};
    if (!MorvaEngine::Physics::Raycast(main->ScreenPointToRay(MorvaEngine::Input::get_mousePosition()), &hit, 100.0f))
        return;
    ReleaseModel();
}

void CharacterMenuController::PressModel() { characterToRotate = get_transform(); }

void CharacterMenuController::ReleaseModel() {
    characterToRotate = nullptr;
    if (isRotating) {
        // A turn; small swipes of several presses add up until one passes the threshold.
        isRotating = false;
        rotationAmount = 0.0f;
        return;
    }
    // Reached only when the swipes stayed within the threshold; the controller passes itself, so
    // one handler can serve several models.
    if (OnCharacterClicked) OnCharacterClicked->Invoke(this);
}

void CharacterMenuController::OnChangedFace(MorvaEngine::AnimationEvent* e) {
    if (e != nullptr) ChangeFace(e->get_intParameter());
}

void CharacterMenuController::OnSound(MorvaEngine::AnimationEvent* e) {
    if (e != nullptr) PlaySoundText(e->get_stringParameter());
}

void CharacterMenuController::PlaySoundText(System::String* soundText) {
    if (soundText == nullptr) return;
    managed::Array<System::String*>* pieces = MenuSplitAt(soundText, SoundMark);
    // EventText writes a sound as mark, name, mark, which splits into exactly three pieces with
    // the name in the middle. A text of another shape is ignored without an error.
    if (pieces->Length() != 3) return;
    System::String* bankEvent = (*pieces)[1];
    // A name containing "VOX" also switches to face 3, which stays until another face change or
    // until KeepStandingFace restores the standing face.
    if (managed::StringOps::IndexOf(bankEvent, MenuText("VOX")) >= 0) ChangeFace(3);
    SoundManager::get_Instance()->Play(bankEvent, nullptr);
}

void CharacterMenuController::OnEffect(MorvaEngine::AnimationEvent* e) {
    if (e != nullptr) DisplayEffectFromString(e->get_stringParameter());
}

managed::Array<System::String*>* CharacterMenuController::SplitEffectStringForEffect(System::String* text) {
    // A null text is split as an empty one and gives a single piece, so ReadEffectText meets it
    // with its exception, not with a null access.
    return MenuSplitAt(text != nullptr ? text : System::String::Empty(), EffectMark);
}

Vector3 CharacterMenuController::StringToVector3(System::String* text) {
    // Only digits, minus, point and comma survive, so "(0.0, 1.3, -0.5)" becomes "0.0,1.3,-0.5"
    // and then the three numbers. Missing numbers stay 0 and a fourth is ignored. An exponent
    // would lose its letter, "1e3" reading as 13, but the one-decimal form written by
    // MenuVectorText has none.
    std::u16string kept;
    if (text != nullptr) {
        for (char16_t c : text->View())
            if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u',') kept.push_back(c);
    }
    auto* pieces = managed::StringOps::Split(System::String::NewUtf16(kept), u",");
    float values[3] = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < 3 && i < pieces->Length(); ++i) {
        if ((*pieces)[i]->Length() == 0) continue;  // a missing number reads as 0
        values[i] = managed::corlib::ParseSingle((*pieces)[i]);
    }
    return Vector3{values[0], values[1], values[2]};
}

CharacterMenuController::EffectTextParts CharacterMenuController::ReadEffectText(System::String* effectString) {
    managed::Array<System::String*>* pieces = SplitEffectStringForEffect(effectString);
    // Index 6 is the last one read, so seven pieces are enough; the empty piece after the closing
    // mark may be absent. A shorter text throws before anything is loaded or placed.
    if (pieces->Length() < 7)
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    EffectTextParts parts;
    parts.prefabPath = (*pieces)[1];
    parts.position = StringToVector3((*pieces)[2]);
    parts.rotation = StringToVector3((*pieces)[3]);
    parts.movable = ReadFlagPiece((*pieces)[4]);
    parts.projectile = ReadFlagPiece((*pieces)[5]);
    parts.laser = ReadFlagPiece((*pieces)[6]);
    return parts;
}

void CharacterMenuController::DisplayEffectFromString(System::String* effectString) {
    const EffectTextParts parts = ReadEffectText(effectString);
    System::String* prefabPath = parts.prefabPath;
    const Vector3 position = parts.position;
    const Vector3 rotation = parts.rotation;
    const bool movable = parts.movable;
    const bool projectile = parts.projectile;
    const bool laser = parts.laser;
    // An effect whose bundle is not cached is left out, so a playing motion does not set off a
    // load for it.
    if (!AssetBundleLoader::IsCachedAssetbundle<MorvaEngine::GameObject>(prefabPath)) return;
    MorvaEngine::GameObject* effect = AssetBundleLoader::LoadGameObject(
        prefabPath, nullptr, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    if (effect == nullptr) return;
    Utils::LayersUtils::SetLayerRecursively(effect, MenuText("BattleEffects"));
    MorvaEngine::Transform* self = get_transform();
    const MorvaEngine::Quaternion modelRotation = self->get_rotation();
    // Position and rotation are given relative to the model, so both are turned with it: for a
    // model turned 90 degrees about the vertical axis, an offset of (0, 0, 1) lands at (1, 0, 0)
    // from it.
    effect->get_transform()->set_position(self->get_position() + modelRotation * position);
    effect->get_transform()->set_rotation(modelRotation * MorvaEngine::Quaternion::Euler(rotation));
    // Only a movable effect hangs on the model and follows it; another one stays where it was
    // placed while the model walks on.
    if (movable) effect->get_transform()->set_parent(self);
    // An ordinary effect is removed after 2 seconds. A projectile goes on to ShootBullet, which
    // replaces this object with a bullet of its own.
    if (!projectile) {
        MorvaEngine::Object::Destroy(effect, 2.0f);
        return;
    }
    // Starts from a fresh Attack, so nothing from the shot before carries over into the two values
    // set here.
    currentAttack = Games::QuestBattle::Battle::Attack{};
    currentAttack.ProjectileSpeed = 20;
    currentAttack.ProjectileLifetime = 3;
    ShootBullet(effect, currentAttack, get_gameObject(), laser);
}

void CharacterMenuController::ShootBullet(MorvaEngine::GameObject* effectObj, Games::QuestBattle::Battle::Attack attack,
                                          MorvaEngine::GameObject*, bool isLaser) {
    MorvaEngine::Transform* root = effectObj->get_transform();
    const int32_t children = root->get_childCount();
    // The bullet is built from the one child that holds the visuals; with none or several there is
    // no single object to take, so an error is logged and no bullet is made.
    if (children != 1) {
        ::Debug::LogError(System::String::New("No Child. ERROR FX Style? " + effectObj->get_name()->ToUTF8() +
                                              "/ ChildCount = " + std::to_string(children)));
        return;
    }
    MorvaEngine::Transform* child = root->GetChild(0);
    auto* bullet = managed::New<MorvaEngine::GameObject>(effectObj->get_name());
    MorvaEngine::Transform* at = bullet->get_transform();
    // The bullet takes the child's place and rotation before the child is hung under it, so its
    // flight starts exactly where the effect was shown.
    at->set_position(child->get_position());
    at->set_rotation(child->get_rotation());
    // The child has to change parents before the old root is destroyed, or it would be destroyed
    // along with it.
    child->set_parent(at);
    MorvaEngine::Object::Destroy(effectObj);
    bullet->AddComponent<Games::QuestBattle::Battle::BulletControl>()->SetUp(attack, isLaser);
}

// --- 2-D trigger ----------------------------------------------------------------------------------------------

void ControlEffect::OnTriggerEnter2D(MorvaEngine::Collider2D*) {
    // The effect is switched off while a collider is inside the trigger and on again when it
    // leaves; with no effect assigned, both handlers do nothing.
    if (effect) effect->SetActive(false);
}

void ControlEffect::OnTriggerExit2D(MorvaEngine::Collider2D*) {
    if (effect) effect->SetActive(true);
}

MORVA_BIND(CharacterMesh) { MORVA_METHOD(InstantiateCharacter); }

MORVA_BIND(CharacterMenuController) {
    using namespace managed;
    MORVA_FIELD(OnCharacterClicked);
    MORVA_FIELD(OnMoveStopped);
    MORVA_FIELD(OnChainAfterStopped);
    MORVA_FIELD(PositionDestination);
    MORVA_FIELD(Animator);
    MORVA_FIELD(PositionInStack);
    MORVA_FIELD(IsRotable);
    MORVA_FIELD(isRotating, FieldAttr::Private);
    MORVA_FIELD(rotationAmount, FieldAttr::Private);
    MORVA_FIELD(speed, FieldAttr::Private);
    MORVA_FIELD(isInit, FieldAttr::Private);
    MORVA_FIELD(isIdling, FieldAttr::Private);
    MORVA_FIELD(startedMotion, FieldAttr::Private);
    MORVA_FIELD(currentFaceIndex, FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnMouseDown);
    MORVA_METHOD(OnMouseUp);
    MORVA_OVERLOAD(Initialize, (void()));
    MORVA_OVERLOAD(Initialize, (void(Vector3)));
    MORVA_PROPERTY(CharacterModel);
    MORVA_METHOD(SetIdleAndFaceMotions);
    MORVA_METHOD(PlayAnimation);
    MORVA_GETTER(IsPlayingAnimtion);
    MORVA_GETTER(CurrentBaseState);
    MORVA_METHOD(LookAtPoint);
    MORVA_METHOD(ChangeFace);
    MORVA_METHOD(SetCharacterIdleAnimation);
    MORVA_METHOD(LoadCharacterAnimationFile);
    MORVA_METHOD(DisplayEffectFromString);
    MORVA_METHOD(SplitEffectStringForEffect);
    MORVA_METHOD(StringToVector3);
    MORVA_METHOD(ShootBullet);
    // The clips call their handlers by the name stored in each motion event's Function, so a
    // handler has to stay registered under the name the motion data uses.
    MORVA_METHOD(OnChangedFace);
    MORVA_METHOD(OnSound);
    MORVA_METHOD(OnEffect);
    MORVA_METHOD(OnStartedInput);
    MORVA_METHOD(OnFinishedInput);
    MORVA_METHOD(OnStartedHitJudge);
    MORVA_METHOD(OnFinishedHitJudge);
}

MORVA_BIND(ControlEffect) {
    MORVA_FIELD(effect);
    MORVA_METHOD(OnTriggerEnter2D);
    MORVA_METHOD(OnTriggerExit2D);
}

}  // namespace Vantor::Common
