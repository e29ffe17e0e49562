# The Persian faces the windows and reports name (platform/fonts.cpp,
# shell/shell_fonts.h), taken from Debian's font packages on the build
# machine. A system without them (Windows) gets these files in a fonts/
# folder beside the program, which loads them at start, with the licence of
# each package beside them.
set(PENTARIX_SHIPPED_FONTS
  /usr/share/fonts/truetype/farsiweb/nazli.ttf
  /usr/share/fonts/truetype/farsiweb/nazlib.ttf
  /usr/share/fonts/truetype/farsiweb/titr.ttf
  /usr/share/fonts/truetype/freefarsi/FreeFarsi.ttf
  /usr/share/fonts/truetype/freefarsi/FreeFarsi-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
  # The Latin letters of the Persian faces, which are serif faces.
  /usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSerif-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# Each package's copyright file names its licence; the GPL's full text is
# referred to by path on Debian, so it goes with them.
set(PENTARIX_SHIPPED_FONT_LICENCES
  fonts-farsiweb /usr/share/doc/fonts-farsiweb/copyright
  fonts-freefarsi /usr/share/doc/fonts-freefarsi/copyright
  fonts-noto-core /usr/share/doc/fonts-noto-core/copyright
  fonts-dejavu-core /usr/share/doc/fonts-dejavu-core/copyright
  GPL-2 /usr/share/common-licenses/GPL-2)

foreach(file ${PENTARIX_SHIPPED_FONTS})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: install fonts-farsiweb fonts-freefarsi fonts-noto-core fonts-dejavu-core")
  endif()
endforeach()

# Elsewhere the system has the faces; the program reads a font configuration
# beside it that names them alone (fonts::useProgramFontSet).
if(NOT WIN32)
  set(dirs "")
  set(PENTARIX_FONT_DIRS "")
  set(PENTARIX_FONT_REJECTS "")
  set(PENTARIX_FONT_ACCEPTS "")
  foreach(file ${PENTARIX_SHIPPED_FONTS})
    get_filename_component(dir ${file} DIRECTORY)
    if(NOT dir IN_LIST dirs)
      list(APPEND dirs ${dir})
      # A glob over a folder's files, never the folder itself: a rejected
      # folder would not be read at all.
      string(APPEND PENTARIX_FONT_DIRS "  <dir>${dir}</dir>\n")
      string(APPEND PENTARIX_FONT_REJECTS "      <glob>${dir}/*</glob>\n")
    endif()
    string(APPEND PENTARIX_FONT_ACCEPTS "      <glob>${file}</glob>\n")
  endforeach()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${PENTARIX_APP_DIR}/fonts.conf @ONLY NEWLINE_STYLE UNIX)
  install(FILES ${PENTARIX_APP_DIR}/fonts.conf DESTINATION ${PENTARIX_INSTALL_PROGRAM_DIR})
endif()

if(WIN32)
  set(fonts ${PENTARIX_APP_DIR}/fonts)
  file(COPY ${PENTARIX_SHIPPED_FONTS} DESTINATION ${fonts})
  set(licences ${PENTARIX_SHIPPED_FONT_LICENCES})
  while(licences)
    list(POP_FRONT licences name file)
    configure_file(${file} ${fonts}/licences/${name}.txt COPYONLY)
  endwhile()
endif()
