#pragma once

namespace tinterra {

// Makes every PaletteBar an accessible group with one button per unfinished chip (named
// "Colour n", selected while its colour is, pressing selects it). Safe to call more than once.
void installPaletteBarAccessibility();

}  // namespace tinterra
