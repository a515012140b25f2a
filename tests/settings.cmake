# SPDX-License-Identifier: MIT
selenar_test(settings_file_test SOURCES settings_file_test.cpp LIBS settings)
