# The project's warnings, on every target of the tree: -Wall -Wextra -Wshadow always, so that
# they show in every build; MD_WERROR makes them errors (the Makefile turns it on for the
# builds CI makes). Qt's headers come through its imported targets as system headers, so
# only the project's own code is held to them.
option(MD_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wshadow)
if(MD_WERROR)
    add_compile_options(-Werror)
endif()
