# Tests of saving, opening and previewing design files through the main window.
lv_test(design_file_window_tests
  SOURCES DesignFileTest.cpp
  LIBS lv_testmain_ui lv_app lv_design_samples)
