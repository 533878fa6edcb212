#pragma once
// Small components of the home page: the name plate over each character, the mission button's shake,
// the drifting clouds, a widget that lets a renderer draw at its place in the panel's order, and two
// look-development tools that cycle backgrounds and character materials from buttons.
#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace MorvaEngine {
class GameObject;
class Material;
class Renderer;
class Shader;
class Transform;
}  // namespace MorvaEngine
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Pinwale {
class ILogger;
}
namespace Vantor::Model {
class CharacterModel;
}
class UILabel;
class UITable;

namespace Vantor::Menus::MyPage {

class NamePlateView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.MyPage", NamePlateView, MorvaEngine::MonoBehaviour)
  public:
    MorvaEngine::Vector3 labelOffsetLocation{0.0f, -2.0f, 0.0f};
    managed::Ref<UILabel> name;
    managed::Ref<UILabel> level;
    managed::Ref<MorvaEngine::GameObject> rarity;
    managed::Ref<UITable> statusTable;

    // The character's name (a message key), "Lv." and level, its stars; parented at (0, 250, 0).
    void Initialize(MorvaEngine::Transform* parent, Model::CharacterModel* character);
    // The first n stars shown, the rest hidden; the row laid out again and the level label nudged.
    void SetRarity(int32_t n);
};

class Vibrator : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.MyPage", Vibrator, MorvaEngine::MonoBehaviour)
  public:
    Pinwale::ILogger* logger = nullptr;
    bool isEnabled = false;
    float vibrateTime = 1.0f;
    float stopTime = 2.0f;

    void Awake();
    bool get_IsEnabled() const { return isEnabled; }
    // A change only: on starts the looping shake, off stops it and straightens the button.
    void set_IsEnabled(bool value);
    void Vibrate();
    void CompleteHandler();
    // "mission/get_all": the shake follows whether a reward is waiting.
    void LoadCompleteMissionInfo();
};

class CloudView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.MyPage", CloudView, MorvaEngine::MonoBehaviour)
  public:
    int32_t screenWidth = 0;
    float speed = 0.0f;

    // Larger clouds drift faster: speed = scale x squared times 12.
    void Start();
    // Leftwards; past the screen's left edge it re-enters from the right.
    void Update();
};

class ButtonChangeBackground : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.MyPage", ButtonChangeBackground, MorvaEngine::MonoBehaviour)
  public:
    managed::Ptr<System::Collections::Generic::List<MorvaEngine::GameObject*>> Backgrounds;
    int32_t currentBackgroundIndex = 0;

    void ChangeBackground();
};

class ButtonChangeShader : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.MyPage", ButtonChangeShader, MorvaEngine::MonoBehaviour)
  public:
    using MaterialList = System::Collections::Generic::List<MorvaEngine::Material*>;
    // The instances Start looks for: each model's name followed by "(Clone)".
    static constexpr const char* ModelAName = "ch10001_base_00";
    static constexpr const char* ModelBName = "ch10002_base_00";
    static constexpr const char* ModelCName = "ch10003_base_00";

    managed::Ptr<MaterialList> ModelABody;
    managed::Ptr<MaterialList> ModelAFace;
    managed::Ptr<MaterialList> ModelBBody;
    managed::Ptr<MaterialList> ModelBFace;
    managed::Ptr<MaterialList> ModelCBody;
    managed::Ptr<MaterialList> ModelCFace;
    managed::Ref<MorvaEngine::Transform> ModelA;
    managed::Ref<MorvaEngine::Transform> ModelB;
    managed::Ref<MorvaEngine::Transform> ModelC;
    int32_t currentMaterialIndex = 0;

    void Start();
    void ChangeMaterial();
};

}  // namespace Vantor::Menus::MyPage

// A widget whose only quad is invisible: it gives the widget a draw call, and the renderer of the same
// object (a particle system, a mesh) takes that draw call's render queue, so it draws at the widget's
// place in the panel's depth order.
class UIWidgetParticle : public UIWidget {
    MORVA_CLASS("", UIWidgetParticle, UIWidget)
  public:
    using MaterialArray = managed::Array<MorvaEngine::Material*>;

    bool allowSharedMaterial = false;
    managed::Ref<MorvaEngine::Renderer> mRenderer;
    int32_t renderQueue = -1;
    managed::Ptr<MaterialArray> mMats;

    MorvaEngine::Renderer* get_cachedRenderer();
    bool ExistSharedMaterial0();
    // The array exists, holds at least one material and none is missing.
    static bool CheckMaterial(MaterialArray* materials);

    MorvaEngine::Material* get_material() override;
    void set_material(MorvaEngine::Material* value) override;
    MorvaEngine::Shader* get_shader() override;
    void set_shader(MorvaEngine::Shader* value) override;
    void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols) override;
    void OnDestroy();

  protected:
    void OnUpdate() override;
};
