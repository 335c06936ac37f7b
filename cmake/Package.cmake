# cpack -G DEB (scripts/package.sh): quillane_<version>_amd64.deb from the installation
# rules of cmake/Install.cmake, for Debian 12. The library dependencies are found by
# dpkg-shlibdeps on the program files; what the program uses without linking it (fonts,
# the print tools) is named here.
set(CPACK_PACKAGE_NAME quillane)
set(CPACK_PACKAGE_VERSION ${QUILLANE_VERSION})
set(CPACK_PACKAGE_VENDOR "Caldora Software")
set(CPACK_PACKAGE_CONTACT "Caldora Software <support@caldora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design and print pages of mailing labels")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillane for Mailing Labels lays out a page of self-adhesive labels for a\n\
chosen label sheet (the sheets of the shipped layout table and of gLabels'\n\
template catalog, or one you describe), lets you type formatted text,\n\
pictures and barcodes into each label on a picture of the page, saves the\n\
page as a label page file and prints all of it, or the labels you choose, as\n\
often as you like. Labels can also be filled from an address list (CSV,\n\
vCard, spreadsheets).\n\
.\n\
The package holds the program and qlntool, which lists the sheets and makes,\n\
prints and fills label page files from the command line.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quillane)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.caldora.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Liberation fonts stand in for the fonts of pages made elsewhere (Arial, Times New Roman,
# Courier New); cups-client gives the print queues the program prints to.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, cups-client")
# Symbol fonts for the symbol selector: Wingdings and Webdings for pages made elsewhere,
# Symbola for the Unicode symbols of labels. The program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-symbola")
# gLabels' system template folder, which the sheet catalog reads besides its own copy.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "glabels-data")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
