#pragma once

#include <string>
#include <vector>

// The editor's command line, read before Qt starts so that --help and
// --version need no display. Qt's own options (-platform NAME, -style NAME,
// -reverse ...) are let through for Qt, which takes them out when it starts;
// "--" ends the options, so that a file named "-x.bmp" can be given.
struct CEditorCommandLine {
    enum class Action { kRun, kHelp, kVersion, kRefuse };

    Action action = Action::kRun;
    std::vector<std::string> files;  // in the order given; the editor opens the first
    std::string error;               // kRefuse: why, in one line

    // arguments without the program's name.
    static CEditorCommandLine Parse(const std::vector<std::string>& arguments);
    // The text of --help, which a refusal prints on stderr.
    static const char* Usage();
};
