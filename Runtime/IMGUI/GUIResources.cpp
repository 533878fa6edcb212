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

Font* BuiltinGUIFont(bool report) {
    if (gBuiltinGUIFontID != 0)
        if (Font* font = PPtr<Font>(gBuiltinGUIFontID).Get()) return font;
    Morva::Object* resource = GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf");
    Font* font = dynamic_object_cast<Font>(resource);
    gBuiltinGUIFontID = font != nullptr ? font->GetInstanceID() : 0;
    if (font == nullptr && report) LogString("Couldn't load default font or font material!");
    return font;
}
}  // namespace

void SetDefaultGUIFont(Font* font) {
    if (font != nullptr) {
        gDefaultGUIFontID = font->GetInstanceID();
        return;
    }
    Font* builtin = BuiltinGUIFont(false);
    gDefaultGUIFontID = builtin != nullptr ? builtin->GetInstanceID() : 0;
}

Font* GetDefaultGUIFont() {
    if (gDefaultGUIFontID != 0)
        if (Font* font = PPtr<Font>(gDefaultGUIFontID).Get()) return font;
    return BuiltinGUIFont(true);
}

MonoBehaviour* GetBuiltinSkin(int index) {
    if (index < 0 || index > 2) return nullptr;
    // The cached ID is resolved on every call, so an unloaded skin is loaded again.
    if (gBuiltinSkinIDs[0] == 0 || PPtr<MonoBehaviour>(gBuiltinSkinIDs[0]).Get() == nullptr) {
        Morva::Object* resource =
            GetBuiltinResourceManager().GetResource(MonoBehaviour::kClassID, "GameSkin/GameSkin.guiskin");
        MonoBehaviour* skin = dynamic_object_cast<MonoBehaviour>(resource);
        gBuiltinSkinIDs[0] = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    return gBuiltinSkinIDs[index] != 0 ? PPtr<MonoBehaviour>(gBuiltinSkinIDs[index]).Get() : nullptr;
}
