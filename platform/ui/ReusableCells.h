#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/IndexPath.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ui {

// The cells a scrolling list shows, by index path, and the ones off screen that wait, by reuse
// identifier, to be handed out again. A cell going to the pool leaves its superview and is plain
// again (not highlighted, not selected, plus whatever `resetForPool` undoes); a cell handed out
// again has been prepared for reuse.
template <class Cell> class ReusableCells {
public:
    using Factory = std::function<std::shared_ptr<Cell>()>;
    using Shown = std::map<IndexPath, std::shared_ptr<Cell>>;

    explicit ReusableCells(void (*resetForPool)(Cell&) = nullptr) : m_resetForPool(resetForPool) {}

    void registerCell(const std::string& identifier, Factory factory) {
        m_factories[identifier] = std::move(factory);
    }

    // A pooled cell or a new one; the identifier must be registered.
    std::shared_ptr<Cell> dequeue(const std::string& identifier) {
        auto& pool = m_pool[identifier];
        if (!pool.empty()) {
            auto cell = pool.back();
            pool.pop_back();
            cell->prepareForReuse();
            return cell;
        }
        const auto factory = m_factories.find(identifier);
        if (factory == m_factories.end())
            throw std::logic_error("no cell is registered for \"" + identifier + "\"");
        auto cell = factory->second();
        cell->m_reuseIdentifier = identifier;
        return cell;
    }

    // Into the pool; the caller has already forgotten where it stood.
    void recycle(const std::shared_ptr<Cell>& cell) {
        cell->removeFromSuperview();
        cell->setHighlighted(false);
        cell->setSelected(false);
        if (m_resetForPool)
            m_resetForPool(*cell);
        m_pool[cell->reuseIdentifier()].push_back(cell);
    }

    // Every shown cell goes to the pool.
    void recycleAll() { recycleAllBut({}); }

    // The shown cells whose paths are not wanted go to the pool.
    void recycleAllBut(const std::set<IndexPath>& wanted) {
        const Shown cells = m_shown;
        for (const auto& [path, cell] : cells)
            if (!wanted.contains(path)) {
                m_shown.erase(path);
                recycle(cell);
            }
    }

    // None when the path is not on screen.
    std::shared_ptr<Cell> at(IndexPath path) const {
        const auto found = m_shown.find(path);
        return found == m_shown.end() ? nullptr : found->second;
    }

    std::optional<IndexPath> pathOf(const CollectionViewCell& cell) const {
        for (const auto& [path, shown] : m_shown)
            if (shown.get() == &cell)
                return path;
        return std::nullopt;
    }

    std::vector<std::shared_ptr<Cell>> cells() const {
        std::vector<std::shared_ptr<Cell>> cells;
        for (const auto& [path, cell] : m_shown)
            cells.push_back(cell);
        return cells;
    }

    std::vector<IndexPath> paths() const {
        std::vector<IndexPath> paths;
        for (const auto& [path, cell] : m_shown)
            paths.push_back(path);
        return paths;
    }

    // The shown cells by path, for a list that places and adds them itself.
    Shown& shown() { return m_shown; }
    const Shown& shown() const { return m_shown; }
    // The same cells under new paths (after the items moved).
    void rename(Shown shown) { m_shown = std::move(shown); }

private:
    void (*m_resetForPool)(Cell&) = nullptr;
    std::map<std::string, Factory> m_factories;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> m_pool;
    Shown m_shown;
};

} // namespace ui
