/*
 * Feeds a table from groups of document attributes: each group that is not empty is a section, and
 * its items that are not empty are the rows. Cells and heights come from two visitors that choose
 * a block by the item's type, and the two functions at the end install those blocks for a
 * horizontal or a vertical look. A tap or a long press leads through actOnRow either to a cell
 * that handles copying itself or to a copy popover. m_copyResponderIndexPath and m_popover hold
 * which of these is active, and scrolling ends both.
 */
#include "viewing/DocumentAttributeGroupDataSource.h"

#include "foundation/ui/Theme.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "templates/core/DocumentAttributeGroup.h"
#include "templates/core/DocumentAttributeItem05.h"
#include "templates/core/DocumentAttributeItem1.h"
#include "templates/core/DocumentAttributeItem2.h"
#include "templates/core/DocumentAttributeItem3.h"
#include "viewing/DocumentAttributeCellHorizontal.h"
#include "viewing/DocumentAttributeCellVertical.h"

#include <algorithm>

namespace {

// The band's own height and the height reported for a titled group both use this value, so they
// have to change together.
constexpr double kHeaderHeight = 25;
// Upper limit of the horizontal title column; a longer title does not widen it further and leaves
// the rest of the row to the values.
constexpr double kMaxTitleWidth = 135;

// Adapts a typed block to the visitor's signature, where context and answer both travel in
// std::any. any_cast matches exact types: the context must hold a ui::TableView*, as cellForRow
// passes it, and the answer must hold a shared_ptr to ui::TableViewCell itself to be read back
// there. Without a table the answer is an empty any, which cellForRow turns into a null cell.
template <typename Item, typename Block> auto cellVisit(Block block) {
    return [block = std::move(block)](Item& item, const std::any& context) -> std::any {
        auto* table = std::any_cast<ui::TableView*>(&context);
        if (!table || !*table)
            return {};
        return block(item, **table);
    };
}

// The same adaptation for heights. heightForRow reads the answer as a double, so a float or an int
// inside the any would count as no height and give a row of 0.
template <typename Item, typename Block> auto heightVisit(Block block) {
    return [block = std::move(block)](Item& item, const std::any& context) -> std::any {
        auto* table = std::any_cast<ui::TableView*>(&context);
        if (!table || !*table)
            return {};
        return block(item, **table);
    };
}

// The title column's width is fixed when a cell is made: cells of another width are not reused.
std::string horizontalIdentifier(const std::string& kind, double titleWidth) {
    // A width of 135 gives "DocumentAttributeItem05/135.000000". The suffix also keeps these cells
    // apart from the vertical ones, which use the bare name.
    return kind + "/" + std::to_string(titleWidth);
}

// A missing text becomes an empty string, so setting it on a reused cell clears what the previous
// item left there.
std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

// A cell of the kind from the table's pool under the item's class name, made on first need.
template <typename Cell, typename Make>
std::shared_ptr<Cell> dequeue(ui::TableView& table, const std::string& identifier, Make make) {
    // The factory is registered under the identifier before each dequeue, so the table can make a
    // cell when it has none to reuse. An identifier has to stand for one cell class only: the cast
    // below gives null for another class, and the callers use the result without a check.
    table.registerCell(identifier, [make] { return std::static_pointer_cast<ui::TableViewCell>(make()); });
    return std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(identifier));
}

} // namespace

// The object must be owned by a shared_ptr, since shared_from_this is used later for the gesture
// callback, the cells' delegate and the popover.
std::shared_ptr<DocumentAttributeGroupDataSource>
DocumentAttributeGroupDataSource::initWithGroups(std::vector<templates::GroupPointer> groups) {
    return std::make_shared<DocumentAttributeGroupDataSource>(std::move(groups));
}

// An empty block is ignored and the visitor stays as it was; this holds for the other block
// setters below too.
void DocumentAttributeGroupDataSource::setCellForItem05(CellBlock<templates::DocumentAttributeItem05> block) {
    if (block)
        m_cellVisitor.visitItem05 = cellVisit<templates::DocumentAttributeItem05>(std::move(block));
}
void DocumentAttributeGroupDataSource::setCellForItem1(CellBlock<templates::DocumentAttributeItem1> block) {
    if (block)
        m_cellVisitor.visitItem1 = cellVisit<templates::DocumentAttributeItem1>(std::move(block));
}
void DocumentAttributeGroupDataSource::setCellForItem2(CellBlock<templates::DocumentAttributeItem2> block) {
    if (block)
        m_cellVisitor.visitItem2 = cellVisit<templates::DocumentAttributeItem2>(std::move(block));
}
void DocumentAttributeGroupDataSource::setCellForItem3(CellBlock<templates::DocumentAttributeItem3> block) {
    if (block)
        m_cellVisitor.visitItem3 = cellVisit<templates::DocumentAttributeItem3>(std::move(block));
}
// Height blocks go to a visitor of their own. A type given a cell block needs a height block as
// well, because heightForRow asks only this visitor.
void DocumentAttributeGroupDataSource::setCellHeightForItem05(
    HeightBlock<templates::DocumentAttributeItem05> block) {
    if (block)
        m_cellHeightVisitor.visitItem05 = heightVisit<templates::DocumentAttributeItem05>(std::move(block));
}
void DocumentAttributeGroupDataSource::setCellHeightForItem1(
    HeightBlock<templates::DocumentAttributeItem1> block) {
    if (block)
        m_cellHeightVisitor.visitItem1 = heightVisit<templates::DocumentAttributeItem1>(std::move(block));
}
void DocumentAttributeGroupDataSource::setCellHeightForItem2(
    HeightBlock<templates::DocumentAttributeItem2> block) {
    if (block)
        m_cellHeightVisitor.visitItem2 = heightVisit<templates::DocumentAttributeItem2>(std::move(block));
}
void DocumentAttributeGroupDataSource::setCellHeightForItem3(
    HeightBlock<templates::DocumentAttributeItem3> block) {
    if (block)
        m_cellHeightVisitor.visitItem3 = heightVisit<templates::DocumentAttributeItem3>(std::move(block));
}

// Section numbers refer to this filtered list and not to m_groups: with three groups of which the
// middle one is empty, section 1 is the third group. The list is built on the first call and then
// kept, so a group that becomes empty or filled afterwards does not change the sections by itself.
// Null groups are dropped here, which lets the callers dereference the entries freely.
const std::vector<templates::GroupPointer>& DocumentAttributeGroupDataSource::notEmptyGroups() const {
    if (!m_notEmptyGroups) {
        m_notEmptyGroups.emplace();
        for (const auto& group : m_groups)
            if (group && !group->isEmpty())
                m_notEmptyGroups->push_back(group);
    }
    return *m_notEmptyGroups;
}

// Turns a path into its item, or null when the section or the row is out of range, so a stale path
// from the table or the popover does no harm. The sizes are cast to int to compare them with
// signed indices, and negative ones are refused before the cast to size_t.
templates::ItemPointer DocumentAttributeGroupDataSource::itemAtIndexPath(ui::IndexPath path) const {
    const auto& groups = notEmptyGroups();
    if (path.section < 0 || path.section >= static_cast<int>(groups.size()))
        return nullptr;
    const auto& items = groups[static_cast<std::size_t>(path.section)]->notEmptyItems();
    if (path.row() < 0 || path.row() >= static_cast<int>(items.size()))
        return nullptr;
    return items[static_cast<std::size_t>(path.row())];
}

// -- the table

void DocumentAttributeGroupDataSource::handleTableViewLongPress(
    const std::shared_ptr<ui::TableView>& tableView) {
    m_tableView = tableView;
    // The recognizer is a member and keeps its callback, so a strong pointer captured there would
    // form a cycle and the data source would never be freed. The weak one is locked for each
    // press.
    const std::weak_ptr<DocumentAttributeGroupDataSource> weak = shared_from_this();
    m_longPressGestureRecognizer =
        ui::LongPressGestureRecognizer::create([weak](ui::GestureRecognizer& press) {
            if (const auto self = weak.lock())
                self->handleLongPress(press);
        });
    m_longPressGestureRecognizer->setMinimumPressDuration(kLongPressDuration);
    tableView->addGestureRecognizer(m_longPressGestureRecognizer);
}

void DocumentAttributeGroupDataSource::detachLongPressTrackingFromTableView(ui::TableView& tableView) {
    if (m_longPressGestureRecognizer)
        tableView.removeGestureRecognizer(*m_longPressGestureRecognizer);
}

int DocumentAttributeGroupDataSource::numberOfSections(ui::TableView&) {
    return static_cast<int>(notEmptyGroups().size());
}

int DocumentAttributeGroupDataSource::numberOfRows(ui::TableView&, int section) {
    const auto& groups = notEmptyGroups();
    if (section < 0 || section >= static_cast<int>(groups.size()))
        return 0;
    return static_cast<int>(groups[static_cast<std::size_t>(section)]->notEmptyItems().size());
}

// Passes the table through the visitor as its context and unpacks the cell from the answer. An
// unknown path, an empty answer and a null cell all end in null.
std::shared_ptr<ui::TableViewCell> DocumentAttributeGroupDataSource::cellForRow(ui::TableView& table,
                                                                                ui::IndexPath path) {
    const auto item = itemAtIndexPath(path);
    if (!item)
        return nullptr;
    const auto answer = m_cellVisitor.visitItem(*item, std::any(&table));
    const auto* cell = std::any_cast<std::shared_ptr<ui::TableViewCell>>(&answer);
    if (!cell || !*cell)
        return nullptr;
    // The delegate is set each time a cell is handed out, whether the cell is new or reused, so
    // that its copy responder events reach this object.
    if (auto attributeCell = std::dynamic_pointer_cast<DocumentAttributeCell>(*cell))
        attributeCell->setDelegate(shared_from_this());
    return *cell;
}

// The answer is always a number: a missing item or an answer that is not a double gives 0.0 and
// not an empty optional.
std::optional<double> DocumentAttributeGroupDataSource::heightForRow(ui::TableView& table,
                                                                     ui::IndexPath path) {
    const auto item = itemAtIndexPath(path);
    if (!item)
        return 0.0;
    const auto answer = m_cellHeightVisitor.visitItem(*item, std::any(&table));
    const auto* height = std::any_cast<double>(&answer);
    return height ? *height : 0.0;
}

// A section out of range, or no header block, gives no height; viewForHeader applies the same
// test, so the height and the view agree.
std::optional<double> DocumentAttributeGroupDataSource::heightForHeader(ui::TableView& table, int section) {
    const auto& groups = notEmptyGroups();
    if (!m_headerHeightForGroup || section < 0 || section >= static_cast<int>(groups.size()))
        return 0.0;
    return m_headerHeightForGroup(*groups[static_cast<std::size_t>(section)], table);
}

std::shared_ptr<ui::View> DocumentAttributeGroupDataSource::viewForHeader(ui::TableView& table, int section) {
    const auto& groups = notEmptyGroups();
    if (!m_headerForGroup || section < 0 || section >= static_cast<int>(groups.size()))
        return nullptr;
    return m_headerForGroup(*groups[static_cast<std::size_t>(section)], table);
}

// -- taps, presses and scrolls

void DocumentAttributeGroupDataSource::didSelectRow(ui::TableView& table, ui::IndexPath path) {
    // Read before the resign below, which clears the stored path. A tap on the row that is already
    // the copy responder therefore only switches it off, instead of switching it straight on
    // again.
    const bool wasCopyResponder = m_copyResponderIndexPath == path;
    resignCopyResponderCellAnimated(true);
    if (wasCopyResponder)
        return;
    actOnRow(std::static_pointer_cast<ui::TableView>(table.shared_from_this()), path, true);
}

// Decides what a chosen row does. A cell that can be a copy responder takes over the copying and
// any popover goes away; every other row gets the popover. hideOnSameRow makes a second tap on the
// popover's row close it, while a long press passes false and leaves it open there.
void DocumentAttributeGroupDataSource::actOnRow(const std::shared_ptr<ui::TableView>& table,
                                                ui::IndexPath path, bool hideOnSameRow) {
    const auto cell = std::dynamic_pointer_cast<DocumentAttributeCell>(table->cellForRow(path));
    if (cell && cell->canBecomeCopyResponder()) {
        dismissPopoverAnimated(false);
        cellMakeCopyResponder(*cell, path);
        return;
    }
    if (hideOnSameRow && m_popover && m_popover->indexPath() == path) {
        dismissPopoverAnimated(true);
        table->deselectRow(path, true);
        return;
    }
    showOrMovePopoverWithTableView(table, path);
}

void DocumentAttributeGroupDataSource::handleLongPress(ui::GestureRecognizer& recognizer) {
    // A long press reports several states as it goes on; acting only on the first keeps one press
    // from acting on the row more than once.
    if (recognizer.state() != ui::GestureRecognizer::State::Began)
        return;
    const auto table = tableView();
    if (!table)
        return;
    const auto path = table->indexPathForRowAtPoint(recognizer.locationInView(table.get()));
    // Nothing happens when the press is outside the rows, or on the row that is already the copy
    // responder.
    if (!path || m_copyResponderIndexPath == *path)
        return;
    resignCopyResponderCellAnimated(true);
    // The row is selected by hand, since here a press and not a tap chose it. This comes after the
    // resign, which deselects the previous row.
    table->selectRow(*path, false);
    actOnRow(table, *path, false);
}

void DocumentAttributeGroupDataSource::showOrMovePopoverWithTableView(
    const std::shared_ptr<ui::TableView>& table, ui::IndexPath path) {
    // One popover serves the whole table: while it is open it moves to the new row, and a new one
    // is made only when there is none.
    if (m_popover) {
        m_popover->moveAtIndexPath(path);
        return;
    }
    m_popover = CopyPopover::showInTableView(table, path, shared_from_this());
}

void DocumentAttributeGroupDataSource::dismissPopoverAnimated(bool animated) {
    if (!m_popover)
        return;
    // Moving the pointer out leaves m_popover null before the dismissal starts, so code called
    // back during it finds no popover to dismiss again. The local pointer keeps the object alive
    // until the call returns.
    const auto popover = std::move(m_popover);
    popover->dismissAnimated(animated);
}

void DocumentAttributeGroupDataSource::cellMakeCopyResponder(DocumentAttributeCell& cell,
                                                             ui::IndexPath path) {
    cell.becomeCopyResponder();
    // The path is kept, not the cell, because the table may reuse the cell for another row.
    m_copyResponderIndexPath = path;
}

// Ends the active copy responder, if there is one, and deselects its row. The cell is looked up
// again by path and may be gone from the table, in which case the row is still deselected.
void DocumentAttributeGroupDataSource::resignCopyResponderCellAnimated(bool animated) {
    if (!m_copyResponderIndexPath)
        return;
    const auto path = *m_copyResponderIndexPath;
    // Cleared before the cell is told, so that if the cell reports back through
    // documentAttributeCellDidResignCopyResponder, that method finds no path and returns without
    // deselecting the row a second time.
    m_copyResponderIndexPath.reset();
    if (const auto table = tableView()) {
        if (const auto cell = std::dynamic_pointer_cast<DocumentAttributeCell>(table->cellForRow(path)))
            cell->resignCopyResponder();
        table->deselectRow(path, animated);
    }
}

// Closes both forms of copying, the popover first; neither step does anything when its form is not
// active.
void DocumentAttributeGroupDataSource::resignCopyResponderAnimated(bool animated) {
    dismissPopoverAnimated(animated);
    resignCopyResponderCellAnimated(animated);
}

void DocumentAttributeGroupDataSource::scrollViewDidScroll(ui::ScrollView&) {
    resignCopyResponderAnimated(true);
}

void DocumentAttributeGroupDataSource::popoverDidTap(CopyPopover& popover, ui::TableView&,
                                                     ui::IndexPath indexPath) {
    // The item is looked up again by path at the time of the tap; if it is no longer there nothing
    // is copied, but the popover still closes.
    if (const auto item = itemAtIndexPath(indexPath))
        item->copyToPasteboard();
    popover.dismissCompleted();
    // Only the popover that was tapped is let go, not another that may have taken its place. This
    // stays last, since dropping the pointer may destroy the object that the reference names.
    if (m_popover.get() == &popover)
        m_popover.reset();
}

// Handles a cell that became the copy responder, bringing the popover, the stored path and the
// selection in line with it. Without a table, or for a cell the table does not know, only the
// popover is closed.
void DocumentAttributeGroupDataSource::documentAttributeCellDidBecomeCopyResponder(
    DocumentAttributeCell& cell) {
    dismissPopoverAnimated(false);
    const auto table = tableView();
    if (!table)
        return;
    const auto path = table->indexPathForCell(cell);
    if (!path)
        return;
    m_copyResponderIndexPath = *path;
    table->selectRow(*path, true);
}

// Handles a cell that gave up the role by itself. When resignCopyResponderCellAnimated started it,
// the path is already empty and nothing is left to do.
void DocumentAttributeGroupDataSource::documentAttributeCellDidResignCopyResponder(DocumentAttributeCell&) {
    if (!m_copyResponderIndexPath)
        return;
    const auto path = *m_copyResponderIndexPath;
    m_copyResponderIndexPath.reset();
    if (const auto table = tableView())
        table->deselectRow(path, true);
}

// -- the two configurations

std::shared_ptr<ui::View> DocumentAttributeGroupHeaderView(const std::string& title, double leftPadding) {
    // An untitled group has no band, which goes with the height of 0 that the header height blocks
    // give for it.
    if (title.empty())
        return nullptr;
    auto band = ui::View::create({0, 0, 320, kHeaderHeight});
    band->setBackgroundColor(gfx::Color::rgb(208 / 255.0, 208 / 255.0, 208 / 255.0));
    // 320 is only a starting width. With a padding of 18 the label begins at 18 and is 302 wide,
    // and the mask below makes it grow with the band while the margins stay.
    auto label = ui::Label::create({leftPadding, 0, 320 - leftPadding, kHeaderHeight});
    label->setFont(Theme::fontWithSize(DocumentAttributeCell::metrics().titleFontSize));
    label->setTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(gfx::TextAlignment::Left);
    label->setText(title);
    label->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    band->addSubview(std::move(label));
    return band;
}

// Builds the look with titles in a column beside the values. One column width is worked out for
// all groups and then shared by cells, heights and identifiers, so that the values line up through
// the whole table.
std::shared_ptr<DocumentAttributeGroupDataSource>
HorizontalAttributeGroupDataSource(std::vector<templates::GroupPointer> groups) {
    double widest = 0;
    // This has to run before the groups are moved into the source below, after which the vector no
    // longer holds them. Null and empty groups are passed over, as they give no section.
    for (const auto& group : groups)
        if (group && !group->isEmpty())
            widest = std::max<double>(widest,
                                      group->maxTitleWidthWithBlock(
                                          [](const std::string& title) {
                                              return static_cast<float>(DocumentFieldCell::titleWidth(title));
                                          },
                                          true));
    // A widest title of 90 gives a column of 90, one of 180 gives 135. With no groups the width is
    // 0.
    const double titleWidth = std::min(kMaxTitleWidth, widest);
    auto source = DocumentAttributeGroupDataSource::initWithGroups(std::move(groups));
    // The blocks outlive this function inside the source, so they capture the width by value.
    source->setCellForItem05([titleWidth](templates::DocumentAttributeItem05& item, ui::TableView& table) {
        auto cell = dequeue<DocumentAttributeCellHorizontal05>(
            table, horizontalIdentifier("DocumentAttributeItem05", titleWidth),
            [titleWidth] { return DocumentAttributeCellHorizontal05::create(titleWidth); });
        cell->setTitle1(text(item.title1()));
        cell->setTitle2(text(item.title2()));
        cell->setValue1(text(item.value1()));
        cell->setValue2(text(item.value2()));
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    });
    source->setCellForItem1([titleWidth](templates::DocumentAttributeItem1& item, ui::TableView& table) {
        auto cell = dequeue<DocumentAttributeCellHorizontal1>(
            table, horizontalIdentifier("DocumentAttributeItem1", titleWidth),
            [titleWidth] { return DocumentAttributeCellHorizontal1::create(titleWidth); });
        cell->setTitle1(text(item.title1()));
        cell->setValue1(text(item.value1()));
        // Set for each item, because a reused cell would otherwise keep the setting of the item it
        // showed before. actOnRow asks the cell for it to choose between the copy responder and
        // the popover.
        cell->setCanBecomeCopyResponder(item.canBecomeCopyResponder());
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    });
    source->setCellForItem2([titleWidth](templates::DocumentAttributeItem2& item, ui::TableView& table) {
        auto cell = dequeue<DocumentAttributeCellHorizontal2>(
            table, horizontalIdentifier("DocumentAttributeItem2", titleWidth),
            [titleWidth] { return DocumentAttributeCellHorizontal2::create(titleWidth); });
        cell->setTitle1(text(item.title1()));
        cell->setTitle2(text(item.title2()));
        cell->setValue1(text(item.value1()));
        cell->setValue2(text(item.value2()));
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    });
    // Each title and value is set even when the item lacks it, so that no text of an earlier row
    // remains in a reused cell.
    source->setCellForItem3([titleWidth](templates::DocumentAttributeItem3& item, ui::TableView& table) {
        auto cell = dequeue<DocumentAttributeCellHorizontal3>(
            table, horizontalIdentifier("DocumentAttributeItem3", titleWidth),
            [titleWidth] { return DocumentAttributeCellHorizontal3::create(titleWidth); });
        cell->setTitle1(text(item.title1()));
        cell->setTitle2(text(item.title2()));
        cell->setTitle3(text(item.title3()));
        cell->setValue1(text(item.value1()));
        cell->setValue2(text(item.value2()));
        cell->setValue3(text(item.value3()));
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    });
    // The heights are worked out from the item's texts without a cell, so they must be given the
    // same title width that the cells are made with. The table's current width is read at each
    // call, so a resized table gets new heights when it asks again.
    source->setCellHeightForItem05(
        [titleWidth](templates::DocumentAttributeItem05& item, ui::TableView& table) {
            return DocumentAttributeCellHorizontal05::heightForPairs(text(item.title1()), text(item.value1()),
                                                                     text(item.title2()), text(item.value2()),
                                                                     table.bounds().size.width, titleWidth);
        });
    source->setCellHeightForItem1(
        [titleWidth](templates::DocumentAttributeItem1& item, ui::TableView& table) {
            return DocumentAttributeCellHorizontal1::heightForTitle(text(item.title1()), text(item.value1()),
                                                                    table.bounds().size.width, titleWidth);
        });
    source->setCellHeightForItem2(
        [titleWidth](templates::DocumentAttributeItem2& item, ui::TableView& table) {
            return DocumentAttributeCellHorizontal2::heightForTitles(text(item.title1()), text(item.value1()),
                                                                     text(item.title2()), text(item.value2()),
                                                                     table.bounds().size.width, titleWidth);
        });
    source->setCellHeightForItem3(
        [titleWidth](templates::DocumentAttributeItem3& item, ui::TableView& table) {
            return DocumentAttributeCellHorizontal3::heightForTitles(
                text(item.title1()), text(item.value1()), text(item.title2()), text(item.value2()),
                text(item.title3()), text(item.value3()), table.bounds().size.width, titleWidth);
        });
    // Taken from the horizontal cells' own metrics, so that the header text is indented by their
    // title padding.
    const double padding = DocumentAttributeCell::metrics().titleLeftPadding;
    source->setHeaderForGroup([padding](templates::DocumentAttributeGroup& group, ui::TableView&) {
        return DocumentAttributeGroupHeaderView(group.title(), padding);
    });
    source->setHeaderHeightForGroup([](templates::DocumentAttributeGroup& group, ui::TableView&) {
        return group.title().empty() ? 0.0 : kHeaderHeight;
    });
    return source;
}

// Builds the look with titles above the values. It installs blocks for items of type 05 and 1
// only, and needs no shared title width, so plain names serve as identifiers and a cell can be
// reused at any table width: it decides its arrangement anew in layoutSubviews.
std::shared_ptr<DocumentAttributeGroupDataSource>
VerticalAttributeGroupDataSource(std::vector<templates::GroupPointer> groups) {
    auto source = DocumentAttributeGroupDataSource::initWithGroups(std::move(groups));
    source->setCellForItem05([](templates::DocumentAttributeItem05& item, ui::TableView& table) {
        auto cell = dequeue<DocumentAttributeCellVertical05>(
            table, "DocumentAttributeItem05", [] { return DocumentAttributeCellVertical05::create(); });
        cell->setTitle1(text(item.title1()));
        cell->setTitle2(text(item.title2()));
        cell->setValue1(text(item.value1()));
        cell->setValue2(text(item.value2()));
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    });
    source->setCellForItem1([](templates::DocumentAttributeItem1& item, ui::TableView& table) {
        auto cell = dequeue<DocumentAttributeCellVertical1>(
            table, "DocumentAttributeItem1", [] { return DocumentAttributeCellVertical1::create(); });
        cell->setTitle1(text(item.title1()));
        cell->setValue1(text(item.value1()));
        return std::static_pointer_cast<ui::TableViewCell>(cell);
    });
    // Only the values and the width are passed, as a title does not affect the height here. The
    // cell runs the same fit test on its content view's width, so the row has the right height as
    // long as that width equals the table's.
    source->setCellHeightForItem05([](templates::DocumentAttributeItem05& item, ui::TableView& table) {
        return DocumentAttributeCellVertical05::heightForValues(text(item.value1()), text(item.value2()),
                                                                table.bounds().size.width);
    });
    source->setCellHeightForItem1([](templates::DocumentAttributeItem1& item, ui::TableView& table) {
        return DocumentAttributeCellVertical1::heightForValue1(text(item.value1()),
                                                               table.bounds().size.width);
    });
    // The vertical cells have a padding of their own, and the header takes it over so that its
    // title stands above theirs.
    const double padding = DocumentAttributeCellVertical1::verticalMetrics().titleLeftPadding;
    source->setHeaderForGroup([padding](templates::DocumentAttributeGroup& group, ui::TableView&) {
        return DocumentAttributeGroupHeaderView(group.title(), padding);
    });
    source->setHeaderHeightForGroup([](templates::DocumentAttributeGroup& group, ui::TableView&) {
        return group.title().empty() ? 0.0 : kHeaderHeight;
    });
    return source;
}
