#pragma once

namespace editing {

// Registers the editors of cards and certificates by type code: the bank cards, the taxpayer-number
// and pension certificates, the three medical insurance policies and the two Ukrainian
// certificates.
void registerCardEditors();

} // namespace editing
