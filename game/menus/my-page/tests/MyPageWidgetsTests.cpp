// The home page's small components: name plate stars and label, cloud drift and wrap, the mission button's
// shake switched by state, the background cycler, and the particle widget's materials, render queue and
// invisible quad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "game/common/I18n.h"
#include "game/menus/my-page/MyPageWidgets.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Object.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace mypagetest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Material;
using MorvaEngine::Vector3;
using Vantor::Menus::MyPage::ButtonChangeBackground;
using Vantor::Menus::MyPage::CloudView;
using Vantor::Menus::MyPage::NamePlateView;
using Vantor::Menus::MyPage::Vibrator;

// Fixture for hand-built widgets. The helpers wire a component's fields directly, as no prefab is
// loaded here, and shaders made for a test are remembered in kept_ so that TearDown can remove
// them.
class MyPageWidgetsTest : public gametest::GameWorldTest {
  protected:
    // The shaders go before the base class takes the world down. kept_ holds instance ids, not
    // pointers, so a shader that is already gone is looked up, not found and skipped.
    void TearDown() override {
        for (int32_t id : kept_)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroySingleObject(object);
        kept_.clear();
        gametest::GameWorldTest::TearDown();
    }
    // A plain shader for the particle's materials.
    MorvaEngine::Shader* TestShader() {
        // The shader is made as an engine object and handed out through its scripting wrapper,
        // because Material's constructor takes the wrapper type. Its id is noted at once so that a
        // failing test still cleans up.
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetScriptText("Shader \"Test/Particle\" { SubShader { Pass { } } }");
        kept_.push_back(shader->GetInstanceID());
        return static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader));
    }
    std::vector<int32_t> kept_;
    GameObject* Make(const char* name) { return managed::New<GameObject>(S(name)); }
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = Make(name);
        go->get_transform()->set_parent(parent->get_transform());
        return go;
    }
    // Builds a plate with its two labels and a rarity node holding the given number of star
    // children. Neither SetRarity nor Initialize has run on the result, so each test starts from
    // an untouched plate.
    NamePlateView* Plate(int stars) {
        GameObject* go = Make("NamePlate");
        auto* plate = go->AddComponent<NamePlateView>();
        plate->name = Child(go, "name")->AddComponent<UILabel>();
        plate->level = Child(go, "level")->AddComponent<UILabel>();
        plate->rarity = Child(go, "rarity");
        for (int i = 0; i < stars; ++i) Child(plate->rarity.Get(), "star");
        return plate;
    }
    // Reads the stars in child order, so index 0 is the first star. activeSelf is a star's own
    // flag, which an inactive parent would not change.
    static std::vector<bool> Shown(NamePlateView* plate) {
        std::vector<bool> shown;
        MorvaEngine::Transform* stars = plate->rarity->get_transform();
        for (int32_t i = 0; i < stars->get_childCount(); ++i)
            shown.push_back(stars->GetChild(i)->get_gameObject()->get_activeSelf());
        return shown;
    }
};

TEST_F(MyPageWidgetsTest, TheRarityShowsTheFirstStarsAndNudgesTheLevelLabel) {
    struct Case {
        int rarity;
        std::vector<bool> shown;
    };
    // The last case goes past the five stars of the plate: a rarity of 7 lights all five and must
    // not reach for a sixth child.
    const Case cases[] = {
        {0, {false, false, false, false, false}},
        {3, {true, true, true, false, false}},
        {5, {true, true, true, true, true}},
        {7, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rarity);
        // Each case gets its own plate, because SetRarity moves the label relative to where it
        // stands and a shared plate would add the moves up.
        NamePlateView* plate = Plate(5);
        plate->level->get_transform()->set_localPosition(Vector3{4.0f, 10.0f, 0.0f});
        plate->SetRarity(c.rarity);
        EXPECT_EQ(Shown(plate), c.shown);
        // The label drops by 2 from its set height, 10 to 8, whatever the rarity, even 0; x and z
        // keep their values.
        EXPECT_EQ(plate->level->get_transform()->get_localPosition(), (Vector3{4.0f, 8.0f, 0.0f}));
    }
}

TEST_F(MyPageWidgetsTest, APlateTakesTheCharactersLevelAndSitsAboveItsParent) {
    NamePlateView* plate = Plate(5);
    auto* character = managed::New<Vantor::Model::CharacterModel>();
    character->set_Name(S("Ren"));
    character->set_Level(12);
    character->set_Rarity(4);
    GameObject* stand = Make("Stand");
    // The parent's scale of 2 makes the last check count: an attachment that kept the plate's
    // world scale would leave a local scale of 0.5, not 1.
    stand->get_transform()->set_localScale(Vector3{2.0f, 2.0f, 2.0f});
    plate->Initialize(stand->get_transform(), character);
    EXPECT_EQ(U(plate->level->get_text()), "Lv.12");
    EXPECT_EQ(U(plate->name->get_text()), U(Vantor::I18n::GetMessage(S("Ren"), nullptr)));  // a message key
    // Initialize passes the rarity on to the stars: 4 lights the first four of five.
    EXPECT_EQ(Shown(plate), (std::vector<bool>{true, true, true, true, false}));
    MorvaEngine::Transform* t = plate->get_transform();
    EXPECT_EQ(t->get_parent(), stand->get_transform());
    EXPECT_EQ(t->get_localPosition(), (Vector3{0.0f, 250.0f, 0.0f}));
    EXPECT_EQ(t->get_localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
}

TEST_F(MyPageWidgetsTest, CloudsDriftByTheirScaleAndReenterFromTheRight) {
    GameObject* go = Make("Cloud_01");
    go->get_transform()->set_localScale(Vector3{1.8f, 1.8f, 1.0f});
    auto* cloud = go->AddComponent<CloudView>();
    // Start works out the speed from the cloud's scale, so the test's own speed has to be set
    // after this frame or it would be overwritten.
    Frame();  // Start
    EXPECT_NEAR(cloud->speed, 38.88f, 1e-4f);
    cloud->screenWidth = 960;
    // At 60 units a second one unit a frame means frames of 1/60 s, which the expected positions
    // below rely on.
    cloud->speed = 60.0f;  // one unit a frame
    go->get_transform()->set_localPosition(Vector3{-958.0f, 5.0f, 0.0f});
    Frame();
    // One step from -958 gives -959, still inside the bound of -960, so there is no wrap yet.
    EXPECT_NEAR(go->get_transform()->get_localPosition().x, -959.0f, 1e-3f);
    Frame();  // at -960: the wrap bound itself
    // The bound is inclusive: reaching -960 already wraps, and adding twice the width gives -960 +
    // 1920 = 960.
    EXPECT_NEAR(go->get_transform()->get_localPosition().x, 960.0f, 1e-3f);
    go->get_transform()->set_localPosition(Vector3{-960.0f, 5.0f, 0.0f});
    Frame();  // -961 = -width - 1
    // The overshoot is kept instead of snapping to the right edge: -961 + 1920 = 959. The height
    // stays as it was.
    EXPECT_NEAR(go->get_transform()->get_localPosition().x, 959.0f, 1e-3f);
    EXPECT_EQ(go->get_transform()->get_localPosition().y, 5.0f);
}

TEST_F(MyPageWidgetsTest, TheVibratorShakesOnceWhateverHowOftenItIsSwitchedOn) {
    GameObject* button = Make("MissionButton");
    auto* vibrator = button->AddComponent<Vibrator>();
    EXPECT_FALSE(vibrator->get_IsEnabled());
    vibrator->set_IsEnabled(true);
    vibrator->set_IsEnabled(true);
    // The second switch-on finds the state unchanged and starts nothing, so a single tween runs on
    // the button.
    EXPECT_EQ(TweenKit::Tween::Count(button), 1);
    // The 2 s pause, then the shake turns the button.
    Frames(150);
    EXPECT_EQ(TweenKit::Tween::Count(button), 1);
    // 150 frames are 2.5 s, so this switches off in the middle of a shake. Removing the tween is
    // not enough: the button must also be set straight, or it would stay at the angle it had
    // reached.
    vibrator->set_IsEnabled(false);
    EXPECT_EQ(TweenKit::Tween::Count(button), 0);
    EXPECT_EQ(button->get_transform()->get_localEulerAngles(), (Vector3{0.0f, 0.0f, 0.0f}));
    vibrator->set_IsEnabled(false);  // unchanged: nothing
    vibrator->set_IsEnabled(true);
    EXPECT_EQ(TweenKit::Tween::Count(button), 1);
}

TEST_F(MyPageWidgetsTest, TheShakeTurnsTheButtonAfterItsPauseAndStraightensItAfterEachRound) {
    GameObject* button = Make("MissionButton");
    auto* vibrator = button->AddComponent<Vibrator>();
    vibrator->set_IsEnabled(true);
    // 110 frames are about 1.83 s, short of the 2 s pause.
    Frames(110);  // within the pause
    EXPECT_EQ(button->get_transform()->get_localEulerAngles(), (Vector3{0.0f, 0.0f, 0.0f}));
    bool turned = false;
    // These frames run from about 1.85 s to 2.67 s. One turned frame is enough, since a shake
    // swings through the straight position and a single sample could land on it.
    for (int i = 0; i < 50; ++i) {
        Frame();
        turned = turned || button->get_transform()->get_localEulerAngles().z != 0.0f;
    }
    EXPECT_TRUE(turned);
    // 190 frames in all, about 3.17 s. The tween still counts as one because the same tween
    // repeats, pause included.
    Frames(30);  // past 3 s: the round ended and the next pause began
    EXPECT_EQ(button->get_transform()->get_localEulerAngles(), (Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(TweenKit::Tween::Count(button), 1);
}

TEST_F(MyPageWidgetsTest, TheBackgroundCyclerShowsOneBackgroundAtATimeAndWraps) {
    auto* cycler = Make("Changer")->AddComponent<ButtonChangeBackground>();
    cycler->Backgrounds = managed::New<managed::List<GameObject*>>();
    for (const char* name : {"bg0", "bg1", "bg2"}) cycler->Backgrounds->Add(Make(name));
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        cycler->ChangeBackground();
        order.push_back(cycler->currentBackgroundIndex);
        // All three backgrounds are checked after each call, so one left on from an earlier step
        // fails the test as surely as a wrong index.
        for (int32_t b = 0; b < 3; ++b)
            EXPECT_EQ(cycler->Backgrounds->get_Item(b)->get_activeSelf(), b == cycler->currentBackgroundIndex);
    }
    // Four calls over three backgrounds: the index moves on before it is shown, so the first call
    // gives 1, and 2 is followed by 0.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(MyPageWidgetsTest, CheckMaterialWantsAtLeastOneMaterialAndNoneMissing) {
    MorvaEngine::Shader* shader = TestShader();
    // The materials below are built on this shader, so the test stops here if it could not be
    // made.
    ASSERT_TRUE(managed::IsAlive(shader));
    auto* one = managed::Array<Material*>::New(1);
    (*one)[0] = managed::New<Material>(shader);
    // Slot 1 is never filled and stays null, which makes the array long enough but incomplete.
    auto* gap = managed::Array<Material*>::New(2);
    (*gap)[0] = (*one)[0];
    EXPECT_TRUE(UIWidgetParticle::CheckMaterial(one));
    EXPECT_FALSE(UIWidgetParticle::CheckMaterial(nullptr));
    EXPECT_FALSE(UIWidgetParticle::CheckMaterial(managed::Array<Material*>::New(0)));
    EXPECT_FALSE(UIWidgetParticle::CheckMaterial(gap));
}

TEST_F(MyPageWidgetsTest, AParticleWidgetWithoutRendererHasNoMaterialAndItsSettersRefuse) {
    auto* widget = Make("Particle")->AddComponent<UIWidgetParticle>();
    // Empties the log, so that its first entry below comes from the getters and not from setting
    // up the widget.
    TakeEngineLog();
    EXPECT_EQ(widget->get_material(), nullptr);
    EXPECT_EQ(widget->get_shader(), nullptr);
    const std::vector<std::string> log = TakeEngineLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("Renderer or Material is not found."), std::string::npos);
    // The setters throw rather than ignore the call, and they do so even for null, so the refusal
    // does not depend on the argument.
    System::Exception* error = managed::CatchManaged([&] { widget->set_material(nullptr); });
    ASSERT_TRUE(managed::Is<System::NotImplementedException>(error));
    EXPECT_EQ(U(error->get_Message()), "UIWidgetParticle has no material setter");
    error = managed::CatchManaged([&] { widget->set_shader(nullptr); });
    ASSERT_TRUE(managed::Is<System::NotImplementedException>(error));
    EXPECT_EQ(U(error->get_Message()), "UIWidgetParticle has no shader setter");
}

TEST_F(MyPageWidgetsTest, CopyModeGivesTheRendererPrivateCopiesAndSharedModeTheSharedOnes) {
    MorvaEngine::Shader* shader = TestShader();
    ASSERT_TRUE(managed::IsAlive(shader));
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared);
        GameObject* go = Make("Particle");
        auto* renderer = go->AddComponent<MorvaEngine::MeshRenderer>();
        auto* materials = managed::Array<Material*>::New(2);
        for (int i = 0; i < 2; ++i) {
            (*materials)[i] = managed::New<Material>(shader);
            (*materials)[i]->set_name(S(i == 0 ? "Spark" : "Glow"));
        }
        renderer->set_sharedMaterials(materials);
        auto* widget = go->AddComponent<UIWidgetParticle>();
        // The mode has to be chosen before the first get_material, which is when the copies are
        // made and stored in mMats.
        widget->allowSharedMaterial = shared;
        Material* material = widget->get_material();
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(widget->get_shader(), shader);
        if (shared) {
            EXPECT_EQ(material, (*materials)[0]);
            // In shared mode no copies are made, so mMats stays null and there is nothing for the
            // widget to destroy.
            EXPECT_EQ(widget->mMats.Get(), nullptr);
            continue;
        }
        EXPECT_NE(material, (*materials)[0]);
        EXPECT_EQ(U(material->get_name()), "Spark (Copy)");
        EXPECT_EQ(U((*widget->mMats)[1]->get_name()), "Glow (Copy)");
        EXPECT_EQ(widget->get_material(), material);  // copied once
        Material* copy = material;
        // Destroys the object at once instead of at the end of the frame, so the next line can
        // already see what became of the copies.
        MorvaEngine::Object::DestroyImmediate(go);
        EXPECT_FALSE(managed::IsAlive(copy));  // the copies go with the widget
    }
}

TEST_F(MyPageWidgetsTest, TheRendererTakesTheRenderQueueOfTheWidgetsDrawCall) {
    MorvaEngine::Shader* shader = TestShader();
    GameObject* root = Make("Panel");
    // The widget gets its draw call from a panel above it, so the particle has to be a child of
    // one.
    root->AddComponent<UIPanel>();
    GameObject* go = Child(root, "Particle");
    auto* renderer = go->AddComponent<MorvaEngine::MeshRenderer>();
    auto* materials = managed::Array<Material*>::New(1);
    (*materials)[0] = managed::New<Material>(shader);
    renderer->set_sharedMaterials(materials);
    auto* widget = go->AddComponent<UIWidgetParticle>();
    // -1 stands until a draw call has handed over its queue.
    EXPECT_EQ(widget->renderQueue, -1);
    // The panel needs frames to build the draw call, and the widget to take over its queue.
    Frames(3);
    ASSERT_TRUE(widget->drawCall);
    const int32_t queue = widget->drawCall->get_finalRenderQueue();
    EXPECT_EQ(widget->renderQueue, queue);
    // allowSharedMaterial is left at its default, which copies, so the queue is written to the
    // widget's own material.
    EXPECT_EQ((*widget->mMats)[0]->get_renderQueue(), queue);
    EXPECT_NE((*materials)[0]->get_renderQueue(), queue);  // the shared material is left alone
}

TEST_F(MyPageWidgetsTest, TheParticleWidgetsQuadIsFarAwayInItsColour) {
    auto* widget = Make("Particle")->AddComponent<UIWidgetParticle>();
    widget->set_color(MorvaEngine::Color{1.0f, 0.5f, 0.0f, 1.0f});
    auto* verts = managed::New<BetterList<MorvaEngine::Vector3>>();
    auto* uvs = managed::New<BetterList<MorvaEngine::Vector2>>();
    auto* cols = managed::New<BetterList<MorvaEngine::Color32>>();
    // OnFill is called directly with empty lists; no panel is needed to see the geometry.
    widget->OnFill(verts, uvs, cols);
    ASSERT_EQ(verts->size, 4);
    ASSERT_EQ(uvs->size, 4);
    ASSERT_EQ(cols->size, 4);
    const MorvaEngine::Vector2 expectedUvs[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        // The four corners coincide, so the quad has no area and draws nothing, yet the widget
        // still supplies the vertices a draw call is built from.
        EXPECT_EQ((*verts)[i], (Vector3{10000.0f, 10000.0f, 0.0f}));
        EXPECT_EQ((*uvs)[i], expectedUvs[i]);
        EXPECT_EQ((*cols)[i].r, 255);
        // 0.5 * 255 is 127.5, and the fraction is cut off rather than rounded up to 128.
        EXPECT_EQ((*cols)[i].g, 127);
        EXPECT_EQ((*cols)[i].b, 0);
    }
}

}  // namespace
}  // namespace mypagetest
