/*
 * Turns a rarity number into the names of the raw images a draw needs, then puts the loaded
 * textures on the scene objects held in the fields. Start derives the rarity text, the name
 * getters fill it into their patterns, and the Cut setters look the same names up in the
 * dictionary they are given. The names are thus dictionary keys, which getter and setter must
 * build alike. An absent texture is assigned as null, while dead or unassigned widgets are
 * skipped. The character is passed in by argument, so one instance can serve several characters in
 * turn.
 */
#include "game/menus/gacha/CharaGachaPathManager.h"

#include <string>

#include "game/common/I18n.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/menus/gacha/GachaAnimationScale.h"
#include "game/menus/gacha/GachaCutSequence.h"
#include "game/menus/gacha/GachaImageNames.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::Gacha {

using MorvaEngine::GameObject;
using MorvaEngine::Renderer;
using MorvaEngine::Texture;
using System::String;

namespace {

// Maps the master's direction text to an index: "A" gives 0, "B" gives 1. The match is exact, and
// null or other text gives -1, which GetCut03Dialog turns into no dialog at all.
int32_t Direction(String* direction) {
    if (direction == nullptr) return -1;
    if (direction->EqualsUtf8("A")) return 0;
    if (direction->EqualsUtf8("B")) return 1;
    return -1;
}

}  // namespace

// The number is the table index, so the upper bound 5 must move together with the table. For
// example, 4 gives "rarity_4", while -1 or 6 stops at the range check before the table is read.
String* CharaGachaPathManager::RarityText(int32_t value) {
    static constexpr const char* kTable[] = {Padding, Rarity1, Rarity2, Rarity3, Rarity4, Rarity5};
    if (value < 0 || value > 5) return String::Empty();
    return String::New(kTable[value]);
}

// The text is derived once. A later change of rarityNum alone would leave it stale, while the
// background name and the rarity checks in the setters read the number directly.
void CharaGachaPathManager::Start() { rarity = RarityText(rarityNum); }

// Fills the rarity text in wherever the token stands: with rarity 4, "chara_%%rarity%%" becomes
// "chara_rarity_4". Before Start the token is replaced by the empty text, which gives names that
// belong to no rarity.
String* CharaGachaPathManager::ReplaceRarityPath(String* path) {
    if (path == nullptr) return nullptr;
    return managed::StringOps::Replace(path, MORVA_LITERAL("%%rarity%%"), rarity ? rarity.Get() : String::Empty());
}

String* CharaGachaPathManager::Name(const char* pattern) { return ReplaceRarityPath(String::New(pattern)); }

// Uses the bare number, not the rarity text: rarity 4 appends "4" to the base. The setter for cut
// 04 must therefore look the background up through this method and not through Find.
String* CharaGachaPathManager::get_BackGroundImageName() {
    return String::New(std::string(ImageNames::BackgroundBase) + std::to_string(rarityNum));
}

// The twinkle and sparks names are listed at any rarity, although the setters use those textures
// from rarity 4 up. The localized lettering is left out here and comes from
// GetLocalizeTexturesName.
CharaGachaPathManager::Names* CharaGachaPathManager::GetTexturesName() {
    return GachaNames({Name(ImageNames::Body), Name(ImageNames::KiraKira), Name(ImageNames::Flare),
                       Name(ImageNames::FlareAnim), Name(ImageNames::ButterflySub), Name(ImageNames::LineWork),
                       Name(ImageNames::Twinkle), Name(ImageNames::WhiteBg), Name(ImageNames::Ray),
                       Name(ImageNames::Fade), get_BackGroundImageName(), Name(ImageNames::Hoshi),
                       Name(ImageNames::Obi), Name(ImageNames::Sparks), Name(ImageNames::GlowHoshi),
                       Name(ImageNames::BlackBg)});
}

CharaGachaPathManager::Names* CharaGachaPathManager::GetLocalizeTexturesName() {
    return GachaNames({Name(ImageNames::Moji)});
}

// All three conditions must hold. A rarity 3 character with a message voice gets no dialog, and
// neither does a rarity 5 one whose bank event is empty. A true result also proves the character
// non-null, which callers rely on.
bool CharaGachaPathManager::NeedCut03Dialog(Character* character) {
    return character != nullptr && character->get_Rarity() >= NeedDialogMinimumRarity &&
           !String::IsNullOrEmpty(character->get_GachaMessageBankEvent());
}

// The gacha-specific picture wins when its path is filled in and has a raw image record; otherwise
// the general 2D picture is used. SetCut04CharaTexture calls this again for its key, so the choice
// must come out the same both times.
String* CharaGachaPathManager::GetCharacterTexturePath(Character* character) {
    if (character == nullptr) return String::Empty();
    String* gacha = character->get_ResourceGacha2dPath();
    if (!String::IsNullOrEmpty(gacha) && Model::Orvels::MRawImage::Exists(gacha)) return gacha;
    return character->get_Resource2dPath();
}

// Gives two names when the dialog is needed and one otherwise. The dialog name is the base plus
// the character's 2D id, and SetCut03DialogTexture has to form the identical text to find the
// texture.
CharaGachaPathManager::Names* CharaGachaPathManager::GetTexturesDependChara(Character* character) {
    if (NeedCut03Dialog(character))
        return GachaNames({String::Concat(String::New(ImageNames::DialogBase), character->get_Resource2DId()),
                           GetCharacterTexturePath(character)});
    return GachaNames({GetCharacterTexturePath(character)});
}

// Picks between the two dialog objects of this rarity. A null character, or a direction other than
// "A" or "B", returns null, so callers must test the result.
GameObject* CharaGachaPathManager::GetCut03Dialog(Character* character) {
    switch (Direction(character ? character->get_GachaMessageDirection() : nullptr)) {
        case 0:
            return cut03DialogA.Get();
        case 1:
            return cut03DialogB.Get();
        default:
            return nullptr;
    }
}

// Not a plain getter: outside Japanese it also writes the translated message into the telop's
// label. In Japanese, or without a message key, the label keeps the text it has. The object is
// returned in either case.
GameObject* CharaGachaPathManager::GetCut03DialogTelop(Character* character) {
    if (character != nullptr && I18n::get_CurrentLanguage() != static_cast<int32_t>(I18n::LanguageCode::Ja) &&
        !String::IsNullOrEmpty(character->get_GachaMessageDictKey()) && cut03Telop) {
        // The object is hidden between its plays: inactive labels count.
        auto* labels = cut03Telop->GetComponentsInChildren<UILabel>(true);
        // Only the first label found receives the message; a telop without labels is left alone.
        if (labels->Length() > 0)
            (*labels)[0]->set_text(I18n::GetMessage(character->get_GachaMessageDictKey(), nullptr));
    }
    return cut03Telop.Get();
}

// Positions are fixed as background, character, obi, sparks. A field the scene leaves empty stays
// a null entry, so the other positions do not shift.
managed::Array<GameObject*>* CharaGachaPathManager::GetCut04() {
    auto* out = managed::Array<GameObject*>::New(4);
    (*out)[0] = cut04BgRarity.Get();
    (*out)[1] = cut04Chara.Get();
    (*out)[2] = cut04Obi.Get();
    (*out)[3] = cut04Sparks.Get();
    return out;
}

// Takes the raw pattern and fills the rarity in itself, so pass an ImageNames constant and not a
// finished name. A null dictionary and an unknown name both end as a null texture.
MorvaEngine::Texture2D* CharaGachaPathManager::Find(TextureDict* dict, const char* pattern) {
    MorvaEngine::Texture2D* texture = nullptr;
    if (dict != nullptr) dict->TryGetValue(Name(pattern), &texture);
    return texture;
}

// --- setters ---

void CharaGachaPathManager::SetTexture(Texture* texture, UITexture* widget, bool withSize) {
    // A dead or unassigned widget is skipped, which lets the callers pass optional fields
    // unchecked.
    if (!managed::IsAlive(widget)) return;
    widget->set_mainTexture(texture);
    // The size comes from the texture, so it can be taken only from a live one. With a null
    // texture the widget loses its picture but keeps its old size.
    if (withSize && managed::IsAlive(texture)) {
        widget->set_width(texture->get_width());
        widget->set_height(texture->get_height());
    }
}

// Null or dead entries are skipped one by one by the single-widget overload.
void CharaGachaPathManager::SetTexture(Texture* texture, managed::Array<UITexture*>* widgets, bool withSize) {
    if (widgets == nullptr) return;
    for (int32_t i = 0; i < widgets->Length(); ++i) SetTexture(texture, (*widgets)[i], withSize);
}

void CharaGachaPathManager::SetTexture(Texture* texture, Renderer* renderer) {
    if (!managed::IsAlive(renderer)) return;
    // The renderer's texture sits on its material, so a renderer without one is passed over.
    if (auto* material = renderer->get_material()) material->set_mainTexture(texture);
}

void CharaGachaPathManager::SetTexture(Texture* texture, managed::Array<Renderer*>* renderers) {
    if (renderers == nullptr) return;
    for (int32_t i = 0; i < renderers->Length(); ++i) SetTexture(texture, (*renderers)[i]);
}

// Reaches direct children only, not deeper levels, and resizes each to the texture. Children
// without a texture widget are skipped.
void CharaGachaPathManager::SetTextureInChildren(Texture* texture, GameObject* parent) {
    if (!managed::IsAlive(parent)) return;
    MorvaEngine::Transform* transform = parent->get_transform();
    for (int32_t i = 0; i < transform->get_childCount(); ++i)
        if (auto* widget = transform->GetChild(i)->GetComponent<UITexture>()) SetTexture(texture, widget, true);
}

// Sorts the widgets below the root by object name. The search includes inactive objects, since a
// dialog may still be hidden when its textures are set.
void CharaGachaPathManager::SetDialogChildren(GameObject* root, Texture* dialog, Texture* background) {
    if (!managed::IsAlive(root)) return;
    auto* widgets = root->GetComponentsInChildren<UITexture>(true);
    for (int32_t i = 0; i < widgets->Length(); ++i) {
        UITexture* widget = (*widgets)[i];
        String* name = widget->get_gameObject()->get_name();
        // Names containing "dialog" are tested first and take the dialog's size. The background
        // must match "cut03_bg" exactly and keeps its own size.
        if (managed::StringOps::Contains(name, MORVA_LITERAL("dialog"))) {
            widget->set_mainTexture(dialog);
            if (managed::IsAlive(dialog)) {
                widget->set_height(dialog->get_height());
                widget->set_width(dialog->get_width());
            }
        } else if (name != nullptr && name->EqualsUtf8("cut03_bg")) {
            widget->set_mainTexture(background);
        }
    }
}

// Must run after Start, since each lookup goes through the rarity text. The ButterflySub texture
// serves two renderers, butterflySubRarity and lineRarity.
void CharaGachaPathManager::SetCut01Texuters(TextureDict* dict) {
    SetTexture(Find(dict, ImageNames::ButterflySub), butterflySubRarity.Get());
    SetTexture(Find(dict, ImageNames::Body), butterflyBody.Get());
    SetTexture(Find(dict, ImageNames::KiraKira), kirakiraRarity.Get());
    SetTexture(Find(dict, ImageNames::Flare), flareRarity.Get());
    SetTexture(Find(dict, ImageNames::FlareAnim), flareAnimRarity.Get());
    SetTexture(Find(dict, ImageNames::LineWork), lineworkAnim01.Get());
    SetTexture(Find(dict, ImageNames::ButterflySub), lineRarity.Get());
    // Below rarity 4 the twinkle renderer is left as the scene has it.
    if (rarityNum >= 4) SetTexture(Find(dict, ImageNames::Twinkle), twinkle.Get());
}

// Both widgets keep their scene size, as cut 03 does for its ray, fade and background.
void CharaGachaPathManager::Setcut02Textures(TextureDict* dict) {
    SetTexture(Find(dict, ImageNames::WhiteBg), cut02Bg.Get(), false);
    SetTexture(Find(dict, ImageNames::Fade), cut02Fade.Get(), false);
}

void CharaGachaPathManager::SetCut03Textures(TextureDict* dict) {
    SetTexture(Find(dict, ImageNames::Ray), cut03RayRarity.Get(), false);
    SetTexture(Find(dict, ImageNames::Fade), cut03Fade.Get(), false);
    SetTexture(Find(dict, ImageNames::BlackBg), cut03Bg.Get(), false);
}

// Does nothing unless the dialog is needed and its direction selects an object. A texture that was
// not loaded still goes through as null, so a dialog texture from an earlier character does not
// stay on the shared object.
void CharaGachaPathManager::SetCut03DialogTexture(TextureDict* dict, Character* character) {
    if (!NeedCut03Dialog(character)) return;
    MorvaEngine::Texture2D* dialog = nullptr;
    if (dict != nullptr)
        dict->TryGetValue(String::Concat(String::New(ImageNames::DialogBase), character->get_Resource2DId()), &dialog);
    if (character->get_GachaMessageDirection() == nullptr) return;
    GameObject* target = GetCut03Dialog(character);
    if (target == nullptr) return;
    SetDialogChildren(target, dialog, Find(dict, ImageNames::BlackBg));
}

// The background and the lettering each go to two places: a sized widget and a glow renderer,
// which takes no size. The black background is stretched by the scene, so its size is not touched.
void CharaGachaPathManager::SetCut04TextureExceptChara(TextureDict* dict) {
    MorvaEngine::Texture2D* background = nullptr;
    if (dict != nullptr) dict->TryGetValue(get_BackGroundImageName(), &background);
    SetTexture(background, charaBg.Get(), true);
    SetTexture(Find(dict, ImageNames::BlackBg), blackBg.Get(), false);
    SetTexture(background, glowBgRarity.Get());
    MorvaEngine::Texture2D* moji = Find(dict, ImageNames::Moji);
    SetTexture(moji, charaMojiRarity.Get(), true);
    SetTexture(Find(dict, ImageNames::Hoshi), charaHoshi.Get(), true);
    SetTexture(Find(dict, ImageNames::GlowHoshi), glowHoshi.Get());
    SetTexture(moji, glowMojiRarity.Get());
    SetTexture(Find(dict, ImageNames::Obi), charaObi.Get(), true);
    if (rarityNum >= 4) SetTexture(Find(dict, ImageNames::Sparks), sparks.Get());
}

// The texture and its size are set first, then the scale is applied on top through the widgets'
// transforms.
void CharaGachaPathManager::SetCut04CharaTexture(TextureDict* dict, Character* character) {
    MorvaEngine::Texture2D* texture = nullptr;
    if (dict != nullptr) dict->TryGetValue(GetCharacterTexturePath(character), &texture);
    SetTexture(texture, charaRarity.Get(), true);
    SetCharaScaleSize(character, texture);
}

// The character's name field is a message key, so it goes through I18n before it is shown.
void CharaGachaPathManager::SetCut04CharaName(Character* character) {
    if (charaNameLabel && character != nullptr)
        charaNameLabel->set_text(I18n::GetMessage(character->get_Name(), nullptr));
}

void CharaGachaPathManager::SetCharaScaleSize(Character* character, Texture* texture) {
    // A failed load leaves the widgets as the scene has them.
    if (character == nullptr || !managed::IsAlive(texture)) return;
    // Gives PercentLast as the order of the calculation, where GachaAnimationPlayer gives
    // PercentFirst for the same inputs.
    const float s = CharacterImageScale(AutoScaleWidget::MeasuredHeight(), texture->get_height(),
                                        character->get_ImageScale(), ScaleOrder::PercentLast);
    auto* widgets = charaRarity.Get();
    if (widgets == nullptr) return;
    // One factor on all three axes keeps the picture's proportions.
    for (int32_t i = 0; i < widgets->Length(); ++i)
        if (managed::IsAlive((*widgets)[i])) (*widgets)[i]->get_transform()->set_localScale({s, s, s});
}

}  // namespace Vantor::Menus::Gacha

// Names the members that are bound. The helpers Name and Find, RarityText, get_Rarity and
// get_BackGroundImageName are not in the list.
MORVA_BIND(Vantor::Menus::Gacha::CharaGachaPathManager) {
    using namespace Vantor::Menus::Gacha;
    MORVA_FIELD(rarityNum);
    MORVA_FIELD(cut01);
    MORVA_FIELD(cut02);
    MORVA_FIELD(cut03Ray);
    MORVA_FIELD(cut03DialogA);
    MORVA_FIELD(cut03DialogB);
    MORVA_FIELD(cut03Telop);
    MORVA_FIELD(cut04BgRarity);
    MORVA_FIELD(cut04Chara);
    MORVA_FIELD(cut04Obi);
    MORVA_FIELD(charaNameLabel);
    MORVA_FIELD(cut04Sparks);
    MORVA_FIELD(butterflySubRarity);
    MORVA_FIELD(flareRarity);
    MORVA_FIELD(flareAnimRarity);
    MORVA_FIELD(lineworkAnim01);
    MORVA_FIELD(lineRarity);
    MORVA_FIELD(butterflyBody);
    MORVA_FIELD(kirakiraRarity);
    MORVA_FIELD(twinkle);
    MORVA_FIELD(cut02Fade);
    MORVA_FIELD(cut02Bg);
    MORVA_FIELD(cut03RayRarity);
    MORVA_FIELD(cut03Fade);
    MORVA_FIELD(cut03Bg);
    MORVA_FIELD(charaBg);
    MORVA_FIELD(blackBg);
    MORVA_FIELD(glowBgRarity);
    MORVA_FIELD(charaRarity);
    MORVA_FIELD(charaMojiRarity);
    MORVA_FIELD(charaHoshi);
    MORVA_FIELD(charaObi);
    MORVA_FIELD(glowHoshi);
    MORVA_FIELD(glowMojiRarity);
    MORVA_FIELD(sparks);
    MORVA_FIELD(rarity, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(GetTexturesName);
    MORVA_METHOD(GetLocalizeTexturesName);
    MORVA_METHOD(GetTexturesDependChara).Params("character");
    MORVA_METHOD(NeedCut03Dialog).Params("character");
    MORVA_METHOD(GetCharacterTexturePath).Params("character");
    MORVA_METHOD(GetCut01);
    MORVA_METHOD(GetCut02);
    MORVA_METHOD(GetCut03Ray);
    MORVA_METHOD(GetCut03Dialog).Params("character");
    MORVA_METHOD(GetCut03DialogTelop).Params("character");
    MORVA_METHOD(GetCut04);
    MORVA_METHOD(SetCut01Texuters).Params("dict");
    MORVA_METHOD(Setcut02Textures).Params("dict");
    MORVA_METHOD(SetCut03Textures).Params("dict");
    MORVA_METHOD(SetCut03DialogTexture).Params("dict, character");
    MORVA_METHOD(SetCut04TextureExceptChara).Params("dict");
    MORVA_METHOD(SetCut04CharaTexture).Params("dict, character");
    MORVA_METHOD(SetCut04CharaName).Params("character");
    // An overloaded name alone is ambiguous in C++, so each SetTexture is picked by its full
    // signature. A new or changed overload needs its own line here.
    MORVA_OVERLOAD(SetTexture, (void(MorvaEngine::Texture*, UITexture*, bool)));
    MORVA_OVERLOAD(SetTexture, (void(MorvaEngine::Texture*, managed::Array<UITexture*>*, bool)));
    MORVA_OVERLOAD(SetTexture, (void(MorvaEngine::Texture*, MorvaEngine::Renderer*)));
    MORVA_OVERLOAD(SetTexture, (void(MorvaEngine::Texture*, managed::Array<MorvaEngine::Renderer*>*)));
    MORVA_METHOD(SetTextureInChildren);
    MORVA_METHOD(SetDialogChildren);
    MORVA_METHOD(SetCharaScaleSize);
    MORVA_METHOD(ReplaceRarityPath).Params("path");
}
