# Tests of saving, opening and previewing design files through the main window,
# and of what the windows that save say when the system refuses a save.
lv_test(design_file_window_tests
  SOURCES DesignFileTest.cpp SaveFailuresTest.cpp
  LIBS lv_testmain_ui lv_app lv_design_samples)
