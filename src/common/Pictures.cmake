# Sources of the picture classes are added to lv_common here.
