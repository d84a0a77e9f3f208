#pragma once

#include "EditingTestSupport.h"
#include "EditorRoundTrip.h"
#include "editing/EditingWiring.h"
#include "platform/ui/ScrollView.h"
#include "support/ui/PictureLooks.h"

#include <gtest/gtest.h>
#include <span>
#include <string>

// The devices and languages the editors' pictures are taken on, and the taking.
namespace edittest {

using dvtest::kLooks;
using dvtest::Look;

// The window once it has settled, against the reference picture of the name.
inline void expectWindow(EditorHarness& app, const std::string& name) {
    dvtest::expectWindowPicture(*app.host->window(), name);
}

// Pictures of the type's editor in create mode filled with what the rows store: the top of the
// form on every look, and its end on the phone in Russian.
inline void expectFilledEditorPictures(long typeCode, std::span<const RoundTripRow> rows,
                                       const std::string& name) {
    std::shared_ptr<model::DDocument> filled;
    runEditorRoundTrip(typeCode, rows, {.savedDocument = &filled});
    ASSERT_TRUE(filled);
    for (const Look look : kLooks) {
        EditorHarness app(look.idiom, look.language);
        editing::wireScreens();
        const auto editor = editing::makeEditor(typeCode);
        ASSERT_TRUE(editor);
        app.present(editor);
        editor->fillWithDocument(filled);
        const auto scroll = editor->editView()->scrollView();
        scroll->setContentOffset({0, -scroll->contentInset().top});
        expectWindow(app, name + "-create" + look.suffix());
        if (look.idiom == gfx::Idiom::Phone && std::string(look.language) == "ru") {
            scroll->setContentOffset({0, scroll->maximumContentOffset().y});
            expectWindow(app, name + "-create-end" + look.suffix());
        }
    }
}

} // namespace edittest
