/*
 * Turns a vehicle certificate into three attribute groups: the certificate with the vehicle's
 * sign, the vehicle's passport, and the vehicle's details. Most values sit one or two levels down,
 * because the passport and the engine belong to the vehicle and each level is optional. Two small
 * lambdas read the string values of the vehicle and the engine and give none where the level is
 * absent, so every item is built for every document. The titles come from the strings of the
 * document's language.
 */
#include "templates/core/RuVehicleCertificateTemplate.h"

#include "model/documents/DRuVehicleSertificate.h"
#include "templates/core/DescriptionValues.h"

namespace templates {

using namespace describe;

DocumentTemplate::Groups
RuVehicleCertificateTemplate::textDescriptionAttributeGroups(const model::DDocument& document, bool) const {
    const auto& certificate = as<model::DRuVehicleSertificate>(document);
    const Titles title(documentLanguageStrings());
    const auto& vehicle = certificate.vehicle();
    // The vehicle's own passport, not a person's. The conditional produces a temporary optional
    // here and for the engine below, and binding it to a const reference extends its life to the
    // end of the method.
    const auto& passport = vehicle ? vehicle->passport() : std::nullopt;
    const auto& engine = vehicle ? vehicle->engine() : std::nullopt;
    // Takes a pointer to a DRuVSVehicle getter. It fits only getters whose result shares a type
    // with nullopt; the year and the category need converting by decimal and nameOf first, so
    // those items test vehicle themselves.
    const auto field = [&](auto member) { return vehicle ? (*vehicle.*member)() : std::nullopt; };
    // Does the same one level further down. A vehicle without an engine keeps its other values
    // while the engine's model, number, power and capacity become none; without a vehicle there is
    // no engine either.
    const auto motor = [&](auto member) { return engine ? (*engine.*member)() : std::nullopt; };
    using model::DRuVSEngine;
    using model::DRuVSVehicle;
    // Engine items stand between vehicle items in the third group, so field and motor alternate.
    // The certificate's notes close that group although they belong to the certificate, and so
    // they survive a missing vehicle.
    return {
        DocumentAttributeGroupMake(
            std::nullopt, {DocumentAttributeItem1Make(title("document.attribute.name"), certificate.name()),
                           DocumentAttributeItem1Make(title("document.attribute.serial.and.number.3"),
                                                      certificate.serialAndNumberWithMask()),
                           DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.sign"),
                                                      field(&DRuVSVehicle::sign))}),
        DocumentAttributeGroupMake(
            title("vehiclecertificate.attribute.vehicle.passport"),
            {SerialAndNumberAttributeItem(passport ? passport->serial() : std::nullopt,
                                          passport ? passport->number() : std::nullopt, title.strings())}),
        DocumentAttributeGroupMake(
            title("vehiclecertificate.attribute.vehicle"),
            {DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.vin"),
                                        field(&DRuVSVehicle::vin)),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.makeAndModel"),
                                        field(&DRuVSVehicle::makeAndModel)),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.year"),
                                        vehicle ? decimal(vehicle->year()) : std::nullopt),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.engine.model"),
                                        motor(&DRuVSEngine::model)),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.chassis"),
                                        field(&DRuVSVehicle::chassis)),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.body"),
                                        field(&DRuVSVehicle::body)),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.type"),
                                        field(&DRuVSVehicle::type)),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.category"),
                                        vehicle ? nameOf(vehicle->category()) : std::nullopt),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.engine.number"),
                                        motor(&DRuVSEngine::number)),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.color"),
                                        field(&DRuVSVehicle::color)),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.engine.power"),
                                        motor(&DRuVSEngine::power)),
             DocumentAttributeItem1Make(title("vehiclecertificate.attribute.vehicle.engine.capacity"),
                                        motor(&DRuVSEngine::capacity)),
             DocumentAttributeItem1Make(title("document.attribute.notes.2"), certificate.notes())}),
    };
}

} // namespace templates
