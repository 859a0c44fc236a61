# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the build folder (or the `package` target) makes
# orvo-image-browser-2_<version>_<arch>.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvo-image-browser-2)
set(CPACK_PACKAGE_VENDOR Tamblin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tamblin <support@orvo-image-browser.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image browser with a thumbnail filmstrip")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.orvo-image-browser.example/)
# The synopsis is the summary above; this is the text below it.
set(CPACK_PACKAGE_DESCRIPTION
    "Orvo Image Browser 2 opens folders of images as tabs with a strip of
thumbnails and shows the selected image with zoom, auto-fit, full screen
and a slide show. It rotates, flips, resizes and converts images, manages
image files, e-mails shrunken copies, sets the wallpaper and prints.")
# Libraries the program links come from dpkg-shlibdeps. Beside them: the X11 and Wayland
# platform plugins and the SVG icon engine Qt loads at run time, the icon theme the buttons
# fall back to, and xdg-utils, whose xdg-email hands e-mail to the user's mail program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, breeze-icon-theme, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
