#pragma once

#include "FuzzInput.h"
#include "platform/core/Files.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// A downloaded backup folder made from a fuzz input: "ob" with any bytes (or missing), and "im"
// (or a file of that name, or nothing) with entries of any single-component name and content.
class BackupFolder final {
public:
    // The names of the picture entries written, in input order.
    static std::vector<std::string> write(FuzzInput& input, const core::files::Path& folder) {
        (void)core::files::removeAll(folder);
        if (!core::files::createDirectories(folder))
            std::abort();
        const std::uint8_t shape = input.byte();
        if ((shape & 1) == 0)
            put(folder / "ob", input.piece());
        std::vector<std::string> names;
        if ((shape & 6) == 2) {
            put(folder / "im", input.piece());
            return names;
        }
        if ((shape & 6) == 4)
            return names;
        if (!core::files::createDirectories(folder / "im"))
            std::abort();
        while (!input.atEnd()) {
            const std::string name(input.shortPiece());
            const std::string_view content = input.piece();
            // The file system takes one component: no separator, no NUL, not "." or "..".
            if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
                name.find('\0') != std::string::npos)
                continue;
            if ((input.byte() & 7) == 0)
                (void)core::files::createDirectories(folder / "im" / name);
            else
                put(folder / "im" / name, content);
            names.push_back(name);
        }
        return names;
    }

private:
    static void put(const core::files::Path& path, std::string_view bytes) {
        (void)core::files::writeFileAtomically(path, bytes);
    }
};

} // namespace fuzz
