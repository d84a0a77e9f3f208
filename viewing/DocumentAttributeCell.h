#pragma once

#include "platform/gfx/Font.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class DocumentAttributeCell;

class DocumentAttributeCellDelegate {
public:
    virtual ~DocumentAttributeCellDelegate() = default;
    virtual void documentAttributeCellDidBecomeCopyResponder(DocumentAttributeCell& cell) = 0;
    virtual void documentAttributeCellDidResignCopyResponder(DocumentAttributeCell& cell) = 0;
};

// The base of the rows of a document's text: the fonts, colours and padding every row uses (as
// class operations, so heights are known before a row exists; a subclass's own sizes give its own
// fonts), and whether the row is, or may become, the one whose value is selected for copying.
class DocumentAttributeCell : public ui::TableViewCell {
public:
    struct Metrics {
        double titleFontSize{12};
        double valueFontSize{15};
        double titleLeftPadding{15};
        gfx::Font titleFont() const;
        gfx::Font valueFont() const;
        // The title font for a title in a column of that width: smaller when a word of the title
        // is wider than the column, so that a title breaks between its words, never inside one.
        gfx::Font titleFont(const std::string& title, double width) const;
    };
    // The base's sizes for the idiom.
    static Metrics metrics();
    static gfx::Color titleColor();
    static gfx::Color valueColor();
    // The height of a text in a font wrapped at a width, every line of it (0 for none or an empty
    // text): a row is as tall as its whole value, however tall the table showing it.
    static double textHeight(const std::string& text, const gfx::Font& font, double width);

    virtual void becomeCopyResponder() { m_copyResponder = true; }
    virtual void resignCopyResponder() { m_copyResponder = false; }
    bool isCopyResponder() const { return m_copyResponder; }
    bool canBecomeCopyResponder() const { return m_canBecomeCopyResponder; }
    virtual void setCanBecomeCopyResponder(bool can) { m_canBecomeCopyResponder = can; }
    void setDelegate(std::weak_ptr<DocumentAttributeCellDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    std::shared_ptr<DocumentAttributeCellDelegate> delegate() const { return m_delegate.lock(); }

    void init() override;

protected:
    using TableViewCell::TableViewCell;
    // A label of the row's look: unlimited lines, clear background.
    static std::shared_ptr<ui::Label> makeLabel(const gfx::Font& font, const gfx::Color& color);
    void setCopyResponderFlag(bool on) { m_copyResponder = on; }

private:
    bool m_copyResponder{false};
    bool m_canBecomeCopyResponder{false};
    std::weak_ptr<DocumentAttributeCellDelegate> m_delegate;
};

// A row with a title column of a fixed width at the left (the landscape text view) and a light
// blue highlight when selected.
class DocumentFieldCell : public DocumentAttributeCell {
public:
    // The one-line width of a title in the platform's default font (0 for none).
    static double titleWidth(const std::optional<std::string>& title);
    double titleWidth() const { return m_titleWidth; }
    void init() override;

protected:
    explicit DocumentFieldCell(double titleWidth) : m_titleWidth(titleWidth) {}

private:
    double m_titleWidth{0};
};
