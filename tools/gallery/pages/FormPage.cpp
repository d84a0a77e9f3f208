/*
 * Builds a scrolling sample form out of the style sheet's text fields and hands it to the gallery.
 * add() stacks the fields and appends them to m_fields, and that order drives the Return key, the
 * bar's previous/next arrows and which arrow is enabled. Keyboard notifications change the page's
 * bottom inset and bring the focused field back into view. build() has to run on a page already
 * owned by a shared pointer, because it passes the page on as a delegate and captures it weakly in
 * callbacks.
 */
#include "foundation/core/LocalizedStrings.h"
#include "foundation/core/ZTEnumObject.h"
#include "foundation/ui/DatePickerTextField.h"
#include "foundation/ui/EditTextView.h"
#include "foundation/ui/IconPickerTextField.h"
#include "foundation/ui/InputMaskTextField.h"
#include "foundation/ui/KeyboardAccessoryInputView.h"
#include "foundation/ui/PickerTextField.h"
#include "foundation/ui/SettingsButton.h"
#include "foundation/ui/TextInputExtensions.h"
#include "foundation/ui/Theme.h"
#include "foundation/ui/ZFKeyboardObserver.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"
#include "tools/gallery/GalleryPage.h"

namespace gallery {
namespace {

class CardColour final : public ZTEnum<CardColour> {
public:
    using ZTEnum::ZTEnum;
    // The codes double as indexes into the swatch colours of iconForObject: code 1 gets the second
    // one, 0x2C5AA0. A new entry needs a colour at the same place there.
    static constexpr ZTEnumEntry kTable[] = {{0, "Золотая"}, {1, "Синяя"}, {2, "Чёрная"}};
};

// Card colours as small swatches.
class CardColours final : public IconTextPicker {
public:
    std::vector<Object> objects() const override {
        return {CardColour::allObjects().begin(), CardColour::allObjects().end()};
    }
    std::shared_ptr<const gfx::Image> iconForObject(const Object& object) const override {
        // An empty selection has no swatch, just as titleForObject gives it no title.
        if (!object)
            return nullptr;
        static const gfx::Color colours[] = {gfx::Color::hex(0xC9A544), gfx::Color::hex(0x2C5AA0),
                                             gfx::Color::hex(0x222222)};
        // 56 by 36 pixels at scale 2, so the drawing below works in 28 by 18 units.
        auto image = gfx::Image::create(56, 36, 2);
        gfx::Context context(*image);
        // The remainder keeps the index inside the three colours; a code of 3 would reuse the
        // first.
        context.fillRoundedRect({0, 0, 28, 18}, 3, colours[object->code() % 3]);
        return image;
    }
    std::optional<std::string> titleForObject(const Object& object) const override {
        return object ? std::optional(object->name()) : std::nullopt;
    }
};

// An editor's form made only from the style sheet's fields: the previous/next/Done bar walks it,
// and the focused field is scrolled out of the band's way as the band comes.
class FormPage : public ui::ScrollView, public ui::TextFieldDelegate, public ZFKeyboardObserverDelegate {
public:
    static std::shared_ptr<FormPage> create(const gfx::Rect& frame) { return ui::make<FormPage>(frame); }

    void init() override {
        ScrollView::init();
        // Lets the form be pulled even when its content is shorter than the view.
        setAlwaysBounceVertical(true);
        setBackgroundColor(gfx::Color::hex(0xE9E4DA));
    }

    void build() {
        // shared_from_this() needs an existing owner, which is why this isn't done in init() or
        // the constructor.
        const auto self = std::static_pointer_cast<FormPage>(shared_from_this());
        // The page owns the bar, so a strong pointer captured in the bar's callbacks would keep
        // the page alive through itself.
        const std::weak_ptr<FormPage> weak = self;
        const auto strings = ZTLocalizedStrings::localizedStringsForLanguage("ru");
        // One bar serves all the fields given to add(). The next segment becomes a step of 1 and
        // any other segment a step of -1 for move().
        m_bar = KeyboardAccessoryInputView::createWithNavigation(
            [weak](ui::SegmentedControl& sender) {
                if (auto page = weak.lock())
                    page->move(
                        sender.selectedSegmentIndex() == KeyboardAccessoryInputView::kNextSegment ? 1 : -1);
            },
            [weak] {
                if (auto page = weak.lock())
                    page->endEditing(true);
            });
        m_bar->setTranslucent(false);

        const std::shared_ptr<ui::TextFieldDelegate> delegate = self;
        add(Theme::nameTextFieldWithDelegate(delegate));
        add(Theme::lastNameTextFieldWithDelegate(delegate, *strings));
        add(Theme::firstNameTextFieldWithDelegate(delegate, *strings));
        add(Theme::middleNameTextFieldWithDelegate(delegate, *strings));
        add(Theme::textFieldWithPlaceholder("Серия и номер", ui::KeyboardType::NumberPad, delegate,
                                            std::string("nn nn nnnnnn")));
        add(Theme::birthDateWithDelegate(delegate, *strings));
        add(Theme::birthPlaceTextFieldWithDelegate(delegate, *strings));
        add(Theme::pickerTextFieldWithPlaceholder("Гражданство", delegate, {"Россия", "Украина", "Беларусь"},
                                                  true));
        add(Theme::yearPickerTextFieldWithPlaceholder("Год окончания", delegate));
        add(Theme::iconPickerTextFieldWithPlaceholder("Цвет карты", delegate,
                                                      std::make_shared<CardColours>()));
        add(Theme::photoTextFieldWithDelegate(delegate, *strings));

        m_notes = Theme::textViewWithPlaceholder("Примечание", {});
        std::weak_ptr<ui::View> weakNotes = m_notes;
        // The notes view isn't in m_fields, so the arrows could not find it; it gets a bar with
        // Done alone, which captures the view weakly because the view holds that bar.
        m_notes->setInputAccessoryView(KeyboardAccessoryInputView::createWithDone([weakNotes] {
            if (auto notes = weakNotes.lock())
                notes->resignFirstResponder();
        }));
        addSubview(m_notes);
        // The gap of 20 and the height of 88 are repeated in the next step of m_y, so they have to
        // change together.
        m_notes->setOuterFrame({0, m_y + 20, bounds().width(), 88});
        m_y += 20 + 88;

        m_y += 20;
        auto scans = Theme::editButtonWithTitle("Сканы документа", [weak] {
            if (auto page = weak.lock())
                page->say("Сканы: нажато");
        });
        scans->setFrame({0, m_y, bounds().width(), 44});
        addSubview(scans);
        m_y += 44;
        auto category = Theme::switchedEditButtonWithTitle("Категория B", [weak](ui::Switch& s) {
            if (auto page = weak.lock())
                page->say(s.isOn() ? "Категория B: да" : "Категория B: нет");
        });
        // This row starts exactly where the scans row ends, and a top separator would double the
        // line between them.
        category->setTopSeparatorHidden(true);
        category->setFrame({0, m_y, bounds().width(), 44});
        addSubview(category);
        m_y += 44;

        m_status = ui::Label::create({18, m_y + 12, bounds().width() - 36, 20});
        m_status->setTextColor(gfx::Color::white(0.4));
        m_status->setText("Tab и стрелки на панели ходят по полям");
        addSubview(m_status);
        m_y += 44;
        // m_y has now reached the bottom of everything: 20 + 11 * 44 = 504 for the fields, 612
        // after the notes, 720 after the two rows and 764 with the status line.
        setContentSize({bounds().width(), m_y});
        // Done belongs to the last field only, so the keys are set once the list is complete: with
        // 11 fields, index 10 gets Done and the others Next.
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            textinput::setReturnKeyTypeAndReloadInputViews(
                *m_fields[i], i + 1 < m_fields.size() ? ui::ReturnKeyType::Next : ui::ReturnKeyType::Done);

        auto& observer = ZFKeyboardObserver::sharedKeyboardObserver();
        observer.start();
        observer.addDelegate(self);
    }

    // -- the walk through the form
    void textFieldDidBeginEditing(ui::TextField& field) override {
        // Index 0 turns the previous arrow off and the last index turns the next one off. A field
        // outside the list gives -1, which turns both off.
        const int at = indexOf(field);
        m_bar->setPreviousActionEnabled(at > 0);
        m_bar->setNextActionEnabled(at >= 0 && at + 1 < static_cast<int>(m_fields.size()));
        scrollToFocused();
    }
    bool textFieldShouldReturn(ui::TextField& field) override {
        const int at = indexOf(field);
        if (at + 1 < static_cast<int>(m_fields.size()))
            m_fields[static_cast<std::size_t>(at + 1)]->becomeFirstResponder();
        else
            field.resignFirstResponder();
        // The key has been dealt with by moving the focus, so the field is told not to act on it.
        return false;
    }

    // -- the band
    void keyboardWillShow(ZFKeyboardObserver& observer, const ZFKeyboardProperties&, bool) override {
        // The animation block may outlive the page, so it looks the page up again when it runs.
        const std::weak_ptr<View> weak = weak_from_this();
        observer.animateWithKeyboardProperties([weak, &observer] {
            auto page = std::static_pointer_cast<FormPage>(weak.lock());
            if (!page)
                return;
            gfx::EdgeInsets inset = page->contentInset();
            // The height is taken in the page's own coordinates, since the inset is applied in
            // them.
            inset.bottom = observer.keyboardFrameInViewCoordinates(*page).height();
            page->setContentInset(inset);
            // Has to follow the new inset: the scroll then aims at the area the keyboard leaves
            // free.
            page->scrollToFocused();
        });
    }
    void keyboardWillHide(ZFKeyboardObserver& observer, const ZFKeyboardProperties&) override {
        const std::weak_ptr<View> weak = weak_from_this();
        observer.animateWithKeyboardProperties([weak] {
            if (auto page = std::static_pointer_cast<FormPage>(weak.lock())) {
                // Changes a copy of the current inset, so the other three sides keep their values.
                gfx::EdgeInsets inset = page->contentInset();
                inset.bottom = 0;
                page->setContentInset(inset);
            }
        });
    }

protected:
    using ScrollView::ScrollView;

private:
    // Places a field under the previous one and makes it the next stop of the walk. The first gets
    // a gap of 20 and a top separator; later ones touch their neighbour. m_y is 64 after the first
    // field and 108 after the second.
    template <typename Field> void add(std::shared_ptr<Field> field) {
        const bool first = m_fields.empty();
        field->setFrame({0, m_y + (first ? 20 : 0), bounds().width(), 44});
        field->setTopSeparatorHidden(!first);
        field->setInputAccessoryView(m_bar);
        m_y += (first ? 20 : 0) + 44;
        addSubview(field);
        m_fields.push_back(std::move(field));
    }
    // Compares addresses, not contents, and gives -1 for a field that was not added through add().
    int indexOf(const ui::TextField& field) const {
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].get() == &field)
                return static_cast<int>(i);
        return -1;
    }
    void move(int step) {
        int at = -1;
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i]->isFirstResponder())
                at = static_cast<int>(i);
        const int next = at + step;
        // The test of at matters by itself: with nothing focused, -1 + 1 would otherwise jump to
        // field 0. At either end of the list the focus stays where it is.
        if (at < 0 || next < 0 || next >= static_cast<int>(m_fields.size()))
            return;
        const auto& field = m_fields[static_cast<std::size_t>(next)];
        // A picker reached by the arrows takes its wheel's row, as in the editors.
        field->becomeFirstResponder();
    }
    void scrollToFocused() {
        for (const auto& field : m_fields)
            if (field->isFirstResponder())
                scrollRectToVisible(field->frame().insetBy(0, -10), false);
    }
    void say(const std::string& text) { m_status->setText(text); }

    std::shared_ptr<KeyboardAccessoryInputView> m_bar;
    // In the order of the walk; the notes view stays out of it.
    std::vector<std::shared_ptr<EditTextField>> m_fields;
    std::shared_ptr<EditTextView> m_notes;
    std::shared_ptr<ui::Label> m_status;
    // Bottom edge of what has been laid out so far, and so the top of whatever comes next.
    double m_y{0};
};

std::shared_ptr<ui::View> formPage(const gfx::Rect& frame) {
    auto page = FormPage::create(frame);
    page->build();
    return page;
}

// Passes formPage as a function, so no page is built at this point.
const GalleryRegistration registration{{"Поля ввода", 15, formPage}};

} // namespace
} // namespace gallery
