/*
 * Shows one named image from an atlas and can step through several names as a flip-book. The name
 * is the lasting key, while mSprite caches the atlas record found for it; changing the atlas or
 * the name drops the record, and GetAtlasSprite looks it up again on demand. Borders, minimum
 * sizes and drawing dimensions read that record, and OnFill converts its pixel rectangles to
 * texture coordinates for the base class's Fill. UISpriteAnimation collects the atlas names that
 * match a prefix, sorts them and assigns them to the sprite in turn as time passes.
 */
#include "ui-toolkit/core/widgets/UISprite.h"

#include <cstdint>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"

namespace {
using MorvaEngine::Mathf;
using SpriteString = System::String;

bool SpriteNameIsEmpty(const SpriteString* s) { return s == nullptr || s->Length() == 0; }

// Stored sizes may be anything: sums are taken wide and brought back into range.
int32_t SaturatedSum(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}
}  // namespace

// --- Atlas and sprite name ---

void UISprite::set_atlas(UIAtlas* value) {
    if (mAtlas == value) return;
    // The material comes from the atlas, so the widget leaves its panel while the old atlas is
    // still in place.
    RemoveFromPanel();
    mAtlas = value;
    mSpriteSet = false;
    mSprite = nullptr;
    // A sprite without a name adopts the first one in the new atlas; an existing name is kept and
    // looked up there instead.
    if (SpriteNameIsEmpty(mSpriteName) && mAtlas) {
        UIAtlas::SpriteList* list = mAtlas->get_spriteList();
        if (list != nullptr && list->Count() > 0) {
            SetAtlasSprite((*list)[0]);
            mSpriteName = mSprite->name;
        }
    }
    if (!SpriteNameIsEmpty(mSpriteName)) {
        SpriteString* name = mSpriteName;
        // set_spriteName returns early when the name is unchanged, so the field is emptied first.
        // The same name then passes as a change and the cached record is dropped.
        mSpriteName = SpriteString::Empty();
        set_spriteName(name);
        MarkAsChanged();
    }
}

void UISprite::set_spriteName(System::String* value) {
    if (SpriteNameIsEmpty(value)) {
        if (SpriteNameIsEmpty(mSpriteName)) return;
        mSpriteName = SpriteString::Empty();
    } else {
        if (managed::StringOps::Equals(mSpriteName, value)) return;
        mSpriteName = value;
    }
    // Only the cached record is dropped; the atlas is not searched until GetAtlasSprite or OnFill
    // needs the record.
    mSprite = nullptr;
    mChanged = true;
    mSpriteSet = false;
}

void UISprite::set_fillCenter(bool value) {
    if (value == get_fillCenter()) return;
    // The choice lives in centerType. mFillCenter is not touched here; OnInit translates it.
    centerType = value ? AdvancedType::Sliced : AdvancedType::Invisible;
    MarkAsChanged();
}

// --- What the atlas answers ---

MorvaEngine::Material* UISprite::get_material() { return mAtlas ? mAtlas->get_spriteMaterial() : nullptr; }

MorvaEngine::Vector4 UISprite::get_border() {
    UISpriteData* sp = GetAtlasSprite();
    if (sp == nullptr) return Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    // The order is left, bottom, right, top, so x + z is the horizontal border and y + w the
    // vertical one.
    return Vector4{static_cast<float>(sp->borderLeft), static_cast<float>(sp->borderBottom),
                   static_cast<float>(sp->borderRight), static_cast<float>(sp->borderTop)};
}

// Without an atlas a factor of 1 leaves sizes unscaled.
float UISprite::get_pixelSize() { return mAtlas ? mAtlas->get_pixelSize() : 1.0f; }

bool UISprite::get_premultipliedAlpha() { return mAtlas ? mAtlas->get_premultipliedAlpha() : false; }

int32_t UISprite::MinimumWithPadding(bool horizontal) {
    const int32_t base = horizontal ? UIBasicSprite::get_minWidth() : UIBasicSprite::get_minHeight();
    Type t = get_type();
    // Only these two types keep their borders at a fixed size, so only they need room for them.
    if (t != Type::Sliced && t != Type::Advanced) return base;
    Vector4 b = get_border() * get_pixelSize();
    // Borders scale with the pixel size, while padding is added unscaled. With borders 10 and 11,
    // pixel size 1 and padding 2 on each side the sum is 25, raised to 26 below so that it is
    // even.
    int64_t m = Mathf::RoundToInt(horizontal ? b.x + b.z : b.y + b.w);
    if (UISpriteData* sp = GetAtlasSprite()) {
        m += horizontal ? int64_t(sp->paddingLeft) + sp->paddingRight : int64_t(sp->paddingTop) + sp->paddingBottom;
    }
    int32_t size = SaturatedSum(m);
    // INT32_MAX is itself odd, so the second test prevents an overflow when the sum was saturated.
    if ((size & 1) == 1 && size < INT32_MAX) ++size;
    return size > base ? size : base;
}

int32_t UISprite::get_minWidth() { return MinimumWithPadding(true); }
int32_t UISprite::get_minHeight() { return MinimumWithPadding(false); }

MorvaEngine::Vector4 UISprite::get_drawingDimensions() {
    // The pivot is the local origin: an offset of 0.5 with width 100 gives x from -50 to 50.
    Vector2 offset = get_pivotOffset();
    float x0 = -offset.x * static_cast<float>(mWidth);
    float y0 = -offset.y * static_cast<float>(mHeight);
    float x1 = x0 + static_cast<float>(mWidth);
    float y1 = y0 + static_cast<float>(mHeight);

    const Type t = get_type();
    // The call also refreshes mSprite, which the next line reads. Tiled sprites ignore padding and
    // use the whole widget area.
    if (GetAtlasSprite() != nullptr && t != Type::Tiled) {
        UISpriteData* sp = mSprite.Get();
        float padLeft = static_cast<float>(sp->paddingLeft), padRight = static_cast<float>(sp->paddingRight);
        float padTop = static_cast<float>(sp->paddingTop), padBottom = static_cast<float>(sp->paddingBottom);
        const int64_t w = int64_t(sp->width) + sp->paddingLeft + sp->paddingRight;
        const int64_t h = int64_t(sp->height) + sp->paddingBottom + sp->paddingTop;
        float px = 1.0f, py = 1.0f;
        // Simple and filled images stretch, so their padding stretches too; the other types keep a
        // factor of 1. The size test also guards the divisions below.
        if (w > 0 && h > 0 && (t == Type::Simple || t == Type::Filled)) {
            // An odd image gets a unit of padding so it stays on whole pixels when centred.
            if ((w & 1) != 0) padRight += 1.0f;
            if ((h & 1) != 0) padTop += 1.0f;
            // With image width 50 and padding 4 and 10, w is 64. A widget 128 wide gives a factor
            // of 2, so 8 units go on the left, 20 on the right, and 100 remain for the image.
            px = static_cast<float>(mWidth) / static_cast<float>(w);
            py = static_cast<float>(mHeight) / static_cast<float>(h);
        }
        // A mirrored image carries its padding to the opposite side, so left and right change
        // places.
        if (mFlip == Flip::Horizontally || mFlip == Flip::Both) {
            x0 += padRight * px;
            x1 -= padLeft * px;
        } else {
            x0 += padLeft * px;
            x1 -= padRight * px;
        }
        if (mFlip == Flip::Vertically || mFlip == Flip::Both) {
            y0 += padTop * py;
            y1 -= padBottom * py;
        } else {
            y0 += padBottom * py;
            y1 -= padTop * py;
        }
    }

    Vector4 br = mAtlas ? get_border() * get_pixelSize() : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
    float fw = br.x + br.z;
    float fh = br.y + br.w;
    // The draw region cannot squeeze the sprite below its borders. With x from 0 to 100 and
    // borders totalling 20, a region of 0.5 to 0.5 gives 40 and 60, just wide enough for them. A
    // region of 0 to 1 returns the full extent.
    return Vector4{Mathf::Lerp(x0, x1 - fw, mDrawRegion.x), Mathf::Lerp(y0, y1 - fh, mDrawRegion.y),
                   Mathf::Lerp(x0 + fw, x1, mDrawRegion.z), Mathf::Lerp(y0 + fh, y1, mDrawRegion.w)};
}

// --- The record ---

UISpriteData* UISprite::GetAtlasSprite() {
    // The cache counts only when the flag is up and a record is present. OnUpdate raises the flag
    // with an empty record, which leads on to a new lookup.
    if (!mSpriteSet)
        mSprite = nullptr;
    else if (mSprite != nullptr)
        return mSprite.Get();
    if (!mAtlas) return mSprite.Get();
    if (!SpriteNameIsEmpty(mSpriteName)) {
        UISpriteData* sp = mAtlas->GetSprite(mSpriteName);
        // A name the atlas lacks yields null but stays stored, so it can still match later. The
        // first sprite is a fallback for an empty name only.
        if (sp == nullptr) return nullptr;
        SetAtlasSprite(sp);
    }
    if (mSprite == nullptr) {
        UIAtlas::SpriteList* list = mAtlas->get_spriteList();
        if (list != nullptr && list->Count() > 0) {
            UISpriteData* sp = (*list)[0];
            if (sp == nullptr) return nullptr;
            SetAtlasSprite(sp);
            mSpriteName = sp->name;
        }
    }
    return mSprite.Get();
}

void UISprite::SetAtlasSprite(UISpriteData* sp) {
    mChanged = true;
    mSpriteSet = true;
    if (sp != nullptr) {
        mSprite = sp;
        mSpriteName = sp->name;
    } else {
        // Clearing the record keeps its name, which must be read before mSprite is emptied; with
        // no record the name is emptied too.
        mSpriteName = mSprite != nullptr ? mSprite->name : SpriteString::Empty();
        mSprite = nullptr;
    }
}

void UISprite::MakePixelPerfect() {
    if (!get_isValid()) return;
    // The base class runs first, since the sizes set below replace whatever it chose.
    UIWidget::MakePixelPerfect();
    const Type t = get_type();
    if (t == Type::Tiled) return;
    UISpriteData* sp = GetAtlasSprite();
    if (sp == nullptr) return;
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!managed::IsAlive(tex)) return;
    // Bordered sprites can stretch without distorting their edges, so the image size is not forced
    // on them.
    if ((t == Type::Sliced || t == Type::Advanced) && sp->get_hasBorder()) return;
    const float px = get_pixelSize();
    // The full image counts, padding included. Width 61 with padding 0 and 1 at pixel size 0.5
    // gives 31, which is then raised to 32.
    int32_t x = Mathf::RoundToInt(px * static_cast<float>(int64_t(sp->width) + sp->paddingLeft + sp->paddingRight));
    int32_t y = Mathf::RoundToInt(px * static_cast<float>(int64_t(sp->height) + sp->paddingTop + sp->paddingBottom));
    if ((x & 1) == 1 && x < INT32_MAX) ++x;
    if ((y & 1) == 1 && y < INT32_MAX) ++y;
    set_width(x);
    set_height(y);
}

void UISprite::OnInit() {
    // A false flag is moved into centerType once and then raised, so later initialisations do not
    // overwrite a centre type chosen since.
    if (!mFillCenter) {
        mFillCenter = true;
        centerType = AdvancedType::Invisible;
    }
    UIBasicSprite::OnInit();
}

void UISprite::OnUpdate() {
    UIBasicSprite::OnUpdate();
    // Any change discards the record so that it is fetched again by name; a pointer to it should
    // not be kept across frames. Raising mSpriteSet stops the flag alone from triggering this
    // every frame, and mChanged is raised for the case where only the flag was down.
    if (mChanged || !mSpriteSet) {
        mSpriteSet = true;
        mSprite = nullptr;
        mChanged = true;
    }
}

void UISprite::OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) {
    MorvaEngine::Texture* tex = get_mainTexture();
    if (!managed::IsAlive(tex)) return;
    // Looks the name up directly instead of through GetAtlasSprite, so mChanged is not raised
    // again and no first-sprite fallback applies. An unknown name draws nothing.
    if (mSprite == nullptr && mAtlas) mSprite = mAtlas->GetSprite(mSpriteName);
    if (mSprite == nullptr) return;
    UISpriteData* sp = mSprite.Get();
    // Pixels, y from the top row; stored values may be anything, so the sums are taken in floats.
    const float sx = static_cast<float>(sp->x), sy = static_cast<float>(sp->y);
    const float sw = static_cast<float>(sp->width), sh = static_cast<float>(sp->height);
    MorvaEngine::Rect outer{sx, sy, sw, sh};
    // The inner rectangle is what remains inside the borders: x 10 and width 40 with borders 5 and
    // 7 give x 15 and width 28.
    MorvaEngine::Rect inner{sx + static_cast<float>(sp->borderLeft), sy + static_cast<float>(sp->borderTop),
                            sw - static_cast<float>(sp->borderLeft) - static_cast<float>(sp->borderRight),
                            sh - static_cast<float>(sp->borderBottom) - static_cast<float>(sp->borderTop)};
    const int32_t texWidth = tex->get_width(), texHeight = tex->get_height();
    outer = LiroMath::ConvertToTexCoords(outer, texWidth, texHeight);
    inner = LiroMath::ConvertToTexCoords(inner, texWidth, texHeight);
    // Taken before Fill, because the buffers may already hold other geometry; the callback uses it
    // to find where this sprite's vertices begin.
    const int32_t offset = verts->size;
    Fill(verts, uvs, cols, outer, inner);
    if (onPostFill != nullptr) onPostFill->Invoke(this, offset, verts, uvs, cols);
}

// --- The flip-book ---

void UISpriteAnimation::set_namePrefix(System::String* value) {
    if (managed::StringOps::Equals(mPrefix, value)) return;
    mPrefix = value;
    RebuildSpriteList();
}

void UISpriteAnimation::RebuildSpriteList() {
    if (!mSprite) mSprite = GetComponent<UISprite>();
    // Cleared before the checks, so without a sprite or atlas the list ends up empty and Update
    // does nothing.
    mSpriteNames->Clear();
    if (mSprite && mSprite->get_atlas() != nullptr && managed::IsAlive(mSprite->get_atlas())) {
        UIAtlas::SpriteList* list = mSprite->get_atlas()->get_spriteList();
        if (list == nullptr) managed::ThrowNullReference();
        for (int32_t i = 0, n = list->Count(); i < n; ++i) {
            UISpriteData* sp = (*list)[i];
            if (sp == nullptr) managed::ThrowNullReference();
            if (SpriteNameIsEmpty(mPrefix) ||
                managed::StringOps::StartsWith(sp->name, mPrefix, managed::StringOps::StringComparison::CurrentCulture))
                mSpriteNames->Add(sp->name);
        }
        // Names are ordered as text, so walk10 comes before walk2; frame numbers need leading
        // zeros to play in sequence. mIndex is left as it was.
        mSpriteNames->Sort([](SpriteString* a, SpriteString* b) {
            return managed::StringOps::Compare(a, b, managed::StringOps::StringComparison::CurrentCulture);
        });
    }
}

void UISpriteAnimation::ResetToBeginning() {
    // Playback is switched on even if the list is empty, so it can begin once names are available.
    mActive = true;
    mIndex = 0;
    if (mSprite && mSpriteNames->Count() > 0) {
        mSprite->set_spriteName((*mSpriteNames.Get())[mIndex]);
        if (mSnap) mSprite->MakePixelPerfect();
    }
}

void UISpriteAnimation::Update() {
    // A single name has nothing to advance to, and the rate test keeps zero out of the division
    // below.
    if (!mActive || mSpriteNames->Count() <= 1 || !MorvaEngine::Application::get_isPlaying() || mFPS <= 0) return;
    mDelta += RealTime::get_deltaTime();
    float rate = 1.0f / static_cast<float>(mFPS);
    if (rate < mDelta) {
        // At most one image is advanced per call and the remaining time is carried over: at 10
        // frames per second a delta of 0.25 leaves 0.15 for the next call.
        mDelta = rate > 0.0f ? mDelta - rate : 0.0f;
        // The comparison also wraps an index left beyond the end of a list that has since become
        // shorter.
        if (++mIndex >= mSpriteNames->Count()) {
            mIndex = 0;
            mActive = mLoop;
        }
        // When a non-looping animation ends, mIndex returns to 0 but the last image stays on
        // screen.
        if (mActive) {
            mSprite->set_spriteName((*mSpriteNames.Get())[mIndex]);
            if (mSnap) mSprite->MakePixelPerfect();
        }
    }
}

MORVA_BIND(UISprite) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    MORVA_FIELD(mAtlas, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSpriteName, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mFillCenter, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    // The record and its flag are not saved; they are found again from the saved atlas and name.
    MORVA_FIELD(mSprite, FieldAttr::Family | FieldAttr::NotSerialized);
    MORVA_FIELD(mSpriteSet, FieldAttr::Private | FieldAttr::NotSerialized);
    MORVA_PROPERTY(atlas);
    MORVA_PROPERTY(spriteName);
    MORVA_GETTER(isValid);
    MORVA_PROPERTY(fillCenter);
    MORVA_GETTER(material, kVirtual);
    MORVA_GETTER(border, kVirtual);
    MORVA_GETTER(pixelSize, kVirtual);
    MORVA_GETTER(premultipliedAlpha, kVirtual);
    MORVA_GETTER(minWidth, kVirtual);
    MORVA_GETTER(minHeight, kVirtual);
    MORVA_GETTER(drawingDimensions, kVirtual);
    MORVA_METHOD(GetAtlasSprite);
    MORVA_METHOD(SetAtlasSprite).Params("sp");
    MORVA_METHOD(MakePixelPerfect, kVirtual);
    MORVA_METHOD(OnFill, kVirtual);
}

MORVA_BIND(UISpriteAnimation) {
    using namespace managed;
    constexpr uint32_t kProtected = FieldAttr::Family;
    MORVA_FIELD(mFPS, kProtected).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mPrefix, kProtected).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mLoop, kProtected).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSnap, kProtected).Attribute<MorvaEngine::SerializeField>();
    // From here on the fields are playback state: the sprite and names are found again by
    // RebuildSpriteList, and only the four settings above are saved.
    MORVA_FIELD(mSprite, kProtected | FieldAttr::NotSerialized);
    MORVA_FIELD(mDelta, kProtected | FieldAttr::NotSerialized);
    MORVA_FIELD(mIndex, kProtected | FieldAttr::NotSerialized);
    MORVA_FIELD(mActive, kProtected | FieldAttr::NotSerialized);
    MORVA_FIELD(mSpriteNames, kProtected | FieldAttr::NotSerialized);
    MORVA_GETTER(frames);
    MORVA_PROPERTY(framesPerSecond);
    MORVA_PROPERTY(namePrefix);
    MORVA_PROPERTY(loop);
    MORVA_GETTER(isPlaying);
    MORVA_METHOD(RebuildSpriteList);
    MORVA_METHOD(Play);
    MORVA_METHOD(Pause);
    MORVA_METHOD(ResetToBeginning);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
}
