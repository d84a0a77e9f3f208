#pragma once

#include "foundation/core/ZTEnumObject.h"
#include "model/documents/DPerson.h"
#include "platform/core/Dates.h"
#include "platform/gfx/Screen.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class EditDocumentViewController;
namespace model {
class DDocument;
class DImage;
} // namespace model
namespace ui {
class View;
}
namespace dvtest {
class Driver;
}

// The one round trip every editor goes through in the tests: a table of rows, one per control,
// says what a user does to it and what comes of it. The runner opens the type's editor for a new
// document through its template, drives every control through the host's input, saves, reads the
// document back from disk through new model objects (a fresh load of the account), compares each
// row's stored value, reopens the editor on the read-back document and compares what each control
// shows.
namespace edittest {

// What the user does to a row's control.
enum class Gesture {
    Type,      // taps the field and types the value
    Retype,    // taps the field, selects all it holds and types the value over it
    Paste,     // taps the field and pastes the value
    PickTitle, // taps the field and turns its wheel to the row titled with the value
    PickDate,  // taps the date field and turns the three wheels to the value "dd.MM.yyyy"
    Tap,       // taps the control
    Toggle,    // turns the switch inside the control
    None,      // nothing: the control only shows what others made of it
};

// A saved document's value as text, read through its getters; see describe().
using StoredReader = std::function<std::string(const model::DDocument& document)>;

struct RoundTripRow {
    // The field's placeholder, or the text the control shows (a switch row's title, a button).
    std::string control;
    Gesture gesture{Gesture::Type};
    std::string value;
    StoredReader stored;
    std::string expectedStored;
    // The control's text once the saved document is opened again; a switch row shows "on" or "off".
    std::string shownOnReopen;
    // Which of several controls of the same name, in the form's order.
    int occurrence{0};
};

// A field typed with `value`, stored as typed and shown so on reopening, or as `shown` where the
// field shows it otherwise (grouped, masked).
RoundTripRow typedRow(std::string control, std::string value, StoredReader stored,
                      std::optional<std::string> shown = std::nullopt);
// A date field turned to `day` ("dd.MM.yyyy"), stored as that day and shown as `shown`.
RoundTripRow dateRow(std::string control, std::string day, StoredReader stored, std::string shown);

// The text of no value, as describe() gives it.
inline constexpr const char* kNone = "<none>";

// Stored values as text: a missing value is kNone; a day "dd.MM.yyyy" (GMT); an enumeration value
// its code; a flag "yes" or "no".
std::string describe(const std::optional<std::string>& value);
std::string describe(const std::optional<core::Date>& value);
std::string describe(const std::shared_ptr<const ZTEnumObject>& value);
std::string describe(bool value);
std::string describe(const std::optional<long>& value);

// A reader of a document of the kind `Document` (another kind reads as "<other kind>"); the getter
// answers anything describe() takes.
template <class Document, class Getter> StoredReader stored(Getter getter) {
    return [getter](const model::DDocument& document) -> std::string {
        const auto* kind = dynamic_cast<const Document*>(&document);
        return kind ? describe(getter(*kind)) : std::string("<other kind>");
    };
}

// A value object's field, none when the object is absent: `field(d.act(), &DAct::recordNumber)`.
template <class Value, class Result>
auto field(const std::optional<Value>& object, const Result& (Value::*get)() const) -> Result {
    return object ? ((*object).*get)() : Result{};
}
template <class Value, class Result>
auto field(const std::shared_ptr<Value>& object, const Result& (Value::*get)() const) -> Result {
    return object ? ((*object).*get)() : Result{};
}

// The readers of the holder's fields of a document of the kind `Document`:
// `const auto holderValue = holderReader<DRuPassport>(); holderValue(&DPerson::lastName)`.
template <class Document> constexpr auto holderReader() {
    return [](auto get) -> StoredReader {
        return stored<Document>([get](const Document& d) { return field(d.person(), get); });
    };
}

// The same for a further person of the document, reached by its getter:
// `personReader<DRuBirthSertificate>(&DRuBirthSertificate::father)`.
template <class Document, class Person> constexpr auto personReader(Person person) {
    return [person](auto get) -> StoredReader {
        return stored<Document>([person, get](const Document& d) { return field((d.*person)(), get); });
    };
}

// The Russian forms' three typed name rows ("Фамилия", "Имя", "Отчество") of a person, each
// stored and shown as typed; `person` is the person's reader maker (holderReader, personReader),
// `occurrence` picks the person's fields among several people's on the form.
template <class PersonReader>
std::vector<RoundTripRow> nameRows(PersonReader person, const std::string& last, const std::string& first,
                                   const std::string& middle, int occurrence = 0) {
    return {
        {"Фамилия", Gesture::Type, last, person(&model::DPerson::lastName), last, last, occurrence},
        {"Имя", Gesture::Type, first, person(&model::DPerson::firstName), first, first, occurrence},
        {"Отчество", Gesture::Type, middle, person(&model::DPerson::middleName), middle, middle, occurrence},
    };
}

// The rows of the parts, in order.
std::vector<RoundTripRow> joined(std::initializer_list<std::vector<RoundTripRow>> parts);

struct RoundTripOptions {
    gfx::Idiom idiom{gfx::Idiom::Phone};
    // The program's language; the document language is the template's.
    std::string language{"ru"};
    // Receives the document as read back, when given.
    std::shared_ptr<model::DDocument>* savedDocument{nullptr};
};

// Runs the round trip of the type's editor with the rows; every difference is a test failure
// naming the row.
void runEditorRoundTrip(long typeCode, std::span<const RoundTripRow> rows, RoundTripOptions options = {});
// The round trip on the phone in both program languages, then on the tablet, where the editor
// stands in a form sheet that the keyboard partly covers.
void runEditorRoundTripOnEveryLook(long typeCode, std::span<const RoundTripRow> rows);

// How one typed field of a form is shaped: its keyboard, its limit (a length, or a mask) and
// whether it is typed in capitals.
struct FieldShape {
    std::string placeholder;
    ui::KeyboardType keyboard{};
    std::variant<std::monostate, long, std::string> limit;
    bool capitals{false};
    int occurrence{0};
};
// Checks each field of the form against its shape; a missing field is a failure.
void expectFieldShapes(const std::shared_ptr<ui::View>& form, std::span<const FieldShape> shapes);

class EditorHarness;
// Drives the rows' controls of an editor already shown in the harness, as the round trip does (for
// pictures of a filled form); a control that cannot be reached is a test failure naming the row.
void fillFromRows(EditorHarness& app, const EditDocumentViewController& editor,
                  std::span<const RoundTripRow> rows);

// The control of the row in the editor's form: a field or text view by placeholder, else the
// control showing the text; none when the form has no such control.
std::shared_ptr<ui::View> findRowControl(const std::shared_ptr<ui::View>& form, const RoundTripRow& row);
// What the control shows as its value: a field's or text view's text, "on"/"off" for a switch row.
std::string shownValue(const ui::View& control);

} // namespace edittest
