#pragma once
// The raw and localized image names of the draw animation, shared by both players; "%%rarity%%" stands for
// the rarity text ("rarity_4").

namespace Vantor::Menus::Gacha::ImageNames {
inline constexpr const char* Body = "CharacterGacha/Butterfly";
inline constexpr const char* KiraKira = "CharacterGacha/kirakira_%%rarity%%";
inline constexpr const char* Flare = "CharacterGacha/flare_%%rarity%%";
// Cut01's second flare uses the rarity-3 image for every rarity.
inline constexpr const char* FlareAnim = "CharacterGacha/flare_rarity_3";
inline constexpr const char* ButterflySub = "CharacterGacha/butterfly_sub_%%rarity%%";
inline constexpr const char* LineWork = "CharacterGacha/linework_%%rarity%%";
inline constexpr const char* Twinkle = "CharacterGacha/twinkle";
inline constexpr const char* WhiteBg = "CharacterGacha/white_bg";
inline constexpr const char* Ray = "CharacterGacha/ray_%%rarity%%";
inline constexpr const char* Fade = "CharacterGacha/fade";
inline constexpr const char* BlackBg = "CharacterGacha/black_bg";
inline constexpr const char* Hoshi = "CharacterGacha/chara_hoshi";
inline constexpr const char* Obi = "CharacterGacha/chara_obi";
inline constexpr const char* Sparks = "CharacterGacha/sparks";
inline constexpr const char* GlowHoshi = "CharacterGacha/glow_hoshi";
inline constexpr const char* DialogBase = "CharacterGacha/TexturesDialog/dialog_";
inline constexpr const char* Moji = "chara_moji_%%rarity%%";  // localized
inline constexpr const char* BackgroundBase = "RarityBg/raritybg_";
}  // namespace Vantor::Menus::Gacha::ImageNames
