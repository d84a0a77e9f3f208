#pragma once

#include <memory>

namespace ui {
class View;
}
class ZFDropDownView;

// Hears every step of a drop-down; it overrides what it wants.
class ZFDropDownViewDelegate {
public:
    virtual ~ZFDropDownViewDelegate() = default;
    // A row's height; 0 lets the row take its content's fitting height.
    virtual double dropDownViewHeightForRow(ZFDropDownView& /*dropDown*/, int /*index*/) { return 0; }
    virtual void dropDownViewWillExpand(ZFDropDownView& /*dropDown*/) {}
    virtual void dropDownViewWillCollapse(ZFDropDownView& /*dropDown*/) {}
    // Inside the animation, just before the new layout: changes made here move with it.
    virtual void dropDownViewWillAnimateExpand(ZFDropDownView& /*dropDown*/) {}
    virtual void dropDownViewWillAnimateCollapse(ZFDropDownView& /*dropDown*/) {}
    virtual void dropDownViewDidExpand(ZFDropDownView& /*dropDown*/) {}
    virtual void dropDownViewDidCollapse(ZFDropDownView& /*dropDown*/) {}
    // A row's content became the chosen one, or stopped being it (also for every row when the
    // rows are rebuilt).
    virtual void dropDownViewDidSelectView(ZFDropDownView& /*dropDown*/, ui::View& /*view*/, int /*index*/) {}
    virtual void dropDownViewDidDeselectView(ZFDropDownView& /*dropDown*/, ui::View& /*view*/,
                                             int /*index*/) {}
    // The user tapped a row.
    virtual void dropDownViewDidSelectRow(ZFDropDownView& /*dropDown*/, int /*index*/) {}
    // The user tapped the list below its rows.
    virtual void dropDownViewDidTapEmptySpace(ZFDropDownView& /*dropDown*/) {}
};
