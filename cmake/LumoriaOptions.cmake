# Compiler settings shared by every target of the project.
add_library(lumoria_options INTERFACE)
target_compile_options(lumoria_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                 -Wold-style-cast -Wcast-align -Woverloaded-virtual)
target_compile_definitions(lumoria_options INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                                     QT_NO_URL_CAST_FROM_STRING QT_NO_KEYWORDS)
if(LUMORIA_WERROR)
  target_compile_options(lumoria_options INTERFACE -Werror)
endif()
if(LUMORIA_ASAN AND LUMORIA_TSAN)
  message(FATAL_ERROR "AddressSanitizer and ThreadSanitizer cannot be combined; use the debug or the tsan preset")
endif()
# Debian's hardening, as `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives it on Debian 12:
# checked string and memory functions, stack protection, and a read-only relocation table bound at start.
# Every optimised build has it, so the package CPack makes from build/release is hardened; the Debug
# build (and one without a build type) leaves it out, as _FORTIFY_SOURCE needs optimisation.
if(LUMORIA_HARDENING)
  set(lumoria_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  target_compile_definitions(lumoria_options INTERFACE $<${lumoria_optimised}:_FORTIFY_SOURCE=2>)
  target_compile_options(lumoria_options INTERFACE $<${lumoria_optimised}:-fstack-protector-strong>)
  target_link_options(lumoria_options INTERFACE $<${lumoria_optimised}:LINKER:-z,relro,-z,now>)
endif()
if(LUMORIA_ASAN)
  target_compile_options(lumoria_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(lumoria_options INTERFACE -fsanitize=address,undefined)
endif()
# -O1 keeps the threaded tests quick under ThreadSanitizer without hiding races.
if(LUMORIA_TSAN)
  target_compile_options(lumoria_options INTERFACE -fsanitize=thread -O1 -g -fno-omit-frame-pointer)
  target_link_options(lumoria_options INTERFACE -fsanitize=thread)
endif()

# Registers a Qt Test program with CTest. Widget tests run on the offscreen platform.
# Each test has a data folder of its own in the build tree, so that a program
# that falls back to the user's data folder never touches the real one.
#
# THREADS marks a test of code that runs on several threads: the tsan preset
# builds (target lumoria_threaded_tests) and runs (label "threads") only those.
add_custom_target(lumoria_threaded_tests)
function(lumoria_add_test name)
  cmake_parse_arguments(ARG "THREADS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lumoria_options Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(environment QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANG=C.UTF-8
                  LUMORIA_DATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}-data)
  if(LUMORIA_TSAN)
    list(APPEND environment
         "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  if(ARG_THREADS)
    set_tests_properties(${name} PROPERTIES LABELS threads)
    add_dependencies(lumoria_threaded_tests ${name})
  endif()
endfunction()
