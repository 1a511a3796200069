# Tests of the project export and upload, against a server on the loopback address.
lv_test(upload_tests
  SOURCES UploadTest.cpp UploadServer.cpp UploadXml.cpp
  LIBS lv_testmain_ui lv_app)
