# Tests of the main window and start-up.
lv_test(main_window_tests
  SOURCES MainFormTest.cpp BarSelectionTest.cpp FollowTest.cpp
  LIBS lv_testmain_ui lv_app)
