# SPDX-License-Identifier: MIT
# The settings file, each program with a settings folder of its own per test.
foreach(name settings_file_test settings_folder_test settings_save_test settings_save_failure_test)
  selenar_test(${name} SOURCES ${name}.cpp settings_fixture.h LIBS settings quoting)
endforeach()
selenar_test(choices_file_test SOURCES choices_file_test.cpp settings_fixture.h LIBS settings quoting)
selenar_test(choices_place_test SOURCES choices_place_test.cpp settings_fixture.h LIBS settings quoting)
target_compile_definitions(choices_place_test PRIVATE ZONEINFO_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/data/zoneinfo")

# A link into a folder the user cannot write, saved as that user.
selenar_test(settings_link_folder_test SOURCES settings_link_folder_test.cpp LIBS settings)
