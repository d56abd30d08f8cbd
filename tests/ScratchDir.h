#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A folder of the test's own under the temporary folder,
// vastaria-NAME-XXXXXX, removed with what it holds. Its path is empty when
// it could not be made: a fixture asserts it is not before writing there.
class CScratchDir {
public:
    explicit CScratchDir(const std::string& name)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("vastaria-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~CScratchDir()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    bool Made() const { return !m_path.empty(); }

private:
    std::filesystem::path m_path;
};
