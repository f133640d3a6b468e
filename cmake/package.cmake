# The Debian package: `cpack -G DEB` in the build folder gives
# vellor_<version>_<architecture>.deb. The shared libraries the executable
# links become dependencies through dpkg-shlibdeps; the page font, which no
# library pulls in, is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellor)
set(CPACK_PACKAGE_VERSION
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(CPACK_PACKAGE_CONTACT "Vellor developers <vellor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print plain-text files with line numbers and frames")
# CPack indents every line and marks the empty one as a paragraph break.
set(CPACK_PACKAGE_DESCRIPTION
    "Vellor prints program sources, listings, logs and notes: line numbers,
tabs expanded, over-wide lines cut or wrapped by character or by word, a
frame, a header with the file name and date, a footer with the page
number, and one, two or four pages per sheet.

It has a small window for choosing the file and the options, with a
preview, and prints from a terminal too: into a PDF file, or through CUPS.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-urw-base35")
# A face for CJK, so that ideographs print from a face of their own rather
# than as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
# Only what the program needs at run time: no test or benchmark files.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
