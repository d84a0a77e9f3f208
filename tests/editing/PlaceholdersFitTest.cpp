#include "EditingTestSupport.h"
#include "editing/EditingWiring.h"
#include "model/documents/DDocumentType.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/TextField.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

// An empty field says what it takes only through its placeholder, drawn on one line and cut with
// an ellipsis when longer than the field: on the phone, the narrowest form, every placeholder of
// every kind's editor must show whole, whichever language the program speaks.

namespace {
namespace placeholders_fit {

using edittest::EditorHarness;

void forEachTextField(const std::shared_ptr<ui::View>& view, const std::function<void(const ui::TextField&)>& visit) {
    if (const auto field = std::dynamic_pointer_cast<ui::TextField>(view))
        visit(*field);
    for (const auto& child : view->subviews())
        forEachTextField(child, visit);
}

// The placeholder laid out as the field draws it: one line in the field's font, cut at its end.
bool isCut(const ui::TextField& field) {
    gfx::TextLayoutOptions options;
    options.maximumLines = 1;
    options.width = field.placeholderRectForBounds(field.bounds()).width();
    options.lineBreakMode = gfx::LineBreakMode::TruncateTail;
    if (const auto font = field.font())
        options.defaultFont = *font;
    return gfx::TextLayout(gfx::AttributedString(field.placeholder()), options).isTruncated();
}

TEST(PlaceholdersFit, EveryEmptyFieldOfEveryEditorShowsItsPlaceholderWholeOnThePhone) {
    for (const char* language : {"ru", "uk"}) {
        int placeholders = 0;
        for (const auto& type : model::DDocumentType::allObjects()) {
            SCOPED_TRACE(std::string(language) + ", type " + std::to_string(type->code()));
            EditorHarness app(gfx::Idiom::Phone, language);
            editing::wireScreens();
            const auto editor = editing::makeEditor(type->code());
            ASSERT_TRUE(editor) << "no editor";
            app.present(editor);
            EditorHarness::settle(0.2);
            forEachTextField(editor->view(), [&](const ui::TextField& field) {
                if (field.placeholder().empty() || !field.isEmpty() || field.bounds().width() <= 0)
                    return;
                ++placeholders;
                EXPECT_FALSE(isCut(field)) << "\"" << field.placeholder() << "\" is cut in "
                                           << field.placeholderRectForBounds(field.bounds()).width() << " points";
            });
        }
        // A new form's name is filled in, its other fields empty (a note's text is no one-line field).
        EXPECT_GT(placeholders, 250) << language << ": the walk met too few empty fields";
    }
}

} // namespace placeholders_fit
} // namespace
