#pragma once

#include "platform/ui/CollectionView.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A collection view data source over an array of items: a fixed one, or one asked from a block on
// every query; one cell kind, filled by the configure block. Any section reads the same items.
class ZTCollectionViewArrayDataSource : public ui::CollectionViewDataSource {
public:
    using Items = std::vector<std::any>;
    using ItemsBlock = std::function<Items()>;
    using ConfigureCellBlock = std::function<void(ui::CollectionViewCell& cell, const std::any& item)>;

    static std::shared_ptr<ZTCollectionViewArrayDataSource>
    initWithCellReuseIdentifier(std::string identifier, ConfigureCellBlock configure);
    static std::shared_ptr<ZTCollectionViewArrayDataSource> initWithItems(Items items, std::string identifier,
                                                                          ConfigureCellBlock configure);
    static std::shared_ptr<ZTCollectionViewArrayDataSource>
    initWithItemsBlock(ItemsBlock itemsBlock, std::string identifier, ConfigureCellBlock configure);

    // The fixed items, else what the block answers now, else none.
    Items items() const;
    // The item at the path's row (the section is not looked at); empty past the end.
    std::any itemAtIndexPath(ui::IndexPath path) const;

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override;

protected:
    ZTCollectionViewArrayDataSource(std::optional<Items> items, ItemsBlock itemsBlock, std::string identifier,
                                    ConfigureCellBlock configure);

private:
    std::optional<Items> m_items;
    ItemsBlock m_itemsBlock;
    std::string m_identifier;
    ConfigureCellBlock m_configure;
};
