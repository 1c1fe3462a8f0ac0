# Stages the skins and translations below TOVEX_APP_ROOT.
#
# Skins: resources/skins/<name>/ holds palette.cmake (the skin's colours),
# images/ and icons/; style.qss.in and svg/*.svg.in under resources/skins/ are
# shared templates filled with each skin's palette. The font under
# resources/fonts/ (with its licence) is staged into every skin's fonts/
# folder. The pictures are drawn by resources/tools/make_images.py.
#
# Fonts: the skin's own font covers Latin text; Chinese text falls back to a
# CJK font of the system (fonts-wqy-microhei, installed by scripts/setup.sh).
set(FONT_FAMILY "\"DejaVu Sans\", \"WenQuanYi Micro Hei\"")
set(FONT_FAMILY_MONO "\"DejaVu Sans Mono\", \"WenQuanYi Micro Hei Mono\"")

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

# Translations: each .ts source is compiled by lrelease into translations/,
# after the code's current texts have been merged into a scratch copy; the
# build stops while any text lacks a finished translation (TovexLrelease.cmake).
file(GLOB TOVEX_TS_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/translations/*.ts)
file(GLOB_RECURSE _translated_code CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/code/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/code/*.h ${CMAKE_CURRENT_SOURCE_DIR}/code/*.ui)
set(TOVEX_QM_FILES)
foreach(ts IN LISTS TOVEX_TS_FILES)
  get_filename_component(_name ${ts} NAME_WE)
  set(_qm ${TOVEX_APP_ROOT}/translations/${_name}.qm)
  add_custom_command(OUTPUT ${_qm}
    COMMAND ${CMAKE_COMMAND}
      -DLRELEASE=$<TARGET_FILE:Qt5::lrelease> -DLUPDATE=$<TARGET_FILE:Qt5::lupdate>
      -DTS=${ts} -DQM=${_qm} -DCODE=${CMAKE_CURRENT_SOURCE_DIR}/code
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/translations_check
      -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/TovexLrelease.cmake
    DEPENDS ${ts} ${_translated_code} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/TovexLrelease.cmake
    COMMENT "Checking and compiling ${_name}.ts"
    VERBATIM)
  list(APPEND TOVEX_QM_FILES ${_qm})
endforeach()

# Qt's own translations for each shipped language (standard dialogs and
# buttons, table headers, edit menus) lie beside ours, where the languages
# manager loads every pack of the current language.
get_target_property(_qmake Qt5::qmake IMPORTED_LOCATION)
execute_process(COMMAND ${_qmake} -query QT_INSTALL_TRANSLATIONS
  OUTPUT_VARIABLE _qt_translations OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(ts IN LISTS TOVEX_TS_FILES)
  get_filename_component(_name ${ts} NAME_WE)
  string(REGEX REPLACE "^tovex_" "" _code ${_name})
  set(_qt_qm ${_qt_translations}/qtbase_${_code}.qm)
  if(NOT EXISTS ${_qt_qm})
    message(FATAL_ERROR "Qt's translations for ${_code} are missing (${_qt_qm}): run scripts/setup.sh")
  endif()
  set(_staged ${TOVEX_APP_ROOT}/translations/qtbase_${_code}.qm)
  add_custom_command(OUTPUT ${_staged}
    COMMAND ${CMAKE_COMMAND} -E copy ${_qt_qm} ${_staged}
    DEPENDS ${_qt_qm}
    VERBATIM)
  list(APPEND TOVEX_QM_FILES ${_staged})
endforeach()
add_custom_target(tovex_translations ALL DEPENDS ${TOVEX_QM_FILES})

# Refreshes the .ts sources from the code (run by hand: --target tovex_lupdate).
# Entries whose text no longer appears in the code are kept but marked
# vanished, and lrelease then leaves them out.
add_custom_target(tovex_lupdate
  COMMAND Qt5::lupdate -locations relative ${CMAKE_CURRENT_SOURCE_DIR}/code -ts ${TOVEX_TS_FILES}
  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
  VERBATIM)
