# SPDX-License-Identifier: MIT
# The bare dialog is the floor of both start benchmarks.
add_library(bare_dialog STATIC bare_dialog.cpp bare_dialog.h)
set_target_properties(bare_dialog PROPERTIES AUTOMOC ON)
target_include_directories(bare_dialog PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(bare_dialog PUBLIC Qt6::Widgets controls)

selenar_bench(app_bench SOURCES app_bench.cpp LIBS selenar_dlg bare_dialog)

# The floor program of the whole-process start: the bare dialog alone, leaving after its first frame.
add_executable(selenar_bare_dialog bare_dialog_main.cpp)
target_link_libraries(selenar_bare_dialog PRIVATE bare_dialog)

selenar_bench(start_bench SOURCES start_bench.cpp)
target_compile_definitions(start_bench PRIVATE
  SELENAR_PROGRAM="$<TARGET_FILE:selenar>"
  SELENAR_FLOOR_PROGRAM="$<TARGET_FILE:selenar_bare_dialog>")
add_dependencies(start_bench selenar selenar_bare_dialog)
