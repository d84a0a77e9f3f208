#include "EditingTestSupport.h"
#include "editing/EditingWiring.h"
#include "foundation/core/LocalizedStrings.h"
#include "model/documents/DDocumentType.h"
#include "platform/core/StringTable.h"
#include "templates/core/DocumentSample.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"
#include "viewing/DocumentLandscapeView.h"
#include "viewing/DocumentTextPageViewController.h"
#include "viewing/ViewingWiring.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

// The screens of every kind look their texts up by keys that mostly travel through tables and
// helpers (an editor row's placeholder and block title, a template's attribute titles), where no
// reading of the sources finds them. Here each kind's screens are opened, every key they look up is
// recorded whatever call carried it, and each must be in both languages' tables: a missing one
// shows on screen as the raw key.

namespace {
namespace keys_of_every_kind {

using edittest::EditorHarness;

std::shared_ptr<model::DDocument> fullSample(int code) {
    auto read = templates::DocumentSample::read(std::filesystem::path(DV_TEST_DATA_DIR) / "documents" /
                                                "samples" / (std::to_string(code) + "-full.json"));
    EXPECT_TRUE(read.ok()) << code << ": " << (read.ok() ? "" : read.error().describe());
    return read.ok() ? *read : nullptr;
}

// Opens what a user meets of a kind: its editor for a new document and filled with the kind's full
// sample, and, where the kind has a template, its text page upright and sideways (secure and not)
// and its drawn pages filled.
void openEveryScreenOf(EditorHarness& app, int code) {
    const auto sample = fullSample(code);
    ASSERT_TRUE(sample);
    const auto editor = editing::makeEditor(code);
    ASSERT_TRUE(editor) << "no editor";
    app.present(editor);
    editor->fillWithDocument(sample);
    EditorHarness::settle(0.2);

    const auto documentTemplate = templates::DocumentTemplateManager::templateFor(*sample);
    if (!documentTemplate)
        return;
    for (const bool secure : {false, true}) {
        const auto page = DocumentTextPageViewController::create();
        page->setAttributeGroups([documentTemplate, secure](const model::DDocument& shown) {
            return documentTemplate->textDescriptionAttributeGroups(shown, secure);
        });
        app.navigation->pushViewController(page, false);
        page->fillWithDocument(sample);
        const auto landscape = DocumentLandscapeView::initWithAttributeGroups(
            documentTemplate->textDescriptionAttributeGroups(*sample, secure));
        landscape->setFrame({0, 0, 640, 320});
        app.host->window()->addSubview(landscape);
        EditorHarness::settle(0.2);
        landscape->removeFromSuperview();
    }
    for (const auto& page : {documentTemplate->page1ViewController(), documentTemplate->page2ViewController(),
                             documentTemplate->page3ViewController()}) {
        if (!page)
            continue;
        page->view();
        page->fillWithDocument(sample);
    }
}

core::StringTable shippedTable(const char* language) {
    auto table = core::StringTable::load(std::filesystem::path(DV_SOURCE_DIR) / "resources" / "strings" /
                                         (std::string(language) + ".json"));
    EXPECT_TRUE(table.ok()) << language;
    return table.ok() ? *table : core::StringTable();
}

TEST(StringKeysOfEveryKind, EveryKeyTheScreensOfAKindLookUpIsInBothTables) {
    const core::StringTable ru = shippedTable("ru");
    const core::StringTable uk = shippedTable("uk");
    ASSERT_FALSE(ru.empty() || uk.empty());
    for (const char* language : {"ru", "uk"}) {
        for (const auto& type : model::DDocumentType::allObjects()) {
            SCOPED_TRACE(std::string(language) + ", type " + std::to_string(type->code()));
            std::set<std::string> reached;
            {
                const core::string_tables::KeyLookupRecorder recorder;
                EditorHarness app(gfx::Idiom::Phone, language);
                editing::wireScreens();
                viewing::wireScreens();
                openEveryScreenOf(app, type->code());
                reached = recorder.keys();
            }
            // A kind's editor alone looks up its title and its fields' placeholders.
            EXPECT_GT(reached.size(), 3u) << "the walk reached no screen";
            for (const auto& key : reached) {
                EXPECT_TRUE(ru.contains(key)) << "\"" << key << "\" is missing from ru.json";
                EXPECT_TRUE(uk.contains(key)) << "\"" << key << "\" is missing from uk.json";
            }
        }
    }
}

// The recorder takes every key whatever call carries it, the innermost recorder alone, and
// nothing once it is gone.
TEST(StringKeysOfEveryKind, TheRecorderKeepsEveryLookedUpKeyWhileAlive) {
    (void)LocalizedStringForKey("before.any.recorder");
    std::set<std::string> outerKeys;
    {
        const core::string_tables::KeyLookupRecorder outer;
        (void)LocalizedStringForKey("option.ok");
        {
            const core::string_tables::KeyLookupRecorder inner;
            (void)ZTLocalizedStrings::localizedStringsForLanguage("uk")->stringWithKey("no.such.key");
            EXPECT_EQ(inner.keys(), std::set<std::string>{"no.such.key"});
        }
        (void)core::string_tables::mainText("option.cancel");
        outerKeys = outer.keys();
    }
    EXPECT_EQ(outerKeys, (std::set<std::string>{"option.cancel", "option.ok"}));
}

} // namespace keys_of_every_kind
} // namespace
