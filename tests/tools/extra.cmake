# The tool tests link the synthesizer, read the built sound set and run the tool itself.
target_link_libraries(test_tools PRIVATE mksounds_lib)
add_dependencies(test_tools vz_sounds mksounds)
target_compile_definitions(test_tools PRIVATE VZ_MKSOUNDS_PATH="$<TARGET_FILE:mksounds>")
