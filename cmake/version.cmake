# The app's version and build number, shared by the program's trees: the app shows them as
# "<version>+<build>" and the Windows program writes them into its version block.
set(IVRA_VERSION 4.10.48)
set(IVRA_BUILD_NUMBER 2219)
set(IVRA_VERSION_TEXT "${IVRA_VERSION}+${IVRA_BUILD_NUMBER}")
