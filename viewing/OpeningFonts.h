#pragma once

#include "platform/core/Files.h"
#include "platform/gfx/Font.h"

#include <memory>
#include <vector>

namespace model {
class DDocument;
}

// The faces and sizes the opens of these documents lay their text out in, the first document's
// first: each kind's drawn pages on this device where its template is installed and up to date,
// then, once, the scans page's (its placeholder) and the text page's (a kind without drawn pages
// opens on it, and any document turns to it). Read from the kinds alone: no value of a document is
// in them.
std::vector<gfx::Font> openingFonts(const std::vector<std::shared_ptr<model::DDocument>>& documents);

// The text page's rows and group titles.
std::vector<gfx::Font> textPageFonts();

// The folders of the installed templates of these documents' kinds on this device, the first
// document's kind first, each once: the pages' pictures the opens read are in them.
std::vector<core::files::Path>
openingPictureFolders(const std::vector<std::shared_ptr<model::DDocument>>& documents);
