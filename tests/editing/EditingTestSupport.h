#pragma once

#include "EditorRoundTrip.h"
#include "editing/EditDocumentViewController.h"
#include "editing/EditorServices.h"
#include "foundation/core/DorvellaAnalytics.h"
#include "foundation/core/Environment.h"
#include "foundation/core/EnvironmentSettings.h"
#include "foundation/ui/DorvellaNavigationController.h"
#include "foundation/ui/DorvellaScreens.h"
#include "foundation/ui/DorvellaServices.h"
#include "foundation/ui/DorvellaViewController.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "model/account/DAccount.h"
#include "model/account/Domain.h"
#include "model/documents/DFolder.h"
#include "model/documents/DUser.h"
#include "platform/core/Defaults.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Screen.h"
#include "platform/host/Host.h"
#include "platform/ui/AlertBase.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardBand.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/screens/ScreenHarness.h"
#include "templates/pages/DocumentPageScreens.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace edittest {

// The first shown view of the tree, depth first, that the test accepts.
inline std::shared_ptr<ui::View> findView(const std::shared_ptr<ui::View>& root,
                                          const std::function<bool(ui::View&)>& match) {
    if (!root || root->isHidden() || root->alpha() <= 0)
        return nullptr;
    if (match(*root))
        return root;
    for (const auto& child : root->subviews())
        if (auto found = findView(child, match))
            return found;
    return nullptr;
}

// A one-line field or text view with the placeholder.
inline std::shared_ptr<ui::View> findPlaceholder(const std::shared_ptr<ui::View>& root,
                                                 const std::string& text) {
    return findView(root, [&](ui::View& view) {
        if (auto* field = dynamic_cast<ui::TextField*>(&view))
            return field->placeholder() == text;
        if (auto* textView = dynamic_cast<EditTextView*>(&view))
            return textView->placeholder() == text;
        return false;
    });
}

// A label or button showing exactly the text.
inline std::shared_ptr<ui::View> findText(const std::shared_ptr<ui::View>& root, const std::string& text) {
    return findView(root, [&](ui::View& view) {
        if (auto* label = dynamic_cast<ui::Label*>(&view))
            return label->text() == text;
        if (auto* button = dynamic_cast<ui::Button*>(&view))
            return button->currentTitle() == text;
        return false;
    });
}

// The presenter of an editor: writes down every outcome it is told.
class RecordingPresenter : public DorvellaViewController, public EditDocumentViewControllerDelegate {
public:
    static std::shared_ptr<RecordingPresenter> create() { return ui::make<RecordingPresenter>(); }
    struct Heard {
        std::string what;
        std::shared_ptr<model::DDocument> document;
    };
    std::vector<Heard> heard;
    void
    editDocumentViewControllerDidCancelEditDocument(EditDocumentViewController&,
                                                    const std::shared_ptr<model::DDocument>& d) override {
        heard.push_back({"cancel", d});
    }
    void editDocumentViewControllerDidAddDocument(EditDocumentViewController&,
                                                  const std::shared_ptr<model::DDocument>& d) override {
        heard.push_back({"add", d});
    }
    void editDocumentViewControllerDidUpdateDocument(EditDocumentViewController&,
                                                     const std::shared_ptr<model::DDocument>& d) override {
        heard.push_back({"update", d});
    }
    void editDocumentViewControllerDidDeleteDocument(EditDocumentViewController&,
                                                     const std::shared_ptr<model::DDocument>& d) override {
        heard.push_back({"delete", d});
    }

protected:
    RecordingPresenter() = default;
};

// A scan list the test changes by hand, writing down what the editor does with it.
class FakeScans : public EditorScans {
public:
    bool isChanged{false};
    int remembered{0};
    int dropped{0};
    std::vector<std::shared_ptr<model::DScan>> list;
    bool changed() const override { return isChanged; }
    void rememberChanges() override {
        ++remembered;
        isChanged = false;
    }
    void dropChanges() override {
        ++dropped;
        isChanged = false;
    }
    std::vector<std::shared_ptr<model::DScan>> scans() const override { return list; }
};

class FakePhotoSheet : public EditorPhotoSheet {
public:
    int cancels{0};
    void cancel() override { ++cancels; }
};

// One screen stack over a signed-in PIN account, on the common screen harness (which installs and
// puts back every shared object the screens read): the account's default folder as the screens'
// folder, a recording presenter at the stack's root, and the editor service slots filled with
// fakes that write down what they are asked.
class EditorHarness {
public:
    explicit EditorHarness(gfx::Idiom idiom = gfx::Idiom::Phone, const std::string& language = "ru")
        : screen({idiom, language}), host(&screen.host()), domain(screen.domain()) {
        bool done = false;
        domain->signUpWithPassword(model::PPassword::pinPassword("1357"),
                                   [&](std::optional<bool>, std::optional<core::Error>) { done = true; });
        waitFor([&] { return done; });
        auto& editors = EditorServices::shared();
        editors.makeScans = [this](const std::shared_ptr<model::DDocument>&, gfx::Size) {
            madeScans = std::make_shared<FakeScans>();
            return madeScans;
        };
        editors.presentScanGallery = [this](const std::shared_ptr<EditDocumentViewController>&,
                                            const std::shared_ptr<EditorScans>& scans) {
            galleries.push_back(scans);
        };
        editors.showPhotoSheet = [this](const std::shared_ptr<EditDocumentViewController>&, gfx::Size size,
                                        bool offerRemove) {
            photoSheets.push_back({size, offerRemove});
            sheet = std::make_shared<FakePhotoSheet>();
            return sheet;
        };
        presenter = RecordingPresenter::create();
        navigation = DorvellaNavigationController::create(presenter);
        Theme::setNavigationControllerStyleDefault(*navigation);
        screen.showRoot(navigation);
    }
    ~EditorHarness() {
        // The fakes the slots hold point here: the slots go before the harness's members.
        EditorServices::shared() = {};
    }
    EditorHarness(const EditorHarness&) = delete;
    EditorHarness& operator=(const EditorHarness&) = delete;

    std::shared_ptr<model::DFolder> folder() const { return DorvellaServices::shared().defaultFolder(); }
    std::shared_ptr<model::DAccount> account() const { return domain->signedInAccount(); }

    // Shows the editor as a template does: pushed on the phone, in a form sheet on the tablet.
    void present(const std::shared_ptr<EditDocumentViewController>& editor,
                 std::shared_ptr<model::DDocument> document = nullptr) {
        editor->setEditDocument(std::move(document));
        editor->setDelegate(presenter);
        if (gfx::Screen::main().idiom() == gfx::Idiom::Pad) {
            auto sheet = DorvellaNavigationController::create(editor);
            sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
            Theme::setNavigationControllerStyleWhite(*sheet);
            presenter->presentViewController(std::move(sheet), false);
        } else {
            navigation->pushViewController(editor, false);
        }
        settle();
    }

    // Runs the loop until the condition holds (store work runs on the account queue).
    static bool waitFor(const std::function<bool()>& condition, double seconds = 20) {
        return dvtest::HostHarness::waitFor(condition, seconds);
    }
    static void settle(double seconds = 0.5) { dvtest::HostHarness::settle(seconds); }

    // Taps the centre of a view, as a finger would.
    void tap(const ui::View& view) {
        const auto rect = view.convertRectToView(view.bounds(), nullptr);
        host->tap({rect.midX(), rect.midY()});
        settle(0.3);
    }
    // Taps the label or button showing the text in the window; fails the test when none shows.
    void tapText(const std::string& text) {
        const auto found = findText(host->window(), text);
        ASSERT_TRUE(found) << "nothing shows " << text;
        tap(*found);
    }
    // Taps the bar button with the title on the top navigation bar (the form sheet's on the tablet).
    void tapBarItem(const std::string& title) {
        const auto top = host->window()->rootViewController()->topPresentedController();
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(top);
        ASSERT_TRUE(stack);
        const auto found = findText(stack->navigationBar(), title);
        ASSERT_TRUE(found) << "no bar button " << title;
        tap(*found);
    }
    static std::string alertMessage() {
        const auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertBase::visibleAlert());
        return alert ? alert->message() : std::string();
    }
    static void pressAlertButton(const std::string& title) {
        const auto alert = ui::AlertBase::visibleAlert();
        ASSERT_TRUE(alert) << "no alert shows";
        const int index = alert->indexOfButtonWithTitle(title);
        ASSERT_GE(index, 0) << title;
        alert->pressButton(index);
        settle();
    }

    const core::paths::Path& dataDirectory() const { return screen.dataDirectory(); }

    // First, so that it ends last: it takes the window down and puts every shared object back.
    dvtest::ScreenHarness screen;
    host::Host* const host;
    const std::shared_ptr<model::Domain> domain;
    std::shared_ptr<RecordingPresenter> presenter;
    std::shared_ptr<DorvellaNavigationController> navigation;
    std::shared_ptr<FakeScans> madeScans;
    std::vector<std::shared_ptr<EditorScans>> galleries;
    struct SheetRequest {
        gfx::Size size;
        bool offerRemove;
    };
    std::vector<SheetRequest> photoSheets;
    std::shared_ptr<FakePhotoSheet> sheet;
};

// Shows a new editor of the kind in the harness and checks its fields against their shapes;
// answers the editor for further checks.
template <class Editor>
std::shared_ptr<Editor> presentWithShapes(EditorHarness& app, std::span<const FieldShape> shapes) {
    auto editor = Editor::create();
    app.present(editor);
    expectFieldShapes(editor->editView(), shapes);
    return editor;
}

} // namespace edittest
