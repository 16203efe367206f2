# `make package`: a Debian package of the installed files, its dependencies
# taken by dpkg-shlibdeps from the libraries the program really links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Quillet developers <quillet@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "XML editor with the element tree beside the text")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillet shows the element tree of an XML document beside a fast,\nsyntax-coloured text editor. It opens files of a gigabyte and lines of\na hundred megabytes and saves them back byte for byte.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Only the program's own component: GoogleTest and the benchmarks install
# nothing into the package.
set(CPACK_COMPONENTS_ALL quillet)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};quillet;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
