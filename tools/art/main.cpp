// dorvella-art: draws the named images of the application into resources/images.
//
//   dorvella-art [--output DIR] [--contact-sheet FILE] [--sheet-only] [--magnify N] [--check] [NAME...]
//
// Without names every image is drawn; a name is a file stem ("zdPopup", "zdPopup~ipad").

#include "platform/core/Files.h"
#include "tools/art/Catalogue.h"
#include "tools/art/ContactSheet.h"
#include "tools/art/ImageCheck.h"
#include "tools/art/ImageWriter.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The defaults write to the source tree's own resources/images whatever the working directory, as
// DV_SOURCE_DIR is joined to the literal at compile time. An empty contactSheet means that no
// sheet was asked for.
struct Options {
    core::files::Path output = DV_SOURCE_DIR "/resources/images";
    std::string contactSheet;
    bool sheetOnly{false};
    int magnification{1};
    bool check{false};
    std::vector<std::string> names;
};

// Returns the exit code 2 so that a caller can end with "return usage(...)"; work that was
// understood but failed ends with 1 instead.
int usage(const std::string& problem) {
    std::cerr << "dorvella-art: " << problem << "\n"
              << "usage: dorvella-art [--output DIR] [--contact-sheet FILE] [--sheet-only] [--magnify N] "
                 "[--check] [NAME...]\n";
    return 2;
}

// Returns the exit code for main. The catalogue stays in a local until the sheet is drawn, because
// the entries looked up in it are held as pointers.
int writeSheet(const Options& options) {
    const auto entries = art::catalogue();
    std::vector<const art::Entry*> only;
    for (const auto& name : options.names) {
        const art::Entry* entry = art::findEntry(entries, name);
        if (!entry)
            return usage("no image is named \"" + name + "\"");
        only.push_back(entry);
    }
    const auto sheet = art::ContactSheet(entries).draw(only, options.magnification);
    const auto png = sheet->encodePng();
    if (!png) {
        std::cerr << "dorvella-art: " << png.error().describe() << "\n";
        return 1;
    }
    const core::files::Path path(options.contactSheet);
    // A bare name such as "sheet.png" has no parent to create. A failure to create one is dropped
    // here, since the write below then fails and reports it.
    if (path.has_parent_path())
        (void)core::files::createDirectories(path.parent_path());
    if (auto status = core::files::writeFileAtomically(path, *png); !status) {
        std::cerr << "dorvella-art: cannot write " << path.string() << ": " << status.error().describe()
                  << "\n";
        return 1;
    }
    std::cout << "contact sheet: " << path.string() << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--output" || argument == "--contact-sheet") {
            if (i + 1 >= argc)
                return usage(argument + " needs a value");
            ++i;
            if (argument == "--output")
                options.output = argv[i];
            else
                options.contactSheet = argv[i];
        } else if (argument == "--magnify") {
            // The count is tested first, so atoi is not handed the null that ends argv. Text
            // without a leading number reads as 0 and is refused along with it.
            if (i + 1 >= argc || std::atoi(argv[i + 1]) < 1 || std::atoi(argv[i + 1]) > 8)
                return usage("--magnify needs a factor from 1 to 8");
            options.magnification = std::atoi(argv[++i]);
        } else if (argument == "--sheet-only") {
            options.sheetOnly = true;
        } else if (argument == "--check") {
            options.check = true;
        } else if (argument.starts_with("--")) {
            // Has to follow the known options, which start with "--" too. An argument with a
            // single dash falls through to the names.
            return usage("unknown option " + argument);
        } else {
            options.names.push_back(argument);
        }
    }
    // Tested after the loop so that the two options may come in either order.
    if (options.sheetOnly && options.contactSheet.empty())
        return usage("--sheet-only needs --contact-sheet");

    // Returns before anything is drawn: with --check, neither the images nor a contact sheet are
    // written, and the names given do not narrow the check.
    if (options.check) {
        const auto problems = art::ImageCheck(art::catalogue(), options.output).problems();
        for (const auto& problem : problems)
            std::cerr << problem << "\n";
        return problems.empty() ? 0 : 1;
    }

    if (!options.sheetOnly) {
        const auto written = art::ImageWriter(art::catalogue(), options.output).write(options.names);
        if (!written) {
            std::cerr << "dorvella-art: " << written.error().message << " (nothing was written)\n";
            return 1;
        }
        std::cout << written->size() << " files changed in " << options.output.string() << "\n";
    }
    // Reached only when the images were written or skipped by --sheet-only, so the sheet's own
    // result decides the exit code.
    return options.contactSheet.empty() ? 0 : writeSheet(options);
}
