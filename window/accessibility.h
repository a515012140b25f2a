// SPDX-License-Identifier: MIT
// How the gadget's own controls present themselves to assistive technology.
#pragma once

// Makes the link labels buttons, the Moon picture an image and the date
// picker a spin box that reads its day for screen readers. Safe to call more than once.
void InstallAccessibility();
