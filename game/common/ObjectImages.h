#pragma once
// Vantor.Common.CharacterImage, ItemImage and QuestEnemyImage: a record or resource id turned into a picture
// path by fixed rules and loaded as a raw image (asynchronously, the texture handed to the caller's callback)
// or from local resources (synchronously). The currency pictures' ids come from fixed tables by amount or
// from the master constants.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace Collections::Generic
}  // namespace System
namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class GameObject;
class Texture;
class Texture2D;
}  // namespace MorvaEngine
namespace Vantor::Model {
class BaseCharacterModel;
class IObtainableThings;
}  // namespace Vantor::Model

namespace Vantor::Common {

class CharacterImage : public System::Object {
    MORVA_CLASS("Vantor.Common", CharacterImage, System::Object)
  public:
    using TextureCallback = Pinwale::Action<MorvaEngine::Texture*>;
    using Texture2DCallback = Pinwale::Action<MorvaEngine::Texture2D*>;
    using CharacterList = System::Collections::Generic::List<Model::BaseCharacterModel*>;
    using TextureDict = System::Collections::Generic::Dictionary<int32_t, MorvaEngine::Texture2D*>;

    static constexpr const char* CharacterImagePath = "Characters/";
    static constexpr const char* CharacterFaceImagePath = "Characters/face/";
    static constexpr const char* StandingImage = "stand";
    static constexpr const char* GachaImage = "stand_gacha";
    static constexpr const char* ThumbnailFile = "thumb";
    static constexpr const char* CharacterModelPath = "Default/Models/Character/";

    // The stored name of a thumbnail: "Characters/<id>/thumb.pb".
    static System::String* GetThumbnailPath(System::String* resourceId);
    static void GetThumbnail(Model::IObtainableThings* t, TextureCallback* callback);
    static void GetThumbnail(Model::BaseCharacterModel* t, TextureCallback* callback);
    // The thumbnail of a resource 2D id given as text.
    static void GetImage(System::String* resource2dId, TextureCallback* callback);
    // The gacha standing picture.
    static void GetImage(Model::BaseCharacterModel* t, TextureCallback* callback);
    static void GetImageThumnail2D(Model::BaseCharacterModel* t, Texture2DCallback* callback);
    // Local resources, keyed by each character's Id; a repeated Id fails the whole call.
    static TextureDict* GetThumbnailTextureDict(CharacterList* list);
    static TextureDict* GetImageTextureDict(CharacterList* list);
    static TextureDict* GetThumbnailDict(CharacterList* list) { return GetThumbnailTextureDict(list); }
    static TextureDict* GetImageDict(CharacterList* list) { return GetImageTextureDict(list); }
    static MorvaEngine::GameObject* GetModel(Model::BaseCharacterModel* t);
};

class ItemImage : public System::Object {
    MORVA_CLASS("Vantor.Common", ItemImage, System::Object)
  public:
    using TextureCallback = Pinwale::Action<MorvaEngine::Texture*>;

    static constexpr const char* ImagePath = "Items/";
    static constexpr const char* ThumbnailFile = "thumb";

    static System::String* GetThumbnailPath(System::String* resourceId);
    static void GetThumbnail(Model::IObtainableThings* t, TextureCallback* callback);
    // The hidden drop character's question picture by rarity (gold 5, silver 4, bronze 3, normal otherwise).
    static void GetDropCharacterThumbnail(Model::IObtainableThings* t, TextureCallback* callback);
    static void GetImage(System::String* resource2DId, TextureCallback* callback);
    // "Items/<four digits>/thumb" from local resources; null (and an error line) when the load throws.
    static MorvaEngine::Texture2D* GetImage(int32_t resourceId);

    // The currency picture ids, as four digits. An absent master constant gives an empty id.
    static System::String* GetCoinResource2DIdDefault();
    static System::String* GetCommonGoldResource2DId();
    static System::String* GetFriendPointResource2DId();
    static System::String* GetApResource2DId();
    static System::String* GetBpResource2DId();
    static System::String* GetCoinResource2DId(int32_t amount);
    // The number of that picture (GetCoinResource2DId is its four digits).
    static int32_t GetCoinPictureNumber(int32_t amount);
    // An amount outside the table gives the smallest amount's picture.
    static System::String* GetGoldResource2DId(int32_t amount);
    // An amount outside the table gives the picture of amount 1.
    static System::String* GetApResource2DId(int32_t amount);
};

class QuestEnemyImage : public System::Object {
    MORVA_CLASS("Vantor.Common", QuestEnemyImage, System::Object)
  public:
    using Texture2DCallback = Pinwale::Action<MorvaEngine::Texture2D*>;

    static System::String* GetThumbnailPath(System::String* resourceId);
    static void GetThumbnailAsync(Model::IObtainableThings* thing, Texture2DCallback* callback);

    static constexpr const char* enemyThumbnailPath = "QuestEnemyThumbnail/";
};

}  // namespace Vantor::Common
