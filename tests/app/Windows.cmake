# Tests of the picture viewer and the environment window.
lv_test(viewer_environment_tests
  SOURCES ViewerScrollTest.cpp ViewerFormTest.cpp EnvironmentSettingsTest.cpp EnvironmentFormTest.cpp
  LIBS lv_testmain_ui lv_app)
