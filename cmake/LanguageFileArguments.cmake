# For the build's scripts run with "cmake -P script <files>...": the language
# files among the arguments after the script's name, in name order.
#   torvane_language_file_arguments(<out>)
macro(torvane_language_file_arguments out)
    set(${out})
    foreach(i RANGE 4 ${CMAKE_ARGC})
        if(DEFINED CMAKE_ARGV${i} AND NOT CMAKE_ARGV${i} STREQUAL "")
            list(APPEND ${out} ${CMAKE_ARGV${i}})
        endif()
    endforeach()
    list(FILTER ${out} INCLUDE REGEX "\\.language$")
    list(SORT ${out})
endmacro()
