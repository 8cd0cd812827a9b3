# The sound content test reads the synthesized sound set of the build's data folder.
add_dependencies(test_shell vz_sounds)
