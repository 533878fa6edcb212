#pragma once
// The player's fingers on the screens that edit what the player owns, spawned by Sample.HomeFinger once the home
// page's entry sequence has ended and kept across the levels they open; one line per step.
//
// Sample.TeamEditFinger (`scripts/run.sh --route teamedit`, "TeamEdit: ..." lines): taps the home page's team
// button; on the team edit reports the tabs, the main team with its effects and the list; drags a list character
// that is in no team onto the main team's last slot with injected touches (the system's touches, as a hand gives
// them) and reports the team again; drags a second copy of the first member onto the next slot, which the screen
// refuses with its popup (answered); sorts the list by the sort panel's second order and reports its first
// characters; switches to the second team's tab and back, and leaves through the header's back button, which saves
// the teams once; back on the home page it reports the main team the server now holds.
//
// Sample.ItemBoxFinger (`scripts/run.sh --route itembox`, "ItemBox: ..." lines): taps the home page's item button;
// on the box's soul-piece tab reports the groups and sells two small pieces of the first stack it has (the popup's
// plus button, then OK), answers the success popup; on the character tab reports the rows and the count label,
// chooses three characters that are in no team and not linked, sells them through the confirmation popup, answers
// the success popup and reports the count again; then leaves through the header's back button.

#include <cstdint>
#include <string>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace Sample {

class TeamEditFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", TeamEditFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;  // frames between a screen settling and the finger's next step

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t {
        Home,
        Look,
        Drag,
        Dropped,
        CopyDropped,
        Sort,
        SortOk,
        SortConfirm,
        Sorted,
        Tab,
        TabBack,
        Leave,
        Home2,
        Done
    };
    Stage stage_ = Stage::Home;
    int32_t waited_ = 0;
    int32_t dragFrame_ = 0;
    float from_[2] = {0, 0};
    float to_[2] = {0, 0};
    std::string dragged_;
    bool copyDragged_ = false;
};

class ItemBoxFinger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", ItemBoxFinger, MorvaEngine::MonoBehaviour)
  public:
    int32_t interval = 30;

    void Awake();
    void Update();

  private:
    enum class Stage : int32_t {
        Home,
        Pieces,
        PiecePopup,
        PieceSold,
        CharacterTab,
        Characters,
        Choose,
        Confirm,
        Sold,
        Report,
        Leave,
        Done
    };
    Stage stage_ = Stage::Home;
    int32_t waited_ = 0;
    int32_t chosen_ = 0;
};

}  // namespace Sample
