#pragma once

namespace vz::art {

// The three account forms (loginScreen, createAccountScreen, modifyAccountScreen): a backdrop,
// captioned input fields and wide buttons for the code to caption and wire.
void registerAccountArt();

} // namespace vz::art
