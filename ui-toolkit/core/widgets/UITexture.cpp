/*
 * Implements two widgets, one drawing a whole texture and one drawing an engine sprite, plus a
 * flip-book that swaps the frames of the latter or of a SpriteRenderer. Both widgets work alike:
 * the setters store a value and have the panel rebuild, OnUpdate refits the draw region when the
 * aspect is fixed, get_drawingDimensions gives the rectangle, and OnFill turns texels into UVs for
 * the base class's Fill. The helpers in the unnamed namespace hold the arithmetic they share.
 * Premultiplied alpha is read from the shader name once and cached in mPMA, where -1 means not yet
 * known. The flip-book hands a widget its frame through nextSprite, which the widget takes up in
 * its own OnUpdate.
 */
#include "ui-toolkit/core/widgets/UITexture.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIDrawCall.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/RealTime.h"

namespace {
using MorvaEngine::Mathf;
using TexVec4 = MorvaEngine::Vector4;

// The test both widgets make of their shader.
bool IsPremultipliedShader(MorvaEngine::Shader* shader) {
    if (!managed::IsAlive(shader)) return false;
    System::String* name = shader->get_name();
    // The test goes by name alone, and the word may stand anywhere in it, so renaming a shader can
    // change how its widgets are blended.
    return name != nullptr && managed::StringOps::IndexOf(name, MORVA_LITERAL("Premultiplied")) != -1;
}

MorvaEngine::Shader* DefaultWidgetShader() {
    return MorvaEngine::Shader::Find(MORVA_LITERAL("Unlit/Transparent Colored"));
}

// Both counts as a flip on each axis, so these two tests can be used independently.
bool TexFlipsX(UIBasicSpriteFlip f) { return f == UIBasicSpriteFlip::Horizontally || f == UIBasicSpriteFlip::Both; }
bool TexFlipsY(UIBasicSpriteFlip f) { return f == UIBasicSpriteFlip::Vertically || f == UIBasicSpriteFlip::Both; }

// The image's margins around its drawn part, in units of the widget: left, bottom, right, top.
struct ImageInsets {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
};

// The drawing rectangle of both widgets from their corners, insets and border.
TexVec4 InsetRectangle(float x0, float y0, float x1, float y1, const ImageInsets& in, TexVec4 border,
                       TexVec4 drawRegion) {
    // The insets come off first, so the draw region below is a fraction of what remains and not of
    // the whole widget.
    x0 += in.left;
    x1 -= in.right;
    y0 += in.bottom;
    y1 -= in.top;
    float fw = border.x + border.z;
    float fh = border.y + border.w;
    // Each edge travels over the span less the border, so the result is fw + (z - x) * (span - fw)
    // wide and cannot get narrower than the border while x <= z and the span holds it. With x from
    // -50 to 50, borders of 10 and 10 and a region of 0.25 to 0.75, the left edge is Lerp(-50, 30,
    // 0.25) = -30 and the right edge is Lerp(-30, 50, 0.75) = 30.
    return TexVec4{Mathf::Lerp(x0, x1 - fw, drawRegion.x), Mathf::Lerp(y0, y1 - fh, drawRegion.y),
                   Mathf::Lerp(x0 + fw, x1, drawRegion.z), Mathf::Lerp(y0 + fh, y1, drawRegion.w)};
}

// Bars on two sides keep the image's aspect a = w / h inside a widget of width x height.
TexVec4 AspectRegion(float w, float h, int32_t width, int32_t height) {
    float aspect = w / h;
    float widgetAspect = static_cast<float>(width) / static_cast<float>(height);
    // The image is narrower than the widget, so the bars go left and right: a 100 x 100 image in a
    // 200 x 100 widget gives m = (200 - 100) / 200 * 0.5 = 0.25 and an x range of 0.25 to 0.75.
    if (aspect < widgetAspect) {
        float m = (static_cast<float>(width) - static_cast<float>(height) * aspect) / static_cast<float>(width) * 0.5f;
        return TexVec4{m, 0.0f, 1.0f - m, 1.0f};
    }
    // Otherwise the bars go below and above: a 200 x 100 image in a 100 x 100 widget gives m =
    // (100 - 50) / 100 * 0.5 = 0.25. Equal aspects also come here and give m = 0, the full region.
    float m = (static_cast<float>(height) - static_cast<float>(width) / aspect) / static_cast<float>(height) * 0.5f;
    return TexVec4{0.0f, m, 1.0f, 1.0f - m};
}

// Texels to texture coordinates, with the border taken off the inner rectangle.
void TexelRectsToUVs(MorvaEngine::Rect outerTexels, TexVec4 border, int32_t texWidth, int32_t texHeight,
                     MorvaEngine::Rect& outer, MorvaEngine::Rect& inner) {
    // The border is in texels, so it has to be taken off before the division by the texture size.
    // A rectangle from 0 to 64 in a texture 128 wide with borders of 8 gives an outer range of 0
    // to 0.5 and an inner one of 0.0625 to 0.4375.
    MorvaEngine::Rect in =
        MorvaEngine::Rect::MinMaxRect(outerTexels.get_xMin() + border.x, outerTexels.get_yMin() + border.y,
                                      outerTexels.get_xMax() - border.z, outerTexels.get_yMax() - border.w);
    const float w = static_cast<float>(texWidth), h = static_cast<float>(texHeight);
    outer = MorvaEngine::Rect::MinMaxRect(outerTexels.get_xMin() / w, outerTexels.get_yMin() / h,
                                          outerTexels.get_xMax() / w, outerTexels.get_yMax() / h);
    inner = MorvaEngine::Rect::MinMaxRect(in.get_xMin() / w, in.get_yMin() / h, in.get_xMax() / w, in.get_yMax() / h);
}

// An engine sprite's trimmed margins: left, bottom, right, top, each to the nearest integer.
struct SpriteMargins {
    int32_t width = 0, height = 0;
    int32_t left = 0, bottom = 0, right = 0, top = 0;
};
SpriteMargins MarginsOf(MorvaEngine::Sprite* sprite) {
    SpriteMargins m;
    MorvaEngine::Rect rect = sprite->get_rect();
    MorvaEngine::Rect texRect = sprite->get_textureRect();
    MorvaEngine::Vector2 offset = sprite->get_textureRectOffset();
    m.width = Mathf::RoundToInt(rect.get_width());
    m.height = Mathf::RoundToInt(rect.get_height());
    m.left = Mathf::RoundToInt(offset.x);
    m.bottom = Mathf::RoundToInt(offset.y);
    // The far margins are what the full rectangle has left after the drawn part and the near
    // offset: 64 wide, 50 drawn and an offset of 6 leave 8 on the right. Each margin is rounded by
    // itself, so with fractional input the parts need not add up exactly to width or height.
    m.right = Mathf::RoundToInt(rect.get_width() - texRect.get_width() - offset.x);
    m.top = Mathf::RoundToInt(rect.get_height() - texRect.get_height() - offset.y);
    return m;
}

// Odd sizes go up by one, 101 to 102, and even ones stay. INT32_MAX is odd but is returned as it
// is, because adding one would overflow.
int32_t MakeEven(int32_t v) { return (v & 1) == 1 && v < INT32_MAX ? v + 1 : v; }
}  // namespace

// --- UITexture ---

MorvaEngine::Texture* UITexture::get_mainTexture() {
    // The widget's own texture wins over the material's.
    if (mTexture) return mTexture.Get();
    if (mMat) return mMat->get_mainTexture();
    return nullptr;
}

void UITexture::set_mainTexture(MorvaEngine::Texture* value) {
    if (mTexture == value) return;
    // With no material and a draw call that serves this widget alone, the texture can be swapped
    // in place without a rebuild. In a shared draw call the swap would change the other widgets
    // too, so the other branch leaves the panel first and registers again.
    if (drawCall && drawCall->widgetCount == 1 && !mMat) {
        mTexture = value;
        drawCall->set_mainTexture(value);
    } else {
        RemoveFromPanel();
        mTexture = value;
        mPMA = -1;
        MarkAsChanged();
    }
}

void UITexture::set_material(MorvaEngine::Material* value) {
    if (mMat == value) return;
    RemoveFromPanel();
    // get_shader reads the material first, so a stored shader would be hidden by it. Clearing it
    // also means that taking the material away later brings back the default shader and not an
    // older choice.
    mShader = nullptr;
    mMat = value;
    mPMA = -1;
    MarkAsChanged();
}

MorvaEngine::Shader* UITexture::get_shader() {
    if (mMat) return mMat->get_shader();
    // The default is looked up on first use and then kept in mShader, so this getter can change
    // the widget's state.
    if (!mShader) mShader = DefaultWidgetShader();
    return mShader.Get();
}

void UITexture::set_shader(MorvaEngine::Shader* value) {
    if (mShader == value) return;
    if (drawCall && drawCall->widgetCount == 1 && !mMat) {
        mShader = value;
        drawCall->set_shader(value);
    } else {
        RemoveFromPanel();
        mShader = value;
        mPMA = -1;
        // The material has to go, because get_shader would otherwise keep returning its shader
        // instead of the new one.
        mMat = nullptr;
        MarkAsChanged();
    }
}

bool UITexture::get_premultipliedAlpha() {
    if (mPMA == -1) {
        MorvaEngine::Material* mat = get_material();
        // Only a material's shader counts here; without a live material the answer is cached as
        // false. The setters that put mPMA back to -1 cause the next call to work it out again.
        mPMA = managed::IsAlive(mat) && IsPremultipliedShader(mat->get_shader()) ? 1 : 0;
    }
    return mPMA == 1;
}

void UITexture::set_border(Vector4 value) {
    if (mBorder == value) return;
    mBorder = value;
    MarkAsChanged();
}

void UITexture::set_uvRect(Rect value) {
    if (mRect == value) return;
    mRect = value;
    MarkAsChanged();
}

void UITexture::set_fixedAspect(bool value) {
    if (mFixedAspect == value) return;
    mFixedAspect = value;
    // Starts again from the full region, so margins computed for a fixed aspect do not linger once
    // it is turned off. When it is turned on, the next OnUpdate computes new ones.
    mDrawRegion = Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    MarkAsChanged();
}

MorvaEngine::Vector4 UITexture::get_drawingDimensions() {
    Vector2 offset = get_pivotOffset();
    // Local coordinates have their origin at the pivot: a pivot of 0.5 and a width of 100 give x
    // from -50 to 50.
    float x0 = -offset.x * static_cast<float>(mWidth);
    float y0 = -offset.y * static_cast<float>(mHeight);
    float x1 = x0 + static_cast<float>(mWidth);
    float y1 = y0 + static_cast<float>(mHeight);
    ImageInsets insets;
    const Type t = get_type();
    if (mTexture && t != Type::Tiled) {
        const int32_t w = mTexture->get_width(), h = mTexture->get_height();
        // The extra padding is one texel scaled to widget units: a texture 101 wide on a widget
        // 202 wide gets 202 / 101 = 2 units. It goes to the right and top, or to the opposite side
        // when that axis is flipped, so that it mirrors with the image. The size check also keeps
        // the division away from zero.
        if (w > 0 && h > 0 && (t == Type::Simple || t == Type::Filled)) {
            // An odd texture gets a unit of padding so it stays on whole pixels when centred.
            const float padRight = (w & 1) == 1 ? static_cast<float>(mWidth) / static_cast<float>(w) : 0.0f;
            const float padTop = (h & 1) == 1 ? static_cast<float>(mHeight) / static_cast<float>(h) : 0.0f;
            (TexFlipsX(mFlip) ? insets.left : insets.right) = padRight;
            (TexFlipsY(mFlip) ? insets.bottom : insets.top) = padTop;
        }
    }
    // A fixed aspect needs the draw region to be plain fractions of the rectangle. A border would
    // add its own width to the result, as InsetRectangle shows, and distort the aspect.
    Vector4 border = mFixedAspect ? Vector4{0.0f, 0.0f, 0.0f, 0.0f} : get_border();
    return InsetRectangle(x0, y0, x1, y1, insets, border, mDrawRegion);
}

void UITexture::OnUpdate() {
    UIBasicSprite::OnUpdate();
    if (!mFixedAspect) return;
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!managed::IsAlive(tex)) return;
    // These are the same even sizes that MakePixelPerfect gives the widget, so a widget sized by
    // it gets no bars even if the texture is odd.
    const int32_t w = MakeEven(tex->get_width()), h = MakeEven(tex->get_height());
    set_drawRegion(AspectRegion(static_cast<float>(w), static_cast<float>(h), mWidth, mHeight));
}

void UITexture::MakePixelPerfect() {
    UIBasicSprite::MakePixelPerfect();
    const Type t = get_type();
    if (t == Type::Tiled) return;
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!managed::IsAlive(tex)) return;
    // A sliced image with a border is meant to be stretched, so its size is left alone; without a
    // border it is sized like a simple one.
    if ((t == Type::Sliced || t == Type::Advanced) && get_hasBorder()) return;
    set_width(MakeEven(tex->get_width()));
    set_height(MakeEven(tex->get_height()));
}

void UITexture::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!managed::IsAlive(tex)) return;
    const int32_t tw = tex->get_width(), th = tex->get_height();
    const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
    // The UV rectangle is stored as fractions but the border is in texels, so it is brought to
    // texels first: x = 0.5 on a texture 256 wide becomes 128.
    Rect texels{mRect.get_x() * fw, mRect.get_y() * fh, fw * mRect.get_width(), fh * mRect.get_height()};
    Rect outer{}, inner{};
    TexelRectsToUVs(texels, get_border(), tw, th, outer, inner);
    // Taken before Fill appends, so that the callback knows where this widget's vertices begin in
    // the shared lists.
    const int32_t offset = verts->size;
    Fill(verts, uvs, cols, outer, inner);
    if (onPostFill != nullptr) onPostFill->Invoke(this, offset, verts, uvs, cols);
}

// --- UI2DSprite ---

void UI2DSprite::set_sprite2D(MorvaEngine::Sprite* value) {
    if (mSprite == value) return;
    RemoveFromPanel();
    mSprite = value;
    // Drops a frame still waiting for OnUpdate, so that it cannot replace the sprite set here.
    nextSprite = nullptr;
    CreatePanel();
}

void UI2DSprite::set_material(MorvaEngine::Material* value) {
    if (mMat == value) return;
    RemoveFromPanel();
    // Unlike in UITexture, mShader is kept, so a shader chosen earlier applies again once the
    // material is removed.
    mMat = value;
    mPMA = -1;
    MarkAsChanged();
}

MorvaEngine::Shader* UI2DSprite::get_shader() {
    if (mMat) return mMat->get_shader();
    if (!mShader) mShader = DefaultWidgetShader();
    return mShader.Get();
}

void UI2DSprite::set_shader(MorvaEngine::Shader* value) {
    if (mShader == value) return;
    RemoveFromPanel();
    mShader = value;
    if (!mMat) {
        mPMA = -1;
        MarkAsChanged();
    }
}

MorvaEngine::Texture* UI2DSprite::get_mainTexture() {
    // The sprite's texture goes first, and the material's serves only when there is no sprite.
    if (mSprite) return mSprite->get_texture();
    if (mMat) return mMat->get_mainTexture();
    return nullptr;
}

bool UI2DSprite::get_premultipliedAlpha() {
    // Asks get_shader, so a shader set without a material counts here as well, and the call may
    // look up and store the default shader.
    if (mPMA == -1) mPMA = IsPremultipliedShader(get_shader()) ? 1 : 0;
    return mPMA == 1;
}

void UI2DSprite::set_border(Vector4 value) {
    if (mBorder == value) return;
    mBorder = value;
    MarkAsChanged();
}

MorvaEngine::Vector4 UI2DSprite::get_drawingDimensions() {
    Vector2 offset = get_pivotOffset();
    float x0 = -offset.x * static_cast<float>(mWidth);
    float y0 = -offset.y * static_cast<float>(mHeight);
    float x1 = x0 + static_cast<float>(mWidth);
    float y1 = y0 + static_cast<float>(mHeight);
    ImageInsets insets;
    const Type t = get_type();
    if (mSprite && t != Type::Tiled) {
        SpriteMargins m = MarginsOf(mSprite.Get());
        float left = static_cast<float>(m.left), bottom = static_cast<float>(m.bottom);
        float right = static_cast<float>(m.right), top = static_cast<float>(m.top);
        float px = 1.0f, py = 1.0f;
        // Simple and filled images stretch with the widget, so their margins are scaled by widget
        // size over sprite size; for the other types that reach here they stay in texels. A sprite
        // 31 wide with margins of 3 and 4 on a widget 62 wide gets right = 4 + 1 = 5 and px = 2,
        // hence insets of 6 and 10.
        if (m.width > 0 && m.height > 0 && (t == Type::Simple || t == Type::Filled)) {
            if ((m.width & 1) != 0) right += 1.0f;
            if ((m.height & 1) != 0) top += 1.0f;
            px = static_cast<float>(mWidth) / static_cast<float>(m.width);
            py = static_cast<float>(mHeight) / static_cast<float>(m.height);
        }
        // Swapped after the extra texel is added, so that it changes sides together with the
        // margins.
        if (TexFlipsX(mFlip)) std::swap(left, right);
        if (TexFlipsY(mFlip)) std::swap(bottom, top);
        insets = ImageInsets{left * px, bottom * py, right * px, top * py};
    }
    Vector4 border = mFixedAspect ? Vector4{0.0f, 0.0f, 0.0f, 0.0f} : get_border() * get_pixelSize();
    return InsetRectangle(x0, y0, x1, y1, insets, border, mDrawRegion);
}

void UI2DSprite::OnUpdate() {
    // A waiting frame is taken before the base update, so the rest of this update already works
    // with the new sprite. A null nextSprite means nothing is waiting, so it cannot be used to
    // clear the sprite.
    if (nextSprite) {
        if (!(nextSprite == mSprite.Get())) set_sprite2D(nextSprite.Get());
        nextSprite = nullptr;
    }
    UIBasicSprite::OnUpdate();
    if (!mFixedAspect || !managed::IsAlive(get_mainTexture()) || !mSprite) return;
    SpriteMargins m = MarginsOf(mSprite.Get());
    // Summed in 64 bits so that adding the margins cannot overflow an int32_t.
    const float w = static_cast<float>(int64_t(m.width) + m.left + m.right);
    const float h = static_cast<float>(int64_t(m.height) + m.bottom + m.top);
    set_drawRegion(AspectRegion(w, h, mWidth, mHeight));
}

void UI2DSprite::MakePixelPerfect() {
    UIBasicSprite::MakePixelPerfect();
    const Type t = get_type();
    if (t == Type::Tiled) return;
    if (!managed::IsAlive(get_mainTexture())) return;
    if ((t == Type::Sliced || t == Type::Advanced) && get_hasBorder()) return;
    if (!mSprite) return;
    // The size comes from the full rectangle, with trimmed margins included, and not from the part
    // stored in the texture.
    MorvaEngine::Rect rect = mSprite->get_rect();
    set_width(MakeEven(Mathf::RoundToInt(rect.get_width())));
    set_height(MakeEven(Mathf::RoundToInt(rect.get_height())));
}

void UI2DSprite::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!managed::IsAlive(tex)) return;
    const int32_t tw = tex->get_width(), th = tex->get_height();
    // Without a sprite the whole of the material's texture is drawn.
    Rect texels =
        mSprite ? mSprite->get_textureRect() : Rect{0.0f, 0.0f, static_cast<float>(tw), static_cast<float>(th)};
    Rect outer{}, inner{};
    TexelRectsToUVs(texels, get_border(), tw, th, outer, inner);
    const int32_t offset = verts->size;
    Fill(verts, uvs, cols, outer, inner);
    if (onPostFill != nullptr) onPostFill->Invoke(this, offset, verts, uvs, cols);
}

// --- UI2DSpriteAnimation ---

float UI2DSpriteAnimation::Now() const {
    // mUpdate holds a time from this clock, so the stamp and the later comparison must both go
    // through here.
    return ignoreTimeScale ? RealTime::get_time() : MorvaEngine::Time::get_time();
}

void UI2DSpriteAnimation::Play() {
    if (!frames || frames->Length() == 0) return;
    // A run without looping ends by disabling the component with mIndex still on its last frame.
    // If the next step would leave the array, playing starts over from the first frame, or from
    // the last when running backwards; after a pause in the middle it resumes where it was.
    if (!get_enabled() && !loop) {
        int32_t next = framerate > 0 ? mIndex + 1 : mIndex - 1;
        if (next < 0 || next >= frames->Length()) mIndex = framerate < 0 ? frames->Length() - 1 : 0;
    }
    // Enabled before the frame is shown, because UpdateSprite disables the component again when it
    // finds nothing to draw on.
    set_enabled(true);
    UpdateSprite();
}

void UI2DSpriteAnimation::ResetToBeginning() {
    mIndex = framerate < 0 ? frames->Length() - 1 : 0;
    UpdateSprite();
}

void UI2DSpriteAnimation::Update() {
    if (!frames || frames->Length() == 0) {
        set_enabled(false);
        return;
    }
    // A rate of zero holds the current frame but leaves the component enabled.
    if (framerate == 0) return;
    float t = Now();
    // At most one frame is advanced in a call, however much time has passed. Frames missed in a
    // long stall are not caught up.
    if (mUpdate < t) {
        mUpdate = t;
        int32_t next = framerate > 0 ? mIndex + 1 : mIndex - 1;
        // Returns before mIndex changes, so the last frame stays on show and Play can tell that
        // the run has ended.
        if (!loop && (next < 0 || next >= frames->Length())) {
            set_enabled(false);
            return;
        }
        // In a loop next can be -1 or the length, neither of which is a valid index, so it is
        // wrapped before use.
        mIndex = LiroMath::RepeatIndex(next, frames->Length());
        UpdateSprite();
    }
}

void UI2DSpriteAnimation::UpdateSprite() {
    // The target is looked up on first use and cached; with neither component on the object the
    // animation turns itself off. If both are there, the SpriteRenderer takes the frames.
    if (!mMorvaSprite && !mLiroSprite) {
        mMorvaSprite = GetComponent<MorvaEngine::SpriteRenderer>();
        mLiroSprite = GetComponent<UI2DSprite>();
        if (!mMorvaSprite && !mLiroSprite) {
            set_enabled(false);
            return;
        }
    }
    float t = Now();
    // The next change is due one frame time after now, not after the previous due time: a rate of
    // 20 or -20 gives 0.05 seconds. The sign only sets the direction, and zero is kept out of the
    // division.
    if (framerate != 0) mUpdate = t + std::fabs(1.0f / static_cast<float>(framerate));
    if (mMorvaSprite)
        mMorvaSprite->set_sprite((*frames)[mIndex]);
    else if (mLiroSprite)
        mLiroSprite->nextSprite = (*frames)[mIndex];
}

MORVA_BIND(UITexture) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    constexpr uint32_t kStored = FieldAttr::Private;
    MORVA_FIELD(mRect, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mTexture, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mMat, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mShader, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mBorder, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFixedAspect, kStored).Attribute<MorvaEngine::SerializeField>();
    // Not stored, since it is only a cache that can be worked out again from the shader.
    MORVA_FIELD(mPMA, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_PROPERTY(mainTexture, kVirtual);
    MORVA_PROPERTY(material, kVirtual);
    MORVA_PROPERTY(shader, kVirtual);
    MORVA_GETTER(premultipliedAlpha, kVirtual);
    MORVA_PROPERTY(border, kVirtual);
    MORVA_PROPERTY(uvRect);
    MORVA_PROPERTY(fixedAspect);
    MORVA_GETTER(drawingDimensions, kVirtual);
    MORVA_METHOD(MakePixelPerfect, kVirtual);
    MORVA_METHOD(OnFill, kVirtual);
}

MORVA_BIND(UI2DSprite) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    constexpr uint32_t kStored = FieldAttr::Private;
    MORVA_FIELD(mSprite, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mMat, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mShader, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mBorder, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFixedAspect, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mPixelSize, kStored).Attribute<MorvaEngine::SerializeField>();
    // Public so that the animation can write to it, but not stored, because it only holds a frame
    // until the next OnUpdate.
    MORVA_FIELD(nextSprite, FieldAttr::Public | FieldAttr::NotSerialized);
    MORVA_FIELD(mPMA, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_PROPERTY(sprite2D);
    MORVA_PROPERTY(material, kVirtual);
    MORVA_PROPERTY(shader, kVirtual);
    MORVA_GETTER(mainTexture, kVirtual);
    MORVA_GETTER(premultipliedAlpha, kVirtual);
    MORVA_GETTER(pixelSize, kVirtual);
    MORVA_PROPERTY(border, kVirtual);
    MORVA_GETTER(drawingDimensions, kVirtual);
    MORVA_METHOD(MakePixelPerfect, kVirtual);
    MORVA_METHOD(OnFill, kVirtual);
}

MORVA_BIND(UI2DSpriteAnimation) {
    using namespace managed;
    MORVA_FIELD(framerate, FieldAttr::Family).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(ignoreTimeScale);
    MORVA_FIELD(loop);
    MORVA_FIELD(frames);
    // The targets, index and due time are run state: UpdateSprite finds the targets again and sets
    // a new due time, so none of them needs storing.
    MORVA_FIELD(mMorvaSprite, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mLiroSprite, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mIndex, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_FIELD(mUpdate, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_GETTER(isPlaying);
    MORVA_PROPERTY(framesPerSecond);
    MORVA_METHOD(Play);
    MORVA_METHOD(Pause);
    MORVA_METHOD(ResetToBeginning);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}
