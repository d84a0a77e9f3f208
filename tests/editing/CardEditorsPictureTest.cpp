#include "CardEditorTables.h"
#include "EditingPictures.h"
#include "editing/EditingWiring.h"
#include "platform/ui/ScrollView.h"
#include "support/ui/ViewFinder.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"

#include <gtest/gtest.h>

namespace {

using edittest::EditorHarness;

// The editor the template showed: the top of the stack on the phone, of the form sheet on the tablet.
std::shared_ptr<EditDocumentViewController> shownEditor(EditorHarness& app) {
    auto top = app.host->window()->rootViewController()->topPresentedController();
    if (const auto stack = std::dynamic_pointer_cast<ui::NavigationController>(top))
        top = stack->topViewController();
    return std::dynamic_pointer_cast<EditDocumentViewController>(top);
}

// Each card and certificate editor creating a document, filled from its round-trip table (the rows
// of the program language's own texts, such as the name field's, are left as they come), the
// keyboard put away: the top of the form, and on the phone its end as well.
class CardEditorsPicture : public ::testing::TestWithParam<edittest::CardEditorTable> {};

TEST_P(CardEditorsPicture, FilledFromItsTable) {
    const auto& table = GetParam();
    const auto rows = table.rows();
    for (const auto& look : edittest::kLooks) {
        SCOPED_TRACE(look.suffix());
        EditorHarness app(look.idiom, look.language);
        const EditorServices fakes = EditorServices::shared();
        editing::wireScreens();
        EditorServices::shared() = fakes;
        const auto documentTemplate =
            templates::DocumentTemplateManager::templateForDocumentType(table.typeCode);
        ASSERT_TRUE(documentTemplate);
        documentTemplate->presentCreateDocumentEditor(app.presenter);
        EditorHarness::settle();
        const auto editor = shownEditor(app);
        ASSERT_TRUE(editor);
        edittest::fillFromRows(app, *editor, rows);
        editor->done();
        const auto scroll = editor->editView()->scrollView();
        scroll->setContentOffset({0, -scroll->contentInset().top});
        const std::string name = "card-editors-" + table.name;
        edittest::expectWindow(app, name + look.suffix());
        if (look.idiom == gfx::Idiom::Phone) {
            if (table.typeCode == 0 || table.typeCode == 201) {
                // The icon fields, halfway down a card's form.
                scroll->setContentOffset({0, scroll->maximumContentOffset().y / 2});
                edittest::expectWindow(app, name + "-middle" + look.suffix());
            }
            scroll->setContentOffset({0, scroll->maximumContentOffset().y});
            edittest::expectWindow(app, name + "-end" + look.suffix());
        }
    }
}

// The two icon wheels of a new card, open under their fields.
TEST(CardEditorsPictures, TheIconWheelsOfABankCard) {
    for (const auto& [placeholder, name] :
         {std::pair{"Выберите систему", "payment-system"}, {"Цвет карты", "colour"}}) {
        EditorHarness app;
        editing::wireScreens();
        const auto editor = editing::makeEditor(0);
        app.present(editor);
        auto user = dvtest::Driver(*app.host);
        user.tap(dvtest::ViewFinder(app.host->window()).placeholder(placeholder));
        edittest::expectWindow(app, std::string("card-editors-") + name + "-wheel-iphone-ru");
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, CardEditorsPicture,
                         ::testing::ValuesIn(edittest::cardEditorTables().begin(),
                                             edittest::cardEditorTables().end()),
                         [](const auto& info) { return info.param.name; });

} // namespace
