# SPDX-License-Identifier: MIT
# `make package`: a Debian package of everything `make install` puts under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME selenar)
set(CPACK_PACKAGE_VENDOR "The Selenar developers")
set(CPACK_PACKAGE_CONTACT "The Selenar developers <packages@${SELENAR_WEB_HOST}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop gadget showing the phase of the Moon")
set(CPACK_PACKAGE_DESCRIPTION
    "Selenar shows the phase of the Moon for a chosen day in a small window:\n"
    "a textured Moon on a starry sky, the Moon's age with the name of its\n"
    "phase, and how much of the disc is lit. It steps through days from 1900\n"
    "to 9999, offers six date formats and a view from either hemisphere.\n"
    "From a terminal, selenar --print and selenar --next write the phase and\n"
    "the coming new moon, quarters and full moon for status bars and scripts;\n"
    "selenar --json writes them as JSON for waybar, and selenar --phases lists\n"
    "the real phases of a year, also as an iCalendar file for calendars.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# Debian wants a copyright file and a changelog in the package's documentation folder.
execute_process(COMMAND date -u -R -d "${SELENAR_RELEASE_DATE}"
  OUTPUT_VARIABLE SELENAR_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
set(package_changelog ${PROJECT_BINARY_DIR}/package/changelog)
configure_file(res/debian/changelog.in ${package_changelog} @ONLY)
add_custom_command(OUTPUT ${package_changelog}.gz
  COMMAND gzip -9nkf ${package_changelog}
  DEPENDS ${package_changelog}
  VERBATIM)
add_custom_target(selenar_package_changelog ALL DEPENDS ${package_changelog}.gz)
set(package_docs ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
install(FILES res/debian/copyright DESTINATION ${package_docs})
install(FILES ${package_changelog}.gz DESTINATION ${package_docs})
set(CPACK_STRIP_FILES ON)
# A stripped program still carries the compilers' version strings in .comment
# (and, from old toolchains, in .note); Debian's own packaging removes both
# sections. What was installed so far is in the manifest: every ELF file of it
# loses them, whatever folder installed it.
install(CODE "set(SELENAR_OBJCOPY \"${CMAKE_OBJCOPY}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      set(installed "$ENV{DESTDIR}${installed}")
      if(NOT IS_SYMLINK "${installed}" AND EXISTS "${installed}")
        file(READ "${installed}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
          execute_process(COMMAND "${SELENAR_OBJCOPY}" --remove-section=.comment --remove-section=.note "${installed}"
                          COMMAND_ERROR_IS_FATAL ANY)
        endif()
      endif()
    endforeach()
  endif()
]])

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# xz makes the package about 14% smaller than gzip does; dpkg unpacks it once,
# at installation, so nothing is decoded at run time.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SELENAR_WEB_SITE}")
# The libraries the program links, with their versions, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform, without which the window opens only where an X display is.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)
