# Tests of the main window and start-up.
lv_test(main_window_tests
  SOURCES MainFormTest.cpp BarSelectionTest.cpp FollowTest.cpp
  LIBS lv_testmain_ui lv_app)
# Start-up and the file manager's opening beside a stopped share (the tests'
# own FUSE file system); skipped where it cannot be mounted.
lv_test(stopped_share_window_tests
  SOURCES StoppedShareTest.cpp
  LIBS lv_testmain_ui lv_app)
add_dependencies(stopped_share_window_tests slow-file-system)
target_compile_definitions(stopped_share_window_tests PRIVATE LV_SLOW_FILE_SYSTEM="$<TARGET_FILE:slow-file-system>")
