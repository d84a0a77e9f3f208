/*
 * Exercises the groups of edit controls directly, without an editor screen. The tests put controls
 * into a group's slots, fill the group from a model object, change some values and read the result
 * back. The rule behind them is that only a changed control writes its attribute, so what a form
 * cuts, merges or does not show survives a save. The smaller groups return an object from
 * toObject, while DocumentEditControls writes into the document it is given. Controls have to be
 * set before filling, and filling has to come before the edits, because it sets the state that
 * changes are measured against.
 */
#include "editing/DocumentEditControls.h"

#include "foundation/DatePickerTextField.h"
#include "foundation/EditTextView.h"
#include "foundation/InputMaskTextField.h"
#include "foundation/PickerTextField.h"
#include "model/documents/DCountry.h"
#include "model/documents/DNotes.h"
#include "model/documents/DRuPassport.h"
#include "platform/core/Dates.h"
#include "platform/ui/DatePicker.h"
#include "support/HostHarness.h"

#include <gtest/gtest.h>

namespace {

using model::DDocument;
using model::DPerson;

// The zone is fixed to GMT so that the dates don't depend on the time zone of the machine.
core::Date day(int year, int month, int d) {
    return core::dateFromComponents({year, month, d}, std::string(core::kGmtZoneName));
}

std::shared_ptr<InputMaskTextField> text() {
    return InputMaskTextField::create();
}

// One picker, made on the first call, serves all the date fields and lives until the program ends,
// across tests. Each field must therefore keep its own date: the dates group below gets 2010 and
// 2030 back from two fields on the same picker.
std::shared_ptr<DatePickerTextField> date() {
    static const auto picker = ui::DatePicker::create();
    return DatePickerTextField::create(picker);
}

// The harness is built before each test body runs, so it is already there when the first control
// is created.
class EditControlsTest : public ::testing::Test {
protected:
    // The controls run on the main loop of a headless window, on the manual clock.
    dvtest::HostHarness platform;
};

// The Latin first name has two words, which makes a needless rewrite visible: splitting "ANNA
// MARIA SMITH" at its first space would give "ANNA" and "MARIA SMITH". The Latin middle name and
// Latin places are left unset, so their controls are filled with nothing.
DPerson storedPerson() {
    DPerson person;
    person.setFirstName("Анна");
    person.setLastName("Смирнова");
    person.setMiddleName("Петровна");
    person.setFirstNameEn("ANNA MARIA");
    person.setLastNameEn("SMITH");
    person.setBirthDate(day(1980, 3, 14));
    person.setBirthPlace("Тверь");
    person.setLivePlace("Москва");
    person.setCitizenship(std::make_shared<const model::DCountry>(643, "Россия", "Russia"));
    return person;
}

// Every control of the person group present.
void giveAllControls(PersonEditControls& group) {
    // The list holds pointers, so the controls go into the group's own slots and not into copies.
    for (auto* slot : {&group.firstName, &group.firstNameEn, &group.lastName, &group.lastNameEn,
                       &group.middleName, &group.middleNameEn, &group.firstAndLastNameEn, &group.birthPlace,
                       &group.birthPlaceEn, &group.livePlace, &group.livePlaceEn})
        slot->setControl(text());
    group.birthDate.setControl(date());
    group.citizenship.setControl(PickerTextField::create());
}

TEST_F(EditControlsTest, AnUntouchedFormGivesBackWhatItWasFilledWith) {
    PersonEditControls person;
    giveAllControls(person);
    const auto stored = storedPerson();
    person.fillWithObject(stored);
    // Filling must not count as a change, or an untouched form would look edited.
    EXPECT_FALSE(person.isChanged());
    // The combined field shows "ANNA MARIA SMITH" but, untouched, does not split it anew.
    EXPECT_EQ(person.firstAndLastNameEn.value(), "ANNA MARIA SMITH");
    EXPECT_EQ(person.toObject(), stored);

    DatesEditControls dates;
    // The entry date has a control but no stored value, and has to come back as nothing.
    dates.entry.setControl(date());
    dates.delivery.setControl(date());
    dates.expiration.setControl(date());
    model::DDates storedDates;
    storedDates.setDelivery(day(2010, 1, 31));
    storedDates.setExpiration(day(2030, 12, 1));
    dates.fillWithObject(storedDates);
    EXPECT_FALSE(dates.isChanged());
    EXPECT_EQ(dates.toObject(), storedDates);

    ContractEditControls contract;
    contract.period.begin.setControl(date());
    contract.period.end.setControl(date());
    contract.cost.setControl(text());
    contract.date.setControl(date());
    contract.number.setControl(text());
    model::DContract storedContract;
    model::DPeriod period;
    // Only the beginning is set, so the empty end must survive the trip through the nested period
    // group.
    period.setBegin(day(2020, 5, 1));
    storedContract.setPeriod(period);
    storedContract.setCost("1500");
    storedContract.setNumber("AB-12");
    contract.fillWithObject(storedContract);
    EXPECT_FALSE(contract.isChanged());
    EXPECT_EQ(contract.toObject(), storedContract);

    CompanyEditControls company;
    for (auto* slot : {&company.address, &company.agent, &company.name, &company.phone})
        slot->setControl(text());
    model::DCompany storedCompany;
    storedCompany.setName("Росгосстрах");
    storedCompany.setPhone("+7 495 000");
    company.fillWithObject(storedCompany);
    EXPECT_EQ(company.toObject(), storedCompany);

    ActEditControls act;
    act.date.setControl(date());
    act.recordNumber.setControl(text());
    model::DAct storedAct;
    storedAct.setDate(day(2001, 7, 7));
    storedAct.setRecordNumber("77");
    act.fillWithObject(storedAct);
    EXPECT_EQ(act.toObject(), storedAct);
}

TEST_F(EditControlsTest, AChangedControlChangesOnlyItsAttribute) {
    // Each case makes one edit twice, on the controls and on a plain person. Comparing the two
    // attribute by attribute then shows both that the edit arrived and that nothing else moved.
    const struct {
        const char* what;
        std::function<void(PersonEditControls&)> change;
        std::function<void(DPerson&)> expect;
    } cases[] = {
        {"last name", [](auto& g) { g.lastName.setValue("Иванова"); },
         [](DPerson& p) { p.setLastName("Иванова"); }},
        {"emptied first name", [](auto& g) { g.firstName.setValue(std::nullopt); },
         [](DPerson& p) { p.setFirstName(std::nullopt); }},
        {"birth date", [](auto& g) { g.birthDate.setValue(day(1981, 4, 15)); },
         [](DPerson& p) { p.setBirthDate(day(1981, 4, 15)); }},
        {"combined Latin name", [](auto& g) { g.firstAndLastNameEn.setValue("JOHN VAN DYKE"); },
         [](DPerson& p) {
             // The split is at the first space, so the rest, "VAN DYKE", is the last name. The
             // separate Latin name controls are present too, still holding "ANNA MARIA" and
             // "SMITH", and being unchanged they must not overwrite the split.
             p.setFirstNameEn("JOHN");
             p.setLastNameEn("VAN DYKE");
         }},
        {"citizenship",
         [](auto& g) {
             g.citizenship.setValue(
                 PickerValue(std::make_shared<const model::DCountry>(804, "Украина", "Ukraine")));
         },
         [](DPerson& p) {
             p.setCitizenship(std::make_shared<const model::DCountry>(804, "Украина", "Ukraine"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PersonEditControls person;
        giveAllControls(person);
        person.fillWithObject(storedPerson());
        c.change(person);
        EXPECT_TRUE(person.isChanged());
        auto expected = storedPerson();
        c.expect(expected);
        const auto got = person.toObject();
        EXPECT_EQ(got.firstName(), expected.firstName());
        EXPECT_EQ(got.lastName(), expected.lastName());
        EXPECT_EQ(got.middleName(), expected.middleName());
        EXPECT_EQ(got.firstNameEn(), expected.firstNameEn());
        EXPECT_EQ(got.lastNameEn(), expected.lastNameEn());
        EXPECT_EQ(got.birthDate(), expected.birthDate());
        EXPECT_EQ(got.birthPlace(), expected.birthPlace());
        EXPECT_EQ(got.livePlace(), expected.livePlace());
        // The two countries may be different objects with the same content, so they are compared
        // by code.
        ASSERT_TRUE(got.citizenship());
        EXPECT_EQ(got.citizenship()->code(), expected.citizenship()->code());
    }
}

TEST_F(EditControlsTest, AbsentControlsReadAsNothingIgnoreWritesAndLeaveTheirAttributes) {
    PersonEditControls person;
    person.lastName.setControl(text());
    EXPECT_EQ(person.firstName.value(), std::nullopt);
    // A write to a slot without a control is dropped, and does not mark the slot as changed
    // either.
    person.firstName.setValue("Пётр");
    EXPECT_EQ(person.firstName.value(), std::nullopt);
    EXPECT_FALSE(person.firstName.isChanged());

    // Never filled, nothing present: an empty value, not nothing.
    PersonEditControls bare;
    EXPECT_EQ(bare.toObject(), DPerson());
    EXPECT_EQ(DatesEditControls().toObject(), model::DDates());

    // What the form does not show survives an edit of what it does.
    person.fillWithObject(storedPerson());
    person.lastName.setValue("Иванова");
    // toObject is given no person, so attributes without a control can only come from the one
    // passed to fillWithObject; the group has to remember it.
    const auto got = person.toObject();
    EXPECT_EQ(got.lastName(), "Иванова");
    EXPECT_EQ(got.firstName(), "Анна");
    EXPECT_EQ(got.birthPlace(), "Тверь");
    EXPECT_EQ(got.firstNameEn(), "ANNA MARIA");
    EXPECT_EQ(got.lastNameEn(), "SMITH");
}

TEST_F(EditControlsTest, FillingFromNothingClearsTheControls) {
    PersonEditControls person;
    giveAllControls(person);
    person.fillWithObject(storedPerson());
    // The second fill must also drop the remembered person, or the final toObject would bring the
    // old attributes back.
    person.fillWithObject(std::nullopt);
    EXPECT_EQ(person.lastName.value(), std::nullopt);
    EXPECT_EQ(person.lastName.control()->text(), "");
    EXPECT_EQ(person.birthDate.value(), std::nullopt);
    EXPECT_EQ(person.birthDate.control()->text(), "");
    EXPECT_EQ(person.citizenship.value(), std::nullopt);
    EXPECT_EQ(person.citizenship.control()->text(), "");
    EXPECT_EQ(person.toObject(), DPerson());
}

TEST_F(EditControlsTest, AValueCutOnTheWayInIsNotWrittenBackUnlessChanged) {
    DocumentEditControls controls;
    auto number = text();
    // The limit has to be in place before filling, since it is what cuts "123456" to "1234".
    number->setInputLength(4);
    controls.number.setControl(number);
    model::DNotes note;
    note.setNumber("123456");
    controls.fillWithDocument(note);
    EXPECT_EQ(number->text(), "1234");
    // "1234" is what filling left in the field, so it counts as unchanged and the full "123456"
    // stays in the document.
    controls.toDocument(note, "Заметка");
    EXPECT_EQ(note.number(), "123456");
    // The text is set on the field itself, past the slot, and must still be noticed as a change.
    number->setText("999");
    controls.toDocument(note, "Заметка");
    EXPECT_EQ(note.number(), "999");
}

TEST_F(EditControlsTest, TheNameFallsBackToTheDefaultOnlyWhenEmpty) {
    const struct {
        const char* typed;
        // Only a truly empty name takes the default; three spaces are kept as typed, with no
        // trimming.
        std::optional<std::string> stored;
    } cases[] = {{"", "Заметки"}, {"   ", "   "}, {"Список покупок", "Список покупок"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DocumentEditControls controls;
        controls.name.setControl(text());
        controls.name.setValue(c.typed);
        model::DNotes note;
        controls.toDocument(note, "Заметки");
        EXPECT_EQ(note.name(), c.stored);
    }
}

TEST_F(EditControlsTest, ADocumentRoundTripsThroughTheHolder) {
    DocumentEditControls controls;
    controls.name.setControl(text());
    controls.serial.setControl(text());
    controls.number.setControl(text());
    controls.notes.setControl(EditTextView::create());
    giveAllControls(controls.person);
    // The delivery date is the only one with a control; deliveredBy has none at all. Both gaps are
    // checked after each save.
    controls.dates.delivery.setControl(date());

    model::DRuPassport stored;
    stored.setName("Паспорт");
    stored.setSerial("4510");
    stored.setNumber("123456");
    stored.setDeliveredBy("ОВД Тверского района");
    stored.setNotes("в сейфе");
    stored.setPerson(std::make_shared<DPerson>(storedPerson()));
    model::DDates dates;
    dates.setDelivery(day(2010, 1, 31));
    dates.setEntry(day(2011, 2, 1));
    stored.setDates(dates);
    // Kept to compare identity: equal content would not show whether the holder was replaced.
    const auto storedPersonObject = stored.person();

    controls.fillWithDocument(stored);
    controls.toDocument(stored, "Паспорт РФ");
    // Nothing changed: the very same holder object stays and nothing is rewritten.
    EXPECT_EQ(stored.person(), storedPersonObject);
    EXPECT_EQ(stored.deliveredBy(), "ОВД Тверского района");
    EXPECT_EQ(stored.dates(), dates);

    // The form is not filled again, so these edits are still measured against the first fill.
    controls.serial.setValue("4511");
    controls.person.middleName.setValue("Ивановна");
    controls.dates.delivery.setValue(day(2012, 2, 2));
    controls.toDocument(stored, "Паспорт РФ");
    EXPECT_EQ(stored.serial(), "4511");
    EXPECT_EQ(stored.number(), "123456");
    EXPECT_EQ(stored.deliveredBy(), "ОВД Тверского района");
    EXPECT_EQ(stored.notes(), "в сейфе");
    ASSERT_TRUE(stored.person());
    // A changed holder is saved as a new object, so whoever still holds the old pointer does not
    // see the edit.
    EXPECT_NE(stored.person(), storedPersonObject);
    EXPECT_EQ(stored.person()->middleName(), "Ивановна");
    EXPECT_EQ(stored.person()->lastNameEn(), "SMITH");
    ASSERT_TRUE(stored.dates());
    EXPECT_EQ(stored.dates()->delivery(), day(2012, 2, 2));
    // The entry date has no control in this form and stays.
    EXPECT_EQ(stored.dates()->entry(), day(2011, 2, 1));
}

TEST_F(EditControlsTest, ASnapshotPutsBackWhatASaveWroteIntoTheDocument) {
    DocumentEditControls controls;
    controls.serial.setControl(text());
    controls.person.lastName.setControl(text());
    model::DRuPassport stored;
    stored.setSerial("4510");
    stored.setPerson(std::make_shared<DPerson>(storedPerson()));
    const auto holder = stored.person();
    controls.fillWithDocument(stored);
    // The snapshot has to be taken before the save, while the document still holds the old values.
    const auto restore = controls.snapshotOfDocument(stored);
    controls.serial.setValue("0000");
    controls.person.lastName.setValue("Петрова");
    controls.toDocument(stored, std::nullopt);
    // Without this check the test would pass even if the save had written nothing.
    ASSERT_EQ(stored.serial(), "0000");
    restore(stored);
    EXPECT_EQ(stored.serial(), "4510");
    // The old holder itself is put back, and its last name is still the old one, because the save
    // replaced the object and did not edit it in place.
    EXPECT_EQ(stored.person(), holder);
    EXPECT_EQ(stored.person()->lastName(), "Смирнова");
}

} // namespace
