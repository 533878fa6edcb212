#pragma once
// Fills the popup list on its object with the localization table's languages, shows the current one and
// switches the language when another is picked.

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UIPopupList;

class LanguageSelection : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", LanguageSelection, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    void OnChange();

  private:
    managed::Ref<UIPopupList> mList;
};
