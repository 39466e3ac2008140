# Runs the layer check on small trees of three layers, top, middle and bottom, where middle links
# bottom and bottom uses no Qt itself: one tree that keeps the rule, and one tree for each way of breaking it, each of which the
# check must refuse with the offence named.
#   cmake -DCHECKER=<CheckLayers.cmake> -DWORK_DIR=<scratch dir> -P CheckLayersTest.cmake

cmake_minimum_required(VERSION 3.25)

set(map_ok "top: middle bottom\nmiddle: bottom\nbottom: \n")
set(failures)

# check_case(NAME MAP EXPECTED FILE TEXT [FILE TEXT]...): a tree of the files given besides one
# header per layer; EXPECTED is "" when the check must pass, or a piece of the offence it must name.
function(check_case name map expected)
  set(tree ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/src/top/Top.h "#pragma once\n#include \"middle/Middle.h\"\n")
  file(WRITE ${tree}/src/middle/Middle.h "#pragma once\n#include \"bottom/Bottom.h\"\n#include <vector>\n")
  file(WRITE ${tree}/src/bottom/Bottom.h "#pragma once\n")
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files path text)
    file(WRITE ${tree}/src/${path} "${text}")
  endwhile()
  file(WRITE ${tree}/layer-map.txt "${map}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree}/src -DLAYER_MAP=${tree}/layer-map.txt
    -DQT_FREE_LAYERS=bottom -P ${CHECKER} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      set(failures "${failures}\n${name}: refused a tree that keeps the rule:\n${err}" PARENT_SCOPE)
    endif()
  elseif(result EQUAL 0)
    set(failures "${failures}\n${name}: passed a tree that breaks the rule" PARENT_SCOPE)
  else()
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
      set(failures "${failures}\n${name}: did not name \"${expected}\":\n${err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

check_case(keeps_rule "${map_ok}" ""
  middle/Middle.cpp "#include \"middle/Middle.h\"\n#include \"bottom/Bottom.h\"\n#include <QImage>\n"
  bottom/Bottom.cpp "#include \"bottom/Bottom.h\"\n#include <vector>\n")
check_case(upward_include "${map_ok}" "bottom/Low.cpp: \"middle/Middle.h\" is in middle, above bottom"
  bottom/Low.cpp "#include \"bottom/Bottom.h\"\n  #  include \"middle/Middle.h\"\n")
check_case(include_not_linked "top: middle\nmiddle: bottom\nbottom: \n"
  "top/Top.cpp: \"bottom/Bottom.h\" is in bottom, which top does not link"
  top/Top.cpp "#include \"bottom/Bottom.h\"\n")
check_case(relative_include "${map_ok}" "middle/Mid.cpp: \"../top/Top.h\" is not included as"
  middle/Mid.cpp "#include \"../top/Top.h\"\n")
check_case(bare_include "${map_ok}" "top/T.cpp: \"Top.h\" is not included as"
  top/T.cpp "#include \"Top.h\"\n")
check_case(unknown_layer "${map_ok}" "middle/M.h: \"extra/Extra.h\" is in no layer"
  middle/M.h "#include \"extra/Extra.h\"\n")
check_case(folder_not_a_layer "${map_ok}" "extra/ is no layer" extra/Extra.h "#pragma once\n")
check_case(qt_in_a_layer_without_qt "${map_ok}" "bottom/B.cpp: <QString> is Qt, which bottom does not use itself"
  bottom/B.cpp "#include \"bottom/Bottom.h\"\n#include <QString>\n")
check_case(link_upward "top: middle bottom\nmiddle: bottom\nbottom: top\n" "layer bottom links top, which is above it")

if(failures)
  message(FATAL_ERROR "the layer check is wrong:${failures}")
endif()
