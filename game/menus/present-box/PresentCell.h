#pragma once
// One row of the present box: the present's thumbnail, its title line (name, amount, unit), its description
// (a message key whose arguments may be messages themselves), how long ago it arrived or, in red, how long it
// has left, and its receive button. The texts are built the first time the row is shown, and built again when
// the row is handed another present.
#include <cstdint>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace System::Collections::Generic
namespace Vantor::Common {
class CommonThumbnailHolder;
class CommonThumbnailView;
}  // namespace Vantor::Common
namespace Vantor::Model {
class Present;
}
class UIGrid;
class UILabel;
class UIWidget;

namespace Vantor::Menus::PresentBox {

class PresentBoxCommand;

// While one is open, the rows built share what does not depend on their present (the title line's format,
// the content names and units, the time line's words, the clock's reading): each looked up once for all of
// them. A container opens one for the rows it rebuilds together; passes may nest.
class CellTextPass {
  public:
    CellTextPass();
    ~CellTextPass();
    CellTextPass(const CellTextPass&) = delete;
    CellTextPass& operator=(const CellTextPass&) = delete;
};

class CellController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.PresentBox", CellController, MorvaEngine::MonoBehaviour)
  public:
    using Params = System::Collections::Generic::Dictionary<System::String*, System::Object*>;
    using CellList = System::Collections::Generic::List<CellController*>;

    // Nested description messages resolve this many levels; deeper ones show their text form.
    static constexpr int32_t MaxDescriptionDepth = 8;

    void Initialize(Model::Present* present, PresentBoxCommand* presentCommand);
    // Shows the cell on the grid at scale 1.
    void VisibleTo(UIGrid* grid);
    // A cell that is showing leaves the screen and its parent.
    void Invisible();
    void ReleaseGrid();
    void RemovedFrom(CellList* cells);
    // RemovedFrom for a cell its list has already let go: off its grid and destroyed.
    void Discard();
    // The row shows another present: a row already built builds its texts and thumbnail again at once, one not
    // yet built waits for its Start. True when the row's outline may have changed (a widget's size, pivot or
    // switch differs from before), which a view laid out over the rows must measure again.
    bool Rebind(Model::Present* shown);
    // Inactive and off its grid, whether or not its page is on screen.
    void Park();
    void Start();
    void OnClickReceive();

    // The description: the message of key with params as its arguments; a braced parameter name holds an
    // object with "key" (and optionally "params", read by the same rule) whose message is the argument.
    static System::String* TranslationDescriptonMessage(System::String* key, Params* params);
    System::String* GetDescription(System::String* name, System::String* unit);
    // The amount with its thousands grouped ("12,345"), as the title line shows it.
    static System::String* GroupedAmount(int32_t amount);
    System::String* GetExpration();

    Model::Present* get_Present() const { return present.Get(); }
    void set_Present(Model::Present* value) { present = value; }

    managed::Ref<UILabel> title;
    managed::Ref<UILabel> description;
    managed::Ref<Vantor::Common::CommonThumbnailHolder> thumbnail;
    managed::Ref<UILabel> expiration;
    managed::Ptr<PresentBoxCommand> command;

  private:
    static System::String* Translate(System::String* key, Params* params, int32_t depth);
    void Fill();
    managed::Ptr<Model::Present> present;
    // The present whose picture the thumbnail shows (null while none was drawn in full).
    managed::Ptr<Model::Present> pictured;
    // The row's widgets, inactive ones included, taken once its thumbnail is made (that view's).
    managed::Ptr<managed::Array<UIWidget*>> parts;
    managed::Ptr<Vantor::Common::CommonThumbnailView> partsView;
    void TakeParts();
    void Outline(std::vector<int32_t>& out);
    // The expiry line's look as the prefab gives it, kept at the first build so a later build starts from it.
    float restColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t restEffect = 0;
    bool filled = false;
    static managed::StaticRoot<System::Collections::Generic::Dictionary<System::String*, int32_t>> contentTypes;
};

}  // namespace Vantor::Menus::PresentBox
