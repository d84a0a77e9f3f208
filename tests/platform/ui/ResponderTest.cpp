#include "platform/core/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/FakeClipboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ui::EditAction;

// A view that records what reaches it and answers as told.
class Probe : public ui::View {
public:
    Probe(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    static std::shared_ptr<Probe> create(std::string name, std::vector<std::string>& log) {
        return ui::make<Probe>(std::move(name), log);
    }

    bool acceptsFocus{true};
    bool letsGo{true};
    bool takesKeys{false};
    std::vector<EditAction> performs;

    bool canBecomeFirstResponder() const override {
        m_log.push_back(m_name + " should-begin");
        return acceptsFocus;
    }
    bool canResignFirstResponder() const override {
        m_log.push_back(m_name + " should-end");
        return letsGo;
    }
    bool isTextInputResponder() const override { return takesKeys; }
    bool keyDown(const ui::KeyPress& press) override {
        if (!takesKeys)
            return View::keyDown(press);
        m_log.push_back(m_name + " key " + std::to_string(static_cast<int>(press.key)));
        return true;
    }
    bool insertText(const std::string& text) override {
        if (!takesKeys)
            return View::insertText(text);
        m_log.push_back(m_name + " text " + text);
        return true;
    }
    bool canPerformAction(EditAction action) const override {
        return std::find(performs.begin(), performs.end(), action) != performs.end();
    }
    void performAction(EditAction action) override {
        m_log.push_back(m_name + " action " + std::to_string(static_cast<int>(action)));
    }

protected:
    void didBecomeFirstResponder() override { m_log.push_back(m_name + " did-begin"); }
    void didResignFirstResponder() override { m_log.push_back(m_name + " did-end"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Stands where a view controller stands in the chain: between its root view and the superview.
class ControllerProbe : public ui::Responder, public std::enable_shared_from_this<ControllerProbe> {
public:
    explicit ControllerProbe(std::vector<std::string>& log) : m_log(log) {}
    std::shared_ptr<ui::View> view;
    ui::Responder* nextResponder() const override { return view->superview().get(); }
    bool keyDown(const ui::KeyPress& press) override {
        if (press.key != ui::Key::Escape)
            return Responder::keyDown(press);
        m_log.push_back("controller escape");
        return true;
    }

protected:
    ui::Window* responderWindow() const override { return view->window(); }
    std::weak_ptr<ui::Responder> weakResponder() override { return weak_from_this(); }

private:
    std::vector<std::string>& m_log;
};

// A screen that takes Escape and Copy, and may take focus itself.
class ScreenProbe : public ui::ViewController {
public:
    explicit ScreenProbe(std::vector<std::string>& log) : m_log(log) {}
    static std::shared_ptr<ScreenProbe> create(std::vector<std::string>& log) {
        return ui::make<ScreenProbe>(log);
    }
    bool acceptsFocus{false};
    bool canBecomeFirstResponder() const override { return acceptsFocus; }
    bool keyDown(const ui::KeyPress& press) override {
        if (press.key != ui::Key::Escape)
            return ViewController::keyDown(press);
        m_log.push_back("screen escape");
        return true;
    }
    bool canPerformAction(EditAction action) const override { return action == EditAction::Copy; }
    void performAction(EditAction action) override {
        m_log.push_back("screen action " + std::to_string(static_cast<int>(action)));
    }

protected:
    void didBecomeFirstResponder() override { m_log.push_back("screen did-begin"); }
    void didResignFirstResponder() override { m_log.push_back("screen did-end"); }

private:
    std::vector<std::string>& m_log;
};

class ResponderTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.resetForTesting();
        loop.bindToCurrentThread();
        loop.useManualClock();
        services::Pasteboard::general().resetForTesting();
        host.window()->addSubview(form);
        form->addSubview(a);
        form->addSubview(b);
    }
    void TearDown() override {
        services::Pasteboard::general().resetForTesting();
        loop.resetForTesting();
    }

    core::RunLoop& loop = core::RunLoop::main();
    host::Host host{host::HostOptions{gfx::Idiom::Phone, 1}};
    std::vector<std::string> log;
    std::shared_ptr<Probe> form = Probe::create("form", log);
    std::shared_ptr<Probe> a = Probe::create("a", log);
    std::shared_ptr<Probe> b = Probe::create("b", log);
};

TEST_F(ResponderTest, FocusMovesInThePhonesOrderAndEitherSideMayRefuse) {
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(a->becomeFirstResponder()); // already first: nobody is asked again
    EXPECT_EQ(log, (std::vector<std::string>{"a should-begin", "a did-begin"}));

    log.clear();
    ASSERT_TRUE(b->becomeFirstResponder());
    EXPECT_EQ(log, (std::vector<std::string>{"b should-begin", "a should-end", "a did-end", "b did-begin"}));
    EXPECT_TRUE(b->isFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    EXPECT_EQ(host.window()->firstResponder().get(), b.get());

    struct Case {
        const char* name;
        bool newAccepts, oldLetsGo;
        std::vector<std::string> log;
    } cases[] = {
        {"the new one refuses", false, true, {"a should-begin"}},
        {"the old one holds on", true, false, {"a should-begin", "b should-end"}},
    };
    for (const auto& c : cases) {
        a->acceptsFocus = c.newAccepts;
        b->letsGo = c.oldLetsGo;
        log.clear();
        EXPECT_FALSE(a->becomeFirstResponder()) << c.name;
        EXPECT_EQ(log, c.log) << c.name;
        EXPECT_TRUE(b->isFirstResponder()) << c.name;
    }

    log.clear();
    EXPECT_FALSE(b->resignFirstResponder());
    b->letsGo = true;
    EXPECT_TRUE(b->resignFirstResponder());
    EXPECT_EQ(log, (std::vector<std::string>{"b should-end", "b should-end", "b did-end"}));
    EXPECT_EQ(host.window()->firstResponder(), nullptr);
    EXPECT_TRUE(a->resignFirstResponder()); // not first: nothing to give up
}

TEST_F(ResponderTest, OnlyViewsInAWindowTakeFocusAndLeavingTheWindowGivesItUp) {
    auto loose = Probe::create("loose", log);
    EXPECT_FALSE(loose->becomeFirstResponder());
    EXPECT_TRUE(log.empty());

    // A hidden view still takes focus, and typing.
    a->setHidden(true);
    a->takesKeys = true;
    ASSERT_TRUE(a->becomeFirstResponder());
    host.typeText("ж");
    EXPECT_EQ(log.back(), "a text ж");

    // Removing its superview takes focus away even from a responder that holds on.
    a->letsGo = false;
    log.clear();
    form->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"a did-end"}));
    EXPECT_EQ(host.window()->firstResponder(), nullptr);
    host.typeText("x");
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ResponderTest, EndEditingResignsOnlyInsideTheSubtree) {
    auto other = Probe::create("other", log);
    host.window()->addSubview(other);
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(other->endEditing(false)); // focus is elsewhere: nothing to end
    EXPECT_TRUE(a->isFirstResponder());

    a->letsGo = false;
    EXPECT_FALSE(form->endEditing(false));
    EXPECT_TRUE(a->isFirstResponder());
    log.clear();
    EXPECT_TRUE(form->endEditing(true));
    EXPECT_EQ(log, (std::vector<std::string>{"a did-end"}));
    EXPECT_FALSE(a->isFirstResponder());
}

TEST_F(ResponderTest, KeysTextAndActionsClimbTheChainThroughTheController) {
    auto controller = std::make_shared<ControllerProbe>(log);
    controller->view = b;
    b->setOwningController(controller);
    auto leaf = Probe::create("leaf", log);
    b->addSubview(leaf);
    form->takesKeys = true;
    form->performs = {EditAction::Paste};
    b->performs = {EditAction::Copy, EditAction::SelectAll};
    ASSERT_TRUE(leaf->becomeFirstResponder());
    log.clear();

    host.pressKey(ui::Key::Escape); // leaf, b, then b's controller takes it
    host.pressKey(ui::Key::Left);   // on past the controller to the form
    host.typeText("Ї");
    host.pressControl('c'); // the key's place, whatever the layout types there
    host.pressControl('v');
    host.pressControl('a');
    host.pressControl('x');                                 // nobody can cut: nothing happens
    host.key({ui::Key::Character, 'c', true, false, true}); // Ctrl+Alt+C is no copy, just a key
    EXPECT_EQ(log, (std::vector<std::string>{
                       "controller escape",
                       "form key " + std::to_string(static_cast<int>(ui::Key::Left)),
                       "form text Ї",
                       "b action " + std::to_string(static_cast<int>(EditAction::Copy)),
                       "form action " + std::to_string(static_cast<int>(EditAction::Paste)),
                       "b action " + std::to_string(static_cast<int>(EditAction::SelectAll)),
                       "form key " + std::to_string(static_cast<int>(ui::Key::Character)),
                   }));
    EXPECT_EQ(leaf->targetForAction(EditAction::Cut), nullptr);
    EXPECT_EQ(leaf->targetForAction(EditAction::Paste), form.get());

    // Without a first responder nothing is typed anywhere.
    ASSERT_TRUE(leaf->resignFirstResponder());
    log.clear();
    host.typeText("z");
    host.pressControl('c');
    EXPECT_TRUE(log.empty());
}

TEST_F(ResponderTest, TextInputIsWantedOnlyWhileATextResponderIsFirst) {
    a->takesKeys = true;
    EXPECT_FALSE(host.window()->wantsTextInput());
    ASSERT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(host.window()->wantsTextInput());
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_TRUE(host.window()->wantsTextInput());
    ASSERT_TRUE(a->resignFirstResponder());
    EXPECT_FALSE(host.window()->wantsTextInput());
}

TEST_F(ResponderTest, AViewControllerStandsBetweenItsViewAndTheSuperview) {
    auto screen = ScreenProbe::create(log);
    const auto root = Probe::create("root", log);
    screen->setView(root);
    form->addSubview(root);
    auto leaf = Probe::create("leaf", log);
    root->addSubview(leaf);
    form->takesKeys = true;
    form->performs = {EditAction::Paste};
    EXPECT_EQ(root->nextResponder(), screen.get());
    EXPECT_EQ(screen->nextResponder(), form.get());
    ASSERT_TRUE(leaf->becomeFirstResponder());
    log.clear();

    host.pressKey(ui::Key::Escape); // leaf, root, then the screen takes it
    host.pressKey(ui::Key::Left);   // on past the screen to the form
    host.pressControl('c');         // the screen copies
    host.pressControl('v');         // the form pastes
    EXPECT_EQ(log, (std::vector<std::string>{
                       "screen escape",
                       "form key " + std::to_string(static_cast<int>(ui::Key::Left)),
                       "screen action " + std::to_string(static_cast<int>(EditAction::Copy)),
                       "form action " + std::to_string(static_cast<int>(EditAction::Paste)),
                   }));

    // The screen itself takes focus only when it says it can, and gives it up in the same order.
    log.clear();
    EXPECT_FALSE(screen->becomeFirstResponder());
    EXPECT_TRUE(leaf->isFirstResponder());
    screen->acceptsFocus = true;
    log.clear();
    ASSERT_TRUE(screen->becomeFirstResponder());
    EXPECT_EQ(log, (std::vector<std::string>{"leaf should-end", "leaf did-end", "screen did-begin"}));
    EXPECT_EQ(host.window()->firstResponder().get(), screen.get());
    log.clear();
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_EQ(log, (std::vector<std::string>{"a should-begin", "screen did-end", "a did-begin"}));

    // Out of the tree, the chain ends at the screen; a screen without a window cannot take focus.
    root->removeFromSuperview();
    EXPECT_EQ(screen->nextResponder(), nullptr);
    EXPECT_FALSE(screen->becomeFirstResponder());
}

TEST_F(ResponderTest, PasteboardHoldsOneItemAndMirrorsItsTextToTheDesktop) {
    auto& board = services::Pasteboard::general();
    EXPECT_EQ(board.string(), std::nullopt);
    board.setString("до установки");
    EXPECT_EQ(board.string(), "до установки");
    board.setData("public.jpeg", core::Bytes{0xFF, 0xD8});
    EXPECT_EQ(board.string(), std::nullopt); // the data replaced the text
    EXPECT_EQ(board.data("public.jpeg"), (core::Bytes{0xFF, 0xD8}));
    EXPECT_EQ(board.data("public.png"), std::nullopt);

    auto desktop = std::make_shared<testing_support::FakeClipboard>();
    desktop->text = "copied before we started";
    board.setMirror(desktop);
    EXPECT_EQ(board.string(), std::nullopt); // what the desktop held at start is not a new copy
    board.setString("Київ");
    EXPECT_EQ(desktop->text, "Київ");
    board.setData("public.jpeg", core::Bytes{1});
    EXPECT_EQ(desktop->data, (std::pair<std::string, core::Bytes>{"public.jpeg", {1}})); // pictures go too
    EXPECT_EQ(desktop->writes, 2);
    EXPECT_EQ(board.string(), std::nullopt) << "the desktop's text went with our copy of a picture";
    EXPECT_EQ(board.data("public.jpeg"), (core::Bytes{1}));

    const int before = board.changeCount();
    desktop->text = "Москва, ул. Тверская";
    EXPECT_EQ(board.string(), "Москва, ул. Тверская");
    EXPECT_EQ(board.data("public.jpeg"), std::nullopt);
    EXPECT_EQ(board.changeCount(), before + 1);
    EXPECT_EQ(board.string(), "Москва, ул. Тверская");
    EXPECT_EQ(board.changeCount(), before + 1);
}

// The account locks or goes: what the program copied is taken back, here and on the desktop, and
// what another program copied stays in both places.
TEST_F(ResponderTest, PasteboardTakesItsOwnCopyBackAndLeavesAnotherProgramsCopy) {
    auto& board = services::Pasteboard::general();
    auto desktop = std::make_shared<testing_support::FakeClipboard>();
    board.setMirror(desktop);

    board.setString("4276 3800 1234 5678");
    board.withdrawOwnCopy();
    EXPECT_EQ(board.string(), std::nullopt);
    EXPECT_EQ(desktop->text, std::nullopt);

    board.setData("public.jpeg", core::Bytes{0xFF, 0xD8});
    int before = board.changeCount();
    board.withdrawOwnCopy();
    EXPECT_EQ(board.data("public.jpeg"), std::nullopt);
    EXPECT_TRUE(desktop->data.second.empty()) << "the scan left the desktop too";
    EXPECT_EQ(board.changeCount(), before + 1);

    desktop->copyElsewhere("из другой программы");
    EXPECT_EQ(board.string(), "из другой программы");
    before = board.changeCount();
    board.withdrawOwnCopy();
    EXPECT_EQ(board.changeCount(), before) << "the item came from another program";
    EXPECT_EQ(desktop->text, "из другой программы");
    EXPECT_EQ(board.string(), "из другой программы");

    // Our copy, then another program's over it on the desktop before the lock.
    board.setData("public.jpeg", core::Bytes{1});
    desktop->copyElsewhere("позже, в другой программе");
    board.withdrawOwnCopy();
    EXPECT_EQ(board.data("public.jpeg"), std::nullopt);
    EXPECT_EQ(desktop->text, "позже, в другой программе");
    EXPECT_EQ(board.string(), "позже, в другой программе");
}

// The account locked: the seal takes the program's copy back, and a copy made while it lives (a
// scan read from the store after the lock) reaches neither the pasteboard nor the desktop; another
// program's text still pastes. Copies come back once the last seal goes.
TEST_F(ResponderTest, PasteboardTakesNoCopyWhileSealed) {
    auto& board = services::Pasteboard::general();
    auto desktop = std::make_shared<testing_support::FakeClipboard>();
    board.setMirror(desktop);
    board.setString("4276 3800 1234 5678");

    auto seal = board.sealOwnCopies();
    EXPECT_TRUE(board.isSealed());
    EXPECT_EQ(board.string(), std::nullopt) << "sealing withdraws";
    EXPECT_EQ(desktop->text, std::nullopt);
    const int before = board.changeCount();
    board.setData("public.jpeg", core::Bytes{0xFF, 0xD8});
    board.setString("45 06 123456");
    EXPECT_EQ(board.data("public.jpeg"), std::nullopt);
    EXPECT_EQ(board.string(), std::nullopt);
    EXPECT_TRUE(desktop->data.second.empty());
    EXPECT_EQ(desktop->text, std::nullopt);
    EXPECT_EQ(board.changeCount(), before);
    desktop->copyElsewhere("из другой программы");
    EXPECT_EQ(board.string(), "из другой программы") << "another program's text is no copy of ours";

    auto second = board.sealOwnCopies();
    auto moved = std::move(seal);
    EXPECT_FALSE(seal.seals());
    moved.release();
    board.setString("45 06 123456");
    EXPECT_EQ(board.string(), "из другой программы") << "one seal still lives";
    second = services::Pasteboard::Seal();
    EXPECT_FALSE(board.isSealed());
    board.setString("45 06 123456");
    EXPECT_EQ(board.string(), "45 06 123456");
    EXPECT_EQ(desktop->text, "45 06 123456");
}

// Another program takes the clipboard and gives no text: it holds none (a picture), it has not
// answered yet, or it quit. A paste then inserts nothing, never the text the clipboard held
// before it (ours, or a third program's); once the holder answers, its text pastes.
TEST_F(ResponderTest, PasteboardNeverGivesTheTextBeforeACopyElsewhereThatGivesNone) {
    const struct {
        const char* name;
        bool oursBefore; // the text before was the program's own copy, else a third program's
    } cases[] = {{"our copy before", true}, {"a third program's before", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& board = services::Pasteboard::general();
        board.resetForTesting();
        auto desktop = std::make_shared<testing_support::FakeClipboard>();
        board.setMirror(desktop);
        if (c.oursBefore)
            board.setString("4276 3800 1234 5678");
        else
            desktop->copyElsewhere("из третьей программы");
        ASSERT_TRUE(board.string().has_value());

        desktop->copyElsewhere("");
        desktop->text.reset(); // taken by a holder that gives no text (yet)
        const int before = board.changeCount();
        EXPECT_EQ(board.string(), std::nullopt);
        EXPECT_EQ(board.changeCount(), before + 1) << "the item changed hands";
        EXPECT_EQ(board.string(), std::nullopt) << "asked again";
        desktop->text = "ответ владельца";
        EXPECT_EQ(board.string(), "ответ владельца") << "the holder's answer, once it comes";
        board.setMirror(nullptr);
    }
    services::Pasteboard::general().resetForTesting();
}

} // namespace
