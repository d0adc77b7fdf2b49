#pragma once
// Joins the folders at start-up: installs the hooks through which lower folders reach the dialogs,
// the game pad, the network, the role attribute tables, the hero and analytics above them.

namespace bg {

// Safe to call more than once.
void InstallGameHooks();

}  // namespace bg
