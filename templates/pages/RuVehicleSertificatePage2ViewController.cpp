/*
 * Writes page 2 of the registration certificate from the same document type as page 1, but with
 * the page 2 tables. The phone and tablet entry points only choose the table; the shared routine
 * unwraps the vehicle first, then its engine and passport, and writes everything except the notes
 * in capitals.
 */
#include "templates/pages/RuVehicleSertificatePage2ViewController.h"

#include "model/documents/DRuVehicleSertificate.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuVehicleCertificatePages.h"

namespace templates {

using namespace page_values;

void RuVehicleSertificatePage2ViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_vehicle_certificate::kPage2Phone);
}

void RuVehicleSertificatePage2ViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_vehicle_certificate::kPage2Pad);
}

void RuVehicleSertificatePage2ViewController::fill(const model::DDocument& document,
                                                   const pages::PageTable& table) {
    const auto& certificate = describe::as<model::DRuVehicleSertificate>(document);
    const PageTableFill page(*this, table);
    const auto& vehicle = orEmpty(certificate.vehicle());
    const auto& engine = orEmpty(vehicle.engine());
    // The engine and the passport are both read from the unwrapped vehicle, so a certificate
    // without a vehicle still gets through the text calls below with empty parts.
    const auto& passport = orEmpty(vehicle.passport());
    page.text("vehicle.type", upper(vehicle.type()));
    // The category is not plain text like its neighbours; nameOf turns it into its name before the
    // capitals are applied.
    page.text("vehicle.category", upper(describe::nameOf(vehicle.category())));
    page.text("vehicle.engine.number", upper(engine.number()));
    page.text("vehicle.color", upper(vehicle.color()));
    page.text("vehicle.engine.power", upper(engine.power()));
    page.text("vehicle.engine.capacity", upper(engine.capacity()));
    page.text("vehicle.passport.serial", upper(passport.serial()));
    page.text("vehicle.passport.number", upper(passport.number()));
    // Notes keep their case.
    page.text("notes", oneLine(certificate.notes()));
    page.text("serialAndNumberWithMask", upper(certificate.serialAndNumberWithMask()));
}

} // namespace templates
