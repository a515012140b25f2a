# SPDX-License-Identifier: MIT
# The main window, driven as a user would: each program starts real windows
# with a settings folder of its own.
find_package(Qt6 REQUIRED COMPONENTS DBus)
add_library(main_window_fixture STATIC main_window_fixture.cpp main_window_fixture.h)
set_target_properties(main_window_fixture PROPERTIES AUTOMOC ON)
target_link_libraries(main_window_fixture PUBLIC selenar_dlg GTest::gtest Qt6::Test)

selenar_gui_test(main_window_test SOURCES main_window_test.cpp LIBS main_window_fixture)
selenar_gui_test(main_window_closing_test SOURCES main_window_closing_test.cpp LIBS main_window_fixture)
# The panel icon's process: its menu, tooltip and icon, and the window it opens and closes.
selenar_gui_test(panel_window_test SOURCES panel_window_test.cpp LIBS panel main_window_fixture)
selenar_gui_test(sky_view_test SOURCES sky_view_test.cpp LIBS main_window_fixture)
selenar_gui_test(main_menu_test SOURCES main_menu_test.cpp LIBS main_window_fixture)
selenar_gui_test(date_navigation_test SOURCES date_navigation_test.cpp LIBS main_window_fixture)
target_compile_definitions(main_menu_test PRIVATE SELENAR_WEB_SITE="${SELENAR_WEB_SITE}")
selenar_gui_test(midnight_test SOURCES midnight_test.cpp LIBS main_window_fixture)
selenar_gui_test(keys_and_wheel_test SOURCES keys_and_wheel_test.cpp LIBS main_window_fixture)
selenar_gui_test(accessibility_test SOURCES accessibility_test.cpp LIBS main_window_fixture)
selenar_gui_test(phase_tip_test SOURCES phase_tip_test.cpp LIBS main_window_fixture)
# A program of its own: the fonts a process has laid out in stay loaded for its other tests.
selenar_gui_test(window_fonts_test SOURCES window_fonts_test.cpp LIBS main_window_fixture)
# Reads back what the window tells an X11 window manager.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(main_window_test PRIVATE PkgConfig::XCB)

# The start's choice of display platform: plain logic, no display needed.
selenar_test(display_platform_test SOURCES display_platform_test.cpp LIBS selenar_dlg)

# The program itself, run as the start benchmark runs it.
selenar_test(first_frame_exit_test SOURCES first_frame_exit_test.cpp LIBS Qt6::Core GUI XCB)
target_compile_definitions(first_frame_exit_test PRIVATE SELENAR_PROGRAM="$<TARGET_FILE:selenar>")
add_dependencies(first_frame_exit_test selenar)
selenar_gui_test(window_place_test SOURCES window_place_test.cpp LIBS main_window_fixture)
selenar_gui_test(view_marker_test SOURCES view_marker_test.cpp LIBS main_window_fixture)
# The shown day needs Qt Core alone, no display.
selenar_test(shown_day_test SOURCES shown_day_test.cpp LIBS selenar_dlg)
selenar_gui_test(date_picker_test SOURCES date_picker_test.cpp LIBS selenar_dlg)
# The Place dialog alone, without a window around it.
selenar_gui_test(place_dialog_test SOURCES place_dialog_test.cpp LIBS selenar_dlg)
selenar_gui_test(session_end_test SOURCES session_end_test.cpp LIBS main_window_fixture)
# Also runs the program itself and tells it to stop.
target_compile_definitions(session_end_test PRIVATE SELENAR_PROGRAM="$<TARGET_FILE:selenar>")
add_dependencies(session_end_test selenar)

# Qt's messages held back at start, logged from many threads at once.
selenar_test(platform_start_threads_test SOURCES platform_start_threads_test.cpp LIBS selenar_dlg)

# The picker's Text interface and its text-changed events.
selenar_gui_test(picker_text_test SOURCES picker_text_test.cpp LIBS main_window_fixture Qt6::DBus)
# Once more on xcb with an accessibility bus, where Qt's bridge hands out the events.
add_test(NAME picker_text_test_atspi
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-with-atspi ${SELENAR_RUN_ON_XVFB} $<TARGET_FILE:picker_text_test>)
set_tests_properties(picker_text_test_atspi PROPERTIES TIMEOUT 600 LABELS xcb)

# A time zone set while the window runs.
selenar_gui_test(time_zone_change_test SOURCES time_zone_change_test.cpp LIBS main_window_fixture panel)

# A failed save tells the desktop, through a notification service of the test's own.
selenar_test(save_notice_test SOURCES save_notice_test.cpp
  LIBS gui_test_main Qt6::Test Qt6::DBus process_runner selenar_info GUI NO_GTEST_MAIN)
set_target_properties(save_notice_test PROPERTIES AUTOMOC ON)
target_compile_definitions(save_notice_test PRIVATE SELENAR_PROGRAM="$<TARGET_FILE:selenar>")
add_dependencies(save_notice_test selenar)

# The panel icon read back over a private session bus by a test watcher and host
# in Python; on xcb alone, as offscreen has no tray.
selenar_test(panel_bus_test SOURCES panel_bus_test.cpp private_bus.h
  LIBS gui_test_main Qt6::Test Qt6::DBus process_runner almanac GUI XCB NO_GTEST_MAIN)
target_compile_definitions(panel_bus_test PRIVATE SELENAR_PROGRAM="$<TARGET_FILE:selenar>"
  PANEL_WATCHER="${CMAKE_CURRENT_SOURCE_DIR}/panel_watcher.py")
add_dependencies(panel_bus_test selenar)

# The panel icon started before any panel: the line that says so, and the icon once a watcher comes.
selenar_test(panel_wait_test SOURCES panel_wait_test.cpp private_bus.h
  LIBS gui_test_main Qt6::Test process_runner panel GUI XCB NO_GTEST_MAIN)
target_compile_definitions(panel_wait_test PRIVATE PANEL_WATCHER="${CMAKE_CURRENT_SOURCE_DIR}/panel_watcher.py")
