# The documentation's link test reads links as Markdown does, shown on two
# pages of its own:
#   cmake -DLV_SOURCE_DIR=<repo> -P CheckCases.cmake
# code/README.md holds its broken links in code blocks and spans alone (a
# span over two lines among them) and in HTML comments, and links to its
# setext headings (underlined by '=' or '-', one in a list item), so the
# test passes it;
# text/README.md holds them where they are links, in a paragraph, a list
# item's text, after a fence, after a span over two lines, beside backticks
# that nothing closes and after a comment holding a fence's mark, and a link
# to a paragraph above a rule, which is no heading, so the test fails it
# naming each line.

cmake_minimum_required(VERSION 3.25)

set(checker "${LV_SOURCE_DIR}/cmake/CheckDocLinks.cmake")
set(here "${CMAKE_CURRENT_LIST_DIR}")

execute_process(COMMAND "${CMAKE_COMMAND}" -DLV_SOURCE_DIR=${here}/code -P "${checker}"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Links in code were followed as links:\n${said}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -DLV_SOURCE_DIR=${here}/text -P "${checker}"
                RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(result EQUAL 0)
  message(FATAL_ERROR "Links in text were not followed:\n${said}")
endif()
set(expected
  "2: 'missing-plain.md' reaches no file"
  "3: 'missing-in-the-paragraph.md' reaches no file"
  "7: 'missing-in-the-item.md' reaches no file"
  "11: 'missing-in-the-numbered-item.md' reaches no file"
  "16: 'missing-after-the-fence.md' reaches no file"
  "18: 'missing-around-code.md' reaches no file"
  "21: 'missing-after-a-span-over-two-lines.md' reaches no file"
  "23: 'missing-after-a-lone-backtick.md' reaches no file"
  "28: 'missing-after-a-comment.md' reaches no file"
  "33: '#text-and-a-rule-after-a-blank-line' names no heading")
set(missed "")
foreach(problem IN LISTS expected)
  string(FIND "${said}" "README.md:${problem}" at)
  if(at EQUAL -1)
    list(APPEND missed "${problem}")
  endif()
endforeach()
list(LENGTH expected count)
if(missed OR NOT said MATCHES "has ${count} broken")
  list(JOIN missed "\n  " missed)
  message(FATAL_ERROR "The links in text were not each found, nor these alone; not found:\n  ${missed}\n${said}")
endif()
message(STATUS "Links in code are text; links in text are followed, each named by its line")
