// The world map popup's memory picture on Mesa's ES 3 device, built as the sample builds it (its shader, quad,
// material queue and animator, the popup panel starting its draw calls at 3400): over the popup's dim background
// (blue here) and under a card in the cards' panel (white), a picture whose top half is red and bottom half green.
// The memory view gets the picture through the raw-image loader (held in the resource manager as a loaded image);
// it stays clear until opened, fades in on "Open", dips on "Select" and fades out on closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "game/menus/quest-stage-select/QuestWorldMap.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GamePixelWorld.h"
#include "tools/sample-data/game/WorldMapMemory.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace worldmapmemorypixeltest {
namespace {
using liropixeltest::kWhite;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::QuestStageSelect::QuestWorldMap;

[[maybe_unused]] const bool g_worldMapMemoryWorldAdded = testsupport::AddGamePixelWorld();

const std::vector<int> kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0};

bool Near(const std::vector<int>& a, const std::vector<int>& b, int tolerance = 3) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}
std::string Text(const std::vector<int>& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

class WorldMapMemoryPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // The popup's panel: its draw calls from 3400, the dim background first.
        rootPanel->renderQueue = UIPanel::RenderQueue::StartAt;
        rootPanel->startingRenderQueue = SampleData::kWorldMapPopupRenderQueue;
        Quad(root, 0, 0, 64, 64, Color{0, 0, 1, 1}, 1);
        // A card in the cards' panel, above the popup's.
        auto* cards = scene.Child(root, "Cards")->AddComponent<UIPanel>();
        cards->set_depth(21);
        Quad(cards->get_gameObject(), 0, 0, 8, 8, Color{1, 1, 1, 1}, 1);

        // The memory view, its animator and the picture's quad as the popup prefab holds them.
        GameObject* memory = scene.Child(root, "Memory");
        GameObject* picture = scene.Child(memory, "Picture");
        picture->set_layer(5);
        mesh_ = SampleData::MakeWorldMapMemoryQuad("WorldMapMemory", 48.0f, 24.0f);
        auto* filter = picture->AddComponent<MorvaEngine::MeshFilter>();
        static_cast<Morva::MeshFilter*>(ScriptingWrapperToObject(filter, Morva::MeshFilter::kClassID))->SetMesh(mesh_);
        auto* material = managed::New<MorvaEngine::Material>(shaders.Add(SampleData::WorldMapMemoryShaderText()));
        material->SetColor(MORVA_LITERAL("_Color"), Color{1, 1, 1, 0});
        material->set_renderQueue(SampleData::kWorldMapMemoryRenderQueue);
        scene.TrackObject(material);
        auto* renderer = picture->AddComponent<MorvaEngine::MeshRenderer>();
        renderer->set_material(material);
        controller_ = SampleData::MakeWorldMapMemoryController("Picture", clips_);
        controller_->AwakeAfterLoad(0);  // as the bundle's load does: its clips bound
        auto* animator = memory->AddComponent<MorvaEngine::Animator>();
        animator_ = static_cast<Morva::Animator*>(ScriptingWrapperToObject(animator, Morva::Animator::kClassID));
        ASSERT_NE(animator_, nullptr);
        animator_->SetRuntimeAnimatorController(controller_);
        ASSERT_TRUE(animator_->IsValid());
        view = memory->AddComponent<MemoryView>();
        view->animator = animator;
        view->renderer = renderer;

        // Chapter 1's picture, loaded: the resource manager holds it under its stored name.
        Pellings::ResourceManager::EnsureCreation();
        auto* loaded = managed::New<Pellings::ObjectDefinition>();
        loaded->path = MORVA_LITERAL("WorldMap/Memories/memories_1.pb");
        loaded->lifetime = Pellings::LifeTimeEnum::Never;
        loaded->definition = Texture(1, 2, {Color{0, 1, 0, 1}, Color{1, 0, 0, 1}});
        loaded_ = managed::Handle<Pellings::ObjectDefinition>(loaded);
        Pellings::ResourceManagerImpl::get_Instance()->DB->Add(static_cast<Pellings::IItem*>(loaded));

        card = scene.Child(root, "Card")->AddComponent<QuestWorldMapItemView>();
        card->Model = managed::New<QuestWorldMapItemModel>();
        card->Model->Id = 1;
        card->Model->IsPlayable = true;
    }
    void TearDown() override {
        if (Pellings::ResourceManagerImpl* rmi = Pellings::ResourceManagerImpl::get_Instance(); rmi && loaded_.Get())
            rmi->DB->Remove(static_cast<Pellings::IItem*>(loaded_.Get()));
        loaded_ = {};
        LiroPixelTest::TearDown();
        for (Morva::AnimationClip* clip : clips_) DestroySingleObject(clip);
        if (controller_ != nullptr) DestroySingleObject(controller_);
        if (mesh_ != nullptr) DestroySingleObject(mesh_);
    }
    // Runs the animator for `seconds` in steps of a thirtieth, then draws.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 30.0f) {
            frames.Frame(1.0 / 30.0);
            animator_->Update(1.0f / 30.0f);
        }
        Draw();
        Draw();
    }
    // The picture's upper and lower halves, beside the card in the middle; and outside the picture.
    std::vector<int> Upper() { return At(32 - 16, 32 + 6); }
    std::vector<int> Lower() { return At(32 + 16, 32 - 6); }

    MemoryView* view = nullptr;
    QuestWorldMapItemView* card = nullptr;
    Morva::Animator* animator_ = nullptr;
    AnimatorController* controller_ = nullptr;
    std::vector<Morva::AnimationClip*> clips_;
    Morva::Mesh* mesh_ = nullptr;
    managed::Handle<Pellings::ObjectDefinition> loaded_;
};

TEST_F(WorldMapMemoryPixelTest, ThePictureFadesInBetweenTheBackgroundAndTheCardsAndOutOnClosing) {
    Run(0.5f);
    EXPECT_TRUE(Near(Upper(), kBlue)) << "clear before it opens: " << Text(Upper());
    EXPECT_EQ(At(32, 32), kWhite);

    view->OpenMemory(card);
    EXPECT_EQ(view->mainItemView.Get(), card);
    Run(0.2f);
    const std::vector<int> half = Upper();
    EXPECT_GT(half[0], 40) << "fading in: " << Text(half);
    EXPECT_GT(half[2], 40) << "fading in: " << Text(half);
    Run(0.4f);
    EXPECT_TRUE(Near(Upper(), kRed)) << "the picture's top up: " << Text(Upper());
    EXPECT_TRUE(Near(Lower(), kGreen)) << Text(Lower());
    EXPECT_EQ(At(32, 32), kWhite) << "the card over the picture";
    EXPECT_TRUE(Near(At(32, 2), kBlue)) << "the background outside the picture: " << Text(At(32, 2));

    // "Select" dips the picture once and gives it back.
    view->SelectMemory();
    Run(0.15f);
    const std::vector<int> dip = Upper();
    EXPECT_LT(dip[0], 220) << Text(dip);
    EXPECT_GT(dip[2], 30) << Text(dip);
    Run(0.5f);
    EXPECT_TRUE(Near(Upper(), kRed)) << Text(Upper());

    // Closing another card's picture changes nothing; closing this one fades it out.
    auto* other = scene.Child(root, "Other")->AddComponent<QuestWorldMapItemView>();
    view->CloseMemory(other);
    Run(0.5f);
    EXPECT_TRUE(Near(Upper(), kRed)) << Text(Upper());
    view->CloseMemory(card);
    EXPECT_EQ(view->mainItemView.Get(), nullptr);
    Run(0.6f);
    EXPECT_TRUE(Near(Upper(), kBlue)) << "faded out: " << Text(Upper());
    EXPECT_EQ(At(32, 32), kWhite);
}

// A section opened just now shows its picture through "UnLock", more slowly than "Open"; a coming-soon card's
// picture never opens.
TEST_F(WorldMapMemoryPixelTest, TheUnlockRevealsThePictureSlowlyAndAComingSoonCardNever) {
    card->Model->IsComingSoon = true;
    view->OpenMemory(card);
    Run(0.6f);
    EXPECT_TRUE(Near(Upper(), kBlue)) << Text(Upper());

    view->UnLockMemory(card);
    Run(0.5f);
    const std::vector<int> partly = Upper();
    EXPECT_GT(partly[2], 60) << "still fading in at 0.5 s: " << Text(partly);
    EXPECT_GT(partly[0], 40) << Text(partly);
    Run(0.9f);
    EXPECT_TRUE(Near(Upper(), kRed)) << Text(Upper());
}

}  // namespace
}  // namespace worldmapmemorypixeltest
