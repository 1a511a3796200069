# Sources of the picture classes are added to lv_common here.
target_sources(lv_common PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Region.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Imaging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImagingTransform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PixelSpans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureClipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextGlyphs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Coverage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureDC.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingDC.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BlitEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompressedBlock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DravinaBitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DravinaBitmapEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DravinaBitmapCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DravinaBitmapFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MagickCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VBitmap.cpp
)
target_link_libraries(lv_common PUBLIC ZLIB::ZLIB JPEG::JPEG PkgConfig::MAGICKPP)
