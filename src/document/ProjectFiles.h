#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CImageBuffer;

// The files of one write of a project, made ready on the window's thread so
// that writing them may run on another (a large base picture takes seconds
// to encode). Write removes first what must not stand beside changed
// pictures, writes the pictures, then the recipe, each through the atomic
// writer, and last removes the files the recipe no longer names.
struct CProjectFiles {
    std::string path;  // the recipe
    std::string text;  // its lines
    std::vector<std::pair<std::string, std::shared_ptr<const CImageBuffer>>> pictures;
    std::vector<std::string> removeFirst;
    std::vector<std::string> removeAfter;

    // False with the reason (naming the file) when a file could not be
    // written; the recipe is then not written.
    bool Write(std::string& reason) const;
};
