# SPDX-License-Identifier: MIT
find_package(Qt6 REQUIRED COMPONENTS Widgets)

selenar_bench(picture_bench SOURCES picture_bench.cpp LIBS picture Qt6::Widgets)
