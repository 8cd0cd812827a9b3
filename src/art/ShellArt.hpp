#pragma once

// The art of the shell's own clips: the loading screen and the cloud-save badge.
namespace vz::art {

// Registers "loadingScreen", a title card with the game's name and the status line
// `loadingStatus` over a dark background wider and taller than any visible area, a scan bar
// sweeping under the status; and "cloudSaveIndicator", a small cloud badge with its origin at its
// top left and the labels "uploading" (an arrow rising), "success" (a green check, then it fades)
// and "fail" (a red cross that stays). The badge's outline is the same on every frame, so that it
// can be placed against an edge on any frame.
void registerShellArt();

} // namespace vz::art
