// A string table file of any content: an error or a table, and a table answers every key it lists.

#include "platform/core/StringTable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto table = core::StringTable::parse(text);
    if (!table)
        return 0;
    const auto keys = table->keys();
    if (keys.size() != table->size())
        std::abort();
    for (const auto& key : keys)
        if (!table->find(key) || table->textForKey(key) != *table->find(key))
            std::abort();
    (void)table->textForKey(text);
    return 0;
}
