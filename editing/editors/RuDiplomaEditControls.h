#pragma once

#include "editing/DocumentEditControls.h"
#include "model/documents/DRuDDegree.h"
#include "model/documents/DRuDEducationalInstitution.h"

// The institution that awarded a diploma: its town and name.
class RuDiplomaEducationalInstitutionEditControls final
    : public FieldGroupEditControls<model::DRuDEducationalInstitution> {
public:
    TextEditControl town;
    TextEditControl name;

protected:
    void applyChanges(model::DRuDEducationalInstitution& value) const override;
    void show(const model::DRuDEducationalInstitution* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&town, &name}; }
};

// The degree: the diploma kind picked on a wheel, the qualification and the discipline.
class RuDiplomaDegreeEditControls final : public FieldGroupEditControls<model::DRuDDegree> {
public:
    PickerEditControl kind;
    TextEditControl qualification;
    TextEditControl discipline;

protected:
    void applyChanges(model::DRuDDegree& value) const override;
    void show(const model::DRuDDegree* value) override;
    std::vector<const EditControlSlot*> slots() const override {
        return {&kind, &qualification, &discipline};
    }
};

// The controls of the Russian diploma: the base ones, the registration number, the institution,
// the degree, the with-honours switch and the date of the state certification board.
class RuDiplomaEditControls final : public DocumentEditControls {
public:
    static std::shared_ptr<RuDiplomaEditControls> create() {
        return std::make_shared<RuDiplomaEditControls>();
    }
    RuDiplomaEditControls();

    TextEditControl registrationNumber;
    RuDiplomaEducationalInstitutionEditControls educationalInstitution;
    RuDiplomaDegreeEditControls degree;
    SwitchEditControl cumLaude;
    DateEditControl stateCertificationBoardDate;
};
