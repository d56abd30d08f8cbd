/*
 * Carries out a prepared project write in a fixed order and stops at the first failed write, so
 * the files in removeAfter go only once the new recipe is in place.
 */
#include "document/ProjectFiles.h"

#include <cstdio>
#include <span>

#include "image/AtomicFileWriter.h"
#include "image/ImageBuffer.h"

bool CProjectFiles::Write(std::string& reason) const
{
    // The result is ignored: a file already gone is no failure.
    for (const std::string& file : removeFirst)
        std::remove(file.c_str());
    for (const auto& [file, picture] : pictures) {
        if (!picture->SavePng(file, &reason)) {
            reason = file + ": " + reason;
            return false;
        }
    }
    if (!CAtomicFileWriter::SaveFile(
            path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), &reason))
        return false;
    for (const std::string& file : removeAfter)
        std::remove(file.c_str());
    return true;
}
