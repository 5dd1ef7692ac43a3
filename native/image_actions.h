#pragma once

namespace tinterra::native {

// Adds the desktop's image actions to the platform channel's methods:
// - "saveImage" writes the PNG into the pictures folder's "Tinterra" folder under the given
//   "filename" (never replacing a file) and answers "pictures" once it is complete on disk;
// - "shareImage" puts the image on the clipboard, to paste into a message or a document, and
//   answers "clipboard";
// - "printImage" opens the print dialog named after the "title" and prints the page to fit, or,
//   when "sheets" lists several PNGs, each of them on a sheet of its own, in order.
// A native failure reaches the game as a platform error.
void addImageActions();

}  // namespace tinterra::native
