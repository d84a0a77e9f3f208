/*
 * Feeds a collection view from a list of untyped items held here or produced by a block. The three
 * factories fill one shared constructor with a list, a block or neither, and the count and the
 * cells both go through items(). Since a block is asked afresh each time, the count and a later
 * cell request can see different lists.
 */
#include "foundation/ui/ZTCollectionViewArrayDataSource.h"

#include <stdexcept>

ZTCollectionViewArrayDataSource::ZTCollectionViewArrayDataSource(std::optional<Items> items,
                                                                 ItemsBlock itemsBlock,
                                                                 std::string identifier,
                                                                 ConfigureCellBlock configure)
    : m_items(std::move(items)), m_itemsBlock(std::move(itemsBlock)), m_identifier(std::move(identifier)),
      m_configure(std::move(configure)) {
    // Checked on the member because the parameter has already been moved from. cellForItem calls
    // the block without testing it, so an empty one is refused here.
    if (!m_configure)
        throw std::invalid_argument("an array data source needs its configure block");
}

std::shared_ptr<ZTCollectionViewArrayDataSource>
ZTCollectionViewArrayDataSource::initWithCellReuseIdentifier(std::string identifier,
                                                             ConfigureCellBlock configure) {
    // Plain new is used because the constructor is protected and out of reach for
    // std::make_shared.
    return std::shared_ptr<ZTCollectionViewArrayDataSource>(
        new ZTCollectionViewArrayDataSource(std::nullopt, {}, std::move(identifier), std::move(configure)));
}

std::shared_ptr<ZTCollectionViewArrayDataSource>
ZTCollectionViewArrayDataSource::initWithItems(Items items, std::string identifier,
                                               ConfigureCellBlock configure) {
    return std::shared_ptr<ZTCollectionViewArrayDataSource>(new ZTCollectionViewArrayDataSource(
        std::move(items), {}, std::move(identifier), std::move(configure)));
}

std::shared_ptr<ZTCollectionViewArrayDataSource>
ZTCollectionViewArrayDataSource::initWithItemsBlock(ItemsBlock itemsBlock, std::string identifier,
                                                    ConfigureCellBlock configure) {
    return std::shared_ptr<ZTCollectionViewArrayDataSource>(new ZTCollectionViewArrayDataSource(
        std::nullopt, std::move(itemsBlock), std::move(identifier), std::move(configure)));
}

ZTCollectionViewArrayDataSource::Items ZTCollectionViewArrayDataSource::items() const {
    // A fixed list wins even when it is empty, since the optional is then still set. The caller
    // gets a copy.
    if (m_items)
        return *m_items;
    if (m_itemsBlock)
        return m_itemsBlock();
    return {};
}

std::any ZTCollectionViewArrayDataSource::itemAtIndexPath(ui::IndexPath path) const {
    // One copy serves both the range check and the read, so a block that answers differently next
    // time cannot put the index out of range. With 3 items, rows 0 to 2 give an item and row 3 an
    // empty std::any.
    const Items all = items();
    if (path.row() < 0 || path.row() >= static_cast<int>(all.size()))
        return {};
    return all[static_cast<std::size_t>(path.row())];
}

int ZTCollectionViewArrayDataSource::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(items().size());
}

std::shared_ptr<ui::CollectionViewCell> ZTCollectionViewArrayDataSource::cellForItem(ui::CollectionView& view,
                                                                                     ui::IndexPath path) {
    auto cell = view.dequeueReusableCell(m_identifier, path);
    // The item may be an empty std::any if the list shrank after it was counted, so the configure
    // block has to cope with that.
    m_configure(*cell, itemAtIndexPath(path));
    return cell;
}
