# The Debian package (`make package`, CPack's DEB generator): whatever the install rules
# install under /usr, with stripped programs and the dependencies dpkg-shlibdeps finds for
# them. The package holds no test program: the tests have no install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norvia)
set(CPACK_PACKAGE_VENDOR "Ombrel Development")
set(CPACK_PACKAGE_CONTACT "Norvia maintainers <maintainers@users.noreply.c-seed-684dc1ce.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for text in any encoding and for binary files")
set(CPACK_PACKAGE_DESCRIPTION "Norvia keeps every file exactly as the bytes on disk and lets you choose
independently how the bytes are read (detected, a code page, UTF-8, UTF-16,
UTF-32 or source code with escapes) and how they are shown and edited (as text,
with control characters made visible, or as hex grids of units).
norvia-tool opens the same core to scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The editor font it looks for first.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
include(CPack)

# Everything the package installs, built without the tests (the package target itself builds
# every target first).
add_custom_target(norvia_package_contents DEPENDS norvia-tool norvia-tool_man_page)
if(TARGET norvia)
  add_dependencies(norvia_package_contents norvia norvia_man_page norvia_icons)
endif()
