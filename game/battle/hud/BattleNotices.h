/*
 * Holds the state of three kinds of HUD notice. The item and bonus notices follow one scheme: a
 * container reached through a static instance owns a template object, a queue of views and the
 * view now current, and each push names the data for one more view. A view keeps its own progress,
 * duration and curves, and tells through its fade-out test when it is near its end. The arrow
 * stands apart, with a requested state and a blink state of its own.
 */
#pragma once
// The HUD's blinking goal arrow, the soul-tree bonus notices and the picked-up item notices, each kind shown one
// after another (the next starts while the previous fades).
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
// Forward declarations are enough here, since these types appear only behind pointers, Ref and
// Ptr; a source that uses their members must include their headers itself.
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class AnimationCurve;
class GameObject;
}  // namespace MorvaEngine
class UILabel;
class UISprite;
namespace Vantor::Common {
class CommonThumbnailHolder;
}
namespace Vantor::Games::QuestBattle {
class EnhanceData;
}

namespace Vantor::Games::QuestBattle::UI {

class NavigationArrow : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.UI", NavigationArrow, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void Update();
    bool get_Show() const { return show; }
    void set_Show(bool value);
    MorvaEngine::Vector3 get_Direction();
    void set_Direction(MorvaEngine::Vector3 value);

    managed::Ref<UISprite> icon;
    // Kept apart from isVisible, so blinking the icon off need not lose the request to show the
    // arrow. Both start false.
    bool show = false;
    float Rate = 0.2f;
    bool isVisible = false;
    float twinkleProgress = 0;
};

}  // namespace Vantor::Games::QuestBattle::UI

// One picked-up item notice: its icon and "ui_quest_get_orb" text, moving and fading along its curves.
class GetItemInfoUI : public MorvaEngine::MonoBehaviour {
    // The empty string matches the class's place in the global namespace, unlike the arrow above,
    // which names its own.
    MORVA_CLASS("", GetItemInfoUI, MorvaEngine::MonoBehaviour)
  public:
    void SetInfo(System::String* resourceId, System::String* resourceNameKey);
    void Update();
    void UpdateViews();
    // Strictly above 0.9: a progress of exactly 0.9f is not yet fading out, 0.91 is. The test
    // ignores duration, so changing that leaves the threshold where it is.
    bool GetIsFadeOut() const { return progress > 0.9f; }

    managed::Ref<UILabel> label;
    managed::Ref<UISprite> iconSprite;
    managed::Ref<UISprite> backSprite;
    float progress = 0;
    float duration = 1.5f;
    managed::Ptr<MorvaEngine::AnimationCurve> alphaShift;
    managed::Ptr<MorvaEngine::AnimationCurve> positionShift;
    managed::Ptr<MorvaEngine::AnimationCurve> sizeShift;
    managed::Ptr<MorvaEngine::AnimationCurve> verticalShift;
    // One position per view, so an offset from a curve can be applied to a fixed start rather than
    // pile up on the last frame's place.
    MorvaEngine::Vector3 initLocalPos{0, 0, 0};
    bool IsNextExist = false;
};

class GetItemInfosContainerUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", GetItemInfosContainerUI, MorvaEngine::MonoBehaviour)
  public:
    using NoticeList = System::Collections::Generic::List<GetItemInfoUI*>;

    static GetItemInfosContainerUI* get_Instance();
    void Awake();
    void Update();
    // A notice made from the template (inactive until its turn).
    void PushItemInfo(System::String* resourceId, System::String* resourceNameKey);

    // Being inline, this is one object shared by every source that includes the header, not a copy
    // in each.
    inline static managed::StaticRoot<GetItemInfosContainerUI> s_instance{managed::StaticImage::Game};
    managed::Ref<MorvaEngine::GameObject> baseInfoItem;
    // Null until a list is assigned, so it must exist before anything is queued.
    NoticeList* viewsQueue = nullptr;
    managed::Ref<GetItemInfoUI> currentInfo;
};

// One soul-tree bonus notice: the character's thumbnail, the bonus name and value, the link icon and the flashes.
class EnhanceInfoUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", EnhanceInfoUI, MorvaEngine::MonoBehaviour)
  public:
    void SetInfo(int32_t characterId, Vantor::Games::QuestBattle::EnhanceData* data);
    void Update();
    void UpdateViews();
    // Same 0.9 threshold as the item notice; the two are separate copies, so a change to one does
    // not reach the other.
    bool GetIsFadeOut() const { return progress > 0.9f; }

    managed::Ref<Vantor::Common::CommonThumbnailHolder> thumbnail;
    managed::Ref<UILabel> label;
    managed::Ref<UISprite> iconSprite;
    managed::Ref<UISprite> backSprite;
    managed::Ref<UISprite> frameSprite;
    managed::Ref<UISprite> flashLineSprite;
    managed::Ref<UISprite> flashFrameSprite;
    float progress = 0;
    // Longer than the item notice's default of 1.5.
    float duration = 2.0f;
    managed::Ptr<MorvaEngine::AnimationCurve> alphaShift;
    // A curve separate from alphaShift, so the flashes can fade on their own timing.
    managed::Ptr<MorvaEngine::AnimationCurve> flashAlpha;
    managed::Ptr<MorvaEngine::AnimationCurve> positionShift;
    managed::Ptr<MorvaEngine::AnimationCurve> verticalShift;
    MorvaEngine::Vector3 initLocalPos{0, 0, 0};
    bool IsNextExist = false;
};

class EnhanceInfosContainerUI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", EnhanceInfosContainerUI, MorvaEngine::MonoBehaviour)
  public:
    using NoticeList = System::Collections::Generic::List<EnhanceInfoUI*>;

    static EnhanceInfosContainerUI* get_Instance();
    void Awake();
    void Update();
    // A notice made from the template (inactive until its turn).
    void PushEnhanceInfo(int32_t characterId, Vantor::Games::QuestBattle::EnhanceData* data);

    // A separate root from the item container's, so the two queues run independently of each
    // other.
    inline static managed::StaticRoot<EnhanceInfosContainerUI> s_instance{managed::StaticImage::Game};
    managed::Ref<MorvaEngine::GameObject> baseInfoItem;
    NoticeList* viewsQueue = nullptr;
    managed::Ref<EnhanceInfoUI> currentInfo;
};
