#pragma once

// Picture tests of drawn pages.
//
// A page test draws every page of a template for a sample document at scale 2 and compares each
// with its reference in tests/data/pictures/pages/. The template is installed into a temporary
// data directory with the package's own files, except that its page pictures are blank sheets of
// the real sizes (the bank card's parts are kept whole): references then show the values and the
// page's own form, stay small, and do not move when the art is retouched.
//
// To add a template's pages, copy RuPassportPagePicturesTest.cpp:
//   - write tests/data/documents/samples/<type>-full.json and <type>-empty.json: the stored form
//     of the document ("type" and the kind's keys); "person": {"photo": "portrait"} gives the
//     holder the drawn sample portrait. Fill every value the pages draw, in Cyrillic and Latin,
//     some long enough to flow over their slots and be cut;
//   - call page_tests::expectPagePictures(<type>, "full") and (<type>, "empty") for both idioms
//     (a variant is any sample file name, so "0-red-noexpiry" works the same);
//   - record the references with DV_WRITE_PICTURES=1, open every PNG and look at it before you
//     commit it. References are named pages/<type>-<page>-<idiom>-<variant>.png.
//
// The review target (`cmake --build <dir> --target page_review`) runs the same tests with the
// real art and writes the pictures to <build>/page-review/ instead of comparing them.

#include "support/screens/ScreenHarness.h"
#include "templates/TemplateTestSupport.h"
#include "templates/pages/DocumentPageViewController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {
class Image;
}
namespace model {
class DDocument;
}

namespace page_tests {

using PagePointer = std::shared_ptr<templates::DocumentPageViewController>;

// One idiom's world for a page test: the screen harness of the idiom (its data directory holds the
// templates' root) and the project's fonts.
class PageHarness final {
public:
    // Real art: the package's pictures as the host serves them (the review target).
    explicit PageHarness(UserInterfaceIdiom idiom, bool realArt = false);
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    // Installs the template of the document type (version 1).
    void install(int typeCode) const;
    // The template's pages up to the first it does not have, each loaded, given the document and
    // filled.
    std::vector<PagePointer> filledPages(const std::shared_ptr<model::DDocument>& document) const;

    UserInterfaceIdiom idiom() const { return m_idiom; }
    std::string idiomWord() const { return m_idiom == UserInterfaceIdiom::Pad ? "ipad" : "iphone"; }

private:
    UserInterfaceIdiom m_idiom;
    bool m_realArt{false};
    dvtest::ScreenHarness m_harness;
};

// tests/data/documents/samples/<variant name>.json read as a document ("110-full").
std::shared_ptr<model::DDocument> sample(const std::string& name);
// The page view drawn at scale 2 over white.
std::shared_ptr<gfx::Image> renderPage(const templates::DocumentPageViewController& page);

// Installs the template, fills its pages with the sample "<type>-<variant>" and compares every
// page with pages/<type>-<page>-<idiom>-<variant>.png; under the review target writes them to
// the review folder instead. `expectedPages` guards against a hook that stops early.
void expectPagePictures(int typeCode, const std::string& variant, UserInterfaceIdiom idiom,
                        std::size_t expectedPages);

} // namespace page_tests
