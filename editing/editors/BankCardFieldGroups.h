#pragma once

#include "editing/EditControl.h"
#include "editing/FieldGroupEditControls.h"
#include "model/documents/DBCBank.h"
#include "model/documents/DBCInternetBank.h"
#include "model/documents/DBCValidThru.h"

#include <vector>

// The field groups of a bank card's form. Each writes back only its changed controls over the
// value it was filled with, so a detail the form does not show (an MFO on a Russian card, a
// correspondent account on a Ukrainian one) survives an edit.

// The expiry: the month (0 to 11) and the full year, both picked on wheels.
class ValidThruEditControls final : public FieldGroupEditControls<model::DBCValidThru> {
public:
    PickerEditControl month;
    PickerEditControl year;

protected:
    void applyChanges(model::DBCValidThru& value) const override;
    void show(const model::DBCValidThru* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&month, &year}; }
};

// The issuing bank's details. The phone field edits the first of the bank's phones; further
// stored phones stay.
class BankEditControls final : public FieldGroupEditControls<model::DBCBank> {
public:
    TextEditControl name;
    TextEditControl account;
    TextEditControl bank;
    TextEditControl correspondentAccount;
    TextEditControl bik;
    TextEditControl inn;
    TextEditControl kpp;
    TextEditControl mfo;
    TextEditControl phone;

protected:
    void applyChanges(model::DBCBank& value) const override;
    void show(const model::DBCBank* value) override;
    std::vector<const EditControlSlot*> slots() const override;
};

class InternetBankEditControls final : public FieldGroupEditControls<model::DBCInternetBank> {
public:
    TextEditControl login;
    TextEditControl password;
    TextEditControl url;

protected:
    void applyChanges(model::DBCInternetBank& value) const override;
    void show(const model::DBCInternetBank* value) override;
    std::vector<const EditControlSlot*> slots() const override { return {&login, &password, &url}; }
};
