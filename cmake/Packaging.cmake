# The Debian package, built by `cpack -G DEB` from the install rules. Included
# before data/, which names the documentation folder after the package.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quantum-encryption)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop tool that enciphers text with a password")
set(CPACK_PACKAGE_DESCRIPTION
"Quantum encryption technology enciphers the lines of its text area in place
with a password, in one of three modes of its own (Proton, Electron, Photon),
and deciphers them again with the same password. It also saves and opens
UTF-16 text files, offers a palette of characters, re-encodes the text in
other radices and computes modular powers.

The name is the program's own: it uses no quantum technique, and its cipher
is not a reviewed standard algorithm.")
set(QUANTUM_PACKAGE_MAINTAINER
    "Quantum encryption technology maintainers <maintainers@quantum-encryption.invalid>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUANTUM_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# name_version_architecture.deb, as Debian names its packages.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# dpkg-shlibdeps reads the libraries the programs load and names their packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

# The package's modes must not follow the umask of whoever builds it. Files
# and the generated control files have fixed modes already; folders are set
# after staging, and maintainer scripts, should any be added, get Debian's.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageFolderModes.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
