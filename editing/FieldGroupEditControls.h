#pragma once

#include "editing/EditControl.h"
#include "model/documents/DAct.h"
#include "model/documents/DCompany.h"
#include "model/documents/DContract.h"
#include "model/documents/DDates.h"
#include "model/documents/DPeriod.h"
#include "model/documents/DPerson.h"

#include <functional>
#include <optional>
#include <vector>

// The input controls of one value object of a document and the mapping both ways. Each control
// is a slot the editor fills with the control it made; the others stay absent.
//
// toObject answers a new copy of the value the group was filled with (an empty value when it was
// filled with none, or never), changed only where a control was changed: what the form does not
// show, or shows cut or re-masked, stays as stored.
template <class Value> class FieldGroupEditControls {
public:
    virtual ~FieldGroupEditControls() = default;

    Value toObject() const {
        Value value = m_filled.value_or(Value{});
        applyChanges(value);
        return value;
    }
    // Shows the value's fields; none clears the controls.
    void fillWithObject(const std::optional<Value>& value) {
        m_filled = value;
        show(value ? &*value : nullptr);
    }
    // Whether any control (of nested groups too) was changed since the fill.
    bool isChanged() const {
        for (const EditControlSlot* slot : slots())
            if (slot->isChanged())
                return true;
        return false;
    }

protected:
    virtual void applyChanges(Value& value) const = 0;
    virtual void show(const Value* value) = 0;
    virtual std::vector<const EditControlSlot*> slots() const = 0;

private:
    std::optional<Value> m_filled;
};

class DatesEditControls final : public FieldGroupEditControls<model::DDates> {
public:
    DateEditControl entry;
    DateEditControl delivery;
    DateEditControl expiration;

protected:
    void applyChanges(model::DDates& value) const override;
    void show(const model::DDates* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&entry, &delivery, &expiration}; }
};

class PersonEditControls final : public FieldGroupEditControls<model::DPerson> {
public:
    TextEditControl firstName;
    TextEditControl firstNameEn;
    TextEditControl lastName;
    TextEditControl lastNameEn;
    TextEditControl middleName;
    TextEditControl middleNameEn;
    // Both Latin names in one field, split at the first blank when written.
    TextEditControl firstAndLastNameEn;
    DateEditControl birthDate;
    TextEditControl birthPlace;
    TextEditControl birthPlaceEn;
    TextEditControl livePlace;
    TextEditControl livePlaceEn;
    // A picked DCountry.
    PickerEditControl citizenship;
    // The photo row; not mapped (the editor owns the photo).
    TextEditControl photo;

protected:
    void applyChanges(model::DPerson& value) const override;
    void show(const model::DPerson* value) override;
    std::vector<const EditControlSlot*> slots() const override;
};

class PeriodEditControls final : public FieldGroupEditControls<model::DPeriod> {
public:
    DateEditControl begin;
    DateEditControl end;

protected:
    void applyChanges(model::DPeriod& value) const override;
    void show(const model::DPeriod* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&begin, &end}; }
};

class ContractEditControls final : public FieldGroupEditControls<model::DContract> {
public:
    PeriodEditControls period;
    TextEditControl cost;
    DateEditControl date;
    TextEditControl number;

protected:
    void applyChanges(model::DContract& value) const override;
    void show(const model::DContract* value) override;
    std::vector<const EditControlSlot*> slots() const override;
};

class CompanyEditControls final : public FieldGroupEditControls<model::DCompany> {
public:
    TextEditControl address;
    TextEditControl agent;
    TextEditControl name;
    TextEditControl phone;

protected:
    void applyChanges(model::DCompany& value) const override;
    void show(const model::DCompany* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&address, &agent, &name, &phone}; }
};

class ActEditControls final : public FieldGroupEditControls<model::DAct> {
public:
    DateEditControl date;
    TextEditControl recordNumber;

protected:
    void applyChanges(model::DAct& value) const override;
    void show(const model::DAct* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&date, &recordNumber}; }
};
