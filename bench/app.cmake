# SPDX-License-Identifier: MIT
# The bare dialog is the floor of both start benchmarks.
add_library(bare_dialog STATIC bare_dialog.cpp bare_dialog.h)
set_target_properties(bare_dialog PROPERTIES AUTOMOC ON)
target_include_directories(bare_dialog PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(bare_dialog PUBLIC Qt6::Widgets controls)

selenar_bench(app_bench SOURCES app_bench.cpp LIBS selenar_dlg bare_dialog process_measure)

# The floor program of the whole-process start: the bare dialog alone, leaving after its first frame.
add_executable(selenar_bare_dialog bare_dialog_main.cpp)
target_link_libraries(selenar_bare_dialog PRIVATE bare_dialog)

selenar_bench(start_bench SOURCES start_bench.cpp)
target_compile_definitions(start_bench PRIVATE
  SELENAR_PROGRAM="$<TARGET_FILE:selenar>"
  SELENAR_FLOOR_PROGRAM="$<TARGET_FILE:selenar_bare_dialog>")
add_dependencies(start_bench selenar selenar_bare_dialog)

# Whole programs measured from outside: time, peak memory, instructions.
add_library(process_measure STATIC process_measure.cpp process_measure.h)
target_include_directories(process_measure PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(process_measure PUBLIC benchmark::benchmark)
target_link_libraries(start_bench PRIVATE process_measure)

# The floor program of the command line: Qt Core alone, one QCoreApplication, one line printed.
find_package(Qt6 REQUIRED COMPONENTS Core)
add_executable(selenar_core_floor core_floor_main.cpp)
target_link_libraries(selenar_core_floor PRIVATE Qt6::Core)

selenar_bench(command_line_bench SOURCES command_line_bench.cpp LIBS process_measure)
target_compile_definitions(command_line_bench PRIVATE
  SELENAR_PROGRAM="$<TARGET_FILE:selenar>"
  SELENAR_CORE_FLOOR_PROGRAM="$<TARGET_FILE:selenar_core_floor>")
add_dependencies(command_line_bench selenar selenar_core_floor)
