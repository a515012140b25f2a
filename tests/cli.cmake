# SPDX-License-Identifier: MIT
# The built program and the files it installs, checked from outside as a user, a desktop and a
# package manager see them.
find_package(Qt6 REQUIRED COMPONENTS Core)

add_library(process_runner STATIC process_runner.cpp process_runner.h)
target_include_directories(process_runner PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(process_runner PUBLIC Qt6::Core)

selenar_test(command_line_test SOURCES command_line_test.cpp LIBS lunar process_runner)
target_compile_definitions(command_line_test PRIVATE SELENAR_PROGRAM="$<TARGET_FILE:selenar>")
add_dependencies(command_line_test selenar)
