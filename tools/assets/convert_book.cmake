# Converts the hand-written opening book with Bookmill itself, in a folder of
# its own so that Bookmill's ErrorLog.txt stays out of the run folder, and
# copies the book file it writes to OUTPUT. Fails when Bookmill rejected a line.
#   cmake -DBOOKMILL=<BookmillScripted> -DSOURCE=<joseki.txt> -DWORK_DIR=<dir> -DOUTPUT=<josekiconvert.dat> -P convert_book.cmake
foreach(name BOOKMILL SOURCE WORK_DIR OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "convert_book.cmake: ${name} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
configure_file("${SOURCE}" "${WORK_DIR}/joseki.txt" COPYONLY)
# Bookmill waits for a key once it has reported; the scripted kit presses Space.
file(WRITE "${WORK_DIR}/script.txt" "500 key_down 57\n600 key_up 57\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=KIT_SEED --unset=KIT_RECORD --unset=KIT_SCREENSHOT
          "KIT_SCRIPT=${WORK_DIR}/script.txt" "${BOOKMILL}"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Bookmill ended with ${status} on ${SOURCE}")
endif()

# The success form, 変換は異常なく終了しました and its line ends, in cp932.
set(success "95cf8ab782cd88d98fed82c882ad8f4997b982b582dc82b582bd200d0a0d0a")
file(READ "${WORK_DIR}/ErrorLog.txt" log HEX)
if(NOT log STREQUAL success)
  message(FATAL_ERROR "Bookmill rejected lines of ${SOURCE}: see ${WORK_DIR}/ErrorLog.txt")
endif()
configure_file("${WORK_DIR}/josekiconvert.dat" "${OUTPUT}" COPYONLY)
# An unchanged book keeps its old time; the build must see it as made now.
file(TOUCH "${OUTPUT}")
