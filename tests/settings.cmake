# SPDX-License-Identifier: MIT
selenar_test(settings_file_test SOURCES settings_file_test.cpp LIBS settings)

# A link into a folder the user cannot write, saved as that user.
selenar_test(settings_link_folder_test SOURCES settings_link_folder_test.cpp LIBS settings)
