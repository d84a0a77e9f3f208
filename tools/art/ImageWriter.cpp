/*
 * Renders the chosen catalogue entries to PNG bytes and puts the changed ones on disk. The order
 * of the stages matters: validate the catalogue, resolve the names, probe the directory, encode
 * every picture in memory, and only then write. An error in an earlier stage returns before a
 * picture file is touched.
 */
#include "tools/art/ImageWriter.h"

#include "platform/gfx/Image.h"
#include "tools/art/Rendering.h"

namespace art {

namespace {

core::Error failure(std::string message) {
    return core::Error("dorvella-art", 1, std::move(message));
}

} // namespace

core::Result<std::vector<std::string>> ImageWriter::write(const std::vector<std::string>& fileStems) const {
    if (auto status = validate(m_entries); !status)
        return status.error();

    // Points into m_entries, whose storage must outlive the call. A stem given twice is chosen and
    // drawn twice.
    std::vector<const Entry*> chosen;
    if (fileStems.empty()) {
        for (const auto& entry : m_entries)
            chosen.push_back(&entry);
    } else {
        for (const auto& stem : fileStems) {
            const Entry* entry = findEntry(m_entries, stem);
            if (!entry)
                return failure("no image is named \"" + stem + "\"");
            chosen.push_back(entry);
        }
    }

    if (!core::files::isDirectory(m_directory))
        return failure(m_directory.string() + " is not a directory");
    // Writing an empty probe shows that the directory accepts files, which isDirectory alone does
    // not tell. A failed removal of the probe is ignored.
    if (auto status = core::files::writeFileAtomically(m_directory / ".dorvella-art-probe", ""); !status)
        return failure("cannot write into " + m_directory.string() + ": " + status.error().describe());
    (void)core::files::removeAll(m_directory / ".dorvella-art-probe");

    struct Encoded {
        std::string name;
        core::Bytes png;
    };
    std::vector<Encoded> files;
    for (const Entry* entry : chosen)
        for (double scale : kScales) {
            auto png = render(*entry, scale)->encodePng();
            if (!png)
                return png.error();
            files.push_back({fileName(*entry, scale), std::move(*png)});
        }

    std::vector<std::string> written;
    // Files written before a failure stay in place, and the caller then gets the error instead of
    // their names.
    for (const auto& file : files) {
        const auto existing = gfx::Image::readFile(m_directory / file.name);
        if (existing && *existing == file.png)
            continue; // unchanged: leave the file and its time alone
        if (auto status = core::files::writeFileAtomically(m_directory / file.name, file.png); !status)
            return failure("cannot write " + (m_directory / file.name).string() + ": " +
                           status.error().describe());
        written.push_back(file.name);
    }
    return written;
}

} // namespace art
