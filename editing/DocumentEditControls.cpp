#include "editing/DocumentEditControls.h"

#include "foundation/ui/InputMaskTextField.h"
#include "model/documents/DDocument.h"
#include "model/store/DFuture.h"

using model::DDocument;
using model::DPerson;
using model::DStatistics;
using model::DStatisticsOptions;

namespace {

using PersonText = const std::optional<std::string>& (DPerson::*)() const;

// The getter is a member pointer, captured by value, so one function serves all the text fields of
// a person. Unset texts are skipped, but repeats are kept: two persons named Anna give two
// entries.
DStatistics::Attribute personTextAttribute(PersonText get) {
    return [get](const DDocument& document, DStatisticsOptions&) {
        DStatistics::Values values;
        document.forEachPerson([&values, get](const DPerson& person) {
            if (const auto& text = (person.*get)())
                values.emplace_back(*text);
        });
        return values;
    };
}

// Both Latin parts must be set and non-empty; a person with only a first name is left out, so no
// half name is offered for the joint field.
DStatistics::Attribute bothLatinNamesAttribute() {
    return [](const DDocument& document, DStatisticsOptions&) {
        DStatistics::Values values;
        document.forEachPerson([&values](const DPerson& person) {
            if (person.firstNameEn() && !person.firstNameEn()->empty() && person.lastNameEn() &&
                !person.lastNameEn()->empty())
                values.emplace_back(person.firstAndLastNameEn());
        });
        return values;
    };
}

// Dates go in as dates, not as text, which matches the date that filterValue passes on from a
// picker.
DStatistics::Attribute birthDateAttribute() {
    return [](const DDocument& document, DStatisticsOptions&) {
        DStatistics::Values values;
        document.forEachPerson([&values](const DPerson& person) {
            if (person.birthDate())
                values.emplace_back(*person.birthDate());
        });
        return values;
    };
}

// Wraps the plain text attribute and sets the spelling flags on each call. The inner function
// ignores options, so the flags are there for the caller, who gets them back through the
// reference.
DStatistics::Attribute placeAttribute(PersonText get, bool allCapitals) {
    return [inner = personTextAttribute(get), allCapitals](const DDocument& document,
                                                           DStatisticsOptions& options) {
        // A place keeps the case it was typed with; an all-capitals field still gets capitals.
        options.capitalizeFirstLetter = true;
        options.keepSpelling = true;
        options.capitalizeAllCharacters = allCapitals;
        return inner(document, options);
    };
}

// A slot with no control counts as not typing all capitals.
bool typesAllCapitals(const TextEditControl& slot) {
    return slot.control() && slot.control()->traits().capitalization == ui::Capitalization::AllCharacters;
}

// A date wins over text, and a filter holding neither becomes an empty string.
DStatistics::Value filterValue(const PickerValue& filter) {
    if (const auto* date = filter.date())
        return *date;
    if (const auto* text = filter.string())
        return *text;
    return std::string();
}

} // namespace

// Writes into an existing document and leaves alone the fixed fields the user did not change,
// apart from a missing name.
void DocumentEditControls::toDocument(DDocument& document,
                                      const std::optional<std::string>& defaultName) const {
    // An unchanged name is still written when the document has none. With a default of "Passport",
    // a new document left unnamed and an old one whose name was cleared both end up as "Passport";
    // without a default the name is left unset.
    if (name.isChanged() || !document.name()) {
        auto text = name.value();
        document.setName(text && !text->empty() ? text : defaultName);
    }
    serial.writeIfChanged([&](auto v) { document.setSerial(std::move(v)); });
    number.writeIfChanged([&](auto v) { document.setNumber(std::move(v)); });
    deliveredBy.writeIfChanged([&](auto v) { document.setDeliveredBy(std::move(v)); });
    deliveredByEn.writeIfChanged([&](auto v) { document.setDeliveredByEn(std::move(v)); });
    registrationPlace.writeIfChanged([&](auto v) { document.setRegistrationPlace(std::move(v)); });
    notes.writeIfChanged([&](auto v) { document.setNotes(std::move(v)); });
    // From here on a group is written whole: one changed control in it replaces the entire object
    // with what the group gives back.
    if (dates.isChanged())
        document.setDates(dates.toObject());
    // A new person is made instead of editing the one the document holds, since a snapshot may
    // share that pointer and must keep the old values.
    if (person.isChanged())
        document.setPerson(std::make_shared<DPerson>(person.toObject()));
    if (contract.isChanged())
        document.setContract(contract.toObject());
    if (company.isChanged())
        document.setCompany(company.toObject());
    if (act.isChanged())
        document.setAct(act.toObject());
    // Bindings are called whether or not anything changed, and last, so they see the fixed fields
    // already written.
    for (const auto& binding : m_bindings)
        binding->writeToDocument(document);
}

void DocumentEditControls::fillWithDocument(const DDocument& document) {
    name.fill(document.name());
    serial.fill(document.serial());
    number.fill(document.number());
    deliveredBy.fill(document.deliveredBy());
    deliveredByEn.fill(document.deliveredByEn());
    registrationPlace.fill(document.registrationPlace());
    notes.fill(document.notes());
    dates.fillWithObject(document.dates());
    // The person is held by pointer but the group fills from a value, so it is copied; a document
    // without a person passes nullopt.
    person.fillWithObject(document.person() ? std::optional<DPerson>(*document.person()) : std::nullopt);
    contract.fillWithObject(document.contract());
    company.fillWithObject(document.company());
    act.fillWithObject(document.act());
    for (const auto& binding : m_bindings)
        binding->fillWithDocument(document);
}

std::function<void(DDocument&)> DocumentEditControls::snapshotOfDocument(const DDocument& d) const {
    std::vector<std::function<void(DDocument&)>> bindings;
    for (const auto& binding : m_bindings)
        bindings.push_back(binding->snapshot(d));
    return [name = d.name(), serial = d.serial(), number = d.number(), deliveredBy = d.deliveredBy(),
            deliveredByEn = d.deliveredByEn(), registrationPlace = d.registrationPlace(), notes = d.notes(),
            dates = d.dates(), person = d.person(), contract = d.contract(), company = d.company(),
            act = d.act(), scans = d.scans(), bindings = std::move(bindings)](DDocument& target) {
        target.setName(name);
        target.setSerial(serial);
        target.setNumber(number);
        target.setDeliveredBy(deliveredBy);
        target.setDeliveredByEn(deliveredByEn);
        target.setRegistrationPlace(registrationPlace);
        target.setNotes(notes);
        target.setDates(dates);
        target.setPerson(person);
        target.setContract(contract);
        target.setCompany(company);
        target.setAct(act);
        target.setScans(scans);
        for (const auto& restore : bindings)
            restore(target);
    };
}

// Null is dropped here because the loops over m_bindings call through each pointer unchecked.
// Bindings run in the order they were added.
void DocumentEditControls::addAttributeBinding(std::shared_ptr<DocumentAttributeBinding> binding) {
    if (binding)
        m_bindings.push_back(std::move(binding));
}

// Covers this form's own person; the lookup takes the group as an argument, so it works for
// another person's controls too.
std::shared_ptr<model::DFuture> DocumentEditControls::statistics(const DStatistics& statistics,
                                                                 const ui::View* control,
                                                                 const PickerValue& filter,
                                                                 SuggestionsCompletion completion) const {
    return personStatistics(person, statistics, control, filter, std::move(completion));
}

// Finds which field of the group the control belongs to and asks for that field's values. A null
// result means there is nothing to look up, and the completion is then never called.
std::shared_ptr<model::DFuture> DocumentEditControls::personStatistics(const PersonEditControls& group,
                                                                       const DStatistics& statistics,
                                                                       const ui::View* control,
                                                                       const PickerValue& filter,
                                                                       SuggestionsCompletion completion) {
    if (!control)
        return nullptr;
    // Pairs each plain name field with its getter. The slots are held by reference, which is
    // enough as the table does not outlive the call.
    const struct {
        const TextEditControl& slot;
        PersonText get;
    } names[] = {
        {group.firstName, &DPerson::firstName},   {group.firstNameEn, &DPerson::firstNameEn},
        {group.lastName, &DPerson::lastName},     {group.lastNameEn, &DPerson::lastNameEn},
        {group.middleName, &DPerson::middleName}, {group.middleNameEn, &DPerson::middleNameEn},
    };
    std::optional<DStatistics::Attribute> attribute;
    for (const auto& name : names)
        if (name.slot.is(control)) {
            // Capitals follow the control's own keyboard setting, so a suggestion has the form the
            // field would be typed in.
            attribute =
                DStatistics::nameAttribute(personTextAttribute(name.get), typesAllCapitals(name.slot));
            break;
        }
    // These fields do not fit the table: the joint Latin name needs two getters, the birth date is
    // not text, and places have spelling rules of their own.
    if (!attribute) {
        if (group.firstAndLastNameEn.is(control))
            attribute = DStatistics::nameAttribute(bothLatinNamesAttribute(),
                                                   typesAllCapitals(group.firstAndLastNameEn));
        else if (group.birthDate.is(control))
            attribute = birthDateAttribute();
        else if (group.birthPlace.is(control))
            attribute = placeAttribute(&DPerson::birthPlace, typesAllCapitals(group.birthPlace));
        else if (group.birthPlaceEn.is(control))
            attribute = placeAttribute(&DPerson::birthPlaceEn, typesAllCapitals(group.birthPlaceEn));
    }
    // The control belongs to none of the group's fields, so no query is started.
    if (!attribute)
        return nullptr;
    return statistics.statisticsForAttribute(*attribute, filterValue(filter), std::move(completion));
}
