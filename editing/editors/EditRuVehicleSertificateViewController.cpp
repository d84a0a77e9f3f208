/*
 * Describes the vehicle certificate form as one array of rows and finds each control by a path
 * from the general controls down to the vehicle, its engine or its passport. The path helpers
 * share one cast to this document's controls type, so the table works only with those controls.
 * addEditorBlocks passes the array on after the base class has run, and rows() gives callers a
 * view of the same array. prepareEditFields sets capitals on the typed fields, while the category,
 * which is picked from a wheel, gets its capitals from a text transform in its factory.
 */
#include "editing/editors/EditRuVehicleSertificateViewController.h"

#include "foundation/ui/EditTextView.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/PickerTextField.h"
#include "model/documents/DRuVSCategory.h"
#include "model/documents/DRuVehicleSertificate.h"
#include "platform/core/Text.h"
#include "platform/ui/Responder.h"

using model::DRuVehicleSertificate;

namespace {

// A reference cast raises std::bad_cast when the controls are of another type, so a wrong pairing
// of table and controls shows up as soon as a path is applied.
RuVehicleSertificateEditControls& vehicleHolder(DocumentEditControls& controls) {
    return dynamic_cast<RuVehicleSertificateEditControls&>(controls);
}

// A template, because the vehicle's controls need not share one type: the caller's member pointer
// decides Slot, and the result is returned as the common base. For &VehicleEditControls::vin the
// path gives vehicle.vin.
template <class Slot> EditorControlRow::SlotPath vehicleSlot(Slot VehicleEditControls::*member) {
    return [member](DocumentEditControls& c) -> EditControlSlot& { return vehicleHolder(c).vehicle.*member; };
}

// A member pointer into the vehicle cannot name a field of the engine nested in it, so the engine
// needs a helper of its own. &EngineEditControls::power leads to vehicle.engine.power.
EditorControlRow::SlotPath engineSlot(TextEditControl EngineEditControls::*member) {
    return [member](DocumentEditControls& c) -> EditControlSlot& {
        return vehicleHolder(c).vehicle.engine.*member;
    };
}

// Leads to the passport nested in the vehicle. Its serial and number are controls separate from
// the certificate's own serialAndNumber, which is a single field.
EditorControlRow::SlotPath passportSlot(TextEditControl VehiclePassportEditControls::*member) {
    return [member](DocumentEditControls& c) -> EditControlSlot& {
        return vehicleHolder(c).vehicle.passport.*member;
    };
}

// The vehicle categories on a wheel under their names; the field shows the picked one in capitals
// (the trailer reads "ПРИЦЕП").
EditorControlRow::Factory categoryField() {
    // This is the ordinary picker factory over the categories. It is kept in a variable so that
    // the factory returned below can call it and then adjust the field it makes.
    const auto list = editorfactories::pickerField([] {
        std::vector<PickerValue> values;
        for (const auto& category : model::DRuVSCategory::allObjects())
            values.emplace_back(category);
        return values;
    });
    // The inner factory is captured by value, since the local variable is gone by the time the
    // returned function is called.
    return [list](const EditorControlContext& context) -> std::shared_ptr<ui::View> {
        // The transform exists on PickerTextField only, hence the cast. If the cast fails the
        // pointer is empty, the transform is skipped and the empty pointer is returned.
        auto field = std::dynamic_pointer_cast<PickerTextField>(list(context));
        if (field)
            field->setTransformTextFieldText([](const PickerValue& value) {
                // A value without an enumeration object, such as when nothing is picked, gives an
                // empty text instead of a call through null. The language is passed as "ru" so
                // that the letters follow Russian case rules whatever the device's language is.
                const auto category = value.enumObject();
                return category ? core::text::uppercase(category->name(), "ru") : std::string();
            });
        return field;
    };
}

using ui::KeyboardType;

// Unlike the tables that are built on first use, this array is set up with the program's other
// globals. The functions called in its rows, such as maskForSerialAndNumber(), must therefore not
// depend on globals of other source files being ready. The rows follow the order of the form and
// not that of the controls: the engine's model comes before the chassis, but its number only after
// the category. The limit of 17 is the length of a standard VIN.
const EditorControlRow kRows[] = {
    {.blockTitleKey = "Серия, номер",
     .control = [](DocumentEditControls& c) -> EditControlSlot& { return vehicleHolder(c).serialAndNumber; },
     .factory = editorfactories::textField(),
     .placeholderKey = "Серия, номер",
     .keyboard = KeyboardType::NumbersAndPunctuation,
     .limit = DRuVehicleSertificate::maskForSerialAndNumber(),
     .fixedTexts = true},
    {.blockTitleKey = "Регистрационный знак",
     .control = vehicleSlot(&VehicleEditControls::sign),
     .factory = editorfactories::textField(),
     .placeholderKey = "Регистрационный знак",
     .limit = 11L,
     .fixedTexts = true},
    {.blockTitleKey = "Данные ТС",
     .control = vehicleSlot(&VehicleEditControls::vin),
     .factory = editorfactories::textField(),
     .placeholderKey = "VIN код",
     .limit = 17L,
     .fixedTexts = true},
    {.control = vehicleSlot(&VehicleEditControls::makeAndModel),
     .factory = editorfactories::textField(),
     .placeholderKey = "Марка, модель",
     .limit = 60L,
     .fixedTexts = true},
    {.control = vehicleSlot(&VehicleEditControls::year),
     .factory = editorfactories::yearPickerField(),
     .placeholderKey = "Год выпуска",
     .fixedTexts = true},
    {.control = engineSlot(&EngineEditControls::model),
     .factory = editorfactories::textField(),
     .placeholderKey = "Модель двигателя",
     .limit = 30L,
     .fixedTexts = true},
    {.control = vehicleSlot(&VehicleEditControls::chassis),
     .factory = editorfactories::textField(),
     .placeholderKey = "Шасси",
     .limit = 30L,
     .fixedTexts = true},
    {.control = vehicleSlot(&VehicleEditControls::body),
     .factory = editorfactories::textField(),
     .placeholderKey = "Кузов",
     .limit = 30L,
     .fixedTexts = true},
    {.control = vehicleSlot(&VehicleEditControls::type),
     .factory = editorfactories::textField(),
     .placeholderKey = "Тип ТС",
     .limit = 50L,
     .fixedTexts = true},
    {.control = vehicleSlot(&VehicleEditControls::category),
     .factory = categoryField(),
     .placeholderKey = "Категория ТС",
     .fixedTexts = true},
    {.control = engineSlot(&EngineEditControls::number),
     .factory = editorfactories::textField(),
     .placeholderKey = "Номер двигателя",
     .limit = 30L,
     .fixedTexts = true},
    {.control = vehicleSlot(&VehicleEditControls::color),
     .factory = editorfactories::textField(),
     .placeholderKey = "Цвет",
     .limit = 30L,
     .fixedTexts = true},
    {.control = engineSlot(&EngineEditControls::power),
     .factory = editorfactories::textField(),
     .placeholderKey = "Мощность двигателя",
     .keyboard = KeyboardType::NumbersAndPunctuation,
     .limit = 15L,
     .fixedTexts = true},
    {.control = engineSlot(&EngineEditControls::capacity),
     .factory = editorfactories::textField(),
     .placeholderKey = "Рабочий объем двигателя",
     .keyboard = KeyboardType::NumberPad,
     .limit = 6L,
     .fixedTexts = true},
    {.blockTitleKey = "Паспорт ТС",
     .control = passportSlot(&VehiclePassportEditControls::serial),
     .factory = editorfactories::textField(),
     .placeholderKey = "Серия",
     .keyboard = KeyboardType::NumbersAndPunctuation,
     .limit = 4L,
     .fixedTexts = true},
    {.control = passportSlot(&VehiclePassportEditControls::number),
     .factory = editorfactories::textField(),
     .placeholderKey = "Номер",
     .keyboard = KeyboardType::NumberPad,
     .limit = 6L,
     .fixedTexts = true},
    {.blockTitleKey = "Особые отметки",
     .control = [](DocumentEditControls& c) -> EditControlSlot& { return c.notes; },
     .factory = editorfactories::textView(),
     .placeholderKey = "Особые отметки",
     .fixedTexts = true},
};

} // namespace

std::span<const EditorControlRow> EditRuVehicleSertificateViewController::rows() {
    // The span views the array without copying it and stays valid, as the array lives as long as
    // the program.
    return kRows;
}

void EditRuVehicleSertificateViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    // A short fixed title is used here in place of the document type's name.
    setTitle("Св-во ТС");
}

void EditRuVehicleSertificateViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(kRows, blocks);
}

void EditRuVehicleSertificateViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    const auto controls = certificateEdit();
    // Without controls of this document's type there is nothing to set, so the method ends after
    // the base class has done its part.
    if (!controls)
        return;
    // The year and the category are missing from the list below because they are picked and not
    // typed. Each entry may be empty when its field has not been made, so it is tested inside the
    // loop. A new typed field has to be added here as well as to the table if it is to get
    // capitals.
    auto& vehicle = controls->vehicle;
    // Typed in capitals as printed; the engine's capacity and the passport's number are digits.
    for (const auto& field :
         {controls->serialAndNumber.control(), vehicle.sign.control(), vehicle.vin.control(),
          vehicle.makeAndModel.control(), vehicle.engine.model.control(), vehicle.chassis.control(),
          vehicle.body.control(), vehicle.type.control(), vehicle.engine.number.control(),
          vehicle.color.control(), vehicle.engine.power.control(), vehicle.passport.serial.control()})
        if (field)
            field->setCapitalization(ui::Capitalization::AllCharacters);
    // The notes are edited in a text view, not a text field. The braced list above needs entries
    // of one type, so they are handled on their own.
    if (const auto& notes = controls->notes.control())
        notes->setCapitalization(ui::Capitalization::AllCharacters);
}
