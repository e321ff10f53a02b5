# The format target applies .clang-format to every C++ source of the project; format-check only
# reports, and fails on the first file that differs. Without clang-format neither target exists.
find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(CLANG_FORMAT)
  set(ORVANE_FORMAT_DIRS app bench console link lots platform programs setup storage tests tools)
  set(ORVANE_FORMAT_GLOBS)
  foreach(dir ${ORVANE_FORMAT_DIRS})
    list(APPEND ORVANE_FORMAT_GLOBS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  endforeach()
  file(GLOB_RECURSE ORVANE_FORMAT_SOURCES CONFIGURE_DEPENDS ${ORVANE_FORMAT_GLOBS})
  add_custom_target(format
    COMMAND ${CLANG_FORMAT} -i --style=file ${ORVANE_FORMAT_SOURCES}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Formatting the sources with .clang-format"
    VERBATIM)
  add_custom_target(format-check
    COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${ORVANE_FORMAT_SOURCES}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Checking the sources against .clang-format"
    VERBATIM)
endif()
