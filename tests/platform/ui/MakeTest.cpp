#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WeakSelf.h"

#include <gtest/gtest.h>

namespace {

// A leaf class of the view tree, closed to subclasses, reached only through its factory.
class ClosedView final : public ui::View {
public:
    static std::shared_ptr<ClosedView> create(int tag) { return ui::make<ClosedView>(tag); }
    void init() override {
        View::init();
        initialised = true;
    }
    bool initialised{false};
    // What a screen hands out of itself.
    std::weak_ptr<ClosedView> handedOut() { return ui::weakSelf(this); }

private:
    friend ui::MakeAccess;
    explicit ClosedView(int tag) { setTag(tag); }
};

class OpenController : public ui::ViewController {
public:
    static std::shared_ptr<OpenController> create() { return ui::make<OpenController>(); }
    std::shared_ptr<OpenController> self() { return ui::sharedSelf(this); }
    std::shared_ptr<const OpenController> constSelf() const { return ui::sharedSelf(this); }

protected:
    OpenController() = default;
};

TEST(Make, AFinalClassIsMadeThroughItsFactoryWithItsInitRun) {
    const auto view = ClosedView::create(7);
    EXPECT_EQ(view->tag(), 7);
    EXPECT_TRUE(view->initialised);
    EXPECT_TRUE(view->didRunBaseInit());
    // The factory's object is owned by a shared pointer, so it can hand itself out.
    EXPECT_EQ(view->handedOut().lock(), view);
}

TEST(Make, WeakSelfNeitherOwnsNorOutlivesTheObject) {
    auto controller = OpenController::create();
    EXPECT_EQ(controller->self(), controller);
    EXPECT_EQ(controller->constSelf(), controller);
    const std::weak_ptr<ui::ViewController> weak = ui::weakSelf(controller.get());
    EXPECT_EQ(controller.use_count(), 1) << "a weak self holds nothing";
    controller.reset();
    EXPECT_TRUE(weak.expired());
}

} // namespace
