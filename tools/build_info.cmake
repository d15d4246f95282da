# Writes OUTPUT, the C++ file that tells the programs their toolkit version and the commit of the
# source tree they were built from; the file is rewritten only when that text changes, so that a
# build without a new commit compiles nothing. Run as: cmake -DSOURCE_DIR=... -DOUTPUT=...
# -DVERSION=... -P build_info.cmake
set(commit "unknown")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
  if(rc EQUAL 0 AND NOT head STREQUAL "")
    set(commit ${head})
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes ERROR_QUIET RESULT_VARIABLE rc)
    if(rc EQUAL 0 AND NOT changes STREQUAL "")
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "// Written by the build (tools/build_info.cmake); not to be edited.
#include \"common/build_info.h\"

namespace common {

std::string_view toolkit_version() { return \"${VERSION}\"; }
std::string_view toolkit_commit() { return \"${commit}\"; }

}  // namespace common
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
