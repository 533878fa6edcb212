/*
 * Each widget helper checks that its target is alive before touching it and otherwise returns
 * without effect, so callers may pass null or destroyed objects. The sound helper does the same
 * for the sound manager.
 */
#include "game/common/WidgetUtils.h"

#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Common::Widgets {

void Show(MorvaEngine::GameObject* object, bool on) {
    if (managed::IsAlive(object)) object->SetActive(on);
}

void Alpha(UIWidget* widget, float alpha) {
    if (managed::IsAlive(widget)) widget->set_alpha(alpha);
}

void SpriteName(UISprite* sprite, System::String* name) {
    if (managed::IsAlive(sprite)) sprite->set_spriteName(name);
}

void SpriteName(UISprite* sprite, const std::string& name) {
    if (managed::IsAlive(sprite)) sprite->set_spriteName(System::String::New(name));
}

void Tint(UIWidget* widget, MorvaEngine::Color color) {
    if (!managed::IsAlive(widget)) return;
    // The caller's alpha is dropped so that a fade in progress survives a colour change: tinting
    // with (1, 0, 0, 1) a widget at alpha 0.3 gives (1, 0, 0, 0.3).
    color.a = widget->get_color().a;
    widget->set_color(color);
}

void PlaySe(SeEvent effect) {
    if (auto* sound = SoundManager::get_Instance()) sound->PlaySe(effect, nullptr);
}

System::String* Decimal(int64_t value) { return System::String::New(std::to_string(value)); }

}  // namespace Vantor::Common::Widgets
