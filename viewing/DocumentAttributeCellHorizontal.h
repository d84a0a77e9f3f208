#pragma once

#include "foundation/ui/ZTTextView.h"
#include "viewing/DocumentAttributeCell.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Label;
class TapGestureRecognizer;
} // namespace ui

// One title and its value beside it. The only row whose value can be selected and copied: a tap
// on the value selects it all and shows the edit menu; copying from the menu ends that state.
class DocumentAttributeCellHorizontal1 : public DocumentFieldCell, public ZTTextViewDelegate {
public:
    static constexpr double kMinimumHeight = 39;
    static constexpr double kMenuDelay = 0.05;

    static std::shared_ptr<DocumentAttributeCellHorizontal1> create(double titleWidth) {
        return ui::make<DocumentAttributeCellHorizontal1>(titleWidth);
    }
    // The row's height in a table of the width: the whole title and value, at least kMinimumHeight.
    static double heightForTitle(const std::string& title, const std::string& value, double width,
                                 double titleWidth);
    void init() override;

    std::string title1() const;
    void setTitle1(const std::string& title);
    std::string value1() const;
    // Kept without blank lines or spaces at either end.
    void setValue1(const std::string& value);
    void setCanBecomeCopyResponder(bool can) override;
    void becomeCopyResponder() override;
    void resignCopyResponder() override;
    void didTap();
    const std::shared_ptr<ZTTextView>& valueTextView() const { return m_valueTextView; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }

    void textViewDidChangeSelection(ui::TextView& view) override;
    void textViewDidCopy(ZTTextView& view) override;
    void layoutSubviews() override;

protected:
    using DocumentFieldCell::DocumentFieldCell;

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ZTTextView> m_valueTextView;
};

// Two titles with their values in two rows; an empty value keeps a line's height.
class DocumentAttributeCellHorizontal2 : public DocumentFieldCell {
public:
    static constexpr double kMinimumHeight = 54;

    static std::shared_ptr<DocumentAttributeCellHorizontal2> create(double titleWidth) {
        return ui::make<DocumentAttributeCellHorizontal2>(titleWidth);
    }
    static double heightForTitles(const std::string& title1, const std::string& value1,
                                  const std::string& title2, const std::string& value2, double width,
                                  double titleWidth);
    void init() override;

    void setTitle1(const std::string& title) { setText(m_titleLabel1, m_title1, title); }
    void setTitle2(const std::string& title) { setText(m_titleLabel2, m_title2, title); }
    void setValue1(const std::string& value) { setText(m_valueLabel1, m_value1, value); }
    void setValue2(const std::string& value) { setText(m_valueLabel2, m_value2, value); }
    const std::string& title1() const { return m_title1; }
    const std::string& title2() const { return m_title2; }
    const std::string& value1() const { return m_value1; }
    const std::string& value2() const { return m_value2; }
    const std::shared_ptr<ui::Label>& titleLabel1() const { return m_titleLabel1; }
    const std::shared_ptr<ui::Label>& valueLabel1() const { return m_valueLabel1; }
    const std::shared_ptr<ui::Label>& titleLabel2() const { return m_titleLabel2; }
    const std::shared_ptr<ui::Label>& valueLabel2() const { return m_valueLabel2; }

    void layoutSubviews() override;

protected:
    using DocumentFieldCell::DocumentFieldCell;
    void setText(const std::shared_ptr<ui::Label>& label, std::string& kept, const std::string& text);
    // The height the rows (title and value) take in a cell of the width, wrapped, without a minimum.
    static double heightForRows(const std::vector<std::pair<std::string, std::string>>& rows, double width,
                                double titleWidth);
    // Places the titles and values of the given rows: the taller column spread over the height
    // with equal gaps, the other one on its baselines.
    void layoutRows(const std::vector<std::shared_ptr<ui::Label>>& titles,
                    const std::vector<std::shared_ptr<ui::Label>>& values);

private:
    std::string m_title1;
    std::string m_title2;
    std::string m_value1;
    std::string m_value2;
    std::shared_ptr<ui::Label> m_titleLabel1;
    std::shared_ptr<ui::Label> m_titleLabel2;
    std::shared_ptr<ui::Label> m_valueLabel1;
    std::shared_ptr<ui::Label> m_valueLabel2;
};

// Two short pairs on one line (a series and a number): the second pair follows the first value.
// Pairs too wide to share a line whole stand in two rows, as in the two-row cell, so that no value
// is cut.
class DocumentAttributeCellHorizontal05 : public DocumentAttributeCellHorizontal2 {
public:
    static std::shared_ptr<DocumentAttributeCellHorizontal05> create(double titleWidth) {
        return ui::make<DocumentAttributeCellHorizontal05>(titleWidth);
    }
    // The height of the row on one line.
    static double height() { return 39; }
    // Whether both pairs fit whole on one line of a cell of the width.
    static bool fitsOnOneLine(const std::string& value1, const std::string& title2, const std::string& value2,
                              double width, double titleWidth);
    // height() for pairs on one line, else the two-row cell's height of the same pairs.
    static double heightForPairs(const std::string& title1, const std::string& value1,
                                 const std::string& title2, const std::string& value2, double width,
                                 double titleWidth);
    void init() override;
    void layoutSubviews() override;

protected:
    using DocumentAttributeCellHorizontal2::DocumentAttributeCellHorizontal2;
};

// Three titles with their values in three rows (a person's names). A value too long for its line
// wraps and the cell grows, as the two-row cell does, so that a long name is read whole.
class DocumentAttributeCellHorizontal3 : public DocumentAttributeCellHorizontal2 {
public:
    static std::shared_ptr<DocumentAttributeCellHorizontal3> create(double titleWidth) {
        return ui::make<DocumentAttributeCellHorizontal3>(titleWidth);
    }
    // The height of three rows of one line each.
    static double height() { return 79; }
    // height() at least; more where a title or value wraps.
    static double heightForTitles(const std::string& title1, const std::string& value1,
                                  const std::string& title2, const std::string& value2,
                                  const std::string& title3, const std::string& value3, double width,
                                  double titleWidth);
    void init() override;

    void setTitle3(const std::string& title) { setText(m_titleLabel3, m_title3, title); }
    void setValue3(const std::string& value) { setText(m_valueLabel3, m_value3, value); }
    const std::string& title3() const { return m_title3; }
    const std::string& value3() const { return m_value3; }
    const std::shared_ptr<ui::Label>& titleLabel3() const { return m_titleLabel3; }
    const std::shared_ptr<ui::Label>& valueLabel3() const { return m_valueLabel3; }
    void layoutSubviews() override;

protected:
    using DocumentAttributeCellHorizontal2::DocumentAttributeCellHorizontal2;

private:
    std::string m_title3;
    std::string m_value3;
    std::shared_ptr<ui::Label> m_titleLabel3;
    std::shared_ptr<ui::Label> m_valueLabel3;
};
