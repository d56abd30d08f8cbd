#pragma once

#include <string>

// The program's version, one for the editor's About box and for
// vastaria-render --version. The number is the project's version in the
// top CMakeLists.txt; the build line is this file's compile time, so
// every program linking it shows the same one.
class CVastariaVersion {
public:
    // "1.50", as the project gives it.
    static std::string Number();
    // "Build:  Mmm dd yyyy  hh:mm:ss", the day padded by a blank.
    static std::string BuildLine();
    // The copyright and the licence, one line, as the LICENSE file states them.
    static std::string LicenceLine();
};
