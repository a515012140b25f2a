# SPDX-License-Identifier: MIT
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

add_library(gui_test_main STATIC gui_main.cpp url_catcher.cpp url_catcher.h)
set_target_properties(gui_test_main PROPERTIES AUTOMOC ON)
target_include_directories(gui_test_main PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(gui_test_main PUBLIC GTest::gtest Qt6::Widgets)

# A GoogleTest program that drives real widgets, on the offscreen platform and on xcb.
function(selenar_gui_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  selenar_test(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} gui_test_main Qt6::Test GUI XCB NO_GTEST_MAIN)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

selenar_test(dialog_units_test SOURCES dialog_units_test.cpp LIBS controls)
selenar_gui_test(link_label_test SOURCES link_label_test.cpp LIBS controls)
selenar_gui_test(link_click_test SOURCES link_click_test.cpp LIBS controls)
selenar_gui_test(styled_font_test SOURCES styled_font_test.cpp LIBS controls)
# The drawing once more on a fine screen, where a label's ways of drawing its text part.
add_test(NAME link_label_test_fine COMMAND link_label_test --gtest_filter=LinkLabelDrawing.*)
set_tests_properties(link_label_test_fine PROPERTIES TIMEOUT 600
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
selenar_gui_test(about_box_test SOURCES about_box_test.cpp LIBS controls)
selenar_gui_test(application_font_scope_test SOURCES application_font_scope_test.cpp LIBS controls)
# The addresses are checked against the site the build was configured with.
target_compile_definitions(about_box_test PRIVATE SELENAR_WEB_SITE="${SELENAR_WEB_SITE}")
foreach(name moon_picture_test moon_shape_test moon_fine_test sky_disc_test)
  selenar_gui_test(${name} SOURCES ${name}.cpp moon_picture_fixture.h LIBS picture selenar_res)
endforeach()
# The rendered pictures land next to the program, for a person to look at.
target_compile_definitions(moon_picture_test PRIVATE SELENAR_PICTURE_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
target_compile_definitions(sky_disc_test PRIVATE SELENAR_PICTURE_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
# The panel icon's pictures at every size and ratio.
selenar_gui_test(panel_icon_test SOURCES panel_icon_test.cpp LIBS panel)
