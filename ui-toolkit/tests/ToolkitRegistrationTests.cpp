// The toolkit's class list: its count, and the global, nested and generic names scripts and prefabs
// use to find the classes in the game image.

#include <gtest/gtest.h>

#include "platform/managed/Metadata.h"
#include "ui-toolkit/ToolkitRegistration.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace toolkitregistrationtest {

// Looks classes up by their metadata names, as text, so a renamed or unregistered class shows up
// here at run time even though the C++ code still compiles. The body registers nothing itself and
// reads whatever image GetGameImage returns. It checks three things in turn: the size of the class
// list, the presence of the names, and the serializable flag on the types that are stored as data.
TEST(ToolkitRegistrationTest, TheToolkitsClassesAreGlobalClassesOfTheGameImage) {
    // The count catches what the names can't. The loop below looks up 107 names and one more is
    // looked up after it, which is fewer than 112, so some additions or removals would change only
    // this number. Registering another toolkit class means raising it, and adding the new name to
    // the list as well.
    EXPECT_EQ(ToolkitClassCount(), 112u);
    managed::Image* game = managed::GetGameImage();
    // Names follow the managed metadata form. A slash separates a nested type from the type that
    // declares it, so "UIRect/AnchorPoint" is AnchorPoint inside UIRect, and a backtick with a
    // number gives the count of generic parameters, so "BetterList`1" takes one. The same short
    // name can appear under several owners, as VoidDelegate does under UICamera and
    // UIEventListener, so the owner's part has to be kept. These needn't match the C++ spelling.
    for (const char* name : {"BetterList`1",
                             "BetterList`1/CompareFunc",
                             "RealTime",
                             "LiroMath",
                             "LiroTools",
                             "UIRect",
                             "UIRect/AnchorPoint",
                             "UIRect/AnchorUpdate",
                             "UIWidget",
                             "UIWidget/Pivot",
                             "UIWidget/AspectRatioSource",
                             "UIWidget/OnDimensionsChanged",
                             "UIWidget/OnPostFillCallback",
                             "UIWidget/HitCheck",
                             "UIGeometry",
                             "UISnapshotPoint",
                             "UIBasicSprite",
                             "UIBasicSprite/Type",
                             "UIBasicSprite/FillDirection",
                             "UIBasicSprite/AdvancedType",
                             "UIBasicSprite/Flip",
                             "UISpriteData",
                             "UIAtlas",
                             "UIAtlas/Sprite",
                             "UIAtlas/Coordinates",
                             "UISprite",
                             "UISpriteAnimation",
                             "UITexture",
                             "UI2DSprite",
                             "UI2DSpriteAnimation",
                             "UILabel",
                             "UILabel/Effect",
                             "UILabel/Overflow",
                             "UILabel/Crispness",
                             "BMFont",
                             "BMGlyph",
                             "BMSymbol",
                             "UIFont",
                             "LiroText",
                             "LiroText/GlyphInfo",
                             "LiroText/Alignment",
                             "LiroText/SymbolStyle",
                             "UIPanel",
                             "UIPanel/RenderQueue",
                             "UIPanel/OnGeometryUpdated",
                             "UIPanel/OnClippingMoved",
                             "UIDrawCall",
                             "UIDrawCall/Clipping",
                             "UIDrawCall/OnRenderCallback",
                             "UIRoot",
                             "UIRoot/Scaling",
                             "UIRoot/Constraint",
                             "SpringPosition",
                             "SpringPosition/OnFinished",
                             "SpringPanel",
                             "SpringPanel/OnFinished",
                             "AnimatedAlpha",
                             "AnimatedColor",
                             "AnimatedWidget",
                             "UIAnchor",
                             "UIAnchor/Side",
                             "UIStretch",
                             "UIStretch/Style",
                             "UIViewport",
                             "UIOrthoCamera",
                             "UICamera",
                             "UICamera/ControlScheme",
                             "UICamera/ClickNotification",
                             "UICamera/EventType",
                             "UICamera/GetKeyStateFunc",
                             "UICamera/GetAxisFunc",
                             "UICamera/OnScreenResize",
                             "UICamera/OnCustomInput",
                             "UICamera/MoveDelegate",
                             "UICamera/VoidDelegate",
                             "UICamera/BoolDelegate",
                             "UICamera/FloatDelegate",
                             "UICamera/VectorDelegate",
                             "UICamera/ObjectDelegate",
                             "UICamera/KeyCodeDelegate",
                             "UICamera/MouseOrTouch",
                             "UICamera/DepthEntry",
                             "LiroDebug",
                             "UIEventListener",
                             "UIEventListener/VoidDelegate",
                             "UIEventListener/KeyCodeDelegate",
                             "EventDelegate",
                             "EventDelegate/Callback",
                             "EventDelegate/Parameter",
                             "PropertyReference",
                             "PropertyBinding",
                             "PropertyBinding/Direction",
                             "PropertyBinding/UpdateCondition",
                             "UITweener",
                             "UITweener/Method",
                             "UITweener/Style",
                             "TweenAlpha",
                             "TweenColor",
                             "TweenFOV",
                             "TweenHeight",
                             "TweenOrthoSize",
                             "TweenPosition",
                             "TweenRotation",
                             "TweenScale",
                             "TweenTransform",
                             "TweenVolume",
                             "TweenWidth"}) {
        // EXPECT lets the loop go on after a miss, so one run reports every missing class. The
        // name is added to the message because all the failures come from this same line.
        EXPECT_NE(game->FindClass("", name), nullptr) << name;
    }
    managed::Class* anchor = game->FindClass("", "UIRect/AnchorPoint");
    // ASSERT rather than EXPECT, since the next line dereferences the pointer and a null would
    // crash the run instead of failing the test.
    ASSERT_NE(anchor, nullptr);
    // The flags word holds several attributes at once, so the bit is masked out and compared with
    // zero rather than the whole word being compared.
    EXPECT_NE(anchor->GetFlags() & managed::TypeAttr::Serializable, 0u);  // stored with the rects
    // AnimationOrTween is passed as the namespace here, not as a declaring type, so the name has
    // no slash, unlike "UIAnchor/Side" above.
    EXPECT_NE(game->FindClass("AnimationOrTween", "Direction"), nullptr);
    // Stored with the atlases, and with the components that keep callbacks and bindings.
    for (const char* stored :
         {"UISpriteData", "UIAtlas/Sprite", "EventDelegate", "EventDelegate/Parameter", "PropertyReference"}) {
        managed::Class* record = game->FindClass("", stored);
        // Ends the whole test at the first missing class, so the names after it in this list go
        // unchecked until it is found again.
        ASSERT_NE(record, nullptr) << stored;
        // A class without the flag is reported by name and the loop carries on to the next one.
        EXPECT_NE(record->GetFlags() & managed::TypeAttr::Serializable, 0u) << stored;
    }
}

}  // namespace toolkitregistrationtest
