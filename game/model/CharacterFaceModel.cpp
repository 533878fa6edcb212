/*
 * Builds the resource path of a character's face picture, loads it asynchronously and holds the
 * texture until it is unloaded. PreLoad reports through its callback whether or not a picture
 * arrived, so a caller has to look at the texture to tell the two apart.
 */
#include "game/model/CharacterFaceModel.h"

#include <string>
#include <string_view>

#include "framework/core/lang/Callables.h"
#include "game/common/RawImageLoader.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Model {

// The Default type has no folder, so PreLoad on this model calls back at once without loading.
CharacterFaceModel* CharacterFaceModel::CreateDefault(Orvels::MCharacterVisual* visual) {
    return managed::New<CharacterFaceModel>(visual, CharacterFaceType::Default);
}

System::String* CharacterFaceModel::get_FaceRawImagePath() {
    static constexpr std::u16string_view kFolders[] = {u"smile",   u"angry",   u"surprised", u"sad",
                                                       u"other01", u"other02", u"normal"};
    // The folder order must follow the enum from Smile to Normal. Other01 is 6, giving index 4 and
    // "other01"; Unknown and Default give -2 and -1 and are turned away below.
    const int32_t index = int32_t(Type) - int32_t(CharacterFaceType::Smile);
    if (index < 0 || index >= int32_t(std::size(kFolders))) return System::String::Empty();
    if (Visual == nullptr || !Visual->get_HasResource2DId()) return System::String::Empty();
    std::u16string path = u"Characters/";
    path += Visual->get_Resource2DId()->View();
    path += u"/faces/";
    path += kFolders[index];
    return System::String::NewUtf16(path);
}

void CharacterFaceModel::PreLoad(LoadedCallback* onLoaded) {
    System::String* path = get_FaceRawImagePath();
    if (System::String::IsNullOrEmpty(path)) {
        // Called before PreLoad returns, so a caller must be ready for the callback by the time it
        // starts the load.
        if (onLoaded) onLoaded->Invoke(Type);
        return;
    }
    CharacterFaceModel* self = this;
    Common::RawImageLoader::LoadAsync(path,
                                      managed::NewDelegate<Common::RawImageLoader::Callback>(
                                          [self, onLoaded](System::String*, MorvaEngine::Texture2D* loaded) {
                                              self->OnTextureLoaded(loaded, onLoaded);
                                          }),
                                      Pellings::CategoryEnum::TheaterTexture);
}

void CharacterFaceModel::OnTextureLoaded(MorvaEngine::Texture2D* loaded, LoadedCallback* onLoaded) {
    // Stored before the callback runs, so the callback can already read the picture from
    // get_Texture. A failed load stores null.
    texture = loaded;
    // Clamping keeps filtering at the borders from mixing in pixels of the opposite edge.
    if (texture) texture->set_wrapMode(MorvaEngine::TextureWrapMode::Clamp);
    if (onLoaded) onLoaded->Invoke(Type);
}

void CharacterFaceModel::UnLoadTexture() {
    if (texture.Get() != nullptr) MorvaEngine::Object::Destroy(texture.Get());
    // Cleared after the destroy, so a second call finds nothing to destroy.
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
