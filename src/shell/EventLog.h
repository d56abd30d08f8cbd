#pragma once

#include <string>

// A trace of what the user did, for scripts that drive the editor from
// outside and need to know when an action has finished and what it used
// (the rectangle in image coordinates, the seed). Off unless the environment
// variable VASTARIA_EVENT_LOG names a file; each line is appended to it as
// one write, so a reader polling the file never sees half a line.
class CEventLog {
public:
    // Appends line and a newline; does nothing when the log is off or the
    // file cannot be written (the editor works on without it).
    static void Write(const std::string& line);
};
