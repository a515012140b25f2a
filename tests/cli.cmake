# SPDX-License-Identifier: MIT
# The built program and the files it installs, checked from outside as a user, a desktop and a
# package manager see them.
find_package(Qt6 REQUIRED COMPONENTS Core)

add_library(process_runner STATIC process_runner.cpp process_runner.h)
target_include_directories(process_runner PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(process_runner PUBLIC Qt6::Core)

# The command line's parsers in process, as the fuzzers call them.
selenar_test(command_line_dates_test SOURCES command_line_dates_test.cpp LIBS selenar_cli)
selenar_test(quoted_argument_test SOURCES quoted_argument_test.cpp LIBS quoting)

foreach(name command_line_test command_line_window_test)
  selenar_test(${name} SOURCES ${name}.cpp command_line_fixture.h raw_process.cpp raw_process.h
    LIBS almanac selenar_cli process_runner)
  target_compile_definitions(${name} PRIVATE SELENAR_PROGRAM="$<TARGET_FILE:selenar>")
  add_dependencies(${name} selenar)
endforeach()

selenar_test(phase_calendar_test SOURCES phase_calendar_test.cpp LIBS phase_calendar PkgConfig::LIBICAL)

selenar_test(desktop_files_test SOURCES desktop_files_test.cpp LIBS process_runner selenar_info)
target_compile_definitions(desktop_files_test PRIVATE
  SELENAR_PROGRAM="$<TARGET_FILE:selenar>"
  SELENAR_WEB_SITE="${SELENAR_WEB_SITE}"
  SELENAR_DESKTOP_ENTRY="${SELENAR_DESKTOP_ENTRY}"
  SELENAR_METAINFO="${SELENAR_METAINFO}"
  SELENAR_MAN_PAGE="${SELENAR_MAN_PAGE}")
add_dependencies(desktop_files_test selenar)

# Builds the package with the project's own CPack configuration, so everything installable must
# be built first.
list(JOIN SELENAR_ICON_SIZES "," icon_sizes)
selenar_test(package_test SOURCES package_test.cpp LIBS process_runner selenar_info)
target_compile_definitions(package_test PRIVATE
  CPACK_COMMAND="${CMAKE_CPACK_COMMAND}"
  CPACK_CONFIG="${CMAKE_BINARY_DIR}/CPackConfig.cmake"
  SELENAR_WEB_SITE="${SELENAR_WEB_SITE}"
  SELENAR_ICON_SIZES="${icon_sizes}"
  SELENAR_HARDENED=${SELENAR_HARDENED})
add_dependencies(package_test selenar selenar_man_page selenar_package_changelog)

# `make run` and the script it ends in, read from the source tree.
selenar_test(make_run_test SOURCES make_run_test.cpp LIBS process_runner)
target_compile_definitions(make_run_test PRIVATE
  SELENAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  SELENAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(make_run_test selenar)

# The phases of a span as lines and calendar events, the span's parser, and the status feed.
selenar_test(command_line_span_test SOURCES command_line_span_test.cpp LIBS selenar_cli)
selenar_test(command_line_options_test SOURCES command_line_options_test.cpp LIBS selenar_cli)
selenar_test(phase_listing_test SOURCES phase_listing_test.cpp time_zone_scope.h sky_fixture.cpp sky_fixture.h
  LIBS selenar_cli selenar_info)
target_compile_definitions(phase_listing_test PRIVATE SKY_PHASES_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/data/sky_phases.txt")
selenar_test(status_feed_test SOURCES status_feed_test.cpp time_zone_scope.h LIBS status_feed selenar_cli)

# A clock the tests set, for a program that must cope with one outside the calendar.
add_library(clock_shim SHARED clock_shim.cpp)
selenar_test(command_line_feeds_test SOURCES command_line_feeds_test.cpp time_zone_scope.h raw_process.cpp raw_process.h
  LIBS selenar_cli status_feed phase_calendar process_runner)
target_compile_definitions(command_line_feeds_test PRIVATE
  SELENAR_PROGRAM="$<TARGET_FILE:selenar>"
  CLOCK_SHIM="$<TARGET_FILE:clock_shim>"
  COMMAND_LINE_PROGRAM="$<TARGET_FILE:selenar_command_line>"
  FEED_PROGRAM="$<TARGET_FILE:selenar_feed>"
  CALENDAR_PROGRAM="$<TARGET_FILE:selenar_calendar>"
  SELENAR_MAN_PAGE="${SELENAR_MAN_PAGE}")
add_dependencies(command_line_feeds_test selenar clock_shim selenar_man_page)

# --sky, --mean, --place and the "sky" object, run as the selenar command.
selenar_test(command_line_sky_test SOURCES command_line_sky_test.cpp command_line_fixture.h moon_fixture.h
  time_zone_scope.h raw_process.cpp raw_process.h LIBS almanac selenar_cli process_runner)
target_compile_definitions(command_line_sky_test PRIVATE SELENAR_PROGRAM="$<TARGET_FILE:selenar>")
add_dependencies(command_line_sky_test selenar)

# Every program started with an empty argument vector, and the entry points they share called so.
selenar_test(empty_argv_test SOURCES empty_argv_test.cpp raw_process.cpp raw_process.h LIBS selenar_cli selenar_dlg)
target_compile_definitions(empty_argv_test PRIVATE
  SELENAR_PROGRAM="$<TARGET_FILE:selenar>"
  COMMAND_LINE_PROGRAM="$<TARGET_FILE:selenar_command_line>"
  FEED_PROGRAM="$<TARGET_FILE:selenar_feed>"
  CALENDAR_PROGRAM="$<TARGET_FILE:selenar_calendar>"
  WINDOW_PROGRAM="$<TARGET_FILE:selenar_window>")
add_dependencies(empty_argv_test selenar)

# What the selenar command hands the window, and what it refuses.
selenar_test(front_arguments_test SOURCES front_arguments_test.cpp LIBS selenar_cli_choice process_runner)
target_compile_definitions(front_arguments_test PRIVATE SELENAR_PROGRAM="$<TARGET_FILE:selenar>")
add_dependencies(front_arguments_test selenar)

# The eclipses and apsides of a span as lines and calendar events, and the supermoon.
selenar_test(eclipse_listing_test SOURCES eclipse_listing_test.cpp time_zone_scope.h eclipse_fixture.cpp
  eclipse_fixture.h sky_fixture.cpp sky_fixture.h LIBS selenar_cli)
target_compile_definitions(eclipse_listing_test PRIVATE
  LUNAR_ECLIPSES_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/data/lunar_eclipses.txt"
  SOLAR_ECLIPSES_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/data/solar_eclipses.txt"
  MOON_APSIDES_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/data/moon_apsides.txt")
