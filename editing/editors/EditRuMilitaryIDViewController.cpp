/*
 * Describes the military ID form as a static table, with small helpers that build the kinds of row
 * it repeats: typed text, a wheel and a date. Controls common to documents are reached directly,
 * while those that only this document has are reached through a cast to its own controls type.
 * addEditorBlocks passes the table on after the base class has run, and the paths in the rows are
 * then applied to the controls of the editor at hand. The serial's capitals are set separately in
 * prepareEditFields.
 */
#include "editing/editors/EditRuMilitaryIDViewController.h"

#include "editing/editors/DocumentEditorRows.h"
#include "editing/editors/IdentityEditorRows.h"
#include "editing/editors/IdentityEditorSupport.h"
#include "editing/editors/RuMilitaryIDEditControls.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "model/documents/DRuMilitaryID.h"
#include "model/documents/DRuMilitaryIDEnums.h"

namespace {

using identityrows::holder;
using ui::KeyboardType;

// The cast is to a reference, so controls of another type raise std::bad_cast instead of giving
// null. Rows that pass through here can be used only with this document's controls.
RuMilitaryIDEditControls& military(DocumentEditControls& c) {
    return dynamic_cast<RuMilitaryIDEditControls&>(c);
}

// A typed field whose title and placeholder are fixed texts.
EditorControlRow fixedText(std::string title, EditorControlRow::SlotPath slot, std::string placeholder,
                           KeyboardType keyboard, InputLimit limit) {
    // The limit takes either a count or a mask: the commissariat passes 150L, while the
    // specialty's code passes maskForCode(). The strings and the path come in by value and are
    // moved on, so they must not be read after this statement.
    return {.blockTitleKey = std::move(title),
            .control = std::move(slot),
            .factory = editorfactories::textField(),
            .placeholderKey = std::move(placeholder),
            .keyboard = keyboard,
            .limit = std::move(limit),
            .fixedTexts = true};
}

// A wheel with the not-chosen row over an enumeration.
template <class Enum>
EditorControlRow fixedWheel(std::string title, EditorControlRow::SlotPath slot, std::string placeholder,
                            EditorControlRow::Attribute attribute = nullptr) {
    // The enumeration is given by the template argument alone, so the caller has to name it, as in
    // fixedWheel<model::DRuMIReserveGroup>. The attribute may be left out: the reserve's category
    // and group do so, while the fitness category supplies one with its getter and setter.
    return {.blockTitleKey = std::move(title),
            .control = std::move(slot),
            .factory = editorfactories::pickerField(editorfactories::enumValues<Enum>(), true),
            .placeholderKey = std::move(placeholder),
            .attribute = std::move(attribute),
            .fixedTexts = true};
}

EditorControlRow fixedDate(std::string title, EditorControlRow::SlotPath slot, std::string placeholder) {
    // Keyboard and limit keep their defaults, as the value comes from a date field and not from
    // free typing.
    return {.blockTitleKey = std::move(title),
            .control = std::move(slot),
            .factory = editorfactories::dateField(),
            .placeholderKey = std::move(placeholder),
            .fixedTexts = true};
}

// Adapts a function on this document's controls to the general path type, which receives the base
// controls. For the order's number, the base reference is first cast by military() and the
// function then returns c.rank.order.number. The functions passed in are declared to return auto&,
// because the row needs the control itself; a plain auto would return a copy, which could not bind
// to the reference returned here.
template <class Path> EditorControlRow::SlotPath in(Path path) {
    return [path](DocumentEditControls& c) -> EditControlSlot& { return path(military(c)); };
}

const std::vector<EditorControlRow>& ruMilitaryIDRows() {
    // Built on the first call and kept for later editors. The issuer and the date of issue are
    // read from the common controls without a cast, whereas the specialty, rank and reserve rows
    // go through in(). New rows have to follow the same split, or their paths will not compile.
    static const auto table = editorrows::joined(
        {documentrows::fixedSerialAndNumber(2, 7),
         {
             identityrows::lastName(holder, "document.attribute.person"),
             identityrows::firstName(holder),
             identityrows::middleName(holder),
             identityrows::birthDate(holder),
             identityrows::photo(),
             fixedText("Военный билет выдан", editorrows::slot(&DocumentEditControls::deliveredBy),
                       "Место выдачи", KeyboardType::Default, 150L),
             fixedDate(
                 "", [](DocumentEditControls& c) -> EditControlSlot& { return c.dates.delivery; },
                 "Дата выдачи"),
             fixedText("Сведения", in([](auto& c) -> auto& { return c.vus.number; }), "Номер ВУС",
                       KeyboardType::NumbersAndPunctuation, 6L),
             fixedText("", in([](auto& c) -> auto& { return c.vus.code; }), "Код ВУС",
                       KeyboardType::NumbersAndPunctuation, model::DRuMIVus::maskForCode()),
             fixedText("", in([](auto& c) -> auto& { return c.rank.rank; }), "Воинское звание",
                       KeyboardType::Default, 30L),
             fixedText("", in([](auto& c) -> auto& { return c.rank.awardedBy; }), "Кем присвоено",
                       KeyboardType::Default, 150L),
             fixedText("", in([](auto& c) -> auto& { return c.rank.order.number; }), "Номер приказа",
                       KeyboardType::NumberPad, 10L),
             fixedDate("", in([](auto& c) -> auto& { return c.rank.order.date; }), "Дата приказа"),
             fixedWheel<model::DRuMIReserveCategory>("Пребывание в запасе",
                                                     in([](auto& c) -> auto& { return c.reserve.category; }),
                                                     "Категория запаса"),
             fixedWheel<model::DRuMIReserveGroup>("", in([](auto& c) -> auto& { return c.reserve.group; }),
                                                  "Группа учета"),
             fixedText("", in([](auto& c) -> auto& { return c.reserve.staff; }), "Состав",
                       KeyboardType::Default, 30L),
             fixedWheel<model::DRuMISuitability>(
                 "Мед. освидетельствование", editorrows::slot(&RuMilitaryIDEditControls::suitability),
                 "Категория годности",
                 editorrows::enumAttribute<model::DRuMilitaryID, model::DRuMISuitability>(
                     &RuMilitaryIDEditControls::suitability, &model::DRuMilitaryID::suitability,
                     &model::DRuMilitaryID::setSuitability)),
             fixedText("Комиссариат", editorrows::slot(&RuMilitaryIDEditControls::commissariat),
                       "Комиссариат", KeyboardType::Default, 150L),
         }});
    return table;
}

} // namespace

std::optional<std::string> EditRuMilitaryIDViewController::createDocumentAnalyticsLabel() const {
    return std::string(analytics::kCreateRuMilitaryId);
}

void EditRuMilitaryIDViewController::viewDidLoad() {
    EditDocumentViewController::viewDidLoad();
    // The title is taken from the document type, unlike most of the row titles, which are fixed in
    // the table.
    setTitle(documentType()->name());
}

void EditRuMilitaryIDViewController::prepareEditFields() {
    EditDocumentViewController::prepareEditFields();
    // The list holds the addresses of control slots, so further fields can be added to it. At
    // present only the serial is named, and the holder's names get no capitals from this call.
    identityediting::capitalizeAll({&documentEdit()->serial});
}

void EditRuMilitaryIDViewController::addEditorBlocks(Blocks& blocks) {
    EditDocumentViewController::addEditorBlocks(blocks);
    addEditorBlocksFromTable(ruMilitaryIDRows(), blocks);
}
