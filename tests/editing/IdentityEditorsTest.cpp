#include "CardEditorTables.h"
#include "EditingTestSupport.h"
#include "VehicleEditorTables.h"
#include "editing/EditingWiring.h"
#include "model/documents/DRuBirthSertificate.h"
#include "model/documents/DRuDiploma.h"
#include "model/documents/DRuForeignPassport.h"
#include "model/documents/DRuMarriageCertificate.h"
#include "model/documents/DRuMilitaryID.h"
#include "model/documents/DRuPassport.h"
#include "model/documents/DUkPassport.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using edittest::EditorHarness;

// The identity family: each type with the creation event of a new document.
struct IdentityEditorCase {
    model::DDocumentType::Pointer type;
    std::optional<std::string> label;
};

std::vector<IdentityEditorCase> identityEditorCases() {
    return {
        {model::DRuPassport::type(), "Create Passport"},
        {model::DUkPassport::type(), std::nullopt},
        {model::DRuForeignPassport::type(), "Create Z Passport"},
        {model::DRuMarriageCertificate::type(), "Create RuMarriageCertificate"},
        {model::DRuBirthSertificate::type(), "Create Birth Sertificate"},
        {model::DRuDiploma::type(), "Create RuDiploma"},
        {model::DRuMilitaryID::type(), "Create MilitaryID"},
    };
}

// The editors' tests are kept by family: the identity documents here, the cards and certificates
// (CardEditorTables.h) and the vehicles and licences (VehicleEditorTables.h), the note on its own.
// Each type of the table of document types is in exactly one of them.
TEST(EditorFamilies, EveryTypeIsInOneFamilysTable) {
    std::multiset<long> listed{model::DDocumentType::notesType()->code()};
    for (const auto& c : identityEditorCases())
        listed.insert(c.type->code());
    for (const auto& table : edittest::cardEditorTables())
        listed.insert(table.typeCode);
    for (const auto& form : vehicleForms())
        listed.insert(form.typeCode);
    std::multiset<long> types;
    for (const auto& type : model::DDocumentType::allObjects())
        types.insert(type->code());
    EXPECT_EQ(listed, types);
}

// The creation events the identity editors send: one for a new document of each Russian type,
// none for the Ukrainian passport, none for saving a stored document again.
TEST(IdentityEditors, ANewDocumentSendsItsCreationEventOnce) {
    for (const auto& c : identityEditorCases()) {
        SCOPED_TRACE(c.type->name());
        EditorHarness app;
        editing::wireScreens();
        const auto sink = app.screen.recordAnalytics();
        const auto createEvents = [&] {
            std::vector<std::optional<std::string>> labels;
            for (const auto& hit : sink->hits())
                if (hit.action == "CreateDocument")
                    labels.push_back(hit.label);
            return labels;
        };

        const auto editor = editing::makeEditor(c.type->code());
        ASSERT_TRUE(editor);
        app.present(editor);
        app.tapBarItem("Добавить");
        EditorHarness::waitFor([&] { return !app.presenter->heard.empty(); });
        ASSERT_EQ(app.presenter->heard.size(), 1u);
        const auto document = app.presenter->heard[0].document;
        ASSERT_TRUE(document);
        EXPECT_EQ(document->documentType()->code(), c.type->code());
        EXPECT_EQ(createEvents(), c.label ? std::vector<std::optional<std::string>>{c.label}
                                          : std::vector<std::optional<std::string>>{});

        const auto again = editing::makeEditor(c.type->code());
        app.present(again, document);
        app.tapBarItem("Сохранить");
        EditorHarness::waitFor([&] { return app.presenter->heard.size() == 2; });
        EXPECT_EQ(createEvents().size(), c.label ? 1u : 0u);
    }
}

// A stored value longer than its field takes shows cut and is saved unchanged unless that field
// is edited; a stored attribute no field shows survives any edit.
TEST(IdentityEditors, WhatTheUserDidNotChangeSurvivesAnEdit) {
    EditorHarness app;
    editing::wireScreens();
    auto passport = std::make_shared<model::DRuPassport>();
    passport->setSerial(std::string("451012"));
    passport->setNumber(std::string("123456"));
    passport->setCode(std::string("1234567"));
    auto person = std::make_shared<model::DPerson>();
    person->setLastNameEn(std::string("IVANOV"));
    passport->setPerson(person);
    app.folder()->addDocuments({passport});
    bool stored = false;
    app.folder()->saveWithCompletion([&](bool, std::optional<core::Error>) { stored = true; });
    EditorHarness::waitFor([&] { return stored; });
    const auto editor = editing::makeEditor(passport->documentType()->code());
    app.present(editor, passport);
    const auto find = dvtest::ViewFinder(editor->editView());
    EXPECT_EQ(find.placeholder("Серия")->text(), "4510");
    EXPECT_EQ(find.placeholder("Код подразделения")->text(), "123-456");
    dvtest::Driver user(*app.host);
    user.type(find.placeholder("Фамилия"), "ИВАНОВ");
    app.tapBarItem("Сохранить");
    EditorHarness::waitFor([&] { return !app.presenter->heard.empty(); });
    ASSERT_EQ(app.presenter->heard.size(), 1u) << EditorHarness::alertMessage();
    EXPECT_EQ(passport->serial(), "451012");
    EXPECT_EQ(passport->code(), "1234567");
    ASSERT_TRUE(passport->person());
    EXPECT_EQ(passport->person()->lastName(), "ИВАНОВ");
    EXPECT_EQ(passport->person()->lastNameEn(), "IVANOV");
}

} // namespace
