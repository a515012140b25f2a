// SPDX-License-Identifier: MIT
// How the gadget's own controls present themselves to assistive technology.
#pragma once

// Makes the link labels buttons and the Moon picture an image for screen
// readers. Safe to call more than once.
void InstallAccessibility();
