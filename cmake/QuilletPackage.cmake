# The Debian package: `cpack -G DEB` in a build folder makes quillet_<version>-1_<arch>.deb from
# the install rules, under /usr. Its dependencies come from the shared libraries the program links
# (dpkg-shlibdeps); the Liberation fonts stand in for the classic faces stored in drawings.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillet")
set(CPACK_PACKAGE_CONTACT "Quillet developers <quillet@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "object-based drawing program")
set(CPACK_PACKAGE_DESCRIPTION
  "Quillet draws lines with arrowheads, text boxes, rectangles, ellipses, arcs, pies, polygons, \
Bezier and freehand curves on a page measured in inches, keeps reusable drawings as symbols, \
exchanges pictures with other programs through the clipboard, and stores drawings in its own \
binary drawing files. File managers show thumbnails of drawings, and unsaved work is kept \
through a crash.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland")
include(CPack)
