#pragma once

namespace lindrel {

// The windows are laid out, to the pixel, for small faces: Liberation Sans (the widths of Arial)
// for their texts, and PT Sans Narrow for the file names, which stand eight in a row. Where a
// face is missing, Qt draws in its place the nearest face the desktop has by these rules rather
// than the desktop's default face, which is wider than the layout. The point sizes stay.
void setUpWindowFonts();

} // namespace lindrel
