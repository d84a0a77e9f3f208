/*
 * Keeps the page's properties and tap blocks, and connects them to the view. Properties may be set
 * before the view exists: they gather in the shared object and viewDidLoad shows them. Every tap
 * goes through run, which hands the block a shared pointer to this page.
 */
#include "app/FirstRunViewController.h"

#include "app/FirstRunView.h"
#include "platform/core/Log.h"

FirstRunViewController::~FirstRunViewController() {
    core::logLine("dealloc FirstRunViewController");
}

std::shared_ptr<FirstRunViewController> FirstRunViewController::self() {
    // Needs a shared_ptr that already owns the controller, so it can't be used in the constructor
    // or the destructor.
    return std::static_pointer_cast<FirstRunViewController>(ui::ViewController::shared_from_this());
}

std::shared_ptr<DorvellaViewController> FirstRunViewController::viewController() {
    return self();
}

std::shared_ptr<FirstRunView> FirstRunViewController::firstRunView() const {
    // Doesn't force the view to load, so setProperties can be called early without building it.
    return std::dynamic_pointer_cast<FirstRunView>(viewIfLoaded());
}

void FirstRunViewController::setProperties(const std::function<void(Properties&)>& block) {
    // The block must not be empty: calling an empty std::function throws.
    block(m_properties->values());
    if (const auto view = firstRunView())
        view->setProperties(m_properties);
}

std::optional<FirstRunViewController::Value>
FirstRunViewController::propertyForKey(const std::string& key) const {
    return m_properties->valueForKey(key);
}

void FirstRunViewController::run(const Tap& tap) {
    if (!tap)
        return;
    // A copy: the block may set another in its place while it runs.
    const auto copy = tap;
    copy(self());
}

void FirstRunViewController::cancel() {
    run(m_progressCancelButtonTap);
}

void FirstRunViewController::loadView() {
    setView(DorvellaBackgroundView::initAndBuildLayoutWithDelegate<FirstRunView>(
        std::static_pointer_cast<FirstRunViewDelegate>(self()), 0));
}

void FirstRunViewController::viewDidLoad() {
    DorvellaViewController::viewDidLoad();
    // Catches up with whatever setProperties stored while there was no view.
    firstRunView()->setProperties(m_properties);
}

void FirstRunViewController::firstRunViewDidTapTopButton(FirstRunView&) {
    run(m_topButtonTap);
}

void FirstRunViewController::firstRunViewDidTapBottomButton(FirstRunView&) {
    run(m_bottomButtonTap);
}

void FirstRunViewController::firstRunViewDidTapProgressCancelButton(FirstRunView&) {
    cancel();
}
