/*
 * Finds the GUI's default font and its built-in skin, remembering each as an instance ID that is
 * resolved again on every request. A chosen font wins while its ID still resolves; otherwise the
 * built-in font is used, and fetched again when its own ID no longer resolves. In these IDs 0
 * means nothing is cached.
 */
#include "Runtime/IMGUI/GUIResources.h"

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Text/Font.h"

namespace {
int32_t gDefaultGUIFontID = 0;
int32_t gBuiltinGUIFontID = 0;
int32_t gBuiltinSkinIDs[3] = {0, 0, 0};

Morva::Font* BuiltinGUIFont(bool report) {
    if (gBuiltinGUIFontID != 0)
        if (Morva::Font* font = PPtr<Morva::Font>(gBuiltinGUIFontID).Get()) return font;
    Morva::Object* resource = GetBuiltinResourceManager().GetResource(Morva::Font::kClassID, "Arial.ttf");
    Morva::Font* font = dynamic_object_cast<Morva::Font>(resource);
    // A failed load stores 0, so the next call tries the resources again.
    gBuiltinGUIFontID = font != nullptr ? font->GetInstanceID() : 0;
    if (font == nullptr && report) LogString("Couldn't load default font or font material!");
    return font;
}
}  // namespace

void SetDefaultGUIFont(Morva::Font* font) {
    if (font != nullptr) {
        gDefaultGUIFontID = font->GetInstanceID();
        return;
    }
    // A missing font stays silent here; the next GetDefaultGUIFont tries again and logs it.
    Morva::Font* builtin = BuiltinGUIFont(false);
    gDefaultGUIFontID = builtin != nullptr ? builtin->GetInstanceID() : 0;
}

Morva::Font* GetDefaultGUIFont() {
    if (gDefaultGUIFontID != 0)
        if (Morva::Font* font = PPtr<Morva::Font>(gDefaultGUIFontID).Get()) return font;
    return BuiltinGUIFont(true);
}

Morva::MonoBehaviour* GetBuiltinSkin(int index) {
    // Slots 1 and 2 pass this check, so asking for one can still load slot 0 before null is
    // returned.
    if (index < 0 || index > 2) return nullptr;
    // The cached ID is resolved on every call, so an unloaded skin is loaded again.
    if (gBuiltinSkinIDs[0] == 0 || PPtr<Morva::MonoBehaviour>(gBuiltinSkinIDs[0]).Get() == nullptr) {
        Morva::Object* resource =
            GetBuiltinResourceManager().GetResource(Morva::MonoBehaviour::kClassID, "GameSkin/GameSkin.guiskin");
        Morva::MonoBehaviour* skin = dynamic_object_cast<Morva::MonoBehaviour>(resource);
        gBuiltinSkinIDs[0] = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    return gBuiltinSkinIDs[index] != 0 ? PPtr<Morva::MonoBehaviour>(gBuiltinSkinIDs[index]).Get() : nullptr;
}
