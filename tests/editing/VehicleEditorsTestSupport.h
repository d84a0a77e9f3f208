#pragma once

#include "EditingTestSupport.h"
#include "editing/EditDocumentViewController.h"
#include "foundation/ui/DatePickerTextField.h"
#include "model/documents/DDocument.h"
#include "platform/core/Dates.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "support/ui/ViewFinder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vehicletest {

using edittest::EditorHarness;

inline core::Date gmt(int year, int month, int day) {
    return core::dateFromComponents({year, month, day}, std::string(core::kGmtZoneName));
}

// Stores the document in the account's default folder.
inline void storeDocument(EditorHarness& app, const std::shared_ptr<model::DDocument>& document) {
    app.folder()->addDocuments({document});
    bool saved = false;
    app.folder()->saveWithCompletion([&](bool, std::optional<core::Error>) { saved = true; });
    EditorHarness::waitFor([&] { return saved; });
    ASSERT_TRUE(document->isPersisted());
}

// Presses Add or Save on the bar and waits for the editor's report; the document it reports.
inline std::shared_ptr<model::DDocument> saveWith(EditorHarness& app, const std::string& barTitle) {
    const auto before = app.presenter->heard.size();
    app.tapBarItem(barTitle);
    EditorHarness::waitFor([&] { return app.presenter->heard.size() > before; });
    if (app.presenter->heard.size() <= before) {
        ADD_FAILURE() << "the editor reported nothing after " << barTitle;
        return nullptr;
    }
    return app.presenter->heard.back().document;
}

// The creation events the editors send from its making on (caught until the harness ends).
class CreationEvents {
public:
    explicit CreationEvents(EditorHarness& app) : m_sink(app.screen.recordAnalytics()) {}

    std::vector<std::string> labels() const {
        std::vector<std::string> labels;
        for (const auto& hit : m_sink->hits())
            if (hit.action == "CreateDocument")
                labels.push_back(hit.label.value_or("(none)"));
        return labels;
    }

private:
    std::shared_ptr<services::RecordingAnalyticsSink> m_sink;
};

// Picks the date in the field as a user does (the field takes the focus, the wheel turns) and
// leaves it.
inline void pickDate(dvtest::Driver& drive, EditDocumentViewController& editor,
                     const std::shared_ptr<DatePickerTextField>& field, core::Date date) {
    drive.tap(field);
    field->setDate(date);
    editor.done();
    dvtest::Driver::settle();
}

template <class T> std::shared_ptr<T> field(EditorHarness& app, const std::string& placeholder) {
    auto found = std::dynamic_pointer_cast<T>(edittest::findPlaceholder(app.host->window(), placeholder));
    if (!found)
        ADD_FAILURE() << "no field " << placeholder;
    return found;
}

// A new editor of the kind, not yet shown, in a harness with a driver of its host.
template <class Editor> class NewEditorTest : public ::testing::Test {
protected:
    edittest::EditorHarness app;
    dvtest::Driver drive{*app.host};
    std::shared_ptr<Editor> editor = Editor::create();
};

} // namespace vehicletest
