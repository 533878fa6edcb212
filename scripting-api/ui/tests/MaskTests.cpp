/*
 * Exercises stencil masking of UI images: how nested masks give content a shared, counted stencil
 * material, how a mask changes its own graphic's material, and how it limits raycasts. The fixture
 * registers two shaders, one with stencil properties and one without, and builds a material on
 * each. Tests then assemble small hierarchies from mask objects and content images, ask for
 * materials, and read the results back from the native material and from the StencilMaterial entry
 * list. Content at mask depth n is expected to carry the stencil value 2^n - 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/Image.h"
#include "scripting-api/ui/core/Masking.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"
#include "testsupport/ManagedText.h"

namespace UiMaskTests {
using namespace MorvaEngine::UI;
using UiImage = MorvaEngine::UI::Image;
using MGameObject = MorvaEngine::GameObject;
using MMaterial = MorvaEngine::Material;
using MShader = MorvaEngine::Shader;
using MorvaEngine::Vector2;

// Declares the properties the tests read back, with defaults _StencilComp 8, _Stencil 0 and
// _ColorMask 15. A changed value in a material made from it therefore shows that masking wrote it.
const char* const kStencilShader =
    "Shader \"Test/UIStencil\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _StencilComp (\"Comp\", Float) "
    "= 8 _Stencil (\"Stencil\", Float) = 0 _ColorMask (\"Mask\", Float) = 15 } SubShader { Pass { } } }";
// Has no properties at all, so it drives the paths that log a message about missing ones.
const char* const kPlainUiShader = "Shader \"Test/UIPlain\" { SubShader { Pass { } } }";

using managedtest::S;

// Owns the shader registry, shaders and base materials that each test builds on. Tests create
// their own hierarchies through MaskGo and Content.
class MaskTest : public uilibtest::UiLibraryTest {
  protected:
    void SetUp() override {
        uilibtest::UiLibraryTest::SetUp();
        // A device that is already present is kept. This TearDown does not remove the one
        // installed here, so a later test may find it in place.
        if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
        Tintora::StaticInitialize();
        // The mapper must exist before AddShader runs, because AddShader registers through
        // mapper_.
        mapper_ = CreateObject<ScriptMapper>();
        SetGlobalManagerAt(kScriptMapper, mapper_);
        stencilShader_ = AddShader(kStencilShader);
        plainShader_ = AddShader(kPlainUiShader);
        base_ = managed::New<MMaterial>(static_cast<MShader*>(GetScriptingWrapper(stencilShader_)));
        base_->set_name(S("UI Base"));
        plain_ = managed::New<MMaterial>(static_cast<MShader*>(GetScriptingWrapper(plainShader_)));
        plain_->set_name(S("Plain"));
    }
    void TearDown() override {
        // The materials go before the shaders they were built on, and the mapper's global slot is
        // cleared before the mapper is destroyed, so the slot never points at a dead object.
        MorvaEngine::Object::DestroyImmediate(base_);
        MorvaEngine::Object::DestroyImmediate(plain_);
        uilibtest::UiLibraryTest::TearDown();
        SetGlobalManagerAt(kScriptMapper, nullptr);
        DestroySingleObject(mapper_);
        DestroySingleObject(stencilShader_);
        DestroySingleObject(plainShader_);
    }
    // Registers the new shader in the mapper under its instance ID and name. The script text is
    // set before the name is read.
    Morva::Shader* AddShader(const char* text) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetScriptText(text);
        mapper_->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
        return shader;
    }
    // A mask object (with its own image) under parent.
    MGameObject* MaskGo(const char* name, MGameObject* parent) {
        MGameObject* go = UiGo(name, parent);
        go->AddComponent<MorvaEngine::CanvasRenderer>();
        go->AddComponent<UiImage>()->set_material(base_);
        go->AddComponent<Mask>();
        return go;
    }
    UiImage* Content(const char* name, MGameObject* parent) {
        MGameObject* go = UiGo(name, parent);
        go->AddComponent<MorvaEngine::CanvasRenderer>();
        UiImage* image = go->AddComponent<UiImage>();
        image->set_material(base_);
        return image;
    }
    // Finds the entry by comparing addresses, without dereferencing custom, so a test can still
    // pass a material whose copy has been released. Returns null when no entry holds it.
    static StencilMaterial::MatEntry* EntryFor(MMaterial* custom) {
        managed::List<StencilMaterial::MatEntry*>* entries = StencilMaterial::get_entries();
        for (int32_t i = 0; i < entries->Count(); ++i) {
            if ((*entries)[i]->customMat == custom) return (*entries)[i];
        }
        return nullptr;
    }
    // Reads from the native material behind the managed wrapper, so the check sees the value that
    // was really stored.
    static float FloatOf(MMaterial* m, const char* name) {
        return ScriptingObjectToMaterialOrThrow(m).GetFloat(MShader::PropertyToID(S(name)));
    }
    static float StencilOf(MMaterial* m) { return FloatOf(m, "_Stencil"); }

    ScriptMapper* mapper_ = nullptr;
    Morva::Shader* stencilShader_ = nullptr;
    Morva::Shader* plainShader_ = nullptr;
    MMaterial* base_ = nullptr;
    MMaterial* plain_ = nullptr;
};

TEST_F(MaskTest, StencilMaterialsAreSharedPerDepthAndCounted) {
    MGameObject* outer = MaskGo("outer", nullptr);
    UiImage* a = Content("a", outer);
    UiImage* b = Content("b", outer);
    MMaterial* ma = a->get_material();
    ASSERT_NE(ma, base_);
    EXPECT_EQ(b->get_material(), ma);
    EXPECT_EQ(StencilOf(ma), 1);
    EXPECT_EQ(FloatOf(ma, "_StencilComp"), 3);
    EXPECT_EQ(ma->get_name()->ToUTF8(), "Stencil 1 (UI Base)");
    EXPECT_EQ(ma->get_hideFlags(), MorvaEngine::HideFlags::HideAndDontSave);
    ASSERT_NE(EntryFor(ma), nullptr);
    // One hold each for a and b, which share a base material and a depth.
    EXPECT_EQ(EntryFor(ma)->count, 2);

    MGameObject* inner = MaskGo("inner", outer);
    UiImage* c = Content("c", inner);
    UiImage* d = Content("d", inner);
    MMaterial* mc = c->get_material();
    EXPECT_EQ(d->get_material(), mc);
    // Two enabled masks above give depth 2, and 2^2 - 1 = 3.
    EXPECT_EQ(StencilOf(mc), 3);

    // Each release gives one hold back; the last destroys the copy and drops the entry.
    b->SetMaterialDirty();
    EXPECT_EQ(EntryFor(ma)->count, 1);
    a->set_enabled(false);
    EXPECT_EQ(EntryFor(ma), nullptr);  // and its copy is destroyed (at the end of the frame in a player)
    StencilMaterial::Remove(plain_);   // unknown: ignored
    EXPECT_EQ(StencilMaterial::Add(base_, 0), nullptr);
    EXPECT_EQ(StencilMaterial::Add(nullptr, 1), nullptr);
}

// Covers the ways an image ends up with its base material although a mask is on its object or
// above it.
TEST_F(MaskTest, DisabledMasksMaskableOffAndOwnObjectMasksDoNotCount) {
    MGameObject* maskGo = MaskGo("mask", nullptr);
    UiImage* content = Content("content", maskGo);
    maskGo->GetComponent<Mask>()->set_enabled(false);
    // Recalculates the content's stencil state explicitly; the re-enable further down relies on
    // the mask's own notification instead.
    content->ParentMaskStateChanged();
    EXPECT_EQ(content->get_material(), base_);  // included, but at depth 0: no stencil material
    EXPECT_TRUE(content->m_IncludeForMasking);
    EXPECT_EQ(content->m_StencilValue, 0);

    maskGo->GetComponent<Mask>()->set_enabled(true);
    EXPECT_NE(content->get_material(), base_);  // the mask told its children
    content->set_maskable(false);
    content->ParentMaskStateChanged();
    EXPECT_EQ(content->get_material(), base_);

    // The mask's own image is not under its own mask.
    UiImage* own = maskGo->GetComponent<UiImage>();
    own->ParentMaskStateChanged();
    EXPECT_EQ(own->get_material(), base_);
    EXPECT_EQ(own->m_StencilValue, 0);
}

TEST_F(MaskTest, MaskGraphicWritesColourOnlyWhenShownAndWarnsWithoutProperties) {
    MGameObject* maskGo = MaskGo("mask", nullptr);
    Mask* mask = maskGo->GetComponent<Mask>();
    MMaterial* shown = mask->GetModifiedMaterial(base_);
    // The name has two spaces before the parenthesis, and the comparison is exact.
    EXPECT_EQ(shown->get_name()->ToUTF8(), "Mask  (UI Base)");
    EXPECT_EQ(FloatOf(shown, "_ColorMask"), 15);
    mask->set_showMaskGraphic(false);
    MMaterial* hidden = mask->GetModifiedMaterial(base_);
    EXPECT_EQ(FloatOf(hidden, "_ColorMask"), 0);
    EXPECT_NE(hidden, shown);  // a fresh copy per rebuild, the previous one destroyed

    // A material without _ColorMask is still copied, with one logged message.
    // StencilMaterial::Add, by contrast, returns null for it.
    MMaterial* copy = mask->GetModifiedMaterial(plain_);
    EXPECT_NE(copy, plain_);
    EXPECT_EQ(CountLogs("doesn't have color mask"), 1);
    EXPECT_EQ(StencilMaterial::Add(plain_, 1), nullptr);
    EXPECT_EQ(CountLogs("Material Plain doesn't have stencil properties"), 1);

    mask->set_enabled(false);
    // A disabled mask hands back the very material it was given, not a copy.
    EXPECT_EQ(mask->GetModifiedMaterial(base_), base_);
    EXPECT_FALSE(mask->MaskEnabled());
}

TEST_F(MaskTest, TheMaskFlagsItsRendererAndRejectsRaycastsOutsideItsRectangle) {
    MGameObject* maskGo = MaskGo("mask", nullptr);
    auto* rect = static_cast<MorvaEngine::RectTransform*>(maskGo->get_transform());
    rect->set_pivot(Vector2{0, 0});
    rect->set_sizeDelta(Vector2{100, 50});
    Mask* mask = maskGo->GetComponent<Mask>();
    // The mask flag is read from the native renderer, found through the managed component's
    // instance ID.
    auto* renderer = static_cast<UI::CanvasRenderer*>(
        FindObjectFromInstanceID(maskGo->GetComponent<MorvaEngine::CanvasRenderer>()->GetInstanceID()));
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->GetIsMask());
    mask->set_enabled(false);
    EXPECT_FALSE(renderer->GetIsMask());
    mask->set_enabled(true);
    EXPECT_TRUE(renderer->GetIsMask());

    // Content reaching past the mask is hit only where the mask's rectangle is (screen = world here).
    UiImage* content = Content("content", maskGo);
    auto* contentRect = static_cast<MorvaEngine::RectTransform*>(content->get_transform());
    contentRect->set_pivot(Vector2{0, 0});
    contentRect->set_sizeDelta(Vector2{300, 50});
    const struct {
        Vector2 point;
        // With both pivots at (0, 0), the mask spans 100 by 50 and the content 300 by 50. Only
        // (150, 25) lies inside the content but outside the mask, so it alone proves that the mask
        // filters the content's raycast; the last two points miss both rectangles.
        bool inMask;
    } points[] = {{{10, 25}, true}, {{99, 49}, true}, {{150, 25}, false}, {{-1, 25}, false}, {{10, 60}, false}};
    for (const auto& p : points) {
        EXPECT_EQ(mask->IsRaycastLocationValid(p.point, nullptr), p.inMask) << p.point.x << ", " << p.point.y;
        EXPECT_EQ(content->Raycast(p.point, nullptr), p.inMask) << p.point.x << ", " << p.point.y;
    }
    // Every filter up the hierarchy is asked, a disabled mask's too.
    mask->set_enabled(false);
    EXPECT_FALSE(content->Raycast(Vector2{150, 25}, nullptr));
}

// Reparenting alone must trigger the recalculation, as no test step here calls
// ParentMaskStateChanged.
TEST_F(MaskTest, MovingAGraphicInOrOutOfAMaskRecalculatesItsStencil) {
    MGameObject* maskGo = MaskGo("mask", nullptr);
    MGameObject* outside = UiGo("outside", nullptr);
    UiImage* content = Content("content", maskGo);
    MMaterial* masked = content->get_material();
    EXPECT_EQ(StencilOf(masked), 1);
    content->get_transform()->SetParent(outside->get_transform(), false);
    EXPECT_EQ(content->get_material(), base_);
    EXPECT_FALSE(content->m_IncludeForMasking);
    // Content was the sole holder, so leaving the mask drops the entry. The inner mask is created
    // after this check, which keeps its own image from taking a hold on the same depth.
    EXPECT_EQ(EntryFor(masked), nullptr) << "the stencil copy was given back";
    MGameObject* inner = MaskGo("inner", maskGo);
    content->get_transform()->SetParent(inner->get_transform(), false);
    EXPECT_EQ(StencilOf(content->get_material()), 3);
    EXPECT_EQ(content->m_StencilValue, 2);
}

TEST_F(MaskTest, DepthIsClampedAtEightLevels) {
    MGameObject* parent = nullptr;
    // Each new mask becomes the parent of the next, and the first has none. Unclamped, ten levels
    // would give 2^10 - 1 = 1023; eight give 255.
    for (int i = 0; i < 10; ++i) parent = MaskGo("level", parent);
    UiImage* deep = Content("deep", parent);
    EXPECT_EQ(StencilOf(deep->get_material()), 255);
}

}  // namespace UiMaskTests
