/*
 * Redraws the catalogue in memory and turns disagreements with the directory into lines of text.
 * One pass goes from the catalogue to the files and records the names it expects. A second pass
 * lists the directory and uses those names to find PNG files that no entry draws.
 */
#include "tools/art/ImageCheck.h"

#include "tools/art/Rendering.h"

#include <set>

namespace art {

std::vector<std::string> ImageCheck::problems() const {
    std::vector<std::string> problems;
    if (auto status = validate(m_entries); !status)
        problems.push_back("the catalogue is unusable: " + status.error().message);

    std::set<std::string> drawn;
    for (const auto& entry : m_entries)
        for (double scale : kScales) {
            const std::string name = fileName(entry, scale);
            // Recorded before the checks below can skip ahead, so a file that does not load is
            // reported once and not again as unknown to the catalogue.
            drawn.insert(name);
            const auto path = m_directory / name;
            if (!core::files::isFile(path)) {
                problems.push_back(name + " is missing");
                continue;
            }
            const auto committed = gfx::Image::load(path, scale);
            if (!committed) {
                problems.push_back(name + " does not load: " + committed.error().describe());
                continue;
            }
            const auto fresh = render(entry, scale);
            const int difference = pictureDifference(**committed, *fresh);
            // A negative result means the pixel sizes differ, so it is tested before the
            // tolerance. A difference of 8 still passes; 9 is stale.
            if (difference < 0)
                problems.push_back(name + " is " + std::to_string((*committed)->pixelWidth()) + " x " +
                                   std::to_string((*committed)->pixelHeight()) +
                                   " pixels, the catalogue draws " + std::to_string(fresh->pixelWidth()) +
                                   " x " + std::to_string(fresh->pixelHeight()));
            else if (difference > kPictureTolerance)
                problems.push_back(name + " is stale (differs by " + std::to_string(difference) +
                                   " of 255 from what the catalogue draws)");
        }

    if (const auto names = core::files::listNames(m_directory)) {
        for (const auto& name : *names)
            if (name.ends_with(".png") && !drawn.contains(name))
                problems.push_back(name + " is not in the catalogue");
    } else {
        problems.push_back("cannot list " + m_directory.string() + ": " + names.error().describe());
    }

    // Added only when there are faults already, so an empty list still means up to date. A list
    // with faults is one line longer than their number.
    if (!problems.empty())
        problems.push_back("run `make art` to redraw " + m_directory.string());
    return problems;
}

} // namespace art
