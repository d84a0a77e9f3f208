#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/StrippedTextEditControl.h"
#include "model/documents/DRuMIRank.h"
#include "model/documents/DRuMIReserve.h"
#include "model/documents/DRuMIVus.h"

// The military specialty: its number and code (shown as "nnnnnnn-n", stored without the hyphen
// and spaces; a typed N, G, bracket or "№" is part of the code).
class VusEditControls final : public FieldGroupEditControls<model::DRuMIVus> {
public:
    TextEditControl number;
    StrippedTextEditControl code{"- "};

protected:
    void applyChanges(model::DRuMIVus& value) const override;
    void show(const model::DRuMIVus* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&number, &code}; }
};

// The order that conferred a rank.
class OrderEditControls final : public FieldGroupEditControls<model::DRuMIOrder> {
public:
    DateEditControl date;
    TextEditControl number;

    std::vector<const EditControlSlot*> allSlots() const { return {&date, &number}; }

protected:
    void applyChanges(model::DRuMIOrder& value) const override;
    void show(const model::DRuMIOrder* value) override;
    std::vector<const EditControlSlot*> slots() const override { return allSlots(); }
};

// The rank, who conferred it and by which order.
class RankEditControls final : public FieldGroupEditControls<model::DRuMIRank> {
public:
    TextEditControl rank;
    TextEditControl awardedBy;
    OrderEditControls order;

protected:
    void applyChanges(model::DRuMIRank& value) const override;
    void show(const model::DRuMIRank* value) override;
    std::vector<const EditControlSlot*> slots() const override;
};

// The reserve: group and category on wheels with a not-chosen row, and the staff.
class ReserveEditControls final : public FieldGroupEditControls<model::DRuMIReserve> {
public:
    PickerEditControl group;
    PickerEditControl category;
    TextEditControl staff;

protected:
    void applyChanges(model::DRuMIReserve& value) const override;
    void show(const model::DRuMIReserve* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&group, &category, &staff}; }
};

// The controls of the Russian military ID: the base ones, the specialty, rank and reserve groups,
// the fitness category and the commissariat.
class RuMilitaryIDEditControls final : public DocumentEditControls {
public:
    static std::shared_ptr<RuMilitaryIDEditControls> create() {
        return std::make_shared<RuMilitaryIDEditControls>();
    }
    RuMilitaryIDEditControls();

    VusEditControls vus;
    RankEditControls rank;
    ReserveEditControls reserve;
    PickerEditControl suitability;
    TextEditControl commissariat;
};
