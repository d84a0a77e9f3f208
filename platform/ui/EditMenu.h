#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Responder.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class EditMenuView;
class View;
class Window;

// The window's one edit menu: a dark bubble over (or under) a target rectangle offering the edit
// actions the first responder's chain can perform now (cut, copy, paste, delete, select, select
// all), within the sheet or screen that holds the responder; a tap on an item performs it on its target and
// closes the menu, which comes back over the new selection after Select or Select All (where the responder
// names its place). Any change of focus closes it too.
class EditMenu final {
public:
    explicit EditMenu(Window& window);
    ~EditMenu();
    EditMenu(const EditMenu&) = delete;
    EditMenu& operator=(const EditMenu&) = delete;

    // Where the menu points, in the coordinates of `view`.
    void setTargetRect(const gfx::Rect& rect, const View& view);
    // Shows the actions on offer now; with none the menu stays hidden. Answers whether it shows.
    bool show();
    void hide();
    bool isVisible() const;
    // The actions offered now, in the menu's order.
    std::vector<EditAction> offeredActions() const;
    // Performs an action as a tap on its item does; no when it is not on offer or was not performed.
    bool choose(EditAction action);
    // The item names in the program's language ("ru" or "uk").
    static std::string title(EditAction action, const std::string& language);
    // The menu's view while shown.
    std::shared_ptr<View> view() const;

private:
    // Where the menu may stand, in interface coordinates: the card (a sheet) or the screen the first
    // responder stands in, so that a menu over a sheet's field never reaches past the sheet.
    gfx::Rect area() const;

    Window& m_window;
    gfx::Rect m_target; // interface coordinates
    std::shared_ptr<EditMenuView> m_view;
};

} // namespace ui
