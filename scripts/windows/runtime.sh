# Sourced by test.sh and bench.sh: puts beside the programs of a folder what
# the program has beside it to run (Qt's libraries and plugins, the
# compiler's run-time libraries, the Persian fonts, Qt's Persian translation,
# the booklet's pictures, qt.conf).
#   place_runtime FOLDER
place_runtime() {
  local into=$1 app=$windows/app
  mkdir -p "$into/platforms" "$into/styles" "$into/imageformats"
  cp -u "$prefix"/bin/Qt6{Core,Gui,Widgets,PrintSupport,Test}.dll "$prefix"/runtime/*.dll "$into/"
  cp -u "$prefix"/plugins/platforms/q{windows,offscreen}.dll "$into/platforms/"
  cp -u "$prefix"/plugins/styles/*.dll "$into/styles/"
  cp -u "$prefix"/plugins/imageformats/*.dll "$into/imageformats/"
  rm -rf "$into/fonts" "$into/translations" "$into/booklet"
  cp -r "$app/fonts" "$app/translations" "$app/booklet" "$into/"
  cp "$app/qt.conf" "$into/"
}
