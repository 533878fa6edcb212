/*
 * Runs a looping animation of the character and lets the player pick a world through a
 * confirmation popup. Initialize builds the key table and its total length; OnUpdate then turns a
 * running frame counter into a position in that cycle, and Play hands it to Stop, Jump or Reverse.
 * The facing flag outlives a cycle, so the character looks the other way on every second pass.
 * Confirming a choice selects the world first and then moves on to the next scene.
 */
#include "game/menus/world-select/WorldSelectScene.h"

#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SoundManager.h"
#include "game/common/World.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Menus::WorldSelect {
namespace {
using MorvaEngine::Vector3;
using System::String;
}  // namespace

void WorldSelectScene::RegisteringTaskPhase() {
    WorldSelectScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void WorldSelectScene::Initialize() {
    // Key lengths in units of 16 frames, paired by index with kActions. The units add up to 24,
    // which gives 24 * 16 = 384 frames.
    static constexpr int32_t kKeys[kKeyCount] = {4, 1, 3, 1, 1, 6, 1, 7};
    static constexpr KeyAction kActions[kKeyCount] = {KeyAction::Stop,    KeyAction::Jump, KeyAction::Stop,
                                                      KeyAction::Jump,    KeyAction::Jump, KeyAction::Stop,
                                                      KeyAction::Reverse, KeyAction::Stop};
    // Starting again from 0 keeps a repeated call from adding a second cycle to the total.
    length = 0;
    for (int32_t i = 0; i < kKeyCount; ++i) {
        keyFrames[i] = kKeys[i] * 16;
        actions[i] = kActions[i];
        length += keyFrames[i];
    }
    CompleteTask();
}

void WorldSelectScene::OnUpdate() {
    // The length is 0 until Initialize has run, and the modulo below would then divide by zero.
    if (length <= 0) return;
    Play(counter % length);
    counter += 1;
}

// Silences whatever is playing instead of starting a track for this screen.
void WorldSelectScene::PlayBGM() { Common::SoundManager::get_Instance()->StopAll(); }

// Walks the keys, subtracting each finished one, until the rest falls inside a key. Frame 70
// passes the first key of 64 and becomes frame 6 of the second, so Jump(6, 16) runs. A frame at or
// past the total length matches no key and changes nothing.
void WorldSelectScene::Play(int32_t frame) {
    for (int32_t i = 0; i < kKeyCount; ++i) {
        if (frame >= keyFrames[i]) {
            frame -= keyFrames[i];
            continue;
        }
        switch (actions[i]) {
            case KeyAction::Stop:
                Stop(frame, keyFrames[i]);
                break;
            case KeyAction::Jump:
                Jump(frame, keyFrames[i]);
                break;
            case KeyAction::Reverse:
                Reverse(frame, keyFrames[i]);
                break;
        }
        return;
    }
}

void WorldSelectScene::Stop(int32_t t, int32_t) {
    // The pose is set once, on the key's first frame; the rest of the key holds it.
    if (t != 0 || !charactor) return;
    MorvaEngine::Transform* transform = charactor->get_transform();
    Vector3 at = transform->get_localPosition();
    // Lands the character exactly: a jump's last frame, 15 of 16, still leaves it at 5.625.
    at.y = 0.0f;
    transform->set_localPosition(at);
    Vector3 angles = transform->get_localEulerAngles();
    // Also finishes a turn, whose last frame stops at 15/16 of the half circle.
    angles.y = reversed ? 180.0f : 0.0f;
    transform->set_localEulerAngles(angles);
}

void WorldSelectScene::Jump(int32_t t, int32_t keyLength) {
    if (!charactor || keyLength <= 0) return;
    // u runs from -0.5 up to just under 0.5, so the parabola below is 0 at the start and peaks at
    // 24 in the middle. For t = 6 of 16, u is -0.125 and the height is 22.5.
    const float u = float(t) / float(keyLength) - 0.5f;
    MorvaEngine::Transform* transform = charactor->get_transform();
    Vector3 at = transform->get_localPosition();
    at.y = 24.0f * (1.0f - 4.0f * u * u);
    transform->set_localPosition(at);
}

void WorldSelectScene::Reverse(int32_t t, int32_t keyLength) {
    // Flips once per key, before the character check, so the facing stays in step with the cycle
    // even while no character is set. From here on the flag names the side being turned to.
    if (t == 0) reversed = !reversed;
    if (!charactor || keyLength <= 0) return;
    const float u = float(t) / float(keyLength);
    MorvaEngine::Transform* transform = charactor->get_transform();
    Vector3 angles = transform->get_localEulerAngles();
    // Blends from the old facing to the new one. Just after the flag turns true the angle goes
    // from 0 towards 180, with 90 at t = 8 of 16; after the next flip it goes back from 180 to 0.
    angles.y = (1.0f - u) * (reversed ? 0.0f : 180.0f) + u * (reversed ? 180.0f : 0.0f);
    transform->set_localEulerAngles(angles);
}

void WorldSelectScene::ConfirmWorld(const char* nameKey, int32_t world) {
    auto* values = managed::New<managed::Dictionary<String*, String*>>();
    // The translated world name is passed as the "servername" value for the confirmation text.
    values->set_Item(MORVA_LITERAL("servername"), I18n::GetMessage(String::New(nameKey), nullptr));
    WorldSelectScene* self = this;
    auto* no = Common::PopupButton::No(
        managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); }));
    auto* yes = Common::PopupButton::Yes(managed::NewDelegate<System::Action>([self, world] {
        Common::World::SelectWorld(Common::WorldType(world));
        Common::CommonPopup::get_Instance()->Close();
        // The popup can outlive this scene, so the captured pointer is checked before use. The
        // world is already selected and the popup closed by then, whether or not the scene still
        // exists.
        if (managed::IsAlive(self)) self->GotoNext();
    }));
    Common::CommonPopup::get_Instance()->Open(
        String::Empty(), I18n::GetMessage(MORVA_LITERAL("ui_serverselect_confirm"), values), no, yes, true, false);
}

void WorldSelectScene::OnClickJapan() { ConfirmWorld("ui_serverselect_japan", int32_t(Common::WorldType::Japan)); }
void WorldSelectScene::OnClickGlobal() { ConfirmWorld("ui_serverselect_global", int32_t(Common::WorldType::Global)); }

void WorldSelectScene::GotoNext() {
    Common::SceneManager::get_Instance()->NextScene(Common::Scenes::OpeningMovie, nullptr, nullptr, true);
}

MORVA_BIND(WorldSelectScene) {
    using namespace managed;
    // The overrides declared protected in the class are bound with the Private and Virtual flags.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(charactor);
    MORVA_FIELD(counter, FieldAttr::Private);
    MORVA_FIELD(reversed, FieldAttr::Private);
    MORVA_FIELD(length, FieldAttr::Private);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnUpdate, kProtectedVirtual);
    MORVA_METHOD(PlayBGM, kProtectedVirtual);
    MORVA_METHOD(OnClickJapan);
    MORVA_METHOD(OnClickGlobal);
    MORVA_METHOD(GotoNext);
    MORVA_METHOD(Play).Params("frame");
    MORVA_METHOD(Stop).Params("t, keyLength");
    MORVA_METHOD(Jump).Params("t, keyLength");
    MORVA_METHOD(Reverse).Params("t, keyLength");
}

}  // namespace Vantor::Menus::WorldSelect
