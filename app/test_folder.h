/*
 * A temporary folder for one test, removed with everything in it when the
 * test ends.
 */
#ifndef UMBRIX_APP_TEST_FOLDER_H
#define UMBRIX_APP_TEST_FOLDER_H

#include <cstdlib>
#include <filesystem>
#include <string>

namespace umbrix {

class TestFolder {
public:
    TestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "umbrix-app-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TestFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

}  // namespace umbrix

#endif
