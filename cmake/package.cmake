# The Debian package of the Linux program (cpack -G DEB in a native tree,
# which tools/release.sh runs): what hosts/sdl installs, under /usr, with
# its Depends worked out by dpkg-shlibdeps from the program's libraries and
# the fonts of its boxes. tools/release.sh builds it with Debian's
# hardening flags (dpkg-buildflags).
set(KORVANIX_MAINTAINER "Korvanix developers <korvanix@example.org>" CACHE STRING
  "The Debian package's Maintainer field: a name and an address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvanix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvanix developers")
set(CPACK_PACKAGE_CONTACT ${KORVANIX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade shooter of asteroids and raiders in vector outlines")
set(CPACK_PACKAGE_DESCRIPTION "\
You fly a small arrow-shaped ship on a square field whose edges wrap, and
shoot tumbling asteroids that break into smaller ones. Gunships that fire
back, splitters that divide and chasers that home on you join in. Prizes
give points, a shield, a smartbomb or a life. The game never stops and
never waits: a lost game starts over by itself.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KORVANIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the boxes are written in, beside the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
