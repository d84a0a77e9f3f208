#pragma once

#include "templates/pages/DocumentPageViewController.h"
#include "templates/pages/PageTable.h"

#include <memory>
#include <optional>
#include <string>

namespace model {
class DRuDiploma;
}

namespace templates {

// The page of the Russian higher-education diploma: registration number and date, the
// institution, the honours line, serial and number, the board's date, the holder, and the award
// lines, whose wording follows the diploma's kind (specialist, bachelor, master).
class RuDiplomaPageViewController : public DocumentPageViewController {
public:
    static std::shared_ptr<RuDiplomaPageViewController> create(ImagePointer pageImage) {
        return ui::make<RuDiplomaPageViewController>(std::move(pageImage));
    }

    void fillWithDocumentIphone(const model::DDocument& document) override;
    void fillWithDocumentIpad(const model::DDocument& document) override;

    // The award lines of a kind code (a missing kind counts as the specialist's, code 0): the
    // first line, the degree's line (none for a specialist) and the title above the discipline.
    static std::string awardLine(long kindCode);
    static std::optional<std::string> degreeLine(long kindCode);
    static std::string disciplineTitle(long kindCode);

protected:
    using DocumentPageViewController::DocumentPageViewController;

private:
    void fill(const model::DDocument& document, const pages::PageTable& table);
};

} // namespace templates
