/*
 * Keeps one row as five integers, filled by the constructor and open to change through setters
 * that touch only this object. Rows come from the static loaders, by row id or as a sequence under
 * a where clause.
 */
#pragma once
// The damage magnifications of each character element, in percent (table m_character_element); the battle applies them
// as value x 0.01.
#include "game/masterdata/store/MasterRecord.h"

namespace Vantor::Model::Orvels {

class MCharacterElement : public BaseMasterData {
    MORVA_CLASS("Vantor.Model.Orvels", MCharacterElement, BaseMasterData)

  public:
    // The columns stand in the same order as the constructor's parameters and the entries of
    // Fields; keep all three in step when a column is added.
    static constexpr const char* SELECT_STMT =
        "SELECT id, effective_magnification, non_effective_magnification, crt_effective_magnification, "
        "crt_non_effective_magnification FROM m_character_element";

    MCharacterElement(int32_t id, int32_t effectiveMagnification, int32_t nonEffectiveMagnification,
                      int32_t crtEffectiveMagnification, int32_t crtNonEffectiveMagnification)
        : id_(id),
          effectiveMagnification_(effectiveMagnification),
          nonEffectiveMagnification_(nonEffectiveMagnification),
          crtEffectiveMagnification_(crtEffectiveMagnification),
          crtNonEffectiveMagnification_(crtNonEffectiveMagnification) {}

    int32_t get_Id() const { return id_; }
    void set_Id(int32_t value) { id_ = value; }
    // Stored as whole percents, so a value of 150 becomes a factor of 1.5 once the reader
    // multiplies by 0.01; nothing here scales it.
    int32_t get_EffectiveMagnification() const { return effectiveMagnification_; }
    void set_EffectiveMagnification(int32_t value) { effectiveMagnification_ = value; }
    int32_t get_NonEffectiveMagnification() const { return nonEffectiveMagnification_; }
    void set_NonEffectiveMagnification(int32_t value) { nonEffectiveMagnification_ = value; }
    int32_t get_CrtEffectiveMagnification() const { return crtEffectiveMagnification_; }
    void set_CrtEffectiveMagnification(int32_t value) { crtEffectiveMagnification_ = value; }
    int32_t get_CrtNonEffectiveMagnification() const { return crtNonEffectiveMagnification_; }
    void set_CrtNonEffectiveMagnification(int32_t value) { crtNonEffectiveMagnification_ = value; }

    static MCharacterElement* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // Declared with a deduced return type, so other sources that include this header cannot call
    // it.
    static auto Fields();

  private:
    int32_t id_;
    int32_t effectiveMagnification_;
    int32_t nonEffectiveMagnification_;
    int32_t crtEffectiveMagnification_;
    int32_t crtNonEffectiveMagnification_;
};

}  // namespace Vantor::Model::Orvels
