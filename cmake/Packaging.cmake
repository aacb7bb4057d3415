# The Debian package: `cpack -G DEB` in a build folder (tools/package.sh does
# it from a clean clone). dpkg-shlibdeps finds the linked libraries; what the
# program loads or reads at run time is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mimosacard)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ミモザカード開発チーム")
set(CPACK_PACKAGE_CONTACT "ミモザカード開発チーム <support@mimosa-card.example.jp>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "display cards for rental properties (ミモザカード)")
set(CPACK_PACKAGE_DESCRIPTION "\
ミモザカード keeps a list of rental properties and prints a display card\n\
for each over a background picture chosen per kind of property. Marked\n\
properties print in one batch, export to a dated data file, or become one\n\
web page each. Its windows and cards are in Japanese.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.mimosa-card.example.jp/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces of the cards; Qt's own dialogs (print setup) in Japanese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n")
# Printing needs a spooler; without one the cards become PDF files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups")
include(CPack)
