# SPDX-License-Identifier: MIT
# Compiler and linker flags that are not about any one target: Debian's
# hardening for what we ship, and the sanitizers and fuzzers for the checks.

# `make check-asan`: every report of AddressSanitizer (leaks included) or
# UndefinedBehaviorSanitizer ends the program with an error, so that a test
# that meets one fails. Float-to-integer conversions out of range are undefined
# too, and the date code is full of them; neither compiler checks them unless
# asked.
option(SELENAR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# `make fuzz`: the libFuzzer harnesses in fuzz/, which need clang. Everything
# is built with the same sanitizers and with coverage for the fuzzer to follow.
option(SELENAR_BUILD_FUZZERS "Build the libFuzzer harnesses (clang only)" OFF)
set(SELENAR_SANITIZER_FLAGS
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(SELENAR_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzzers need clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(${SELENAR_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link)
  add_link_options(${SELENAR_SANITIZER_FLAGS})
elseif(SELENAR_SANITIZE)
  add_compile_options(${SELENAR_SANITIZER_FLAGS})
  add_link_options(${SELENAR_SANITIZER_FLAGS})
endif()

# The hardening Debian's own packages get from `dpkg-buildflags` with
# hardening=+all: fortified C library calls, stack protector, read-only
# relocations bound at start, position-independent executables, and format
# strings checked at compile time. Debug builds go without, as fortification
# needs the optimiser, and so do sanitized ones, whose checks would otherwise
# be shadowed by the fortified calls'.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(SELENAR_SANITIZE OR SELENAR_BUILD_FUZZERS)
  set(SELENAR_HARDENED 0)
else()
  set(SELENAR_HARDENED "$<NOT:$<CONFIG:Debug>>")
endif()
add_compile_definitions("$<${SELENAR_HARDENED}:_FORTIFY_SOURCE=2>")
add_compile_options("$<${SELENAR_HARDENED}:-fstack-protector-strong;-Wformat;-Werror=format-security>")
add_link_options("$<${SELENAR_HARDENED}:LINKER:-z,relro;LINKER:-z,now>")

# Each function and datum in a section of its own, and the linker keeps only
# those a program reaches: a program then imports from the shared libraries
# only what it calls, and each import is a symbol the dynamic linker looks up
# at every start (the command line's programs start once a run).
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-ffunction-sections;-fdata-sections>")
add_link_options("$<$<NOT:$<CONFIG:Debug>>:LINKER:--gc-sections>")
