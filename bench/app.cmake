# SPDX-License-Identifier: MIT
selenar_bench(app_bench SOURCES app_bench.cpp LIBS selenar_dlg)
