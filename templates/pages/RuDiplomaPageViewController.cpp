/*
 * Fills the diploma page from its document, choosing the wording of the award by the kind code.
 * Both entry points pass their idiom's table to one shared routine. Most values go through
 * PageTableFill by name, while the institution's slots are split by hand between town and name.
 */
#include "templates/pages/RuDiplomaPageViewController.h"

#include "foundation/core/StringExtensions.h"
#include "model/documents/DRuDiploma.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuDiplomaPages.h"

namespace templates {

using namespace page_values;

namespace {

// The two kinds worded as a degree; any other code, 0 included, takes the qualification wording.
constexpr long kBachelor = 1;
constexpr long kMaster = 2;

bool isDegree(long kindCode) {
    return kindCode == kBachelor || kindCode == kMaster;
}

} // namespace

std::string RuDiplomaPageViewController::awardLine(long kindCode) {
    return isDegree(kindCode) ? "ПРИСУЖДЕНА СТЕПЕНЬ" : "ПРИСУЖДЕНА КВАЛИФИКАЦИЯ";
}

// A nullopt makes fill skip the "award.degree" slot.
std::optional<std::string> RuDiplomaPageViewController::degreeLine(long kindCode) {
    if (kindCode == kBachelor)
        return "БАКАЛАВРА";
    if (kindCode == kMaster)
        return "МАГИСТРА";
    return std::nullopt;
}

std::string RuDiplomaPageViewController::disciplineTitle(long kindCode) {
    return isDegree(kindCode) ? "по направлению" : "по специальности";
}

void RuDiplomaPageViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_diploma::kPhone);
}

void RuDiplomaPageViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_diploma::kPad);
}

void RuDiplomaPageViewController::fill(const model::DDocument& document, const pages::PageTable& table) {
    const auto& diploma = describe::as<model::DRuDiploma>(document);
    const PageTableFill page(*this, table);
    const auto& person = orEmpty(describe::holder(diploma));
    const auto& degree = orEmpty(diploma.degree());
    // Without a kind the code is 0, which leads to "ПРИСУЖДЕНА КВАЛИФИКАЦИЯ", no degree line and
    // "по специальности".
    const long kind = degree.kind() ? degree.kind()->code() : 0;

    page.text("registrationNumber", diploma.registrationNumber());
    page.text("dates.delivery", gmtDate(orEmpty(diploma.dates()).delivery(), "dd.MM.yyyyг."));

    // With a town, the town takes the first institution slot and the name flows over the rest.
    const auto& institution = orEmpty(diploma.educationalInstitution());
    // The table must hold at least one institution row, since first(1) and subspan(1) are
    // undefined on an empty span. Both idioms have five: with a town, the phone puts it at
    // baseline 56.5 and leaves 73.5 to 125.5 for the name.
    const auto slots = table.slotsOf("institution");
    if (institution.town() && !institution.town()->empty()) {
        setText(institution.town(), slots.first(1));
        setText(institution.name(), slots.subspan(1));
    } else {
        // A missing and an empty town are treated alike, so the name starts in the first slot and
        // no blank line is left above it.
        setText(institution.name(), slots);
    }

    page.text("cumLaude", upper(diploma.cumLaudeAsString()));
    page.text("serialAndNumber", diploma.serialAndNumber());
    page.text("stateCertificationBoardDate", gmtDate(diploma.stateCertificationBoardDate(), "dd MMMM yyyy"));
    page.text("person.lastName", person.lastName());
    page.text("person.firstAndMiddleNameRu", person.firstAndMiddleNameRu());
    page.text("award", awardLine(kind));
    if (const auto line = degreeLine(kind))
        page.text("award.degree", line);
    page.text("degree.qualification", upper(degree.qualification()));
    // value_or folds a missing discipline into an empty one, so the single test below keeps the
    // title from standing above nothing.
    const std::string discipline = degree.discipline().value_or("");
    if (!discipline.empty())
        page.text("degree.disciplineTitle", disciplineTitle(kind));
    page.text("degree.discipline", strings::stringBySurroundingByString(discipline, "\"", true));
}

} // namespace templates
