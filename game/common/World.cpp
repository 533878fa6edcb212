/*
 * Reads and writes the chosen world as one integer preference and maps a world to its fixed texts.
 * No copy is held in memory, so each query goes back to the preferences. SelectWorld is the one
 * writer, and it changes the language together with the stored value.
 */
#include "game/common/World.h"

#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Vantor::Common {

WorldType World::get_SelectedWorld() {
    // The fallback 0 equals NotSelected, so a fresh install reads as no choice. The cast does not
    // check the range, so callers may see a value outside the enum; get_AnotherWorld answers
    // NotSelected for it.
    return static_cast<WorldType>(PlayerPrefsManager::GetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSelectedWorld), 0));
}

WorldType World::get_AnotherWorld() {
    switch (get_SelectedWorld()) {
        case WorldType::Japan:
            return WorldType::Global;
        case WorldType::Global:
            return WorldType::Japan;
        default:
            return WorldType::NotSelected;
    }
}

void World::SelectWorld(WorldType type) {
    switch (type) {
        case WorldType::Japan:
            I18n::set_CurrentLanguage(static_cast<int32_t>(I18n::LanguageCode::Ja));
            break;
        case WorldType::Global:
            I18n::set_CurrentLanguage(static_cast<int32_t>(I18n::LanguageCode::En));
            break;
        case WorldType::NotSelected:
            // Throws before the preference is written, so a refused call leaves the earlier choice
            // in place.
            managed::ThrowNew<System::ArgumentException>("must select");
        default:
            break;
    }
    PlayerPrefsManager::SetInt(MORVA_LITERAL(PlayerPrefsManager::PrefsSelectedWorld), static_cast<int32_t>(type));
    PlayerPrefsManager::Save();
}

void World::GotoWorldSelectScene() {
    // The world is stored before the scene change, so the next scene already reads Japan and its
    // language.
    SelectWorld(WorldType::Japan);
    SceneManager::get_Instance()->NextScene(Scenes::OpeningMovie, nullptr, nullptr, true);
}

System::String* World::GetKey(WorldType type) {
    if (type == WorldType::Japan) return MORVA_LITERAL("jp");
    if (type == WorldType::Global) return MORVA_LITERAL("gl");
    return nullptr;
}

System::String* World::GetSpriteName(WorldType type) {
    if (type == WorldType::Japan) return MORVA_LITERAL("bt_japan");
    if (type == WorldType::Global) return MORVA_LITERAL("bt_global");
    return nullptr;
}

System::String* World::GetName(WorldType type) {
    if (type == WorldType::Japan) return I18n::GetMessage(MORVA_LITERAL("ui_world_jp"), nullptr);
    if (type == WorldType::Global) return I18n::GetMessage(MORVA_LITERAL("ui_world_gl"), nullptr);
    return nullptr;
}

MORVA_BIND(World) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_GETTER(SelectedWorld, kStatic);
    MORVA_GETTER(AnotherWorld, kStatic);
    MORVA_METHOD(SelectWorld, kStatic).Params("type");
    MORVA_METHOD(GotoWorldSelectScene, kStatic);
    MORVA_METHOD(GetKey, kStatic).Params("type");
    MORVA_METHOD(GetSpriteName, kStatic).Params("type");
    MORVA_METHOD(GetName, kStatic).Params("type");
    // Abstract together with sealed is how .NET metadata marks a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
}

}  // namespace Vantor::Common
