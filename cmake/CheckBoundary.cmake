# The layer boundary, checked on the sources and on the link graph:
#   cmake -DLV_SOURCE_DIR=<repo> -DLV_LINK_FACTS=<build>/boundary/LinkFacts.cmake -P CheckBoundary.cmake
#
# Domain code is every file under src/ that is not in a forms/ folder, except
# src/platform/ui, src/platform/net (the toolkit-backed parts of the platform)
# and src/app (the main window and the start-up). Domain code includes no Qt
# header and nothing of platform/ui, platform/net, app or any forms/ folder;
# where it needs a toolkit service it declares an interface that the platform
# implements. Windows (forms/ folders) include nothing of app: they reach the
# main window through IMainWindow.
#
# On the link graph (written at configure time by Boundary.cmake): no window
# library reaches the main window's library, and no domain library reaches a
# window library, the toolkit-backed platform parts or Qt.

cmake_minimum_required(VERSION 3.25)

if(NOT LV_SOURCE_DIR OR NOT LV_LINK_FACTS)
  message(FATAL_ERROR "CheckBoundary.cmake needs LV_SOURCE_DIR and LV_LINK_FACTS")
endif()

set(violations "")

# ----- Includes -------------------------------------------------------------

# Why `header`, included by the file at `relative` (below src/), breaks the
# boundary; empty when it does not.
function(lv_include_violation relative header out)
  set(reason "")
  if(relative MATCHES "(^|/)forms/")
    if(header MATCHES "(^|/)app/")
      set(reason "the main window's code (windows reach it through IMainWindow)")
    endif()
  elseif(NOT relative MATCHES "^(platform/(ui|net)|app)/")
    if(header MATCHES "^Q[A-Za-z0-9_]*$" OR header MATCHES "^Qt[A-Za-z0-9_]*/" OR header MATCHES "^q[a-z0-9_]*\\.h$")
      set(reason "a Qt header")
    elseif(header MATCHES "(^|/)platform/(ui|net)/")
      set(reason "the toolkit-backed part of the platform")
    elseif(header MATCHES "(^|/)forms/")
      set(reason "a window header")
    elseif(header MATCHES "(^|/)app/")
      set(reason "the main window's code")
    endif()
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${LV_SOURCE_DIR}/src"
  "${LV_SOURCE_DIR}/src/*.h" "${LV_SOURCE_DIR}/src/*.hpp" "${LV_SOURCE_DIR}/src/*.cpp" "${LV_SOURCE_DIR}/src/*.cc")
list(SORT sources)
set(domain_files 0)
foreach(relative IN LISTS sources)
  if(NOT relative MATCHES "(^|/)forms/" AND NOT relative MATCHES "^(platform/(ui|net)|app)/")
    math(EXPR domain_files "${domain_files} + 1")
  endif()
  file(STRINGS "${LV_SOURCE_DIR}/src/${relative}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      set(header "${CMAKE_MATCH_1}")
      lv_include_violation("${relative}" "${header}" reason)
      if(reason)
        string(APPEND violations "  src/${relative} includes <${header}>: ${reason}\n")
      endif()
    endif()
  endforeach()
endforeach()
if(domain_files EQUAL 0)
  message(FATAL_ERROR "No domain sources found under ${LV_SOURCE_DIR}/src")
endif()

# ----- The link graph ----------------------------------------------------------

include("${LV_LINK_FACTS}")

# Every target reachable from `target` through the project's direct links.
function(lv_reachable target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    foreach(dep IN LISTS LV_LINKS_${current})
      if(NOT dep IN_LIST seen)
        list(APPEND seen ${dep})
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

foreach(lib IN LISTS LV_FORMS_LIBRARIES)
  if(lib STREQUAL LV_MAIN_WINDOW_LIBRARY)
    continue()
  endif()
  lv_reachable(${lib} reached)
  if(LV_MAIN_WINDOW_LIBRARY IN_LIST reached)
    string(APPEND violations "  window library ${lib} links the main window's library ${LV_MAIN_WINDOW_LIBRARY}\n")
  endif()
endforeach()

set(above_domain ${LV_FORMS_LIBRARIES} ${LV_TOOLKIT_LIBRARIES})
foreach(lib IN LISTS LV_DOMAIN_LIBRARIES)
  lv_reachable(${lib} reached)
  foreach(dep IN LISTS reached)
    if(dep IN_LIST above_domain OR dep MATCHES "^Qt[0-9]*::")
      string(APPEND violations "  domain library ${lib} links ${dep}\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "The layer boundary is broken:\n${violations}"
    "Domain code knows nothing of windows or Qt; windows reach the main window through IMainWindow.")
endif()
list(LENGTH LV_FORMS_LIBRARIES forms_count)
list(LENGTH LV_DOMAIN_LIBRARIES domain_count)
message(STATUS "Layer boundary holds: ${domain_files} domain files, ${domain_count} domain and ${forms_count} window libraries")
