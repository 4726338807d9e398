/*
 * szdd: SZDD compression and expansion.
 *
 *   szdd c IN OUT   compress IN into the SZDD file OUT
 *   szdd x IN OUT   expand IN (compressed or not) into OUT through LZEXPAND
 *
 * Expansion runs the platform's own LZEXPAND calls. They see only drive C:,
 * so the tool makes a fresh drive in a temporary folder, copies IN there,
 * expands it there and copies the result to OUT; the paths given never
 * reach the platform. Exit 0 done, 1 failed (with the reason), 2 bad usage.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/drive.h"
#include "szdd_compressor.h"
#include "windows.h"

namespace {

// An empty file is read as an empty vector and still counts as success; only a failed open or a
// bad stream returns false.
bool readFile(const std::string& path, std::vector<uint8_t>* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad())
        return false;
    std::string text = s.str();
    out->assign(text.begin(), text.end());
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing before checking the stream makes errors from the final flush count as failure.
    out.close();
    return static_cast<bool>(out);
}

int compress(const std::string& in, const std::string& out)
{
    std::vector<uint8_t> data;
    if (!readFile(in, &data)) {
        std::fprintf(stderr, "szdd: cannot read %s\n", in.c_str());
        return 1;
    }
    // Inputs longer than 0xFFFFFFFF bytes are rejected before compressing.
    if (data.size() > 0xFFFFFFFFu) {
        std::fprintf(stderr, "szdd: %s is too large\n", in.c_str());
        return 1;
    }
    std::string name = std::filesystem::path(in).filename().string();
    // The last character of the input file's name is passed to szdd::Compress, or 0 when the name
    // is empty.
    uint8_t lastChar = name.empty() ? 0 : static_cast<uint8_t>(name.back());
    if (!writeFile(out, szdd::Compress(data.data(), data.size(), lastChar))) {
        std::fprintf(stderr, "szdd: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

const char* lzError(LONG code)
{
    // LZERROR_GLOBALLOC and LZERROR_GLOBLOCK share one message; any other code gets the default
    // text.
    switch (code) {
    case LZERROR_BADINHANDLE: return "cannot open the input";
    case LZERROR_BADOUTHANDLE: return "cannot open the output";
    case LZERROR_READ: return "the input is corrupt or truncated";
    case LZERROR_WRITE: return "cannot write the output (disk full?)";
    case LZERROR_GLOBALLOC:
    case LZERROR_GLOBLOCK: return "out of memory";
    case LZERROR_UNKNOWNALG: return "compressed with an unknown method";
    default: return "bad value";
    }
}

int expand(const std::string& in, const std::string& out)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "szdd-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "szdd: cannot make a temporary folder: %s\n", std::strerror(errno));
        return 1;
    }
    const std::string root = pattern;
    int result = 1;
    std::error_code error;
    platform::SetDriveRoot(root);
    if (!std::filesystem::copy_file(in, root + "/IN.LZ", error)) {
        std::fprintf(stderr, "szdd: cannot read %s: %s\n", in.c_str(), error.message().c_str());
    } else {
        OFSTRUCT of;
        LZStart();
        HFILE source = LZOpenFile("C:\\IN.LZ", &of, OF_READ);
        // The destination is opened only after the source has opened; otherwise it stays
        // HFILE_ERROR and is never closed.
        HFILE destination = source < 0 ? HFILE_ERROR : LZOpenFile("C:\\OUT.BIN", &of, OF_CREATE);
        // n takes the first failure: the source's open error, then LZERROR_BADOUTHANDLE for a
        // failed destination, else CopyLZFile's result, which is negative on failure.
        LONG n = source < 0 ? source : destination < 0 ? LZERROR_BADOUTHANDLE : CopyLZFile(source, destination);
        if (source >= 0)
            LZClose(source);
        if (destination >= 0)
            LZClose(destination);
        // Both handles are closed before LZDone ends the session.
        LZDone();
        if (n < 0) {
            std::fprintf(stderr, "szdd: %s: %s (%ld)\n", in.c_str(), lzError(n), static_cast<long>(n));
        } else if (!std::filesystem::copy_file(root + "/OUT.BIN", out,
                                               std::filesystem::copy_options::overwrite_existing, error)) {
            std::fprintf(stderr, "szdd: cannot write %s: %s\n", out.c_str(), error.message().c_str());
        } else {
            result = 0;
        }
    }
    // Passing an error_code keeps a failed cleanup from throwing, and result keeps 0 only if every
    // earlier step succeeded.
    std::filesystem::remove_all(root, error);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "c") != 0 && std::strcmp(argv[1], "x") != 0)) {
        std::fprintf(stderr, "usage: szdd c IN OUT   compress IN into OUT\n"
                             "       szdd x IN OUT   expand IN into OUT\n");
        return 2;
    }
    // Checking the first character is enough, since argv[1] has already been checked to be exactly
    // c or x.
    return argv[1][0] == 'c' ? compress(argv[2], argv[3]) : expand(argv[2], argv[3]);
}
