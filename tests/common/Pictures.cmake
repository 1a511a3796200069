# Tests of the picture classes.
lv_test(pictures_tests
  SOURCES
    pictures/DravinaBitmapTest.cpp
    pictures/RowTransferTest.cpp
    pictures/RasterCopyTest.cpp
    pictures/CompressedBlockTest.cpp
    pictures/ImageFileTest.cpp
    pictures/HostileImageFileTest.cpp
    pictures/DrawingTest.cpp
    pictures/RegionTest.cpp
    pictures/ImagingTest.cpp
    pictures/BoxGlyphs.cpp
  LIBS lv_testmain_sys lv_common)
