#pragma once

#include "foundation/core/ImageHelpers.h"

#include <memory>

namespace templates {

class DocumentPageViewController;
class DocumentTemplate;
class DocumentThumbnail;

// The drawn pages and the cards of each document type, over its template's installed files.
namespace template_pages {

// The type's drawn page of that number (1 to 3); none where the type has no such page.
std::shared_ptr<DocumentPageViewController> page(const DocumentTemplate& documentTemplate, int number);

// The type's own card (bank cards in their colour, diplomas by honours); none where the type
// shows the common one.
std::shared_ptr<DocumentThumbnail> ownThumbnail(const DocumentTemplate& documentTemplate,
                                                const std::shared_ptr<ImageCache>& cache);

} // namespace template_pages

} // namespace templates
