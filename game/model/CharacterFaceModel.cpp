#include "game/model/CharacterFaceModel.h"

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/lang/Callables.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Model {

CharacterFaceModel* CharacterFaceModel::CreateDefault(Orvels::MCharacterVisual* visual) {
    return managed::New<CharacterFaceModel>(visual, CharacterFaceType::Default);
}

System::String* CharacterFaceModel::get_FaceRawImagePath() {
    if (Type == CharacterFaceType::Unknown || Type == CharacterFaceType::Default) return System::String::Empty();
    // The visual's 2D id is read once its record exists; until then no face has a path.
    ReportPendingHook(PendingHook::CharacterFaceVisual);
    return System::String::Empty();
}

void CharacterFaceModel::PreLoad(LoadedCallback* onLoaded) {
    System::String* path = get_FaceRawImagePath();
    if (System::String::IsNullOrEmpty(path)) {
        if (onLoaded) onLoaded->Invoke(Type);
        return;
    }
    // The raw-image loader does not exist yet: the load ends without a picture.
    ReportPendingHook(PendingHook::ItemImages);
    OnTextureLoaded(nullptr, onLoaded);
}

void CharacterFaceModel::OnTextureLoaded(MorvaEngine::Texture2D* loaded, LoadedCallback* onLoaded) {
    texture = loaded;
    if (texture) texture->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
    if (onLoaded) onLoaded->Invoke(Type);
}

void CharacterFaceModel::UnLoadTexture() {
    if (texture.Get() != nullptr) MorvaEngine::Object::Destroy(texture.Get());
    texture = nullptr;
}

MORVA_BIND(CharacterFaceModel) {
    MORVA_FIELD(Type);
    MORVA_FIELD(texture, managed::FieldAttr::Private);
    MORVA_GETTER(FaceRawImagePath);
    MORVA_GETTER(Texture);
    MORVA_METHOD(PreLoad).Params("onLoaded");
    MORVA_METHOD(UnLoadTexture);
}

}  // namespace Vantor::Model
