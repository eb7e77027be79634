#pragma once
#include <string>

// The folder of the running test case, for every file it writes: a folder named after the
// case inside the test program's working folder (each program runs in a folder of its own in
// the build tree), made empty when the case starts. While a case runs, the debug directory
// (KEL_DEBUG_DIR) and the temporary folder (TMPDIR) are that folder, so that nothing a test
// writes goes to the system's temporary folder, which other runs share, or beside another
// case's files. A child process that a case starts inherits the case's folder.
std::string KelTestWorkFolder();
