# The Debian package of the installed game (scripts/package): build/tinterra_<version>_amd64.deb,
# its dependencies read from the shared libraries it links. The fonts travel inside it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tinterra)
set(CPACK_PACKAGE_VENDOR "Tinterra")
set(CPACK_PACKAGE_CONTACT "Tinterra maintainers <maintainers@tinterra.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Paint pixel pictures by number")
set(CPACK_PACKAGE_DESCRIPTION
    "A paint-by-numbers game for children: pick a pixel picture, zoom into its grid and paint\nthe numbered cells. Plays offline and keeps every stroke in one crash-proof save.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private game library is found through the launcher's run path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/bin")
set(CPACK_STRIP_FILES ON)
include(CPack)
