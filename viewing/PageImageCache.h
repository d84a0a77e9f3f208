#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

namespace gfx {
class Image;
}

// Decoded pictures by page index, bounded by the bytes of their pixels: adding one past the limit
// forgets the least recently used ones. The newest picture always stays, even alone over the
// limit, so the page in view can be shown. Main thread only.
class PageImageCache final {
public:
    using ImagePointer = std::shared_ptr<const gfx::Image>;

    explicit PageImageCache(std::size_t byteLimit) : m_limit(byteLimit) {}

    // The bytes a decoded picture holds (4 per pixel).
    static std::size_t bytesOf(const gfx::Image& image);

    // Keeps the picture as the most recently used (replacing one of the same index); an empty
    // picture is not kept.
    void insert(int index, ImagePointer image);
    // The picture, now the most recently used; none when it is not kept.
    ImagePointer find(int index);
    // The picture without counting it as used; none when it is not kept.
    ImagePointer peek(int index) const;
    bool contains(int index) const { return m_entries.count(index) != 0; }
    void erase(int index);
    void clear();

    std::size_t size() const { return m_entries.size(); }
    std::size_t bytes() const { return m_bytes; }
    std::size_t byteLimit() const { return m_limit; }
    void setByteLimit(std::size_t limit);

private:
    struct Entry {
        ImagePointer image;
        std::size_t bytes;
        std::list<int>::iterator place;
    };
    void trim();

    std::size_t m_limit;
    std::size_t m_bytes{0};
    // Most recently used first.
    std::list<int> m_order;
    std::unordered_map<int, Entry> m_entries;
};
