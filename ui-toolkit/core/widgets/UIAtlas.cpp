/*
 * Looks up sprite records by name and lets one atlas stand in for another through mReplacement.
 * Property reads and lookups go to GetChainEnd first and use that atlas's material, list and
 * index. mSpriteIndices caches name to list position; LookUp has MarkSpriteListAsChanged rebuild
 * it on a mismatch. Records in the old format are converted by Upgrade when an empty sprite list
 * is asked for. Replacing a material, pixel size or replacement runs MarkAsChanged, which makes
 * sprites, fonts and labels take up their atlas again.
 */
#include "ui-toolkit/core/widgets/UIAtlas.h"

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace {
using managed::StringOps::StringComparison;
using AtlasString = System::String;

bool AtlasNameIsEmpty(const AtlasString* s) { return s == nullptr || s->Length() == 0; }

// Culture-aware order, so the result can differ between languages. Both records must be non-null;
// the sort below checks that before calling.
int32_t CompareSpriteNames(UISpriteData* a, UISpriteData* b) {
    return managed::StringOps::Compare(a->name, b->name, StringComparison::CurrentCulture);
}
}  // namespace

void UISpriteData::SetRect(int32_t nx, int32_t ny, int32_t nw, int32_t nh) {
    x = nx;
    y = ny;
    width = nw;
    height = nh;
}

// The arguments run left, bottom, right, top, and SetBorder takes the same order. All four are
// int32_t, so the compiler cannot notice a swapped pair.
void UISpriteData::SetPadding(int32_t left, int32_t bottom, int32_t right, int32_t top) {
    paddingLeft = left;
    paddingBottom = bottom;
    paddingRight = right;
    paddingTop = top;
}

void UISpriteData::SetBorder(int32_t left, int32_t bottom, int32_t right, int32_t top) {
    borderLeft = left;
    borderBottom = bottom;
    borderRight = right;
    borderTop = top;
}

// A null source throws before any field is written, so the record is never left half copied. The
// border goes through CopyBorderFrom, which can also be used alone to keep name, rectangle and
// padding.
void UISpriteData::CopyFrom(UISpriteData* sd) {
    if (sd == nullptr) managed::ThrowNullReference();
    name = sd->name;
    x = sd->x;
    y = sd->y;
    width = sd->width;
    height = sd->height;
    CopyBorderFrom(sd);
    paddingLeft = sd->paddingLeft;
    paddingRight = sd->paddingRight;
    paddingTop = sd->paddingTop;
    paddingBottom = sd->paddingBottom;
}

void UISpriteData::CopyBorderFrom(UISpriteData* sd) {
    if (sd == nullptr) managed::ThrowNullReference();
    borderLeft = sd->borderLeft;
    borderRight = sd->borderRight;
    borderTop = sd->borderTop;
    borderBottom = sd->borderBottom;
}

// --- The replacement chain ---

UIAtlas* UIAtlas::GetChainEnd() {
    UIAtlas* current = this;
    // walked counts the steps taken so far, so the inner loop can retrace the atlases visited from
    // this one without allocating a set. The cost is quadratic, which suits short chains.
    for (int32_t walked = 0;; ++walked) {
        UIAtlas* next = current->mReplacement.Get();
        // A destroyed replacement counts as none, so the atlas in front of it answers with its own
        // data again.
        if (next == nullptr || !managed::IsAlive(next)) return current;
        // An atlas met before ends the walk (chains from downloaded data may loop).
        UIAtlas* seen = this;
        for (int32_t i = 0; i <= walked; ++i, seen = seen->mReplacement.Get())
            if (seen == next) return next;
        current = next;
    }
}

// Tells whether the atlas is this one or lies further along its chain. It uses the same loop guard
// as GetChainEnd, but a loop that never meets the atlas ends in false.
bool UIAtlas::References(UIAtlas* atlas) {
    if (atlas == nullptr) return false;
    if (atlas == this) return true;
    UIAtlas* current = this;
    for (int32_t walked = 0;; ++walked) {
        UIAtlas* next = current->mReplacement.Get();
        if (next == nullptr || !managed::IsAlive(next)) return false;
        if (next == atlas) return true;
        UIAtlas* seen = this;
        for (int32_t i = 0; i <= walked; ++i, seen = seen->mReplacement.Get())
            if (seen == next) return false;
        current = next;
    }
}

// Related means that one atlas is reached from the other, in either direction. Two atlases that
// both forward to a third are not related to each other: with A to C and B to C, neither chain
// contains the other.
bool UIAtlas::CheckIfRelated(UIAtlas* a, UIAtlas* b) {
    if (!managed::IsAlive(a) || !managed::IsAlive(b)) return false;
    return a == b || a->References(b) || b->References(a);
}

void UIAtlas::set_replacement(UIAtlas* value) {
    // An atlas set as its own replacement is treated as having none.
    UIAtlas* rep = value == this ? nullptr : value;
    if (mReplacement == rep) return;
    // Breaks the two-atlas loop before it forms: if B already forwards to this atlas, B's
    // replacement is cleared first. Longer loops are left to the guards in the walks.
    if (managed::IsAlive(rep) && rep->get_replacement() == this) rep->set_replacement(nullptr);
    // Users reached through the old chain are refreshed while the link still exists; after the
    // assignment this atlas could no longer find that chain.
    if (mReplacement) MarkAsChanged();
    mReplacement = rep;
    // A forwarding atlas gives up its own material. It does not come back when the replacement is
    // later removed and has to be assigned again.
    if (managed::IsAlive(rep)) material = nullptr;
    MarkAsChanged();
}

// --- Forwarded properties ---

MorvaEngine::Material* UIAtlas::get_spriteMaterial() { return GetChainEnd()->material.Get(); }

void UIAtlas::set_spriteMaterial(Material* value) {
    UIAtlas* end = GetChainEnd();
    // An end that had no material simply takes the new one, without refreshing any users.
    if (!end->material) {
        end->mPMA = 0;
        end->material = value;
        return;
    }
    // Users are refreshed both before and after the switch. The -1 is written after the first
    // refresh, so an answer cached during that refresh cannot survive for the new material.
    end->MarkAsChanged();
    end->mPMA = -1;
    end->material = value;
    end->MarkAsChanged();
}

// mPMA caches the answer on the chain end: -1 unknown, 0 no, 1 yes. The shader name is searched
// once, until set_spriteMaterial resets the cache.
bool UIAtlas::get_premultipliedAlpha() {
    UIAtlas* end = GetChainEnd();
    if (end->mPMA == -1) {
        Material* mat = end->material.Get();
        bool pma = false;
        // A missing material, shader or name counts as not premultiplied, and that answer is
        // cached as well.
        if (managed::IsAlive(mat)) {
            MorvaEngine::Shader* shader = mat->get_shader();
            if (managed::IsAlive(shader)) {
                AtlasString* shaderName = shader->get_name();
                pma = shaderName != nullptr &&
                      managed::StringOps::IndexOf(shaderName, MORVA_LITERAL("Premultiplied")) != -1;
            }
        }
        end->mPMA = pma ? 1 : 0;
    }
    return end->mPMA == 1;
}

// An empty list first gets the chance to be filled from the old records. The end's own list is
// returned, not a copy, so changes made by the caller reach the atlas.
UIAtlas::SpriteList* UIAtlas::get_spriteList() {
    UIAtlas* end = GetChainEnd();
    if (end->mSprites->Count() == 0) end->Upgrade();
    return end->mSprites.Get();
}

void UIAtlas::set_spriteList(SpriteList* value) { GetChainEnd()->mSprites = value; }

MorvaEngine::Texture* UIAtlas::get_texture() {
    Material* mat = GetChainEnd()->material.Get();
    return managed::IsAlive(mat) ? mat->get_mainTexture() : nullptr;
}

float UIAtlas::get_pixelSize() { return GetChainEnd()->mPixelSize; }

void UIAtlas::set_pixelSize(float value) {
    UIAtlas* end = GetChainEnd();
    // The value is clamped before it is compared. Setting 10 twice stores 4 the first time and
    // returns early the second, without another refresh.
    float val = MorvaEngine::Mathf::Clamp(value, 0.25f, 4.0f);
    if (end->mPixelSize == val) return;
    end->mPixelSize = val;
    end->MarkAsChanged();
}

// --- Lookups ---

UISpriteData* UIAtlas::GetSprite(System::String* name) {
    UIAtlas* end = GetChainEnd();
    return end->LookUp(name);
}

// Works on this atlas's own list and index and does not follow the chain; GetSprite has already
// resolved it.
UISpriteData* UIAtlas::LookUp(System::String* name) {
    if (AtlasNameIsEmpty(name)) return nullptr;
    if (mSprites->Count() == 0) Upgrade();
    SpriteList* list = mSprites.Get();
    const int32_t count = list->Count();
    if (count == 0) return nullptr;
    // The counts agree when the records have distinct, non-null names. Repeated names share one
    // index entry, so such a list has its index rebuilt on each lookup.
    if (mSpriteIndices->Count() != count) MarkSpriteListAsChanged();
    int32_t index = 0;
    if (mSpriteIndices->TryGetValue(name, &index)) {
        // Equal counts do not prove that positions fit. Five records named a, b, c, a, b leave
        // three entries with b at 4; a new list of three records passes the count test, but
        // position 4 is outside it.
        if (index > -1 && index < count) return (*list)[index];
        MarkSpriteListAsChanged();
        return mSpriteIndices->TryGetValue(name, &index) ? (*list)[index] : nullptr;
    }
    // A record renamed after the index was built leaves the counts equal, so a miss is checked
    // against the list itself. A hit here rebuilds the index for later calls.
    for (int32_t i = 0; i < count; ++i) {
        UISpriteData* s = (*list)[i];
        if (s == nullptr || AtlasNameIsEmpty(s->name)) continue;
        if (managed::StringOps::Equals(name, s->name)) {
            MarkSpriteListAsChanged();
            return s;
        }
    }
    return nullptr;
}

System::String* UIAtlas::GetRandomSprite(System::String* startsWith) {
    // A text that is the full name of a sprite is returned at once, even if longer names start
    // with it too.
    if (GetSprite(startsWith) != nullptr) return startsWith;
    SpriteList* list = get_spriteList();
    auto* names = managed::New<managed::List<AtlasString*>>();
    for (int32_t i = 0, n = list->Count(); i < n; ++i) {
        UISpriteData* s = (*list)[i];
        if (s == nullptr) continue;
        if (managed::StringOps::StartsWith(s->name, startsWith, StringComparison::CurrentCulture)) names->Add(s->name);
    }
    // Null means that no name has the prefix. The pick is made among the collected names, not
    // among all sprites.
    return names->Count() > 0 ? (*names)[MorvaEngine::Random::Range(0, names->Count())] : nullptr;
}

// Maps names to positions in this atlas's own list. For a repeated name the last position wins,
// because set_Item overwrites.
void UIAtlas::MarkSpriteListAsChanged() {
    mSpriteIndices->Clear();
    SpriteList* list = mSprites.Get();
    for (int32_t i = 0, n = list->Count(); i < n; ++i) {
        UISpriteData* s = (*list)[i];
        // A dictionary holds no null name; such a record is found by no lookup anyway.
        if (s != nullptr && s->name != nullptr) mSpriteIndices->set_Item(s->name, i);
    }
}

// Sorts this atlas's own list in place without following the chain. A null record makes the sort
// throw.
void UIAtlas::SortAlphabetically() {
    mSprites->Sort([](UISpriteData* a, UISpriteData* b) {
        if (a == nullptr || b == nullptr) managed::ThrowNullReference();
        return CompareSpriteNames(a, b);
    });
}

// Collects the names from the chain end's list in list order, leaving out null records and empty
// names.
BetterList<System::String*>* UIAtlas::GetListOfSprites() {
    SpriteList* list = get_spriteList();
    auto* out = managed::New<BetterList<AtlasString*>>();
    for (int32_t i = 0, n = list->Count(); i < n; ++i) {
        UISpriteData* s = (*list)[i];
        if (s != nullptr && !AtlasNameIsEmpty(s->name)) out->Add(s->name);
    }
    return out;
}

// Searches in two stages: a full name that matches apart from case is returned alone; otherwise
// the names that contain all the keywords are. With "btn red" and no such name, "Red_Btn_Large" is
// found, since word order does not matter.
BetterList<System::String*>* UIAtlas::GetListOfSprites(System::String* match) {
    UIAtlas* end = GetChainEnd();
    if (end != this) return end->GetListOfSprites(match);
    if (AtlasNameIsEmpty(match)) return GetListOfSprites();
    if (mSprites->Count() == 0) Upgrade();
    SpriteList* list = mSprites.Get();
    auto* out = managed::New<BetterList<AtlasString*>>();
    const int32_t n = list->Count();
    for (int32_t i = 0; i < n; ++i) {
        UISpriteData* s = (*list)[i];
        if (s != nullptr && !AtlasNameIsEmpty(s->name) &&
            managed::StringOps::Equals(match, s->name, StringComparison::OrdinalIgnoreCase)) {
            out->Add(s->name);
            return out;
        }
    }
    // Empty pieces are dropped, so doubled spaces do no harm. A match of spaces alone leaves no
    // keywords, and then all named sprites are listed.
    managed::Array<AtlasString*>* keywords =
        managed::StringOps::Split(match, u" ", managed::StringOps::StringSplitOptions::RemoveEmptyEntries);
    // The reference writes the lowered text back into the array, so keywords are lowered once and
    // not again for each sprite.
    for (AtlasString*& keyword : *keywords) keyword = managed::StringOps::ToLower(keyword);
    for (int32_t i = 0; i < n; ++i) {
        UISpriteData* s = (*list)[i];
        if (s == nullptr || AtlasNameIsEmpty(s->name)) continue;
        AtlasString* lowered = managed::StringOps::ToLower(s->name);
        bool all = true;
        for (AtlasString* keyword : *keywords) {
            if (!managed::StringOps::Contains(lowered, keyword)) {
                all = false;
                break;
            }
        }
        if (all) out->Add(s->name);
    }
    return out;
}

// --- Refreshing the users ---

void UIAtlas::MarkAsChanged() {
    // The chain's atlases once each, the end first.
    auto* chain = managed::New<managed::List<UIAtlas*>>();
    chain->Add(this);
    for (UIAtlas* next = mReplacement.Get(); next != nullptr && managed::IsAlive(next);
         next = next->mReplacement.Get()) {
        // An atlas already collected means that the chain loops; stopping here keeps the list
        // finite.
        if (chain->IndexOf(next) != -1) break;
        chain->Add(next);
    }
    // Going backwards refreshes the end first, so the atlas that holds the real data is handled
    // before those that forward to it.
    for (int32_t i = chain->Count() - 1; i >= 0; --i) (*chain)[i]->RefreshUsers();
}

void UIAtlas::RefreshUsers() {
    // Just active sprites are visited; a related atlas in either direction counts, so sprites on a
    // forwarding atlas are reached too.
    managed::Array<UISprite*>* list = LiroTools::FindActive<UISprite>();
    if (list != nullptr) {
        for (UISprite* sp : *list) {
            if (!managed::IsAlive(sp)) continue;
            UIAtlas* atlas = sp->get_atlas();
            if (CheckIfRelated(this, atlas)) {
                // Assigning the same atlas again would be no change. Going through null makes the
                // second assignment a real one, and fonts and labels below are treated the same
                // way.
                sp->set_atlas(nullptr);
                sp->set_atlas(atlas);
            }
        }
    }
    // Every font loaded, active or not and assets too, that draws from a related atlas.
    managed::Array<UIFont*>* fonts = MorvaEngine::Resources::ConvertObjects<UIFont>(
        MorvaEngine::Resources::FindObjectsOfTypeAll(managed::TypeOf<UIFont>()));
    if (fonts != nullptr) {
        for (UIFont* font : *fonts) {
            if (!managed::IsAlive(font)) continue;
            UIAtlas* atlas = font->get_atlas();
            if (CheckIfRelated(this, atlas)) {
                font->set_atlas(nullptr);
                font->set_atlas(atlas);
            }
        }
    }
    // Labels whose bitmap font draws from a related atlas.
    if (managed::Array<UILabel*>* labels = LiroTools::FindActive<UILabel>()) {
        for (UILabel* lbl : *labels) {
            if (!managed::IsAlive(lbl)) continue;
            UIFont* fnt = lbl->get_bitmapFont();
            if (!managed::IsAlive(fnt) || !CheckIfRelated(this, fnt->get_atlas())) continue;
            lbl->set_bitmapFont(nullptr);
            lbl->set_bitmapFont(fnt);
        }
    }
}

// --- The legacy upgrade ---

bool UIAtlas::Upgrade() {
    UIAtlas* end = GetChainEnd();
    if (end != this) return end->Upgrade();
    if (mSprites->Count() > 0 || sprites->Count() == 0 || !material) return false;
    MorvaEngine::Texture* tex = material->get_mainTexture();
    const bool hasTexture = managed::IsAlive(tex);
    // The size matters just for records in texture coordinates. Without a living texture they are
    // scaled as if it were 512 by 512.
    const int32_t width = hasTexture ? tex->get_width() : 512;
    const int32_t height = hasTexture ? tex->get_height() : 512;
    using MorvaEngine::Mathf;
    for (int32_t i = 0, n = sprites->Count(); i < n; ++i) {
        Sprite* old = (*sprites.Get())[i];
        if (old == nullptr) managed::ThrowNullReference();
        MorvaEngine::Rect outer = old->outer;
        MorvaEngine::Rect inner = old->inner;
        if (mCoordinates == Coordinates::TexCoords) {
            outer = LiroMath::ConvertToPixels(outer, width, height, true);
            inner = LiroMath::ConvertToPixels(inner, width, height, true);
        }
        auto* sd = managed::New<UISpriteData>();
        sd->name = old->name;
        sd->x = Mathf::RoundToInt(outer.get_xMin());
        sd->y = Mathf::RoundToInt(outer.get_yMin());
        sd->width = Mathf::RoundToInt(outer.get_width());
        sd->height = Mathf::RoundToInt(outer.get_height());
        // Old padding is a fraction of the sprite's size, new padding is in pixels: 0.1 on a
        // sprite 100 wide becomes 10.
        sd->paddingLeft = Mathf::RoundToInt(old->paddingLeft * outer.get_width());
        sd->paddingRight = Mathf::RoundToInt(old->paddingRight * outer.get_width());
        sd->paddingBottom = Mathf::RoundToInt(old->paddingBottom * outer.get_height());
        sd->paddingTop = Mathf::RoundToInt(old->paddingTop * outer.get_height());
        // Borders are the gaps between the two rectangles. With outer x from 10 to 110 and inner x
        // from 15 to 95, left is 5 and right is 15. Pixel y grows downwards, so the top border
        // comes from yMin and the bottom one from yMax.
        sd->borderLeft = Mathf::RoundToInt(inner.get_xMin() - outer.get_xMin());
        sd->borderRight = Mathf::RoundToInt(outer.get_xMax() - inner.get_xMax());
        sd->borderBottom = Mathf::RoundToInt(outer.get_yMax() - inner.get_yMax());
        sd->borderTop = Mathf::RoundToInt(inner.get_yMin() - outer.get_yMin());
        mSprites->Add(sd);
    }
    // The old records are dropped once converted, so a later call finds nothing to convert even if
    // the new list is emptied.
    sprites->Clear();
    return true;
}

MORVA_BIND(UISpriteData) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(name);
    MORVA_FIELD(x);
    MORVA_FIELD(y);
    MORVA_FIELD(width);
    MORVA_FIELD(height);
    MORVA_FIELD(borderLeft);
    MORVA_FIELD(borderRight);
    MORVA_FIELD(borderTop);
    MORVA_FIELD(borderBottom);
    MORVA_FIELD(paddingLeft);
    MORVA_FIELD(paddingRight);
    MORVA_FIELD(paddingTop);
    MORVA_FIELD(paddingBottom);
    MORVA_GETTER(hasBorder);
    MORVA_GETTER(hasPadding);
    // The names are listed in the order of the C++ parameters, so a change to a signature has to
    // be repeated here.
    MORVA_METHOD(SetRect).Params("x, y, width, height");
    MORVA_METHOD(SetPadding).Params("left, bottom, right, top");
    MORVA_METHOD(SetBorder).Params("left, bottom, right, top");
    MORVA_METHOD(CopyFrom).Params("sd");
    MORVA_METHOD(CopyBorderFrom).Params("sd");
}

MORVA_BIND(UIAtlasSprite) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Serializable);
    MORVA_FIELD(name);
    MORVA_FIELD(outer);
    MORVA_FIELD(inner);
    MORVA_FIELD(rotated);
    MORVA_FIELD(paddingLeft);
    MORVA_FIELD(paddingRight);
    MORVA_FIELD(paddingTop);
    MORVA_FIELD(paddingBottom);
    MORVA_GETTER(hasPadding);
}

MORVA_BIND(UIAtlas) {
    using namespace managed;
    constexpr uint32_t kStored = FieldAttr::Private;
    // The alpha cache and the name index can be worked out again from the stored fields, so they
    // are kept out of serialization.
    constexpr uint32_t kRunTime = FieldAttr::Private | FieldAttr::NotSerialized;
    MORVA_FIELD(material, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mSprites, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mPixelSize, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mReplacement, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mCoordinates, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(sprites, kStored).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mPMA, kRunTime);
    MORVA_FIELD(mSpriteIndices, kRunTime);
    MORVA_PROPERTY(spriteMaterial);
    MORVA_GETTER(premultipliedAlpha);
    MORVA_PROPERTY(spriteList);
    MORVA_GETTER(texture);
    MORVA_PROPERTY(pixelSize);
    MORVA_PROPERTY(replacement);
    MORVA_METHOD(GetSprite).Params("name");
    MORVA_METHOD(GetRandomSprite).Params("startsWith");
    MORVA_METHOD(MarkSpriteListAsChanged);
    MORVA_METHOD(SortAlphabetically);
    // Both overloads share a name, so the signature is spelled out to choose the function.
    MORVA_OVERLOAD(GetListOfSprites, (BetterList<System::String*> * ()));
    MORVA_OVERLOAD(GetListOfSprites, (BetterList<System::String*> * (System::String*))).Params("match");
    MORVA_METHOD(CheckIfRelated).Params("a, b");
    MORVA_METHOD(MarkAsChanged);
}
