/*
 * Connects the marriage and birth certificate forms to their documents and routes suggestion
 * requests for the two people on each. The constructors bind the person groups through
 * personBinding, which adapts a getter and setter pair to a group binding. Both statistics
 * overrides go to twoPersonsStatistics, which tries the two people in turn and then falls back to
 * the base form for the holder's and other fields.
 */
#include "editing/editors/RuMarriageEditControls.h"

#include "model/documents/DRuBirthSertificate.h"
#include "model/documents/DRuMarriageCertificate.h"
#include "model/store/DFuture.h"

namespace {

// These aliases fix the accessor shape personBinding accepts: a getter returning a reference to an
// optional person and a setter taking one by value.
template <class Document> using PersonGetter = const std::optional<model::DPerson>& (Document::*)() const;
template <class Document> using PersonSetter = void (Document::*)(std::optional<model::DPerson>);

template <class Document>
std::shared_ptr<DocumentAttributeBinding> personBinding(PersonEditControls& group, PersonGetter<Document> get,
                                                        PersonSetter<Document> set) {
    // The getter lambda has no explicit return type, so it returns a copy of the optional person
    // and not a reference into the document.
    return std::make_shared<GroupAttributeBinding<Document, model::DPerson>>(
        group, [get](const Document& d) { return (d.*get)(); },
        [set](Document& d, std::optional<model::DPerson> v) { (d.*set)(std::move(v)); });
}

// The first of the two people whose field the control is; the holder's and the rest otherwise.
std::shared_ptr<model::DFuture> twoPersonsStatistics(const DocumentEditControls& controls,
                                                     const PersonEditControls& first,
                                                     const PersonEditControls& second,
                                                     const model::DStatistics& statistics,
                                                     const ui::View* control, const PickerValue& filter,
                                                     DocumentEditControls::SuggestionsCompletion completion) {
    // A null future means the control is not a field of that group, so the search goes on. With
    // the control in the second group, the first call gives null, the second gives the future, and
    // the base form is not asked. The completion is passed without a move here because a later
    // attempt may still need it.
    for (const auto* group : {&first, &second})
        if (auto future =
                DocumentEditControls::personStatistics(*group, statistics, control, filter, completion))
            return future;
    // The qualified name turns off virtual dispatch. A plain controls.statistics call would reach
    // the override that called this function and recurse without end.
    return controls.DocumentEditControls::statistics(statistics, control, filter, std::move(completion));
}

} // namespace

RuMarriageEditControls::RuMarriageEditControls() {
    using model::DRuMarriageCertificate;
    // The date is a single field and gets a slot binding; the spouses below are groups of fields,
    // each read and written as one DPerson.
    addAttributeBinding(
        std::make_shared<SlotAttributeBinding<DRuMarriageCertificate, DatePickerTextField, core::Date>>(
            marriageDate, [](const DRuMarriageCertificate& d) { return d.marriageDate(); },
            [](DRuMarriageCertificate& d, std::optional<core::Date> v) { d.setMarriageDate(v); }));
    addAttributeBinding(personBinding<DRuMarriageCertificate>(husband, &DRuMarriageCertificate::husband,
                                                              &DRuMarriageCertificate::setHusband));
    addAttributeBinding(personBinding<DRuMarriageCertificate>(wife, &DRuMarriageCertificate::wife,
                                                              &DRuMarriageCertificate::setWife));
}

std::shared_ptr<model::DFuture> RuMarriageEditControls::statistics(const model::DStatistics& statistics,
                                                                   const ui::View* control,
                                                                   const PickerValue& filter,
                                                                   SuggestionsCompletion completion) const {
    // Passing *this gives the helper the base form to fall back on when the control belongs to
    // neither spouse.
    return twoPersonsStatistics(*this, husband, wife, statistics, control, filter, std::move(completion));
}

RuBirthSertificateEditControls::RuBirthSertificateEditControls() {
    using model::DRuBirthSertificate;
    // Only the parents are bound here, since the child is the holder and is covered by the base
    // controls.
    addAttributeBinding(personBinding<DRuBirthSertificate>(father, &DRuBirthSertificate::father,
                                                           &DRuBirthSertificate::setFather));
    addAttributeBinding(personBinding<DRuBirthSertificate>(mother, &DRuBirthSertificate::mother,
                                                           &DRuBirthSertificate::setMother));
}

std::shared_ptr<model::DFuture>
RuBirthSertificateEditControls::statistics(const model::DStatistics& statistics, const ui::View* control,
                                           const PickerValue& filter,
                                           SuggestionsCompletion completion) const {
    return twoPersonsStatistics(*this, father, mother, statistics, control, filter, std::move(completion));
}
