/*
 * Carries the military ID's nested values between the document and the form. Each group class
 * fills its slots in show and writes edited ones back in applyChanges, and the rank group contains
 * a further group for the order. The constructor binds the specialty, rank and reserve as whole
 * groups and the commissariat as a single slot.
 */
#include "editing/editors/RuMilitaryIDEditControls.h"

#include "model/documents/DRuMilitaryID.h"
#include "model/documents/DRuMilitaryIDEnums.h"

using model::DRuMilitaryID;

void VusEditControls::applyChanges(model::DRuMIVus& value) const {
    number.writeIfChanged([&](auto v) { value.setNumber(std::move(v)); });
    code.writeIfChanged([&](auto v) { value.setCode(std::move(v)); });
}

// Without a specialty in the document both slots are filled with nothing, so no value of a
// previously shown document remains.
void VusEditControls::show(const model::DRuMIVus* value) {
    number.fill(value ? value->number() : std::nullopt);
    code.fill(value ? value->code() : std::nullopt);
}

void OrderEditControls::applyChanges(model::DRuMIOrder& value) const {
    // The date is passed on as it is, while the strings in these groups are moved into their
    // setters.
    date.writeIfChanged([&](auto v) { value.setDate(v); });
    number.writeIfChanged([&](auto v) { value.setNumber(std::move(v)); });
}

void OrderEditControls::show(const model::DRuMIOrder* value) {
    date.fill(value ? value->date() : std::nullopt);
    number.fill(value ? value->number() : std::nullopt);
}

void RankEditControls::applyChanges(model::DRuMIRank& value) const {
    rank.writeIfChanged([&](auto v) { value.setRank(std::move(v)); });
    awardedBy.writeIfChanged([&](auto v) { value.setAwardedBy(std::move(v)); });
    // The order is a group, not a slot, so it has no writeIfChanged and the check is made by hand.
    // When any change is found, the order is rebuilt with toObject and replaced as a whole;
    // otherwise the rank keeps the one it has.
    if (order.isChanged())
        value.setOrder(order.toObject());
}

void RankEditControls::show(const model::DRuMIRank* value) {
    rank.fill(value ? value->rank() : std::nullopt);
    awardedBy.fill(value ? value->awardedBy() : std::nullopt);
    // Filling the nested group also when there is no rank clears an order left from an earlier
    // document.
    order.fillWithObject(value ? value->order() : std::nullopt);
}

// Lists the nested order's slots together with the rank's own, so the group's slot list covers the
// order's fields too. It calls allSlots because slots() is protected in OrderEditControls and
// can't be reached from here.
std::vector<const EditControlSlot*> RankEditControls::slots() const {
    auto all = order.allSlots();
    // The rank's own slots go in front, giving rank, awardedBy, order date, order number.
    all.insert(all.begin(), {&rank, &awardedBy});
    return all;
}

void ReserveEditControls::applyChanges(model::DRuMIReserve& value) const {
    // The wheels hold a PickerValue, so group and category are converted to their model enums on
    // writing, and show does the reverse; the staff is plain text.
    group.writeIfChanged([&](const std::optional<PickerValue>& v) {
        value.setGroup(editcontrols::enumValue<model::DRuMIReserveGroup>(v));
    });
    category.writeIfChanged([&](const std::optional<PickerValue>& v) {
        value.setCategory(editcontrols::enumValue<model::DRuMIReserveCategory>(v));
    });
    staff.writeIfChanged([&](auto v) { value.setStaff(std::move(v)); });
}

void ReserveEditControls::show(const model::DRuMIReserve* value) {
    // A missing reserve and a reserve without a group both give a null here, so the wheel is
    // filled the same way for either.
    group.fill(editcontrols::pickerValue<model::DRuMIReserveGroup>(value ? value->group() : nullptr));
    category.fill(
        editcontrols::pickerValue<model::DRuMIReserveCategory>(value ? value->category() : nullptr));
    staff.fill(value ? value->staff() : std::nullopt);
}

RuMilitaryIDEditControls::RuMilitaryIDEditControls() {
    // The getter hands over the whole nested value and the setter takes a whole one back, so the
    // group's applyChanges works on a DRuMIVus and not on the document.
    addAttributeBinding(std::make_shared<GroupAttributeBinding<DRuMilitaryID, model::DRuMIVus>>(
        vus, [](const DRuMilitaryID& d) { return d.vus(); },
        [](DRuMilitaryID& d, std::optional<model::DRuMIVus> v) { d.setVus(std::move(v)); }));
    addAttributeBinding(std::make_shared<GroupAttributeBinding<DRuMilitaryID, model::DRuMIRank>>(
        rank, [](const DRuMilitaryID& d) { return d.rank(); },
        [](DRuMilitaryID& d, std::optional<model::DRuMIRank> v) { d.setRank(std::move(v)); }));
    addAttributeBinding(std::make_shared<GroupAttributeBinding<DRuMilitaryID, model::DRuMIReserve>>(
        reserve, [](const DRuMilitaryID& d) { return d.reserve(); },
        [](DRuMilitaryID& d, std::optional<model::DRuMIReserve> v) { d.setReserve(std::move(v)); }));
    // The commissariat is a string directly on the document, so it needs a slot binding and no
    // group class.
    addAttributeBinding(
        std::make_shared<SlotAttributeBinding<DRuMilitaryID, InputMaskTextField, std::string>>(
            commissariat, [](const DRuMilitaryID& d) { return d.commissariat(); },
            [](DRuMilitaryID& d, std::optional<std::string> v) { d.setCommissariat(std::move(v)); }));
}
