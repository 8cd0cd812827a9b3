# The start-up failure tests run the game itself.
add_dependencies(test_app vocabrazor)
target_compile_definitions(test_app PRIVATE VZ_GAME_PATH="$<TARGET_FILE:vocabrazor>")
