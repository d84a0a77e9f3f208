// The page tests ask templates for their drawn pages and cards, as the program does once its
// wiring installed them.

#include "templates/pages/DrawnTemplateScreens.h"

namespace {

[[maybe_unused]] const bool kDrawnScreens = [] {
    templates::DrawnTemplateScreens::install();
    return true;
}();

} // namespace
