# Makes the server's script from its tables and the delivered database's own
# rows (the settings row and the questionnaire's items), so that both homes of
# the records start with the same texts byte for byte.
#   cmake -DTABLES=clinic-tables.sql -DDELIVERED=pentarix.sql -DOUT=clinic.sql -P make_clinic_sql.cmake
file(READ ${TABLES} tables)
set(fields "")
foreach(item RANGE 1 50)
  string(APPEND fields "  \"${item}\" text,\n")
endforeach()
string(REPLACE "@ANSWER_FIELDS@\n" "${fields}" tables "${tables}")

file(READ ${DELIVERED} delivered ENCODING UTF-8)
# Lines as list items: the statements' own semicolons kept aside first.
string(REPLACE ";" "@SEMICOLON@" delivered "${delivered}")
string(REPLACE "\n" ";" lines "${delivered}")
set(rows "-- The settings row and the questionnaire's items, as delivered.\n")
set(inserts "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^INSERT INTO ")
    continue()
  endif()
  list(APPEND inserts "${line}")
  string(REGEX REPLACE "^INSERT INTO Theme \\(TH, Name, Adress\\)" "INSERT INTO \"Theme\" (\"TH\", \"Name\", \"Adress\")"
         line "${line}")
  string(REGEX REPLACE "^INSERT INTO QU \\(ID, QU\\)" "INSERT INTO \"QU\" (\"ID\", \"QU\")" line "${line}")
  if(NOT line MATCHES "^INSERT INTO \"(Theme|QU)\" \\(")
    message(FATAL_ERROR "a delivered row this script cannot carry: ${line}")
  endif()
  string(REPLACE "@SEMICOLON@" "\\;" line "${line}")
  string(APPEND rows "${line}\n")
endforeach()
list(LENGTH inserts count)
if(NOT count EQUAL 51)
  message(FATAL_ERROR "the delivered database has ${count} rows to carry, not the settings row and 50 items")
endif()
string(REPLACE "\\;" ";" rows "${rows}")
file(WRITE ${OUT} "${tables}${rows}\nCOMMIT;\n")
