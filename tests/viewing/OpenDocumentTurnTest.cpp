#include "ListTestSupport.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "viewing/DocumentLandscapeView.h"
#include "viewing/DocumentPageContainerView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using viewingtest::ListHarness;
using viewingtest::sample;

namespace {

std::shared_ptr<DocumentPageContainerViewController>
openFirstDocument(ListHarness& harness,
                  std::vector<std::shared_ptr<model::DDocument>> documents = {
                      sample("0-full.json"), sample("100-full.json"), sample("103-full.json")}) {
    harness.folder->addDocuments(documents);
    harness.skipBackupReminder();
    harness.showList();
    harness.host().tap(harness.itemCenter(0));
    harness.settle(1);
    return std::dynamic_pointer_cast<DocumentPageContainerViewController>(harness.list->presentedContainer());
}

void pressKey(ListHarness& harness, ui::Key key) {
    ui::KeyPress press;
    press.key = key;
    harness.host().key(press);
    harness.settle(1);
}

// Where the open document's title stands in the window.
gfx::Rect titleInWindow(const ListHarness& harness) {
    const auto& titleView = harness.list->navigationItem()->titleView();
    EXPECT_TRUE(titleView);
    return titleView ? titleView->convertRectToView(titleView->bounds(), nullptr) : gfx::Rect();
}

// The phone turned to the document's text (F3) and back (F4): the text scrolls under a drag as
// under the wheel, and the title comes back where it stood.
TEST(OpenDocumentTurn, TheTextScrollsUnderADragAndTheTitleComesBackInPlace) {
    ListHarness harness(gfx::Idiom::Phone, "ru");
    const auto container = openFirstDocument(harness);
    ASSERT_TRUE(container);
    const gfx::Rect title = titleInWindow(harness);

    pressKey(harness, ui::Key::F3);
    const auto text = container->containerView()->documentTextDescriptionView();
    ASSERT_TRUE(text);
    const auto& table = text->tableView();
    ASSERT_GT(table->contentSize().height, table->bounds().height() + 100)
        << "the text is longer than the screen";
    const double midX = table->bounds().width() / 2;
    const gfx::Point from = table->convertPointToView({midX, table->bounds().height() - 40}, nullptr);
    const gfx::Point to = table->convertPointToView({midX, 60}, nullptr);
    harness.host().drag(from, to, 0.5, 20, 0.2);
    harness.settle(1);
    EXPECT_GT(table->contentOffset().y, 100) << "a drag up shows the text below";

    pressKey(harness, ui::Key::F4);
    EXPECT_FALSE(container->containerView()->documentTextDescriptionView());
    EXPECT_EQ(titleInWindow(harness), title);
}

// Every row of the landscape text is as tall as what it shows, so scrolled to the end the last
// row is seen whole: the new licence without notes ends with the place of residence, whose
// second title wraps to two lines, beside values of one line or of two. F3 turns the phone back.
TEST(OpenDocumentTurn, TheLandscapeTextShowsEveryRowWholeToTheLast) {
    const struct {
        const char* what;
        const char* livePlace;
        const char* livePlaceEn;
    } cases[] = {
        {"short values", "г. Москва, ул. Тверская, д. 1", "Moscow, Tverskaya st. 1"},
        {"values of two lines", nullptr, nullptr},
        {"an address of two lines beside a Latin one of one",
         "г. Санкт-Петербург, Васильевский остров, 14-я линия, д. 97, корп. 2, кв. 315",
         "Saint Petersburg, 14th line 97/2"},
        {"no Latin value", "г. Москва, ул. Тверская, д. 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListHarness harness(gfx::Idiom::Phone, "ru");
        auto licence = sample("114-full.json");
        ASSERT_TRUE(licence && licence->person());
        licence->setNotes(std::nullopt);
        if (c.livePlace) {
            licence->person()->setLivePlace(c.livePlace);
            licence->person()->setLivePlaceEn(c.livePlaceEn);
        }
        const auto container = openFirstDocument(harness, {licence});
        ASSERT_TRUE(container);

        pressKey(harness, ui::Key::F3);
        const auto text = container->containerView()->documentTextDescriptionView();
        ASSERT_TRUE(text);
        const auto& table = text->tableView();
        table->setContentOffset(table->maximumContentOffset());
        harness.settle(1);
        const int lastSection = table->numberOfSections() - 1;
        ASSERT_GE(lastSection, 0);
        const ui::IndexPath last{lastSection, table->numberOfRows(lastSection) - 1};
        const auto lastCell = table->cellForRow(last);
        ASSERT_TRUE(lastCell) << "the last row is on screen at the end";
        for (const auto& cell : table->visibleCells()) {
            const auto path = table->indexPathForCell(*cell);
            ASSERT_TRUE(path);
            const std::string row = std::to_string(path->section) + "." + std::to_string(path->row());
            const gfx::Rect content = cell->contentView()->bounds();
            for (const auto& label : dvtest::ViewFinder(cell->contentView()).allOfClass<ui::Label>()) {
                if (label->text().empty() || label->isHidden())
                    continue;
                const gfx::Rect frame = label->convertRectToView(label->bounds(), cell->contentView().get());
                EXPECT_GE(frame.y(), content.y() - 0.5) << row << " " << label->text();
                EXPECT_LE(frame.maxY(), content.maxY() + 0.5) << row << " " << label->text();
            }
        }
        // In the turned interface's coordinates.
        const auto root = harness.host().window()->rootViewController()->view();
        const gfx::Rect shown = table->convertRectToView(table->bounds(), root.get());
        const gfx::Rect screen = root->bounds();
        const gfx::Rect lastShown = lastCell->convertRectToView(lastCell->bounds(), root.get());
        EXPECT_GT(screen.width(), screen.height()) << "landscape";
        EXPECT_LE(lastShown.maxY(), shown.maxY() + 0.5) << "the last row above the table's bottom";
        EXPECT_LE(shown.maxY(), screen.maxY() + 0.5) << "the table's bottom on the screen";

        pressKey(harness, ui::Key::F3);
        EXPECT_FALSE(container->containerView()->documentTextDescriptionView()) << "F3 again turns back";
    }
}

// Turned back upright, the document's text fades away as it stood: its rows keep the width and the
// wrapping of the landscape text until it is gone, rather than wrapping again for the narrow screen
// while they fade. Turned once more, it is laid out anew for the wide screen.
TEST(OpenDocumentTurn, TheTextKeepsItsRowsWhileItFadesBackUpright) {
    ListHarness harness(gfx::Idiom::Phone, "ru");
    const auto container = openFirstDocument(harness, {sample("114-full.json")});
    ASSERT_TRUE(container);
    const auto rows = [](const DocumentLandscapeView& text) {
        std::vector<gfx::Rect> frames{text.frame()};
        for (const auto& cell : text.tableView()->visibleCells())
            for (const auto& label : dvtest::ViewFinder(cell->contentView()).allOfClass<ui::Label>())
                frames.push_back(label->convertRectToView(label->bounds(), text.tableView().get()));
        return frames;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pressKey(harness, ui::Key::F3);
        const auto text = container->containerView()->documentTextDescriptionView();
        ASSERT_TRUE(text);
        const auto landscape = rows(*text);
        ASSERT_GT(landscape.size(), 10u) << "the text shows its rows";
        EXPECT_GT(landscape.front().width(), landscape.front().height());

        ui::KeyPress press;
        press.key = ui::Key::F3;
        harness.host().key(press);
        int looks = 0;
        for (int step = 0; step < 100 && container->containerView()->documentTextDescriptionView(); ++step) {
            EXPECT_EQ(rows(*text), landscape) << "at " << step * 10 << " ms of the fade";
            ++looks;
            harness.settle(0.01);
        }
        EXPECT_GT(looks, 0);
        EXPECT_FALSE(container->containerView()->documentTextDescriptionView()) << "it goes";
        const gfx::Size upright = container->containerView()->bounds().size;
        EXPECT_LT(upright.width, upright.height);
    }
}

// On the tablet, drags between the scans page and the first drawn page, slow and quick, each
// leave the pager resting on a page, the one the drag asked for.
TEST(OpenDocumentPager, DragsBetweenTheScansPageAndTheDrawnPageLandOnAPage) {
    ListHarness harness(gfx::Idiom::Pad, "uk");
    const auto container = openFirstDocument(harness);
    ASSERT_TRUE(container);
    const auto view = container->containerView();
    const auto& scroll = view->scrollView();
    const auto pager = view->pageContainer();
    ASSERT_EQ(view->currentPageIndex(), 1);
    const gfx::Rect shown = scroll->convertRectToView(scroll->bounds(), nullptr);
    const double y = shown.midY();
    const double left = shown.x() + 60;
    const double right = shown.maxX() - 60;
    const auto restsOn = [&](int page, const char* what) {
        EXPECT_EQ(view->currentPageIndex(), page) << what;
        EXPECT_NEAR(scroll->contentOffset().x, pager->contentOffsetForPageWithIndex(page), 0.5) << what;
        EXPECT_NEAR(scroll->presentationBounds().x(), scroll->contentOffset().x, 0.5) << what;
    };
    const struct {
        const char* what;
        double seconds;
        int steps;
    } drags[] = {{"slow", 0.8, 20}, {"quick", 0.05, 4}};
    for (const auto& drag : drags) {
        harness.host().drag({left, y}, {right, y}, drag.seconds, drag.steps);
        harness.settle(1);
        restsOn(0, drag.what);
        harness.host().drag({right, y}, {left, y}, drag.seconds, drag.steps);
        harness.settle(1);
        restsOn(1, drag.what);
    }
    // Quick drags one after the other, each starting before the last page move ended.
    harness.host().drag({left, y}, {right, y}, 0.05, 4);
    core::RunLoop::main().runFor(0.05);
    harness.host().drag({right, y}, {left, y}, 0.05, 4);
    harness.settle(1);
    restsOn(1, "quick, back at once");
}

// How far apart the darkest and the lightest green of a picture are (0-255).
int greenSpread(const gfx::Image& image) {
    int low = 255, high = 0;
    for (int y = 0; y < image.pixelHeight(); y += 2)
        for (int x = 0; x < image.pixelWidth(); x += 2) {
            const int green = static_cast<int>((image.pixel(x, y) >> 8) & 0xFF);
            low = std::min(low, green);
            high = std::max(high, green);
        }
    return high - low;
}

std::shared_ptr<ui::BlurView> listBlur(const ListHarness& harness) {
    const auto blurs = dvtest::ViewFinder(harness.list->view()).allOfClass<ui::BlurView>();
    return blurs.size() == 1 ? blurs.front() : nullptr;
}

// The editor of the open document comes and goes (on the phone it is pushed over the list): the
// list behind the document is blurred again, not a flat colour. The editors are a higher layer:
// a stand-in with a Cancel button that leaves takes the editor's place.
TEST(OpenDocumentTurn, TheListStaysBlurredBehindTheDocumentAfterTheEditor) {
    ListHarness harness(gfx::Idiom::Phone, "ru");
    auto& screens = templates::DocumentPageScreens::shared();
    screens.makeEditor = [](long) -> std::shared_ptr<ui::ViewController> {
        auto editor = ui::ViewController::create();
        const std::weak_ptr<ui::ViewController> weak = editor;
        editor->navigationItem()->setLeftBarButtonItem(
            ui::BarButtonItem::withTitle("Отмена", ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
                if (const auto self = weak.lock())
                    self->navigationController()->popViewController(true);
            }));
        return editor;
    };
    screens.setUpEditor = [](ui::ViewController&, auto, auto, auto) {};
    const auto container = openFirstDocument(harness);
    ASSERT_TRUE(container);
    auto blur = listBlur(harness);
    ASSERT_TRUE(blur && blur->snapshot());
    const int before = greenSpread(*blur->snapshot());
    ASSERT_GT(before, 20) << "the cards show through the blur";

    const auto& items = harness.list->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 1u);
    const auto edit = items.front()->view();
    ASSERT_TRUE(edit);
    harness.host().tap(edit->convertRectToView(edit->bounds(), nullptr).center());
    harness.settle(2);
    ASSERT_NE(harness.navigation()->topViewController(), harness.list) << "the editor is open";
    const auto& cancel = harness.navigation()->topViewController()->navigationItem()->leftBarButtonItems();
    ASSERT_FALSE(cancel.empty());
    harness.host().tap(
        cancel.front()->view()->convertRectToView(cancel.front()->view()->bounds(), nullptr).center());
    harness.settle(2);
    ASSERT_EQ(harness.navigation()->topViewController(), harness.list);
    ASSERT_TRUE(harness.list->documentPresented());

    blur = listBlur(harness);
    ASSERT_TRUE(blur && blur->snapshot());
    EXPECT_GT(greenSpread(*blur->snapshot()), before / 2) << "not flat";
}

// The green spread of the picture of the list's blur; -1 for no blur or no picture.
int listBlurSpread(const ListHarness& harness) {
    const auto blur = listBlur(harness);
    return blur && blur->snapshot() ? greenSpread(*blur->snapshot()) : -1;
}

// The editors are a higher layer: a stand-in with "Отмена" and "Сохранить" that tell the open
// document as the editors do; a save renames the document first when `rename` is given. Answers
// where the last editor made is kept.
std::shared_ptr<std::weak_ptr<ui::ViewController>> useStandInEditors(std::optional<std::string> rename) {
    auto made = std::make_shared<std::weak_ptr<ui::ViewController>>();
    auto& screens = templates::DocumentPageScreens::shared();
    screens.makeEditor = [made](long) -> std::shared_ptr<ui::ViewController> {
        auto editor = ui::ViewController::create();
        *made = editor;
        return editor;
    };
    screens.setUpEditor = [rename](ui::ViewController& editor, std::shared_ptr<model::DDocument> document,
                                   std::shared_ptr<ui::ViewController> presenter, auto) {
        const std::weak_ptr<ui::ViewController> weakEditor = editor.shared_from_this();
        const std::weak_ptr<DocumentPageContainerViewController> weakContainer =
            std::dynamic_pointer_cast<DocumentPageContainerViewController>(presenter);
        const auto item = [weakEditor, weakContainer](const char* title, auto report) {
            return ui::BarButtonItem::withTitle(title, ui::BarButtonItemStyle::Plain,
                                                [weakEditor, weakContainer, report](ui::BarButtonItem&) {
                                                    const auto editor = weakEditor.lock();
                                                    const auto container = weakContainer.lock();
                                                    if (editor && container)
                                                        report(*container, editor);
                                                });
        };
        editor.navigationItem()->setLeftBarButtonItem(
            item("Отмена", [](DocumentPageContainerViewController& container, const auto& editor) {
                container.editorDidFinish(editor);
            }));
        editor.navigationItem()->setRightBarButtonItem(
            item("Сохранить",
                 [document, rename](DocumentPageContainerViewController& container, const auto& editor) {
                     if (rename)
                         document->setName(*rename);
                     container.editorDidUpdateDocument(editor, document);
                 }));
    };
    return made;
}

// The list behind the open document stays blurred, not a flat colour, after each way out of the
// editor, Save above all (the list reloads its cards while the editor covers it), on the phone,
// where the editor is pushed over the list, and on the tablet, where it is a sheet over it.
TEST(OpenDocumentTurn, TheListStaysBlurredAfterTheEditorsSave) {
    const struct {
        const char* what;
        std::string button;
        std::optional<std::string> rename;
    } cases[] = {
        {"cancel", "Отмена", std::nullopt},
        {"save unchanged", "Сохранить", std::nullopt},
        {"save renamed", "Сохранить", std::string("Карта для поездок")},
    };
    for (const auto idiom : {gfx::Idiom::Phone, gfx::Idiom::Pad}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (idiom == gfx::Idiom::Pad ? ", tablet" : ", phone"));
            ListHarness harness(idiom, "ru");
            const auto editors = useStandInEditors(c.rename);
            const auto container = openFirstDocument(harness);
            ASSERT_TRUE(container);
            const int before = listBlurSpread(harness);
            ASSERT_GT(before, 20) << "the cards show through the blur";

            // ✎: at the right on the phone, after ✕ on the tablet.
            const auto bar = harness.list->navigationItem();
            harness.user().tap(idiom == gfx::Idiom::Pad ? *bar->leftBarButtonItems().back()
                                                        : *bar->rightBarButtonItems().back());
            harness.settle(2);
            const auto editor = editors->lock();
            ASSERT_TRUE(editor && editor->viewIfLoaded() && editor->view()->window())
                << "the editor is shown";
            const auto editorBar = editor->navigationItem();
            harness.user().tap(c.button == "Отмена" ? *editorBar->leftBarButtonItems().front()
                                                    : *editorBar->rightBarButtonItems().front());
            harness.settle(2);
            ASSERT_TRUE(harness.list->documentPresented());
            EXPECT_FALSE(editor->view()->window()) << "the editor is gone";
            if (c.rename) {
                EXPECT_EQ(harness.folder->documents().front()->name(), c.rename);
            }
            EXPECT_GT(listBlurSpread(harness), before / 2) << "not flat";
        }
    }
}

// The phone turned to the document's text (F3), sent to the background and back (F2, F2: the
// cover goes), and turned back (F3): the list behind the document is blurred at each step.
TEST(OpenDocumentTurn, TheListStaysBlurredAfterTheCoverOfTheBackground) {
    ListHarness harness(gfx::Idiom::Phone, "ru");
    harness.coverInTheBackground();
    const auto container = openFirstDocument(harness);
    ASSERT_TRUE(container);
    const int atOpen = listBlurSpread(harness);
    ASSERT_GT(atOpen, 20) << "the cards show through the blur";
    const auto blurred = [&harness, atOpen](const char* when) {
        EXPECT_GT(listBlurSpread(harness), atOpen / 2) << when << ": not flat";
    };
    pressKey(harness, ui::Key::F3);
    ASSERT_TRUE(container->containerView()->documentTextDescriptionView());
    blurred("turned to the text");
    harness.pressF2();
    harness.pressF2();
    harness.settle(1);
    ASSERT_FALSE(harness.navigation()->presentedViewController()) << "the cover is gone";
    ASSERT_TRUE(harness.list->documentPresented());
    blurred("back from the background");
    pressKey(harness, ui::Key::F3);
    EXPECT_FALSE(container->containerView()->documentTextDescriptionView());
    blurred("turned back");
}

// A screen pushed over the list that turns with the device, as the scan viewer does.
class TurningScreen : public DorvellaViewController {
public:
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return ui::OrientationMask::AllButUpsideDown; }
};

// A screen pushed over the list from the open document (the scan viewer) is turned there, shows
// its bars and goes back: the phone stays turned, so the document's text stands alone, with no
// bar over it; turned back, the bar returns over the pages.
TEST(OpenDocumentTurn, BackFromAScreenTurnedAboveTheTextShowsNoBarOverIt) {
    ListHarness harness(gfx::Idiom::Phone, "ru");
    const auto container = openFirstDocument(harness);
    ASSERT_TRUE(container);
    const auto navigation = harness.navigation();
    ASSERT_FALSE(navigation->isNavigationBarHidden());
    const auto rowHeights = [&container] {
        std::vector<double> heights;
        const auto text = container->containerView()->documentTextDescriptionView();
        if (!text)
            return heights;
        const auto& table = text->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section)
            for (int row = 0; row < table->numberOfRows(section); ++row)
                heights.push_back(table->rectForRow({section, row}).value_or(gfx::Rect()).height());
        return heights;
    };
    pressKey(harness, ui::Key::F3);
    const auto turnedHere = rowHeights();
    ASSERT_FALSE(turnedHere.empty());
    pressKey(harness, ui::Key::F3);

    const auto viewer = ui::make<TurningScreen>();
    navigation->pushViewController(viewer, true);
    harness.settle(1);
    ASSERT_EQ(navigation->topViewController(), viewer);
    pressKey(harness, ui::Key::F3);
    ASSERT_TRUE(ui::isLandscape(harness.window()->interfaceOrientation())) << "turned above the list";
    ASSERT_FALSE(navigation->isNavigationBarHidden()) << "the viewer keeps its bar through the turn";
    navigation->popViewController(true);
    harness.settle(1);
    ASSERT_EQ(navigation->topViewController(), harness.list);

    const auto text = container->containerView()->documentTextDescriptionView();
    ASSERT_TRUE(text) << "the phone is turned: the text is shown";
    EXPECT_EQ(text->alpha(), 1);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(navigation->navigationBar()->isHidden()) << "no bar drawn over the text";
    EXPECT_EQ(rowHeights(), turnedHere) << "the rows are measured at the turned width";

    pressKey(harness, ui::Key::F3);
    EXPECT_FALSE(container->containerView()->documentTextDescriptionView());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(navigation->navigationBar()->isHidden());
    EXPECT_EQ(navigation->navigationBar()->alpha(), 1);
}

// The scan viewer pushed over the list owns the bar: turning the phone there, either way, leaves
// the bar as the viewer has it (shown, or hidden by a tap), though the open document beneath
// shows its text alone when turned.
TEST(OpenDocumentTurn, TheDocumentUnderAPushedScreenLeavesThatScreensBarAsItIs) {
    for (const bool barHidden : {false, true}) {
        SCOPED_TRACE(barHidden ? "bar hidden by the viewer" : "bar shown");
        ListHarness harness(gfx::Idiom::Phone, "ru");
        const auto container = openFirstDocument(harness);
        ASSERT_TRUE(container);
        const auto navigation = harness.navigation();
        const auto viewer = ui::make<TurningScreen>();
        navigation->pushViewController(viewer, true);
        harness.settle(1);
        ASSERT_EQ(navigation->topViewController(), viewer);
        navigation->setNavigationBarHidden(barHidden, true);
        harness.settle(1);
        for (const char* turn : {"to landscape", "back upright"}) {
            SCOPED_TRACE(turn);
            pressKey(harness, ui::Key::F3);
            EXPECT_EQ(navigation->isNavigationBarHidden(), barHidden);
            EXPECT_EQ(navigation->navigationBar()->isHidden(), barHidden);
        }
    }
}

} // namespace
