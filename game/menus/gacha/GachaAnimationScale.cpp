/*
 * Turns screen and widget sizes into the scales that fit the gacha pictures to the device, and
 * gives a tool for trying a picture scale by hand. AutoScaleWidget publishes itself in Awake and
 * measures its sides in Start. AutoScale borrows the widget from that published instance and
 * writes its own transform's scale once. CharacterScaleController keeps one scale value; its
 * buttons change the value and then push it to the label and to three textures found by path.
 */
#include "game/menus/gacha/GachaAnimationScale.h"

#include <algorithm>
#include <cmath>

#include "framework/core/logging/Logger.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/model/GachaModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Menus::Gacha {

using MorvaEngine::Vector3;
using System::String;

// A texture taller than 640 counts as 640, a shorter one keeps its own height. With measuredHeight
// 720, textureHeight 1024 and imageScale 50, h is 640, base is 1.125 and the result is about
// 0.5625. textureHeight must be above zero, because it becomes the divisor.
float CharacterImageScale(int32_t measuredHeight, int32_t textureHeight, int32_t imageScale, ScaleOrder order) {
    const float h = static_cast<float>(std::min(640, textureHeight));
    const float base = static_cast<float>(measuredHeight) / h;
    // Evaluated left to right, so the product with the whole percentage is rounded before 0.01f is
    // applied. Folding the two returns into one would remove the difference the caller selects
    // with order.
    if (order == ScaleOrder::PercentLast) return base * static_cast<float>(imageScale) * 0.01f;
    const float percent = static_cast<float>(imageScale) * 0.01f;
    return base * percent;
}

// --- screen measure ---

managed::StaticRoot<AutoScaleWidget> AutoScaleWidget::Instance{managed::StaticImage::Game};

// Reads the height stored by Start, so a live instance that has not measured yet gives 0 and not
// the design height. The fallback is for a missing or destroyed instance.
int32_t AutoScaleWidget::MeasuredHeight() {
    if (AutoScaleWidget* instance = Instance.Get(); managed::IsAlive(instance)) return instance->height_;
    // The flag is static and is not reset, so repeated calls without an instance log a single
    // line.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Pinwale::Logger::Get<AutoScaleWidget>()->Warn(MORVA_LITERAL("no screen measure: the design height is used"));
    }
    return 640;
}

void AutoScaleWidget::Awake() {
    // Published in Awake rather than in Start, so that AutoScale::Start can find it. A later
    // instance replaces an earlier one.
    Instance = this;
    widget = GetComponent<UIWidget>();
}

void AutoScaleWidget::Start() {
    if (!widget) return;
    UIRect* parent = widget->get_parent();
    MorvaEngine::Transform* relative = parent != nullptr ? parent->get_cachedTransform() : nullptr;
    // The sides are taken relative to the parent's transform, or with a null transform when the
    // widget has no parent.
    auto* sides = widget->GetSides(relative);
    // Leaving here keeps width_ and height_ at 0.
    if (sides == nullptr || sides->Length() < 4) return;
    const Vector3 left = (*sides)[0], top = (*sides)[1], right = (*sides)[2], bottom = (*sides)[3];
    // Adding the distances from the origin gives the full span while the origin lies between the
    // two sides: left.x -640 and right.x 640 give 1280. The cast drops any fraction.
    width_ = static_cast<int32_t>(std::fabs(left.x) + std::fabs(right.x));
    height_ = static_cast<int32_t>(std::fabs(top.y) + std::fabs(bottom.y));
}

// --- auto scale ---

float AutoScale::GetScaleSize() {
    // Without a widget the ratio is neutral, so Start leaves the object at scale 1.
    if (!widget) return 1.0f;
    switch (adjustType) {
        case AdjustType::Height:
            // Both operands are converted first, because integer division would lose the fraction:
            // 720 over 640 gives 1.125, not 1. The design size must not be zero.
            return static_cast<float>(widget->get_height()) / static_cast<float>(constantHeight);
        case AdjustType::Width:
            return static_cast<float>(widget->get_width()) / static_cast<float>(constantWidth);
        default:
            return 1.0f;
    }
}

void AutoScale::Start() {
    // The published instance's widget takes precedence over the one set in the field, which stays
    // in use when there is no live instance. The ratio comes from the widget's own size, so it
    // does not depend on AutoScaleWidget::Start having run.
    if (AutoScaleWidget* instance = AutoScaleWidget::get_Instance(); managed::IsAlive(instance))
        widget = instance->GetComponent<UIWidget>();
    const float r = GetScaleSize();
    Vector3 scale{1.0f, 1.0f, 1.0f};
    // The uniform case applies the one ratio to all axes and keeps proportions. Otherwise just the
    // axis named by adjustType changes: a width of 1440 over 1280 gives {1.125, 1, 1}.
    if (isWidthHeightScale) {
        scale = {r, r, r};
    } else if (adjustType == AdjustType::Width) {
        scale = {r, 1.0f, 1.0f};
    } else if (adjustType == AdjustType::Height) {
        scale = {1.0f, r, 1.0f};
    }
    get_transform()->set_localScale(scale);
}

// --- character scale tool ---

void CharacterScaleController::Start() {
    gachaDrawInfo = CreateTestData(3);
    // Start overwrites whatever values the two fields held before, and must set them before the
    // refresh below reads scaleSize.
    scaleSize = 1.0f;
    diffrentSize = 0.02f;
    ReflectionScaleSize();
}

void CharacterScaleController::OnClickPlus() {
    scaleSize += diffrentSize;
    ReflectionScaleSize();
}

void CharacterScaleController::OnClickMinus() {
    scaleSize -= diffrentSize;
    ReflectionScaleSize();
}

// Looks the path up again on each call, so it follows changes in the hierarchy. Callers must
// accept null, which stands for a missing anchor or a missing child.
UITexture* CharacterScaleController::TextureAt(String* path) {
    if (!anchorBottom) return nullptr;
    MorvaEngine::Transform* child = anchorBottom->get_transform()->Find(path);
    return child != nullptr ? child->GetComponent<UITexture>() : nullptr;
}

void CharacterScaleController::ReflectionScaleSize() {
    DisplayScaleSize();
    for (const char* path : {TexturePath1, TexturePath2, TexturePath3})
        if (UITexture* texture = TextureAt(String::New(path)))
            texture->get_transform()->set_localScale({scaleSize, scaleSize, scaleSize});
}

void CharacterScaleController::DisplayScaleSize() {
    if (label) label->set_text(managed::corlib::ObjectToString(managed::Box(scaleSize), nullptr));
}

void CharacterScaleController::ChangeTexture(MorvaEngine::Texture* texture) {
    for (const char* path : {TexturePath1, TexturePath2, TexturePath3})
        SetTextureAndHeightWidth(texture, String::New(path));
}

void CharacterScaleController::SetTextureAndHeightWidth(MorvaEngine::Texture* texture, String* path) {
    UITexture* widget = TextureAt(path);
    if (widget == nullptr) return;
    widget->set_mainTexture(texture);
    // Without a live texture there is no size to copy, so the widget keeps its former width and
    // height.
    if (managed::IsAlive(texture)) {
        widget->set_width(texture->get_width());
        widget->set_height(texture->get_height());
    }
    // The widget has the texture's own size and the transform carries the scale: a 500 x 1000
    // texture at scaleSize 1.02 stays 500 x 1000 in the widget and appears as about 510 x 1020.
    widget->get_transform()->set_localScale({scaleSize, scaleSize, scaleSize});
}

void CharacterScaleController::OnClick() {
    using Vantor::Common::SceneManager;
    using Vantor::Common::Scenes;
    auto* parameter = managed::New<Model::SceneParameter>(Scenes::CharacterGet);
    // Passes the single object made in Start under DrawnGachaInfo, a different key from the
    // DrawnGachaInfos array that the animation screen reads.
    parameter->Set<System::Object*>(Model::GachaDrawInfo::DrawnGachaInfo, gachaDrawInfo.Get());
    SceneManager::get_Instance()->NextScene(Scenes::CharacterGet, parameter, nullptr, true);
}

Model::GachaDrawInfo* CharacterScaleController::CreateTestData(int32_t rarity) {
    auto* info = managed::New<Model::GachaDrawInfo>();
    info->set_GachaId(1);
    info->set_ContentId(100303);
    info->set_Rarity(rarity);
    info->set_Name(MORVA_LITERAL("Test character"));
    info->set_Description(String::Empty());
    return info;
}

}  // namespace Vantor::Menus::Gacha

MORVA_BIND(Vantor::Menus::Gacha::AutoScaleWidget) {
    MORVA_STATIC_FIELD(Instance);
    MORVA_FIELD(widget);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_GETTER(Width);
    MORVA_GETTER(Height);
}

MORVA_BIND(Vantor::Menus::Gacha::AutoScale) {
    MORVA_FIELD(constantWidth);
    MORVA_FIELD(constantHeight);
    MORVA_FIELD(adjustType);
    MORVA_FIELD(isWidthHeightScale);
    MORVA_FIELD(widget);
    MORVA_METHOD(Start);
    MORVA_METHOD(GetScaleSize);
}

MORVA_BIND(Vantor::Menus::Gacha::CharacterScaleController) {
    MORVA_FIELD(label);
    MORVA_FIELD(anchorBottom);
    MORVA_FIELD(scaleSize, managed::FieldAttr::Private);
    // The spelling diffrentSize is shared with the header, so a rename has to change both places.
    MORVA_FIELD(diffrentSize, managed::FieldAttr::Private);
    MORVA_FIELD(gachaDrawInfo, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnClickPlus);
    MORVA_METHOD(OnClickMinus);
    MORVA_METHOD(ReflectionScaleSize);
    MORVA_METHOD(DisplayScaleSize);
    MORVA_METHOD(ChangeTexture).Params("texture");
    MORVA_METHOD(SetTextureAndHeightWidth).Params("texture, path");
    MORVA_METHOD(OnClick);
    MORVA_METHOD(CreateTestData).Params("rarity");
}
