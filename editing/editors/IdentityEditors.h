#pragma once

namespace editing {

// Registers the editors of the identity documents by type code: the Russian and Ukrainian
// internal passports, the foreign passport, the marriage and birth certificates, the diploma and
// the military ID.
void registerIdentityEditors();

} // namespace editing
