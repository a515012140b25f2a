// SPDX-License-Identifier: MIT
// AppIcon: the program's window icon, built from every embedded icon size.
#pragma once

#include <QIcon>

QIcon AppIcon();
