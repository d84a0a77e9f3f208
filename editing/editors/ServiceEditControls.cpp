/*
 * Fills the two service number controls from a service, or with nothing when there is none, and
 * hands edited numbers back through its setters.
 */
#include "editing/editors/ServiceEditControls.h"

void ServiceEditControls::applyChanges(model::DUkDocumentService& value) const {
    number1.writeIfChanged([&](auto v) { value.setNumber1(std::move(v)); });
    number2.writeIfChanged([&](auto v) { value.setNumber2(std::move(v)); });
}

void ServiceEditControls::show(const model::DUkDocumentService* value) {
    number1.fill(value ? value->number1() : std::nullopt);
    number2.fill(value ? value->number2() : std::nullopt);
}
