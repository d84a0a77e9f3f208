#pragma once

// Installs a document kind's template from the files the package builder draws (tools/packages),
// for the tests that show drawn pages; their programs link dv_packages.

#include "platform/core/Files.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "templates/core/DocumentTemplate.h"
#include "templates/core/DocumentTemplateManager.h"
#include "tools/packages/PackageContents.h"

#include <gtest/gtest.h>
#include <memory>

namespace template_tests {

// A sheet of the picture's size: a light paper tone and a hairline along its edge, so the page's
// bounds show in pictures of it.
inline std::shared_ptr<gfx::Image> blankLike(const gfx::Image& image) {
    auto blank = gfx::Image::create(image.pixelWidth(), image.pixelHeight(), image.scale());
    gfx::Context context(*blank);
    const gfx::Rect bounds(0, 0, blank->width(), blank->height());
    context.fillRect(bounds, gfx::Color::hex(0xF6F3EC));
    context.strokeRectInside(bounds, gfx::Color::hex(0xCFC8BA), 1);
    return blank;
}

// Installs the template of the document type (version 1) into the templates' root of the current
// environment. Its paper pictures are blank sheets of their sizes (the bank card's parts stay
// whole), unless `realArt`.
inline void installTemplate(int typeCode, packages::Idiom idiom, bool realArt = false) {
    const auto documentTemplate = templates::DocumentTemplateManager::templateForDocumentType(typeCode);
    ASSERT_NE(documentTemplate, nullptr) << "type " << typeCode;
    const auto identifier = static_cast<int>(documentTemplate->identifier());
    const auto content = documentTemplate->contentURL();
    for (const auto& file : packages::packageContents(identifier, idiom)) {
        ASSERT_NE(file.image, nullptr) << file.path;
        const bool blank = !realArt && file.grained && identifier != 0;
        const auto png = (blank ? blankLike(*file.image) : file.image)->encodePng();
        ASSERT_TRUE(png.ok()) << file.path;
        const auto path = content / file.path;
        ASSERT_TRUE(core::files::createDirectories(path.parent_path()).ok());
        ASSERT_TRUE(core::files::writeFileAtomically(path, *png).ok()) << path;
    }
    ASSERT_TRUE(documentTemplate->isUpToDate()) << "type " << typeCode;
}

} // namespace template_tests
