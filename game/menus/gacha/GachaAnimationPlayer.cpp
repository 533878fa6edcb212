/*
 * Plays a batch of draws as one run of cuts. The controller holds one player per draw, a shared
 * texture dictionary and the current position. Initialize sorts the draws, builds the players and
 * requests their textures, and wasCached turns true once both waiting lists are empty.
 * StartAnimation then dresses and starts the first player; PlayedCut04 or TapSkip brings in the
 * later ones at cut 03 or cut 04. Players find scene objects by path, so draws of equal rarity
 * share them, and textures, texts and handlers are written again at each hand-over.
 */
#include "game/menus/gacha/GachaAnimationPlayer.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/I18n.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/gacha/CharaGachaPathManager.h"
#include "game/menus/gacha/GachaAnimationCut.h"
#include "game/menus/gacha/GachaAnimationScale.h"
#include "game/menus/gacha/GachaImageNames.h"
#include "game/model/GachaModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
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

using Model::GachaDrawInfo;
using Model::Orvels::MCharacter;
using MorvaEngine::GameObject;
using MorvaEngine::Renderer;
using MorvaEngine::Texture;
using MorvaEngine::Transform;
using System::String;

namespace {
// Paths are relative to an anchor and must be looked up under the right one: cut01 under
// animationRoot; cut02, cut03_ray and cut04_bg under anchorCenter; cut04_chara under anchorBottom;
// cut04_obi under anchorCenterObi; cut04_sparks under anchorLeftBottom. With rarity 4,
// "cut01_%%rarity%%/twinkle" becomes "cut01_rarity_4/twinkle".
constexpr const char* kCharaImagePath = "cut04_chara_%%rarity%%/cut04_rarity_all/chara_all/chara/chara_%%rarity%%";
constexpr const char* kCharaShadowImagePath =
    "cut04_chara_%%rarity%%/cut04_rarity_all/chara_all/chara/chara_shadow_%%rarity%%";
constexpr const char* kCharaAddImagePath = "cut04_chara_%%rarity%%/cut04_rarity_all/chara_all_add/chara_%%rarity%%_add";
constexpr const char* kCharaAddImagePath2 =
    "cut04_chara_%%rarity%%/cut04_rarity_all/chara_all_add_02/chara_%%rarity%%_add_02";
constexpr const char* kCharaAddImagePath3 =
    "cut04_chara_%%rarity%%/cut04_rarity_all/chara_all_add_03/chara_%%rarity%%_add_03";
// The cut 02 paths hold no rarity token, so players of any rarity reach the same two widgets.
constexpr const char* kCut02FadePath = "cut02/cut02_fade";
constexpr const char* kCut02BgPath = "cut02/cut02_bg";
constexpr const char* kCut03RayRarityPath = "cut03_ray_%%rarity%%/ray_%%rarity%%";
constexpr const char* kCut03RayFadePath = "cut03_ray_%%rarity%%/fade";
constexpr const char* kCut03BgPath = "cut03_ray_%%rarity%%/cut03_bg";
constexpr const char* kBackGroundImagePath = "cut04_bg_%%rarity%%/cut04_rarity_all/chara_all/chara_bg_%%rarity%%";
constexpr const char* kBlackBackGroundImagePath = "cut04_bg_%%rarity%%/cut04_rarity_all/black_bg_all/black_bg";
constexpr const char* kGlowBackGroundImagePath = "cut04_bg_%%rarity%%/cut04_rarity_all/glow_bg/glow_bg_%%rarity%%";
constexpr const char* kCharaMojiPath1 =
    "cut04_obi_%%rarity%%/cut04_rarity_all/chara_rarity_add/chara_moji_%%rarity%%_add";
constexpr const char* kCharaMojiPath2 = "cut04_obi_%%rarity%%/cut04_rarity_all/chara_rarity/chara_moji_%%rarity%%";
constexpr const char* kCharaObiPath = "cut04_obi_%%rarity%%/cut04_rarity_all/chara_rarity/chara_obi_%%rarity%%";
// This path and the next name parents, not images: the texture goes to their children through
// SetImageChild.
constexpr const char* kCharaHoshiParentPath1 = "cut04_obi_%%rarity%%/cut04_rarity_all/chara_rarity_add/chara_hoshi_add";
constexpr const char* kCharaHoshiParentPath2 = "cut04_obi_%%rarity%%/cut04_rarity_all/chara_rarity/chara_hoshi";
constexpr const char* kCharaGlowHoshiPath = "cut04_obi_%%rarity%%/cut04_rarity_all/chara_rarity/glow_hoshi";
constexpr const char* kCharaGlowMojiPath = "cut04_obi_%%rarity%%/cut04_rarity_all/chara_rarity/glow_moji";
constexpr const char* kCharaNameLabelPath = "cut04_obi_%%rarity%%/cut04_rarity_all/chara_name_Label";
constexpr const char* kSparksParentPath = "cut04_sparks_%%rarity%%/cut04_rarity_all/sparks_all";
constexpr const char* kBodyImagePath = "cut01_%%rarity%%/butterfly_anim/butterfly/body";
constexpr const char* kWingImageParentPath = "cut01_%%rarity%%/butterfly_anim/butterfly/wing";
constexpr const char* kKiraKiraImagePath = "cut01_%%rarity%%/butterfly_anim/kirakira_%%rarity%%";
constexpr const char* kFlareImagePath = "cut01_%%rarity%%/flare_anim/flare_%%rarity%%";
// Only the first segment follows the rarity. The rest is fixed, so rarity 4 looks for
// "cut01_rarity_4/flare_anim_rarity_3/flare_rarity_3".
constexpr const char* kFlareImagePath2 = "cut01_%%rarity%%/flare_anim_rarity_3/flare_rarity_3";
constexpr const char* kLineImagePath = "cut01_%%rarity%%/line_%%rarity%%";
constexpr const char* kButterflySubImagePath = "cut01_%%rarity%%/butterfly_sub_%%rarity%%";
constexpr const char* kLineWorkImagePath1 = "cut01_%%rarity%%/linework_anim/linework_anim01/linework_%%rarity%%";
constexpr const char* kLineWorkImagePath2 = "cut01_%%rarity%%/linework_anim/linework_anim02/linework_%%rarity%%";
constexpr const char* kLineWorkImagePath3 = "cut01_%%rarity%%/linework_anim/linework_anim03/linework_%%rarity%%";
constexpr const char* kTwinkleImagePath = "cut01_%%rarity%%/twinkle";

Pinwale::ILogger* PlayerLog() { return Pinwale::Logger::Get<GachaAnimationPlayer>(); }

}  // namespace

// --- player ---

void GachaAnimationPlayer::Ctor(GachaDrawInfo* info, Transform* root, Transform* center, Transform* bottom,
                                Transform* centerObi, Transform* leftBottom) {
    animationCutList = managed::New<CutList>();
    gachaDrawInfo = info;
    // Without a draw there is no character, and the methods below test for that before they read
    // it.
    character = info != nullptr ? MCharacter::LoadFromPK(info->get_ContentId()) : nullptr;
    const int32_t drawRarity = info != nullptr ? info->get_Rarity() : 0;
    // From here on the player works with the rarity the scene can show, not the drawn one: paths,
    // image names and the rarity checks all follow contentRarity. A difference between the two is
    // logged, and the draw still plays.
    contentRarity = ContentRarity(drawRarity);
    if (contentRarity != drawRarity)
        PlayerLog()->Error(String::New("draw rarity " + std::to_string(drawRarity) +
                                       " has no scene content: played as rarity " + std::to_string(contentRarity)));
    // Must follow contentRarity, since Path puts this text into each pattern.
    rarity = CharaGachaPathManager::RarityText(contentRarity);
    animationRoot = root;
    anchorCenter = center;
    anchorBottom = bottom;
    anchorCenterObi = centerObi;
    anchorLeftBottom = leftBottom;
    // Zero stands for not started, which is what the controller's get_HasStarted tests.
    nextAnimationCutNum = 0;
}

// Same replacement as in CharaGachaPathManager, but with this player's own rarity text, so names
// built by either class agree for equal rarities.
String* GachaAnimationPlayer::ReplaceRarityPath(String* path) {
    if (path == nullptr) return nullptr;
    return managed::StringOps::Replace(path, MORVA_LITERAL("%%rarity%%"), rarity ? rarity.Get() : String::Empty());
}

String* GachaAnimationPlayer::Path(const char* pattern) { return ReplaceRarityPath(String::New(pattern)); }

// Resolves a pattern below an anchor. The optional flag changes only the logging: a child that is
// not found gives null either way, so callers must test the result. A dead anchor counts as not
// found.
GameObject* GachaAnimationPlayer::Child(Transform* anchor, const char* pattern, bool optional) {
    String* path = Path(pattern);
    Transform* child = managed::IsAlive(anchor) ? anchor->Find(path) : nullptr;
    if (child == nullptr) {
        if (!optional) PlayerLog()->Error(String::Concat(MORVA_LITERAL("gacha scene has no child "), path));
        return nullptr;
    }
    return child->get_gameObject();
}

// Judges by contentRarity, where CharaGachaPathManager uses the character's own rarity. The two
// can differ when a draw is played at a substitute rarity.
bool GachaAnimationPlayer::NeedCut03Dialog() {
    return contentRarity >= NeedDialogMinimumRarity && character &&
           !String::IsNullOrEmpty(character->get_GachaMessageBankEvent());
}

GameObject* GachaAnimationPlayer::GetCut01() { return Child(animationRoot.Get(), Cut01Path); }
GameObject* GachaAnimationPlayer::GetCut02() { return Child(anchorCenter.Get(), Cut02Path); }
GameObject* GachaAnimationPlayer::GetCut03Ray() { return Child(anchorCenter.Get(), Cut03RayPath); }

// Fills in the rarity first, then the direction text as the master has it. No direction or no such
// child gives null without a log entry, since this lookup does not go through Child.
GameObject* GachaAnimationPlayer::GetCut03Dialog() {
    String* direction = character ? character->get_GachaMessageDirection() : nullptr;
    if (!!String::IsNullOrEmpty(direction)) return nullptr;
    String* path = managed::StringOps::Replace(Path(Cut03DialogPath), MORVA_LITERAL("%%Direction%%"), direction);
    Transform* child = managed::IsAlive(anchorCenter.Get()) ? anchorCenter->Find(path) : nullptr;
    return child != nullptr ? child->get_gameObject() : nullptr;
}

// Writes the translated message as a side effect of the lookup. Players whose paths lead to the
// same telop overwrite each other's text, which is why the controller calls this again just before
// a player starts.
GameObject* GachaAnimationPlayer::GetCut03DialogTelop() {
    GameObject* telop = Child(anchorBottom.Get(), Cut03DialogTelop);
    if (telop != nullptr && character && I18n::get_CurrentLanguage() != static_cast<int32_t>(I18n::LanguageCode::Ja) &&
        !String::IsNullOrEmpty(character->get_GachaMessageDictKey())) {
        // A telop without this label, or a label object without the UILabel component, keeps its
        // text and is still returned.
        if (Transform* label = telop->get_transform()->Find(MORVA_LITERAL("cut03_telop/Label")))
            if (auto* text = label->GetComponent<UILabel>())
                text->set_text(I18n::GetMessage(character->get_GachaMessageDictKey(), nullptr));
    }
    return telop;
}

GameObject* GachaAnimationPlayer::GetCut04Bg() { return Child(anchorCenter.Get(), Cut04BgPath); }
GameObject* GachaAnimationPlayer::GetCut04Character() { return Child(anchorBottom.Get(), Cut04CharaPath); }
GameObject* GachaAnimationPlayer::GetCut04Obi() { return Child(anchorCenterObi.Get(), Cut04ObiPath); }
// The one cut object looked up as optional: a rarity without sparks in its scene is not logged as
// an error.
GameObject* GachaAnimationPlayer::GetCut04Sparks() { return Child(anchorLeftBottom.Get(), Cut04SparksPath, true); }

// Looks the scene objects up and hands them to BuildCuts. Dialog and telop are searched for only
// when the dialog is needed, so other draws do not log them as absent.
void GachaAnimationPlayer::Initialize() {
    const bool dialog = NeedCut03Dialog();
    GameObject* cut01 = GetCut01();
    GameObject* cut02 = GetCut02();
    GameObject* ray = GetCut03Ray();
    GameObject* dialogObject = dialog ? GetCut03Dialog() : nullptr;
    GameObject* telop = dialog ? GetCut03DialogTelop() : nullptr;
    // The order is background, character, obi, sparks, and a part that was not found stays null in
    // its place.
    auto* cut04 = managed::Array<GameObject*>::New(4);
    (*cut04)[0] = GetCut04Bg();
    (*cut04)[1] = GetCut04Character();
    (*cut04)[2] = GetCut04Obi();
    (*cut04)[3] = GetCut04Sparks();
    BuildCuts(cut01, cut02, ray, dialog, dialogObject, telop, cut04);
}

// Used both for requesting the texture and for finding it again, so the two keys cannot drift
// apart.
String* GachaAnimationPlayer::get_CharacterRawImagePath() {
    return CharaGachaPathManager::GetCharacterTexturePath(character.Get());
}

// Base plus the character's 2D id, the same form CharaGachaPathManager uses.
String* GachaAnimationPlayer::get_DialogRawImagePath() {
    return String::Concat(String::New(ImageNames::DialogBase), character ? character->get_Resource2DId() : nullptr);
}

// Appends the plain number, so contentRarity 5 ends the name in "5" and not in "rarity_5".
String* GachaAnimationPlayer::get_BackGroundImageName() {
    return String::New(std::string(ImageNames::BackgroundBase) + std::to_string(contentRarity));
}

// Requested for the first player only, because later players begin at cut 03 or cut 04.
GachaAnimationPlayer::Names* GachaAnimationPlayer::GetCut01TextureNames() {
    return GachaNames({Path(ImageNames::Body), Path(ImageNames::KiraKira), Path(ImageNames::Flare),
                       Path(ImageNames::FlareAnim), Path(ImageNames::ButterflySub), Path(ImageNames::LineWork),
                       Path(ImageNames::Twinkle)});
}

// A single name is enough, since SetCut02Textures puts this texture on both the fade and the
// background.
GachaAnimationPlayer::Names* GachaAnimationPlayer::GetCut02TextureNames() {
    return GachaNames({Path(ImageNames::WhiteBg)});
}

// The dialog picture joins the list under the same condition SetCut03Textures uses to apply it. If
// the two conditions differed, the dialog would be dressed with a texture nobody requested.
GachaAnimationPlayer::Names* GachaAnimationPlayer::GetCut03TextureNames() {
    if (NeedCut03Dialog())
        return GachaNames(
            {get_DialogRawImagePath(), Path(ImageNames::Ray), Path(ImageNames::Fade), Path(ImageNames::BlackBg)});
    return GachaNames({Path(ImageNames::Ray), Path(ImageNames::Fade), Path(ImageNames::BlackBg)});
}

// The sparks name is requested at any rarity, though SetCut04TexturesExceptCharacter applies it
// from 4 up. The character's picture is included and is applied separately by
// SetCut04CharaTexture.
GachaAnimationPlayer::Names* GachaAnimationPlayer::GetCut04TextureNames() {
    return GachaNames({get_BackGroundImageName(), Path(ImageNames::BlackBg), Path(ImageNames::Hoshi),
                       Path(ImageNames::Obi), Path(ImageNames::Sparks), Path(ImageNames::GlowHoshi),
                       get_CharacterRawImagePath()});
}

// Kept apart from the other cut 04 names because the controller sends it to the localized loader.
GachaAnimationPlayer::Names* GachaAnimationPlayer::GetCut04LocalizeTextureNames() {
    return GachaNames({Path(ImageNames::Moji)});
}

// This method's name hides the type of the same name inside the class, so the type is written as
// MorvaEngine::Texture in the members here.
MorvaEngine::Texture2D* GachaAnimationPlayer::Texture(TextureDict* dict, String* name) {
    MorvaEngine::Texture2D* texture = nullptr;
    if (dict != nullptr && name != nullptr) dict->TryGetValue(name, &texture);
    return texture;
}

// Puts one texture on several widgets. A path that fails is logged and skipped, and the remaining
// paths are still served.
void GachaAnimationPlayer::SetImage(std::initializer_list<const char*> paths, MorvaEngine::Texture* texture,
                                    Transform* anchor, bool withSize) {
    for (const char* path : paths) {
        GameObject* child = Child(anchor, path);
        UITexture* widget = child != nullptr ? child->GetComponent<UITexture>() : nullptr;
        if (widget == nullptr) {
            // Child has already logged an absent object, so this entry is written only when the
            // object exists but has no widget.
            if (child != nullptr)
                PlayerLog()->Error(String::Concat(MORVA_LITERAL("no texture widget at "), Path(path)));
            continue;
        }
        CharaGachaPathManager::SetTexture(texture, widget, withSize);
    }
}

// Each path names a parent whose direct children take the texture and its size. Absent parents are
// ignored without a log entry, since a null parent is skipped by SetTextureInChildren.
void GachaAnimationPlayer::SetImageChild(std::initializer_list<const char*> paths, MorvaEngine::Texture* texture,
                                         Transform* anchor) {
    for (const char* path : paths) CharaGachaPathManager::SetTextureInChildren(texture, Child(anchor, path, true));
}

// The counterpart of SetImage for renderers. There is no size to set, because the texture goes on
// the material.
void GachaAnimationPlayer::SetParticleImage(std::initializer_list<const char*> paths, MorvaEngine::Texture* texture,
                                            Transform* anchor) {
    for (const char* path : paths) {
        GameObject* child = Child(anchor, path);
        Renderer* renderer = child != nullptr ? child->GetComponent<Renderer>() : nullptr;
        if (renderer == nullptr) {
            if (child != nullptr) PlayerLog()->Error(String::Concat(MORVA_LITERAL("no renderer at "), Path(path)));
            continue;
        }
        CharaGachaPathManager::SetTexture(texture, renderer);
    }
}

// Like SetParticleImage, but for the direct children of each path. Children without a renderer are
// passed over, and a parent that is not found is skipped silently.
void GachaAnimationPlayer::SetParticleImageChild(std::initializer_list<const char*> paths,
                                                 MorvaEngine::Texture* texture, Transform* anchor) {
    for (const char* path : paths) {
        GameObject* parent = Child(anchor, path, true);
        if (parent == nullptr) continue;
        Transform* transform = parent->get_transform();
        for (int32_t i = 0; i < transform->get_childCount(); ++i)
            if (auto* renderer = transform->GetChild(i)->GetComponent<Renderer>())
                CharaGachaPathManager::SetTexture(texture, renderer);
    }
}

void GachaAnimationPlayer::SetCut01Textures(TextureDict* dict) {
    Transform* root = animationRoot.Get();
    MorvaEngine::Texture2D* body = Texture(dict, Path(ImageNames::Body));
    // The body texture also covers the wing parts, which are separate renderers below the wing
    // object.
    SetParticleImage({kBodyImagePath}, body, root);
    SetParticleImageChild({kWingImageParentPath}, body, root);
    SetParticleImage({kKiraKiraImagePath}, Texture(dict, Path(ImageNames::KiraKira)), root);
    SetParticleImage({kFlareImagePath}, Texture(dict, Path(ImageNames::Flare)), root);
    SetParticleImage({kFlareImagePath2}, Texture(dict, Path(ImageNames::FlareAnim)), root);
    // One texture for two renderers, the small butterfly and the line.
    SetParticleImage({kButterflySubImagePath, kLineImagePath}, Texture(dict, Path(ImageNames::ButterflySub)), root);
    SetParticleImage({kLineWorkImagePath1, kLineWorkImagePath2, kLineWorkImagePath3},
                     Texture(dict, Path(ImageNames::LineWork)), root);
    // The check comes before the lookup, so lower rarities do not log an error for a twinkle
    // object they may lack.
    if (contentRarity >= 4) SetParticleImage({kTwinkleImagePath}, Texture(dict, Path(ImageNames::Twinkle)), root);
}

void GachaAnimationPlayer::SetCut02Textures(TextureDict* dict) {
    SetImage({kCut02FadePath, kCut02BgPath}, Texture(dict, Path(ImageNames::WhiteBg)), anchorCenter.Get(), false);
}

void GachaAnimationPlayer::SetCut03Textures(TextureDict* dict) {
    Transform* center = anchorCenter.Get();
    SetImage({kCut03RayRarityPath}, Texture(dict, Path(ImageNames::Ray)), center, false);
    SetImage({kCut03RayFadePath}, Texture(dict, Path(ImageNames::Fade)), center, false);
    SetImage({kCut03BgPath}, Texture(dict, Path(ImageNames::BlackBg)), center, false);
    // The dialog belongs to cut 03, so a hand-over that starts there refreshes it with this one
    // call.
    if (NeedCut03Dialog()) SetDialogTexture(dict);
}

// Covers inactive widgets too, as the dialog can still be hidden at this point. It touches only
// widgets whose object name contains "dialog"; the others below the dialog keep what they have.
void GachaAnimationPlayer::SetDialogTexture(TextureDict* dict) {
    GameObject* dialog = GetCut03Dialog();
    if (dialog == nullptr) return;
    MorvaEngine::Texture2D* texture = Texture(dict, get_DialogRawImagePath());
    auto* widgets = dialog->GetComponentsInChildren<UITexture>(true);
    for (int32_t i = 0; i < widgets->Length(); ++i) {
        UITexture* widget = (*widgets)[i];
        if (!managed::StringOps::Contains(widget->get_gameObject()->get_name(), MORVA_LITERAL("dialog"))) continue;
        widget->set_mainTexture(texture);
        // A texture that failed to load clears the picture but leaves the widget's size alone.
        if (managed::IsAlive(texture)) {
            widget->set_height(texture->get_height());
            widget->set_width(texture->get_width());
        }
    }
}

void GachaAnimationPlayer::SetCut04TexturesExceptCharacter(TextureDict* dict) {
    Transform* center = anchorCenter.Get();
    Transform* obi = anchorCenterObi.Get();
    // Fetched once and used twice, for the sized background widget and for the glow renderer. The
    // lettering below is handled the same way.
    MorvaEngine::Texture2D* background = Texture(dict, get_BackGroundImageName());
    MorvaEngine::Texture2D* moji = Texture(dict, Path(ImageNames::Moji));
    SetImage({kBackGroundImagePath}, background, center, true);
    SetImage({kBlackBackGroundImagePath}, Texture(dict, Path(ImageNames::BlackBg)), center, false);
    SetParticleImage({kGlowBackGroundImagePath}, background, center);
    // Stars are groups of separate widgets, so the texture goes to the children of both parents
    // and each is resized.
    SetImageChild({kCharaHoshiParentPath1, kCharaHoshiParentPath2}, Texture(dict, Path(ImageNames::Hoshi)), obi);
    SetParticleImageChild({kCharaGlowHoshiPath}, Texture(dict, Path(ImageNames::GlowHoshi)), obi);
    SetParticleImageChild({kCharaGlowMojiPath}, moji, obi);
    SetImage({kCharaObiPath}, Texture(dict, Path(ImageNames::Obi)), obi, true);
    SetImage({kCharaMojiPath1, kCharaMojiPath2}, moji, obi, true);
    // Same limit as for the twinkle in cut 01: from rarity 4 up.
    if (contentRarity >= 4)
        SetParticleImageChild({kSparksParentPath}, Texture(dict, Path(ImageNames::Sparks)), anchorLeftBottom.Get());
}

// Dresses five widgets with one picture: the character, its shadow and three add layers. Each is
// looked up on its own, and one that is not found is logged by Child and then ignored by
// SetCharaTexture.
void GachaAnimationPlayer::SetCut04CharaTexture(TextureDict* dict) {
    MorvaEngine::Texture2D* texture = Texture(dict, get_CharacterRawImagePath());
    for (const char* path :
         {kCharaImagePath, kCharaShadowImagePath, kCharaAddImagePath, kCharaAddImagePath2, kCharaAddImagePath3})
        SetCharaTexture(Child(anchorBottom.Get(), path), texture);
}

// The master holds a message key as the name, so the label gets the translated text. Without a
// character or a label nothing changes.
void GachaAnimationPlayer::SetCut04CharaName() {
    GameObject* label = Child(anchorCenterObi.Get(), kCharaNameLabelPath);
    UILabel* text = label != nullptr ? label->GetComponent<UILabel>() : nullptr;
    if (text != nullptr && character) text->set_text(I18n::GetMessage(character->get_Name(), nullptr));
}

// The widget first takes the texture's pixel size, then its transform is scaled. Both steps are
// needed: the scale is worked out from the texture's height and assumes the widget has that size.
void GachaAnimationPlayer::SetCharaTexture(GameObject* target, MorvaEngine::Texture* texture) {
    UITexture* widget = target != nullptr ? target->GetComponent<UITexture>() : nullptr;
    if (widget == nullptr) return;
    CharaGachaPathManager::SetTexture(texture, widget, true);
    SetScaleSize(target, texture);
}

// Turns the master's percentage into a factor: 120 gives 1.2, and no character gives 0.
float GachaAnimationPlayer::CalcScaleSize() {
    return static_cast<float>(character ? character->get_ImageScale() : 0) * 0.01f;
}

void GachaAnimationPlayer::SetScaleSize(GameObject* target, MorvaEngine::Texture* texture) {
    // A failed load leaves the widget as the scene has it.
    if (!managed::IsAlive(texture) || !character) return;
    // Passes PercentFirst where CharaGachaPathManager passes PercentLast, so keep the two apart
    // when sharing code.
    const float s = CharacterImageScale(AutoScaleWidget::MeasuredHeight(), texture->get_height(),
                                        character->get_ImageScale(), ScaleOrder::PercentFirst);
    target->get_transform()->set_localScale({s, s, s});
}

// --- controller ---

void CharaGachaAnimationController::Ctor(Transform* root, Transform* center, Transform* bottom, Transform* rightBottom,
                                         Transform* leftBottom) {
    // The lists and the dictionary must exist before Initialize, which adds to them straight away.
    gachaAnimationPlayerList = managed::New<PlayerList>();
    textureDict = managed::New<TextureDict>();
    waitingCacheTextureList = managed::New<NameList>();
    waitingCacheLocalizeTextureList = managed::New<NameList>();
    animationRoot = root;
    anchorCenter = center;
    anchorBottom = bottom;
    anchorRightBottom = rightBottom;
    anchorLeftBottom = leftBottom;
    wasCached = false;
}

GachaAnimationPlayer* CharaGachaAnimationController::CreateGachaAnimationPlayer(GachaDrawInfo* info) {
    // The anchors go by position, not by name: the player's fourth anchor, anchorCenterObi,
    // receives anchorRightBottom. The cut04_obi paths are therefore looked up below that one.
    return managed::New<GachaAnimationPlayer>(info, animationRoot.Get(), anchorCenter.Get(), anchorBottom.Get(),
                                              anchorRightBottom.Get(), anchorLeftBottom.Get());
}

// Adds each name once. Two draws of equal rarity list the same ray, fade and background names, and
// a second entry would mean a second load and a second removal to wait for.
void CharaGachaAnimationController::RegisterCacheTextureName(NameList* list, Names* names) {
    if (list == nullptr || names == nullptr) return;
    for (int32_t i = 0; i < names->Length(); ++i)
        if ((*names)[i] != nullptr && !list->Contains((*names)[i])) list->Add((*names)[i]);
}

void CharaGachaAnimationController::RegisterCacheTexturesName(Names* names) {
    RegisterCacheTextureName(waitingCacheTextureList.Get(), names);
}

void CharaGachaAnimationController::RegisterCacheLocalizeTexturesName(Names* names) {
    RegisterCacheTextureName(waitingCacheLocalizeTextureList.Get(), names);
}

// Prepares everything up to the texture requests; playing starts later with StartAnimation.
// Players and names are added to the existing lists, so this is meant to run once after Ctor.
void CharaGachaAnimationController::Initialize(InfoArray* infos) {
    if (infos == nullptr) infos = InfoArray::New(0);
    // Sorting comes first, because the players are created, and later played, in the array's
    // order.
    SortGachaDrawInfos(infos);
    CharaGachaAnimationController* self = this;
    for (int32_t i = 0; i < infos->Length(); ++i) {
        // Null draws produce no player, so a player's number can be lower than its draw's index.
        if ((*infos)[i] == nullptr) continue;
        GachaAnimationPlayer* player = CreateGachaAnimationPlayer((*infos)[i]);
        player->Initialize();
        // Connects each player's end of cut 04 to the controller, which then moves on to the next
        // player or finishes.
        player->OnPlayedCut04 = managed::NewDelegate<System::Action>([self] { self->PlayedCut04(); });
        gachaAnimationPlayerList->Add(player);
        RegisterCacheTexturesName(player->GetCut03TextureNames());
        RegisterCacheTexturesName(player->GetCut04TextureNames());
        RegisterCacheLocalizeTexturesName(player->GetCut04LocalizeTextureNames());
    }
    // Only the first player shows cuts 01 and 02, so only its rarity's images are requested for
    // them.
    if (gachaAnimationPlayerList->get_Count() > 0) {
        GachaAnimationPlayer* first = gachaAnimationPlayerList->get_Item(0);
        RegisterCacheTexturesName(first->GetCut01TextureNames());
        RegisterCacheTexturesName(first->GetCut02TextureNames());
    }
    // Last on purpose: the requests are made from the waiting lists, so all names must be
    // registered by now.
    CacheAllTextures();
}

void CharaGachaAnimationController::CacheAllTextures() {
    // Copies: a loader that answered inside the call would change the lists under the loops.
    auto* raw = waitingCacheTextureList->ToArray();
    auto* localized = waitingCacheLocalizeTextureList->ToArray();
    // With nothing to load no callback would ever arrive, so readiness is set here. This covers a
    // null or empty batch of draws.
    if (raw->Length() == 0 && localized->Length() == 0) wasCached = true;
    for (int32_t i = 0; i < raw->Length(); ++i) CacheTexture((*raw)[i]);
    for (int32_t i = 0; i < localized->Length(); ++i) CacheLocalizeTexture((*localized)[i]);
}

// The entry is stored under the requested name, not the one the loader passes back, because the
// setters search by the name they built themselves.
void CharaGachaAnimationController::CacheTexture(String* name) {
    CharaGachaAnimationController* self = this;
    GachaTextureLoaders::Raw()->Invoke(name, managed::NewDelegate<GachaTextureLoaders::Callback>(
                                                 [self, name](String*, MorvaEngine::Texture2D* texture) {
                                                     // Stored before LoadedTexture runs: once the last
                                                     // name leaves the list wasCached turns true, and the
                                                     // dictionary must be complete by then. A null
                                                     // texture is stored too, so a failed load does not
                                                     // hold up the start.
                                                     self->textureDict->set_Item(name, texture);
                                                     self->LoadedTexture(name);
                                                 }));
}

void CharaGachaAnimationController::CacheLocalizeTexture(String* name) {
    CharaGachaAnimationController* self = this;
    GachaTextureLoaders::Localized()->Invoke(name, managed::NewDelegate<GachaTextureLoaders::Callback>(
                                                       [self, name](String*, MorvaEngine::Texture2D* texture) {
                                                           self->textureDict->set_Item(name, texture);
                                                           // This name lives in the localized list, so it is
                                                           // removed here. LoadedTexture is then called with
                                                           // null, which skips the other list and just tests
                                                           // whether both are empty.
                                                           self->waitingCacheLocalizeTextureList->Remove(name);
                                                           self->LoadedTexture(nullptr);
                                                       }));
}

void CharaGachaAnimationController::LoadedTexture(String* name) {
    if (name != nullptr) waitingCacheTextureList->Remove(name);
    // Readiness waits for the localized letters too: the Cut04 setters read them from the dictionary.
    if (waitingCacheTextureList->get_Count() == 0 && waitingCacheLocalizeTextureList->get_Count() == 0)
        wasCached = true;
}

// Called for its side effect: Initialize let each dialog player write its message, so a shared
// telop holds the text of the last one until the current player writes its own again.
void CharaGachaAnimationController::ReapplySubtitle(GachaAnimationPlayer* player) {
    if (player->get_HasDialogCut()) player->GetCut03DialogTelop();
}

// Dresses and starts the first player, and does nothing when there are no players. It does not
// test wasCached itself; the caller has to wait for it, or textures still under way are applied as
// null.
void CharaGachaAnimationController::StartAnimation() {
    if (gachaAnimationPlayerList->get_Count() == 0) return;
    currentPlayerNumber = 0;
    currentPlayer = gachaAnimationPlayerList->get_Item(0);
    GachaAnimationPlayer* player = currentPlayer.Get();
    TextureDict* dict = textureDict.Get();
    player->SetCut01Textures(dict);
    player->SetCut02Textures(dict);
    player->SetCut03Textures(dict);
    player->SetCut04TexturesExceptCharacter(dict);
    player->SetCut04CharaTexture(dict);
    // Handlers are in place before the start, because an end report that finds no handler is
    // dropped and the cut would go on waiting for it.
    player->SetEndEventHandler();
    player->SetNotificationEndcut04TimingEventHandler();
    player->SetDialogBankEvent();
    player->SetCut04CharaName();
    ReapplySubtitle(player);
    player->AnimationStart();
}

// Moves to the next player when the current one finishes cut 04. With three players, numbers 0 and
// 1 lead on to the next, and number 2 raises OnPlayedLastCharacterAnimation and stays the current
// player.
void CharaGachaAnimationController::PlayedCut04() {
    if (currentPlayerNumber + 1 >= gachaAnimationPlayerList->get_Count()) {
        if (OnPlayedLastCharacterAnimation) OnPlayedLastCharacterAnimation->Invoke(false);
        return;
    }
    // The old player is ended before the new one touches the scene. With equal rarity both use the
    // same objects, and ending it afterwards would act on what the new player has just set up.
    currentPlayer->EndAnimation();
    ++currentPlayerNumber;
    currentPlayer = gachaAnimationPlayerList->get_Item(currentPlayerNumber);
    GachaAnimationPlayer* player = currentPlayer.Get();
    TextureDict* dict = textureDict.Get();
    // Cuts 01 and 02 are not dressed, since the new player starts at cut 03. The cut 03 and 04
    // objects may still show the previous character and need their textures again.
    player->SetCut03Textures(dict);
    player->SetCut04TexturesExceptCharacter(dict);
    player->SetCut04CharaTexture(dict);
    player->SetDialogBankEvent();
    player->SetCut04CharaName();
    // Setting a handler replaces the old one, so shared objects now report to the new player and
    // no longer to the previous one.
    player->SetEndEventHandler();
    player->SetNotificationEndcut04TimingEventHandler();
    ReapplySubtitle(player);
    player->AnimationStartCut03();
}

// False before StartAnimation, when there is no current player, and while its cut counter is still
// 0.
bool CharaGachaAnimationController::get_HasStarted() const {
    return currentPlayer && currentPlayer->get_NextAnimationCutNum() > 0;
}

// Returns true when the tap was used up by a skip. False means that nothing was skipped: either
// the run has not started, or the last player had nothing more to skip.
bool CharaGachaAnimationController::TapSkip() {
    // Before the first cut there is nothing to skip, and nothing to leave for.
    if (!get_HasStarted()) return false;
    // The first choice is to jump ahead within the current character. Only when that is refused
    // does the tap move on to the next one.
    if (currentPlayer->SkipToCut04()) {
        StopGachaSounds();
        return true;
    }
    if (currentPlayerNumber + 1 >= gachaAnimationPlayerList->get_Count()) return false;
    // Sounds are stopped before the next player starts, so its own sounds are not cut off.
    StopGachaSounds();
    currentPlayer->EndAnimation();
    ++currentPlayerNumber;
    currentPlayer = gachaAnimationPlayerList->get_Item(currentPlayerNumber);
    GachaAnimationPlayer* player = currentPlayer.Get();
    TextureDict* dict = textureDict.Get();
    // Leaves out the cut 03 textures and the subtitle that PlayedCut04 sets, because this player
    // enters directly at cut 04.
    player->SetCut04TexturesExceptCharacter(dict);
    player->SetCut04CharaTexture(dict);
    player->SetDialogBankEvent();
    player->SetCut04CharaName();
    player->SetEndEventHandler();
    player->SetNotificationEndcut04TimingEventHandler();
    player->AnimationStartCut04();
    return true;
}

// Applies the cut 04 textures other than the character's to a set of players, from the shared
// dictionary. Null entries are skipped. Players of equal rarity write to the same objects, with
// the same textures.
void CharaGachaAnimationController::SetBaseTexture(managed::Array<GachaAnimationPlayer*>* players) {
    if (players == nullptr) return;
    for (int32_t i = 0; i < players->Length(); ++i)
        if ((*players)[i] != nullptr) (*players)[i]->SetCut04TexturesExceptCharacter(textureDict.Get());
}

}  // namespace Vantor::Menus::Gacha

// Lists what is bound. The character, contentRarity and the cut list are set in Ctor but are not
// among the bound fields.
MORVA_BIND(Vantor::Menus::Gacha::GachaAnimationPlayer) {
    MORVA_FIELD(rarity, managed::FieldAttr::Private);
    MORVA_FIELD(gachaDrawInfo, managed::FieldAttr::Private);
    MORVA_FIELD(animationRoot, managed::FieldAttr::Private);
    MORVA_FIELD(anchorCenter, managed::FieldAttr::Private);
    MORVA_FIELD(anchorBottom, managed::FieldAttr::Private);
    MORVA_FIELD(anchorCenterObi, managed::FieldAttr::Private);
    MORVA_FIELD(anchorLeftBottom, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(NeedCut03Dialog);
    MORVA_METHOD(GetCut01);
    MORVA_METHOD(GetCut02);
    MORVA_METHOD(GetCut03Ray);
    MORVA_METHOD(GetCut03Dialog);
    MORVA_METHOD(GetCut03DialogTelop);
    MORVA_METHOD(GetCut04Bg);
    MORVA_METHOD(GetCut04Character);
    MORVA_METHOD(GetCut04Obi);
    MORVA_METHOD(GetCut04Sparks);
    MORVA_METHOD(GetCut01TextureNames);
    MORVA_METHOD(GetCut02TextureNames);
    MORVA_METHOD(GetCut03TextureNames);
    MORVA_METHOD(GetCut04TextureNames);
    MORVA_METHOD(GetCut04LocalizeTextureNames);
    MORVA_METHOD(SetCut01Textures).Params("dict");
    MORVA_METHOD(SetCut02Textures).Params("dict");
    MORVA_METHOD(SetCut03Textures).Params("dict");
    MORVA_METHOD(SetDialogTexture).Params("dict");
    MORVA_METHOD(SetCut04TexturesExceptCharacter).Params("dict");
    MORVA_METHOD(SetCut04CharaTexture).Params("dict");
    MORVA_METHOD(SetCut04CharaName);
    MORVA_METHOD(CalcScaleSize);
    MORVA_METHOD(ReplaceRarityPath).Params("path");
    // Bound as getters under the name without the "get_" prefix.
    MORVA_GETTER(CharacterRawImagePath);
    MORVA_GETTER(DialogRawImagePath);
    MORVA_GETTER(BackGroundImageName);
}

MORVA_BIND(Vantor::Menus::Gacha::CharaGachaAnimationController) {
    MORVA_FIELD(gachaAnimationPlayerList, managed::FieldAttr::Private);
    MORVA_FIELD(textureDict, managed::FieldAttr::Private);
    MORVA_FIELD(waitingCacheTextureList, managed::FieldAttr::Private);
    MORVA_FIELD(waitingCacheLocalizeTextureList, managed::FieldAttr::Private);
    MORVA_FIELD(currentPlayer, managed::FieldAttr::Private);
    MORVA_FIELD(currentPlayerNumber, managed::FieldAttr::Private);
    // The one field here without the Private mark, since code outside the class attaches its
    // handler to it.
    MORVA_FIELD(OnPlayedLastCharacterAnimation);
    MORVA_FIELD(animationRoot, managed::FieldAttr::Private);
    MORVA_FIELD(anchorCenter, managed::FieldAttr::Private);
    MORVA_FIELD(anchorBottom, managed::FieldAttr::Private);
    MORVA_FIELD(anchorRightBottom, managed::FieldAttr::Private);
    MORVA_FIELD(anchorLeftBottom, managed::FieldAttr::Private);
    // Readiness is exposed through a getter, so it can be polled but not set from outside.
    MORVA_GETTER(WasCached);
    MORVA_METHOD(Initialize).Params("infos");
    MORVA_METHOD(StartAnimation);
    MORVA_METHOD(TapSkip);
    MORVA_METHOD(SortGachaDrawInfos).Params("infos");
    MORVA_METHOD(CreateGachaAnimationPlayer).Params("info");
    MORVA_METHOD(RegisterCacheTextureName).Params("list, names");
    MORVA_METHOD(RegisterCacheTexturesName).Params("names");
    MORVA_METHOD(RegisterCacheLocalizeTexturesName).Params("names");
    MORVA_METHOD(CacheAllTextures);
    MORVA_METHOD(CacheTexture).Params("name");
    MORVA_METHOD(CacheLocalizeTexture).Params("name");
    MORVA_METHOD(LoadedTexture).Params("name");
    MORVA_METHOD(PlayedCut04);
    MORVA_METHOD(SetBaseTexture).Params("players");
}
