# Replays the corpus of each fuzz target through it, once per input, with the compiler of the
# build and without libFuzzer: replay_fuzz_<name> FOLDER_OR_FILE...
foreach(name recoder profile extract guard)
    add_executable(replay_fuzz_${name}
        ${CMAKE_CURRENT_LIST_DIR}/fuzz_${name}.cpp
        ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
    target_link_libraries(replay_fuzz_${name} PRIVATE lindrel_core LibArchive::LibArchive)
    add_test(NAME replay_fuzz_${name}
        COMMAND replay_fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/corpus/fuzz_${name})
endforeach()

# Writes the starting inputs of the corpus: lindrel_fuzz_corpus fuzz/corpus
add_executable(lindrel_fuzz_corpus ${CMAKE_CURRENT_LIST_DIR}/make_corpus.cpp)
target_link_libraries(lindrel_fuzz_corpus PRIVATE lindrel_testsupport LibArchive::LibArchive)
