// The program that compiles the test programs' shared precompiled header (tests/CMakeLists.txt); it
// holds no test and is never run.
