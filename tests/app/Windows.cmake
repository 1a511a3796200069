# Tests of the picture viewer and the environment window.
