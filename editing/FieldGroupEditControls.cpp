/*
 * Moves the fields of persons, dates, periods, contracts, companies and acts between their value
 * objects and the input controls of a form. The base's fillWithObject keeps a copy of the value
 * and calls show; toObject later copies that value and hands it to applyChanges, which sets just
 * the fields whose controls changed. isChanged walks the slots list, and
 * FieldGroupAttributeBinding asks it before writing anything back. A mapped control must therefore
 * appear in show, applyChanges and slots alike: if slots lacks it, an edit to it alone does not
 * reach the document through that binding.
 */
#include "editing/FieldGroupEditControls.h"

#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/EditTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "model/documents/DCountry.h"

void DatesEditControls::applyChanges(model::DDates& value) const {
    entry.writeIfChanged([&](auto v) { value.setEntry(v); });
    delivery.writeIfChanged([&](auto v) { value.setDelivery(v); });
    expiration.writeIfChanged([&](auto v) { value.setExpiration(v); });
}

// A null value stands for no object: each control is filled with none, so the dates of a
// previously shown object do not linger.
void DatesEditControls::show(const model::DDates* value) {
    entry.fill((value ? value->entry() : std::nullopt));
    delivery.fill((value ? value->delivery() : std::nullopt));
    expiration.fill((value ? value->expiration() : std::nullopt));
}

// The photo control is not listed, as applyChanges does not map it: listing it would make the
// group count as changed with nothing to write.
std::vector<const EditControlSlot*> PersonEditControls::slots() const {
    return {&firstName,    &firstNameEn,        &lastName,   &lastNameEn, &middleName,
            &middleNameEn, &firstAndLastNameEn, &birthDate,  &birthPlace, &birthPlaceEn,
            &livePlace,    &livePlaceEn,        &citizenship};
}

// The combined Latin field is applied after firstNameEn and lastNameEn, so when both kinds were
// changed its split is what stays. Moving it up would let the single fields overwrite it.
void PersonEditControls::applyChanges(model::DPerson& value) const {
    firstName.writeIfChanged([&](auto v) { value.setFirstName(std::move(v)); });
    firstNameEn.writeIfChanged([&](auto v) { value.setFirstNameEn(std::move(v)); });
    lastName.writeIfChanged([&](auto v) { value.setLastName(std::move(v)); });
    lastNameEn.writeIfChanged([&](auto v) { value.setLastNameEn(std::move(v)); });
    middleName.writeIfChanged([&](auto v) { value.setMiddleName(std::move(v)); });
    middleNameEn.writeIfChanged([&](auto v) { value.setMiddleNameEn(std::move(v)); });
    // Only a changed combined field splits anew: "ANNA MARIA" / "SMITH" must stay as stored.
    firstAndLastNameEn.writeIfChanged([&](const auto& v) { value.setFirstAndLastNameEn(v); });
    birthDate.writeIfChanged([&](auto v) { value.setBirthDate(v); });
    birthPlace.writeIfChanged([&](auto v) { value.setBirthPlace(std::move(v)); });
    birthPlaceEn.writeIfChanged([&](auto v) { value.setBirthPlaceEn(std::move(v)); });
    livePlace.writeIfChanged([&](auto v) { value.setLivePlace(std::move(v)); });
    livePlaceEn.writeIfChanged([&](auto v) { value.setLivePlaceEn(std::move(v)); });
    // The picker holds a general enumeration object. A cleared picker, or an object that is not a
    // DCountry, ends as a null pointer and so as no citizenship.
    citizenship.writeIfChanged([&](const std::optional<PickerValue>& v) {
        value.setCitizenship(v ? std::dynamic_pointer_cast<const model::DCountry>(v->enumObject()) : nullptr);
    });
}

void PersonEditControls::show(const model::DPerson* value) {
    firstName.fill((value ? value->firstName() : std::nullopt));
    firstNameEn.fill((value ? value->firstNameEn() : std::nullopt));
    lastName.fill((value ? value->lastName() : std::nullopt));
    lastNameEn.fill((value ? value->lastNameEn() : std::nullopt));
    middleName.fill((value ? value->middleName() : std::nullopt));
    middleNameEn.fill((value ? value->middleNameEn() : std::nullopt));
    // firstAndLastNameEn() answers a plain string, so an empty one is turned into none here, the
    // way the other fields report a missing value.
    std::optional<std::string> both;
    if (value && !value->firstAndLastNameEn().empty())
        both = value->firstAndLastNameEn();
    firstAndLastNameEn.fill(both);
    birthDate.fill((value ? value->birthDate() : std::nullopt));
    birthPlace.fill((value ? value->birthPlace() : std::nullopt));
    birthPlaceEn.fill((value ? value->birthPlaceEn() : std::nullopt));
    livePlace.fill((value ? value->livePlace() : std::nullopt));
    livePlaceEn.fill((value ? value->livePlaceEn() : std::nullopt));
    std::optional<PickerValue> country;
    if (value && value->citizenship())
        country = PickerValue(value->citizenship());
    citizenship.fill(country);
}

void PeriodEditControls::applyChanges(model::DPeriod& value) const {
    begin.writeIfChanged([&](auto v) { value.setBegin(v); });
    end.writeIfChanged([&](auto v) { value.setEnd(v); });
}

void PeriodEditControls::show(const model::DPeriod* value) {
    begin.fill((value ? value->begin() : std::nullopt));
    end.fill((value ? value->end() : std::nullopt));
}

// The period is a group and not a slot, so its two controls are listed one by one; without them a
// contract with only a new end date would count as unchanged.
std::vector<const EditControlSlot*> ContractEditControls::slots() const {
    return {&period.begin, &period.end, &cost, &date, &number};
}

// toObject of the period always answers a value, if need be an empty one. Without the isChanged
// check, editing just the number of a contract that has no period would also store an empty
// DPeriod in it.
void ContractEditControls::applyChanges(model::DContract& value) const {
    if (period.isChanged()) {
        // The period group was filled with this contract's period: its copy carries the rest.
        value.setPeriod(period.toObject());
    }
    cost.writeIfChanged([&](auto v) { value.setCost(std::move(v)); });
    date.writeIfChanged([&](auto v) { value.setDate(v); });
    number.writeIfChanged([&](auto v) { value.setNumber(std::move(v)); });
}

void ContractEditControls::show(const model::DContract* value) {
    // The nested group needs fillWithObject and not just its show: it also keeps the period that
    // applyChanges later gets back through toObject.
    period.fillWithObject(value ? value->period() : std::nullopt);
    cost.fill((value ? value->cost() : std::nullopt));
    date.fill((value ? value->date() : std::nullopt));
    number.fill((value ? value->number() : std::nullopt));
}

void CompanyEditControls::applyChanges(model::DCompany& value) const {
    address.writeIfChanged([&](auto v) { value.setAddress(std::move(v)); });
    agent.writeIfChanged([&](auto v) { value.setAgent(std::move(v)); });
    name.writeIfChanged([&](auto v) { value.setName(std::move(v)); });
    phone.writeIfChanged([&](auto v) { value.setPhone(std::move(v)); });
}

void CompanyEditControls::show(const model::DCompany* value) {
    address.fill((value ? value->address() : std::nullopt));
    agent.fill((value ? value->agent() : std::nullopt));
    name.fill((value ? value->name() : std::nullopt));
    phone.fill((value ? value->phone() : std::nullopt));
}

void ActEditControls::applyChanges(model::DAct& value) const {
    date.writeIfChanged([&](auto v) { value.setDate(v); });
    recordNumber.writeIfChanged([&](auto v) { value.setRecordNumber(std::move(v)); });
}

void ActEditControls::show(const model::DAct* value) {
    date.fill((value ? value->date() : std::nullopt));
    recordNumber.fill((value ? value->recordNumber() : std::nullopt));
}
