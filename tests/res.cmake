# SPDX-License-Identifier: MIT
# The images made from the Moon's face: embedded resources, the textures as the eye reads them, the
# icon, the generator's placing of the face and its determinism.
find_package(Qt6 REQUIRED COMPONENTS Gui)

selenar_test(res_resources_test SOURCES res_resources_test.cpp LIBS selenar_res Qt6::Gui GUI)

selenar_test(res_textures_test SOURCES res_textures_test.cpp LIBS selenar_res Qt6::Gui GUI)
selenar_test(res_texture_area_test SOURCES res_texture_area_test.cpp LIBS selenar_res Qt6::Gui GUI)
# The test leaves a picture of the discs in the build folder for a person to look at.
target_compile_definitions(res_texture_area_test PRIVATE
  SELENAR_DISC_PREVIEW="${CMAKE_BINARY_DIR}/res_disc_preview.png")

# The only one of these that starts an application, so the only one whose platform matters.
selenar_test(res_icon_test SOURCES res_icon_test.cpp LIBS selenar_res Qt6::Gui GUI XCB)
target_compile_definitions(res_icon_test PRIVATE SELENAR_IMAGES_DIR="${CMAKE_BINARY_DIR}/res/images")

selenar_test(res_generator_test SOURCES res_generator_test.cpp LIBS selenar_res Qt6::Gui GUI)
target_compile_definitions(res_generator_test PRIVATE
  SELENAR_MAKE_IMAGES="$<TARGET_FILE:selenar_make_images>"
  SELENAR_MOON_FACE="${SELENAR_MOON_FACE}"
  SELENAR_IMAGES_DIR="${CMAKE_BINARY_DIR}/res/images")
add_dependencies(res_generator_test selenar_make_images)
