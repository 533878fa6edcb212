// Event sounds: which event plays under which trigger (hover and press repeats ignored, a disabled
// button silencing pointer sounds but not enable and disable, selection as hover only under the
// controller scheme), the volume threshold after the global volume, and the volume slider storing
// "Sound".

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/audio/Audio.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIPlaySound.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace playsoundtest {
using MorvaEngine::GameObject;
using Trigger = UIPlaySound::Trigger;
using Scheme = UICamera::ControlScheme;

constexpr float kMarkPitch = 0.25f;
constexpr float kSoundPitch = 1.5f;

class PlaySoundTest : public liroTest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ResetLiroToolsSoundForTests();
        MorvaEngine::PlayerPrefs::DeleteKey(MORVA_LITERAL("Sound"));
        scene.Make("Listener Camera")->AddComponent<MorvaEngine::Camera>();
        native = CreateObject<Morva::AudioClip>();
        clip = static_cast<MorvaEngine::AudioClip*>(GetScriptingWrapper(native));
        source = LiroTools::PlaySound(clip, 1.0f, kMarkPitch);
        ASSERT_NE(source, nullptr);
        UICamera::currentScheme = Scheme::Mouse;
    }
    void TearDown() override {
        DestroySingleObject(native);
        MorvaEngine::PlayerPrefs::DeleteKey(MORVA_LITERAL("Sound"));
        ResetLiroToolsSoundForTests();
        ToolkitTest::TearDown();
    }
    UIPlaySound* Sound(Trigger trigger, bool withButton = false) {
        GameObject* go = scene.Make("Sounding");
        if (withButton) {
            go->AddComponent<MorvaEngine::BoxCollider>();
            go->AddComponent<UIButton>();
        }
        auto* s = go->AddComponent<UIPlaySound>();
        s->audioClip = clip;
        s->trigger = trigger;
        s->pitch = kSoundPitch;
        return s;
    }
    // Every sound goes out through the one kept source, which takes the playing component's pitch.
    bool Plays(const std::function<void()>& events) {
        source->set_pitch(kMarkPitch);
        events();
        return source->get_pitch() == kSoundPitch;
    }

    Morva::AudioClip* native = nullptr;
    MorvaEngine::AudioClip* clip = nullptr;
    MorvaEngine::AudioSource* source = nullptr;
};

TEST_F(PlaySoundTest, EachTriggerPlaysOnItsOwnEventOnly) {
    struct Case {
        const char* name;
        Trigger trigger;
        std::function<void(UIPlaySound*)> before;
        std::function<void(UIPlaySound*)> event;
        bool plays;
    };
    auto none = [](UIPlaySound*) {};
    const Case cases[] = {
        {"click", Trigger::OnClick, none, [](UIPlaySound* s) { s->OnClick(); }, true},
        {"hover under a click trigger", Trigger::OnClick, none, [](UIPlaySound* s) { s->OnHover(true); }, false},
        {"hover in", Trigger::OnMouseOver, none, [](UIPlaySound* s) { s->OnHover(true); }, true},
        {"a second hover in", Trigger::OnMouseOver, [](UIPlaySound* s) { s->OnHover(true); },
         [](UIPlaySound* s) { s->OnHover(true); }, false},
        {"hover out and in again", Trigger::OnMouseOver,
         [](UIPlaySound* s) {
             s->OnHover(true);
             s->OnHover(false);
         },
         [](UIPlaySound* s) { s->OnHover(true); }, true},
        {"hover out", Trigger::OnMouseOut, none, [](UIPlaySound* s) { s->OnHover(false); }, true},
        {"press under a release trigger", Trigger::OnRelease, none, [](UIPlaySound* s) { s->OnPress(true); }, false},
        {"release", Trigger::OnRelease, [](UIPlaySound* s) { s->OnPress(true); },
         [](UIPlaySound* s) { s->OnPress(false); }, true},
        {"press", Trigger::OnPress, none, [](UIPlaySound* s) { s->OnPress(true); }, true},
        {"a second press", Trigger::OnPress, [](UIPlaySound* s) { s->OnPress(true); },
         [](UIPlaySound* s) { s->OnPress(true); }, false},
        {"custom only by Play", Trigger::Custom, [](UIPlaySound* s) { s->OnClick(); },
         [](UIPlaySound* s) { s->Play(); }, true},
        {"select under the mouse scheme", Trigger::OnMouseOver, none, [](UIPlaySound* s) { s->OnSelect(true); }, false},
        {"select under the controller scheme", Trigger::OnMouseOver, none,
         [](UIPlaySound* s) {
             UICamera::currentScheme = Scheme::Controller;
             s->OnSelect(true);
         },
         true},
        {"deselect acts as hover out", Trigger::OnMouseOut, none, [](UIPlaySound* s) { s->OnSelect(false); }, true},
        {"disable", Trigger::OnDisable, none, [](UIPlaySound* s) { s->set_enabled(false); }, true},
    };
    for (const Case& c : cases) {
        UICamera::currentScheme = Scheme::Mouse;
        UIPlaySound* s = Sound(c.trigger);
        c.before(s);
        EXPECT_EQ(Plays([&] { c.event(s); }), c.plays) << c.name;
    }
    UIPlaySound* enabling = Sound(Trigger::OnEnable);
    enabling->set_enabled(false);
    EXPECT_TRUE(Plays([&] { enabling->set_enabled(true); }));
}

TEST_F(PlaySoundTest, ADisabledButtonSilencesPointerSoundsButNotEnableAndDisable) {
    UIPlaySound* click = Sound(Trigger::OnClick, true);
    UIPlaySound* hover = Sound(Trigger::OnMouseOver, true);
    UIPlaySound* press = Sound(Trigger::OnPress, true);
    EXPECT_TRUE(Plays([&] { click->OnClick(); }));  // an enabled button lets it through
    for (UIPlaySound* s : {click, hover, press}) s->GetComponent<UIButton>()->set_isEnabled(false);
    EXPECT_FALSE(Plays([&] { click->OnClick(); }));
    EXPECT_FALSE(Plays([&] { hover->OnHover(true); }));
    EXPECT_FALSE(Plays([&] { press->OnPress(true); }));

    GameObject* go = scene.Make("Disabled Button");
    go->AddComponent<MorvaEngine::BoxCollider>()->set_enabled(false);
    go->AddComponent<UIButton>();
    auto* off = go->AddComponent<UIPlaySound>();
    off->audioClip = clip;
    off->pitch = kSoundPitch;
    off->trigger = Trigger::OnDisable;
    EXPECT_TRUE(Plays([&] { off->set_enabled(false); }));
    off->trigger = Trigger::OnEnable;
    EXPECT_TRUE(Plays([&] { off->set_enabled(true); }));
}

TEST_F(PlaySoundTest, TheProductWithTheGlobalVolumeMustExceedAHundredth) {
    LiroTools::set_soundVolume(0.5f);
    UIPlaySound* s = Sound(Trigger::OnClick);
    s->volume = 0.02f;
    EXPECT_FALSE(Plays([&] { s->OnClick(); }));
    s->volume = 0.03f;
    EXPECT_TRUE(Plays([&] { s->OnClick(); }));
    s->audioClip = nullptr;
    EXPECT_FALSE(Plays([&] { s->OnClick(); }));
}

TEST_F(PlaySoundTest, TheVolumeSliderStartsAtTheGlobalVolumeAndStoresSound) {
    LiroTools::set_soundVolume(0.4f);
    GameObject* go = scene.Make("Volume");
    auto* slider = go->AddComponent<UISlider>();
    go->AddComponent<UISoundVolume>();
    EXPECT_FLOAT_EQ(slider->get_value(), 0.4f);
    frames.Frame();
    slider->set_value(0.7f);
    EXPECT_FLOAT_EQ(LiroTools::get_soundVolume(), 0.7f);
    EXPECT_FLOAT_EQ(MorvaEngine::PlayerPrefs::GetFloat(MORVA_LITERAL("Sound"), 1.0f), 0.7f);
}

}  // namespace playsoundtest
