#pragma once

namespace editing {

// Registers the editors of the vehicle registration certificate, the vehicle insurance policy and
// the three driving licences (old and new Russian, Ukrainian) by their type codes.
void registerVehicleEditors();

} // namespace editing
