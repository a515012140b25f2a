// SPDX-License-Identifier: MIT
// The icon sizes, from the panel's 16 to the launcher's 256. The list itself lives in
// res/CMakeLists.txt, which also installs each size; it reaches the code as SELENAR_ICON_SIZES.
#pragma once

inline constexpr int ICON_SIZES[] = {SELENAR_ICON_SIZES};

// Resource path of one size under the image folder, with %1 for the size.
inline constexpr char ICON_FILE_PATTERN[] = "icons/selenar-%1.png";
