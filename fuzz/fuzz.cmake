# The libFuzzer targets, built only with -DLINDREL_FUZZ=ON and clang; scripts/fuzz.sh builds and
# runs them. The normal build replays their corpus instead (tests/CMakeLists.txt).
if(NOT LINDREL_FUZZ)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LINDREL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(lindrel_fuzz_sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer)
# The core is instrumented as well, so that libFuzzer follows its branches; every program that
# links it gets the sanitizers' runtime.
target_compile_options(lindrel_core PRIVATE
    -fsanitize=fuzzer-no-link,address,undefined ${lindrel_fuzz_sanitizers})
target_link_options(lindrel_core INTERFACE -fsanitize=address,undefined)

foreach(name recoder profile extract guard journal)
    add_executable(fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp)
    target_link_libraries(fuzz_${name} PRIVATE lindrel_core LibArchive::LibArchive)
    target_compile_options(fuzz_${name} PRIVATE
        -fsanitize=fuzzer,address,undefined ${lindrel_fuzz_sanitizers})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endforeach()
