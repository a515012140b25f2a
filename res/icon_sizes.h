// SPDX-License-Identifier: MIT
// The icon sizes, from the panel's 16 to the launcher's 256. The list itself lives in
// res/CMakeLists.txt, which also installs each size; it reaches the code as SELENAR_ICON_SIZES.
#pragma once

inline constexpr int ICON_SIZES[] = {SELENAR_ICON_SIZES};

// File names under the image folder, with %1 for the size: the PNG the icon theme installs, and
// the same pixels raw (premultiplied 32-bit ARGB rows) as the program embeds them.
inline constexpr char ICON_FILE_PATTERN[] = "icons/selenar-%1.png";
inline constexpr char ICON_PIXELS_PATTERN[] = "icons/selenar-%1.argb32";
inline constexpr int ICON_BYTES_PER_PIXEL = 4;
