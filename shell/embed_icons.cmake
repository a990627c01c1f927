# Writes OUTPUT, a C++ source defining pelmora::ApplicationIcons(), from ICONS: a "|"-separated
# list of "<file>=<path below the theme folder>" pairs.
string(REPLACE "|" ";" icons "${ICONS}")
set(arrays "")
set(table "")
set(index 0)
string(REPEAT "0x..," 16 row)
foreach(pair IN LISTS icons)
  string(FIND "${pair}" "=" equals REVERSE)
  string(SUBSTRING "${pair}" 0 ${equals} file)
  math(EXPR after "${equals} + 1")
  string(SUBSTRING "${pair}" ${after} -1 theme_path)
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${row})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char kIcon${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND table "    {\"${theme_path}\", kIcon${index}, sizeof kIcon${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(source "// Generated from the files in res/ by shell/embed_icons.cmake; do not edit.
#include \"shell/embedded_icons.h\"

namespace pelmora {
namespace {
${arrays}
const EmbeddedIcon kIcons[] = {
${table}};
}  // namespace

std::span<const EmbeddedIcon> ApplicationIcons() { return kIcons; }

}  // namespace pelmora
")
file(WRITE "${OUTPUT}.new" "${source}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
