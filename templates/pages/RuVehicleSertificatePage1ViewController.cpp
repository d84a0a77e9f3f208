/*
 * Writes the vehicle side of the registration certificate, page 1, using the phone or tablet table
 * chosen by the entry point. Text values are put in capitals on the way to their slots, whatever
 * their case in the document.
 */
#include "templates/pages/RuVehicleSertificatePage1ViewController.h"

#include "model/documents/DRuVehicleSertificate.h"
#include "templates/core/DescriptionValues.h"
#include "templates/core/PageValues.h"
#include "templates/pages/PageTableFill.h"
#include "templates/pages/RuVehicleCertificatePages.h"

namespace templates {

using namespace page_values;

void RuVehicleSertificatePage1ViewController::fillWithDocumentIphone(const model::DDocument& document) {
    fill(document, pages::ru_vehicle_certificate::kPage1Phone);
}

void RuVehicleSertificatePage1ViewController::fillWithDocumentIpad(const model::DDocument& document) {
    fill(document, pages::ru_vehicle_certificate::kPage1Pad);
}

void RuVehicleSertificatePage1ViewController::fill(const model::DDocument& document,
                                                   const pages::PageTable& table) {
    const auto& certificate = describe::as<model::DRuVehicleSertificate>(document);
    const PageTableFill page(*this, table);
    const auto& vehicle = orEmpty(certificate.vehicle());
    page.text("vehicle.sign", upper(vehicle.sign()));
    page.text("vehicle.vin", upper(vehicle.vin()));
    page.text("vehicle.makeAndModel", upper(vehicle.makeAndModel()));
    // The year is converted to decimal text, so it needs no capitals.
    page.text("vehicle.year", describe::decimal(vehicle.year()));
    // The engine is a part of its own inside the vehicle and can be absent even when the vehicle
    // is there, hence the second orEmpty.
    page.text("vehicle.engine.model", upper(orEmpty(vehicle.engine()).model()));
    page.text("vehicle.chassis", upper(vehicle.chassis()));
    page.text("vehicle.body", upper(vehicle.body()));
    page.text("serialAndNumberWithMask", upper(certificate.serialAndNumberWithMask()));
}

} // namespace templates
