#pragma once
// Small helpers the shop's units share: a dictionary text, a decimal number, whether the tutorial runs.
#include <cstdint>
#include <string>

#include "game/common/I18n.h"
#include "game/common/TutorialManager.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::Shop::ShopTexts {

inline System::String* Text(const char* key) { return I18n::GetMessage(System::String::New(key), nullptr); }
inline System::String* Text(System::String* key) { return I18n::GetMessage(key, nullptr); }
inline System::String* Decimal(int32_t value) { return System::String::New(std::to_string(value)); }
inline bool IsTutorial() { return Managers::TutorialManager::get_Instance()->get_IsTutorial(); }
inline bool TextIs(System::String* text, const char* literal) { return text != nullptr && text->ToUTF8() == literal; }

}  // namespace Vantor::Menus::Shop::ShopTexts
