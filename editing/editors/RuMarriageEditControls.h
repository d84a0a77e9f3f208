#pragma once

#include "editing/DocumentEditControls.h"

// The controls of a marriage certificate: the base ones, the marriage date and the spouses. A
// spouse's names, birth date and birth place are suggested from every person of every stored
// document.
class RuMarriageEditControls final : public DocumentEditControls {
public:
    static std::shared_ptr<RuMarriageEditControls> create() {
        return std::make_shared<RuMarriageEditControls>();
    }
    RuMarriageEditControls();

    DateEditControl marriageDate;
    PersonEditControls husband;
    PersonEditControls wife;

    std::shared_ptr<model::DFuture> statistics(const model::DStatistics& statistics, const ui::View* control,
                                               const PickerValue& filter,
                                               SuggestionsCompletion completion) const override;
};

// The controls of a birth certificate: the base ones (the child is the holder) and the parents,
// suggested like the spouses of a marriage certificate.
class RuBirthSertificateEditControls final : public DocumentEditControls {
public:
    static std::shared_ptr<RuBirthSertificateEditControls> create() {
        return std::make_shared<RuBirthSertificateEditControls>();
    }
    RuBirthSertificateEditControls();

    PersonEditControls father;
    PersonEditControls mother;

    std::shared_ptr<model::DFuture> statistics(const model::DStatistics& statistics, const ui::View* control,
                                               const PickerValue& filter,
                                               SuggestionsCompletion completion) const override;
};
