# The content tests read the built dictionaries and run the builder on small lists.
add_dependencies(test_content vz_dictionaries mkdict)
target_compile_definitions(test_content PRIVATE VZ_MKDICT_PATH="$<TARGET_FILE:mkdict>")
