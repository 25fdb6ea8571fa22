# Strict warnings on every target of the project, through one helper; with
# TRASEL_WERROR (as CI builds) a warning fails the build.
option(TRASEL_WERROR "Treat compiler warnings as errors" OFF)
function(trasel_strict target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TRASEL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
