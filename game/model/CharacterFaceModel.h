#pragma once
// One face picture of a character visual, loaded while a theater or character screen shows it.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class Texture2D;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Model::Orvels {
class MCharacterVisual;
}

namespace Vantor::Model {

enum class CharacterFaceType : int32_t {
    Unknown = 0,
    Default = 1,
    Smile = 2,
    Angry = 3,
    Surprised = 4,
    Sad = 5,
    Other01 = 6,
    Other02 = 7,
    Normal = 8,
};
MORVA_ENUM("Vantor.Model", CharacterFaceType, Unknown, Default, Smile, Angry, Surprised, Sad, Other01, Other02, Normal)

class CharacterFaceModel : public System::Object {
    MORVA_CLASS("Vantor.Model", CharacterFaceModel, System::Object)
  public:
    using LoadedCallback = Pinwale::Action<CharacterFaceType>;

    CharacterFaceModel(Orvels::MCharacterVisual* visual, CharacterFaceType type) : Type(type), Visual(visual) {}
    static CharacterFaceModel* CreateDefault(Orvels::MCharacterVisual* visual);

    // "Characters/<visual's 2D id>/faces/<type in lower case>"; empty for Unknown and Default and for a
    // visual without a 2D id.
    System::String* get_FaceRawImagePath();
    MorvaEngine::Texture2D* get_Texture() const { return texture.Get(); }
    // Loads the picture and calls back with Type; an empty path, or a load that delivers no picture,
    // calls back at once with no texture.
    void PreLoad(LoadedCallback* onLoaded);
    void UnLoadTexture();

    CharacterFaceType Type;
    Orvels::MCharacterVisual* Visual;

  private:
    void OnTextureLoaded(MorvaEngine::Texture2D* loaded, LoadedCallback* onLoaded);

    managed::Ref<MorvaEngine::Texture2D> texture;
};

}  // namespace Vantor::Model
