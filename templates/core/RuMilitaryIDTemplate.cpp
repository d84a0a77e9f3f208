/*
 * Describes a military ID as one untitled group: the paper and its holder, then the vus, rank and
 * reserve details, then suitability and commissariat. These details sit in optional parts of the
 * document, so the method first takes hold of each part and then reads it behind a check. An
 * absent part empties its own rows and leaves the others alone.
 */
#include "templates/core/RuMilitaryIDTemplate.h"

#include "model/documents/DRuMilitaryID.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

// The secure flag is ignored. The document is read as a DRuMilitaryID, so the caller must pass
// one.
DocumentTemplate::Groups
RuMilitaryIDTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    const auto& id = as<model::DRuMilitaryID>(document);
    const Titles title(documentLanguageStrings());
    const auto* person = holder(id);
    const auto& dates = id.dates();
    const auto& vus = id.vus();
    const auto& rank = id.rank();
    // The order hangs below the rank, so both can be missing. The conditional makes a temporary
    // optional, which the const reference keeps alive to the end of the method.
    const auto& order = rank ? rank->order() : std::nullopt;
    const auto& reserve = id.reserve();
    // With a rank but no order, the rank and awardedBy rows are filled from the rank, while the
    // order's number and date are std::nullopt. codeWithMask() is wrapped in OptionalString to
    // give the conditional an optional type beside std::nullopt. The suitability goes to nameOf
    // without a check here, unlike the reserve's category and group, which need the reserve first.
    return {DocumentAttributeGroupMake(
        std::nullopt,
        {DocumentAttributeItem1Make(title("document.attribute.name"), id.name()),
         SerialAndNumberAttributeItem(id.serial(), id.number(), title.strings()),
         PersonNameAttributeItem(person, title.strings()),
         DocumentAttributeItem1Make(title("document.attribute.person.birth.date"),
                                    defaultDate(person ? person->birthDate() : std::nullopt)),
         DocumentAttributeItem1Make(title("document.attribute.deliveredBy.4"), id.deliveredBy()),
         DocumentAttributeItem1Make(title("document.attribute.dates.delivery.1"),
                                    defaultDate(dates ? dates->delivery() : std::nullopt)),
         DocumentAttributeItem1Make(title("militaryid.attribute.vus.number"),
                                    vus ? vus->number() : std::nullopt),
         DocumentAttributeItem1Make(title("militaryid.attribute.vus.code"),
                                    vus ? OptionalString(vus->codeWithMask()) : std::nullopt),
         DocumentAttributeItem1Make(title("militaryid.attribute.rank"), rank ? rank->rank() : std::nullopt),
         DocumentAttributeItem1Make(title("militaryid.attribute.rank.awardedBy"),
                                    rank ? rank->awardedBy() : std::nullopt),
         DocumentAttributeItem1Make(title("militaryid.attribute.rank.order.number"),
                                    order ? order->number() : std::nullopt),
         DocumentAttributeItem1Make(title("militaryid.attribute.rank.order.date"),
                                    defaultDate(order ? order->date() : std::nullopt)),
         DocumentAttributeItem1Make(title("militaryid.attribute.reserve.category"),
                                    reserve ? nameOf(reserve->category()) : std::nullopt),
         DocumentAttributeItem1Make(title("militaryid.attribute.reserve.group"),
                                    reserve ? nameOf(reserve->group()) : std::nullopt),
         DocumentAttributeItem1Make(title("militaryid.attribute.reserve.staff"),
                                    reserve ? reserve->staff() : std::nullopt),
         DocumentAttributeItem1Make(title("militaryid.attribute.suitability"), nameOf(id.suitability())),
         DocumentAttributeItem1Make(title("militaryid.attribute.commissariat"), id.commissariat())})};
}

} // namespace templates
