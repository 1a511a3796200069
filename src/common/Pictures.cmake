# Sources of the picture classes are added to lv_common here.
target_sources(lv_common PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Region.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Imaging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureClipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DravinaBitmap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextGlyphs.cpp
)
target_link_libraries(lv_common PUBLIC ZLIB::ZLIB JPEG::JPEG PkgConfig::MAGICKPP)
