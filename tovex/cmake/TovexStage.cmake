# Stages the skins and translations below TOVEX_APP_ROOT.
#
# Skins: resources/skins/<name>/ holds palette.cmake (the skin's colours),
# images/ and icons/; style.qss.in and svg/*.svg.in under resources/skins/ are
# shared templates filled with each skin's palette. The font under
# resources/fonts/ (with its licence) is staged into every skin's fonts/
# folder. The pictures are drawn by resources/tools/make_images.py.

set(TOVEX_SKINS qdarkstyle blue_style)
set(_skins_src ${CMAKE_CURRENT_SOURCE_DIR}/resources/skins)
set(_fonts_src ${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts)

file(GLOB _svg_templates CONFIGURE_DEPENDS ${_skins_src}/svg/*.svg.in)
file(GLOB _fonts CONFIGURE_DEPENDS ${_fonts_src}/*.ttf ${_fonts_src}/*.txt)

foreach(skin IN LISTS TOVEX_SKINS)
  set(_dst ${TOVEX_APP_ROOT}/resources/${skin})
  include(${_skins_src}/${skin}/palette.cmake)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_skins_src}/${skin}/palette.cmake)
  configure_file(${_skins_src}/style.qss.in ${_dst}/style.qss @ONLY)
  foreach(tpl IN LISTS _svg_templates)
    get_filename_component(_name ${tpl} NAME)
    string(REGEX REPLACE "\\.in$" "" _name ${_name})
    configure_file(${tpl} ${_dst}/svg/${_name} @ONLY)
  endforeach()
  foreach(sub images icons)
    file(GLOB _files CONFIGURE_DEPENDS ${_skins_src}/${skin}/${sub}/*)
    foreach(f IN LISTS _files)
      get_filename_component(_name ${f} NAME)
      configure_file(${f} ${_dst}/${sub}/${_name} COPYONLY)
    endforeach()
  endforeach()
  foreach(f IN LISTS _fonts)
    get_filename_component(_name ${f} NAME)
    configure_file(${f} ${_dst}/fonts/${_name} COPYONLY)
  endforeach()
endforeach()

# Translations: .ts sources compiled by lrelease into translations/.
file(GLOB TOVEX_TS_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/translations/*.ts)
set_source_files_properties(${TOVEX_TS_FILES} PROPERTIES OUTPUT_LOCATION ${TOVEX_APP_ROOT}/translations)
qt5_add_translation(TOVEX_QM_FILES ${TOVEX_TS_FILES})
add_custom_target(tovex_translations ALL DEPENDS ${TOVEX_QM_FILES})

# Refreshes the .ts sources from the code (run by hand: --target tovex_lupdate).
# Entries whose text no longer appears in the code are kept but marked
# vanished, and lrelease then leaves them out.
add_custom_target(tovex_lupdate
  COMMAND Qt5::lupdate -locations relative ${CMAKE_CURRENT_SOURCE_DIR}/code -ts ${TOVEX_TS_FILES}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  VERBATIM)
