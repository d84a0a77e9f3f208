#pragma once

#include "viewing/DocumentAttributeCell.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// A title above its value (the text page), on its own metrics: smaller titles, an 18-point
// padding. Never a copy responder.
class DocumentAttributeCellVertical1 : public DocumentAttributeCell {
public:
    static Metrics verticalMetrics();
    static std::shared_ptr<DocumentAttributeCellVertical1> create() {
        return ui::make<DocumentAttributeCellVertical1>();
    }
    // The row's height in a table of the width: the title and the whole value below it.
    static double heightForValue1(const std::string& value, double width);
    void init() override;

    void setTitle1(const std::string& title);
    void setValue1(const std::string& value);
    const std::string& title1() const { return m_title1; }
    const std::string& value1() const { return m_value1; }
    const std::shared_ptr<ui::Label>& titleLabel1() const { return m_titleLabel1; }
    const std::shared_ptr<ui::Label>& valueLabel1() const { return m_valueLabel1; }
    void layoutSubviews() override;

protected:
    using DocumentAttributeCell::DocumentAttributeCell;

private:
    std::string m_title1;
    std::string m_value1;
    std::shared_ptr<ui::Label> m_titleLabel1;
    std::shared_ptr<ui::Label> m_valueLabel1;
};

// Two title-above-value pairs side by side, each value on one line; when the two values do not
// both fit whole side by side, the second pair stands below the first and each value wraps as the
// single pair's does, so that a value is always read whole.
class DocumentAttributeCellVertical05 : public DocumentAttributeCellVertical1 {
public:
    static std::shared_ptr<DocumentAttributeCellVertical05> create() {
        return ui::make<DocumentAttributeCellVertical05>();
    }
    // The height of the row of two short values side by side.
    static double height();
    // Whether both values fit whole on one line side by side in a cell of the width.
    static bool fitsSideBySide(const std::string& value1, const std::string& value2, double width);
    // The height of the row for its values: height() side by side, else the two pairs' heights.
    static double heightForValues(const std::string& value1, const std::string& value2, double width);
    void init() override;

    void setTitle2(const std::string& title);
    void setValue2(const std::string& value);
    const std::string& title2() const { return m_title2; }
    const std::string& value2() const { return m_value2; }
    const std::shared_ptr<ui::Label>& titleLabel2() const { return m_titleLabel2; }
    const std::shared_ptr<ui::Label>& valueLabel2() const { return m_valueLabel2; }
    void layoutSubviews() override;

protected:
    using DocumentAttributeCellVertical1::DocumentAttributeCellVertical1;

private:
    std::string m_title2;
    std::string m_value2;
    std::shared_ptr<ui::Label> m_titleLabel2;
    std::shared_ptr<ui::Label> m_valueLabel2;
};
