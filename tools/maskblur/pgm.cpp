// PGM input checks every header field and the data length before anything
// is allocated from the sizes it names; output never leaves a partial file.
#include "pgm.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The largest side the reader takes, 32767, which also fits the 16-bit sides that maskblur hands
// to MakeGrid.
const int kLongestSide = 32767;

// Skips whitespace and '#' comments (to the end of their line).
void skipSpace(FILE *file)
{
    int c;
    // A comment runs to the end of its line, and the loop then goes on skipping, so several
    // comment lines in a row are skipped.
    while ((c = fgetc(file)) != EOF) {
        if (c == '#') {
            while ((c = fgetc(file)) != EOF && c != '\n' && c != '\r') {
            }
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            // The first byte that is neither whitespace nor part of a comment is pushed back for
            // readNumber.
            ungetc(c, file);
            return;
        }
    }
}

// A header number: decimal digits only, capped so it cannot overflow.
bool readNumber(FILE *file, long &value)
{
    skipSpace(file);
    int c = fgetc(file);
    if (c < '0' || c > '9')
        return false;
    value = 0;
    while (c >= '0' && c <= '9') {
        // Digits past the cap are still consumed but no longer added: "99999999" reads as 9999999,
        // which the side check then refuses.
        if (value < 1000000)
            value = value * 10 + (c - '0');
        c = fgetc(file);
    }
    // A number ending at end of file still counts; the single whitespace byte demanded after
    // maxval then fails.
    if (c == EOF)
        return true;
    ungetc(c, file);
    return true;
}

} // namespace

bool readPgm(const std::string &path, GreyImage &image, std::string &reason)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) {
        reason = "cannot open " + path + ": " + strerror(errno);
        return false;
    }
    long width = 0, height = 0, maxval = 0;
    bool ok = fgetc(file) == 'P' && fgetc(file) == '5' && readNumber(file, width) && readNumber(file, height) &&
              readNumber(file, maxval);
    if (ok) {
        int c = fgetc(file); // exactly one whitespace byte before the samples
        ok = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }
    // A failed parse and a maxval other than 255 give the same message.
    if (!ok || maxval != 255) {
        fclose(file);
        reason = path + " is not an 8-bit binary PGM (P5, maxval 255)";
        return false;
    }
    // The sides are checked before the allocation below, so a header cannot make it reserve more
    // than 32767 x 32767 bytes.
    if (width < 1 || height < 1 || width > kLongestSide || height > kLongestSide) {
        fclose(file);
        reason = path + ": sides must be 1 to " + std::to_string(kLongestSide) + ", not " + std::to_string(width) +
                 " x " + std::to_string(height);
        return false;
    }
    image.width = (int)width;
    image.height = (int)height;
    image.pixels.assign((size_t)width * (size_t)height, 0);
    // Only width x height bytes are read; bytes after the samples are ignored.
    size_t got = fread(image.pixels.data(), 1, image.pixels.size(), file);
    fclose(file);
    if (got != image.pixels.size()) {
        reason = path + " is cut short: " + std::to_string(got) + " of " + std::to_string(image.pixels.size()) +
                 " samples";
        return false;
    }
    return true;
}

bool writePgm(const std::string &path, const GreyImage &image, std::string &reason)
{
    // The temporary file lies in the same folder as the target, so the rename stays within one
    // file system.
    std::string temporary = path + ".partXXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        reason = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    // mkstemp creates the file readable by its owner only; this gives the usual 0644.
    fchmod(fd, 0644);
    FILE *file = fdopen(fd, "wb");
    bool ok = file != nullptr;
    if (ok) {
        ok = fprintf(file, "P5\n%d %d\n255\n", image.width, image.height) > 0 &&
             fwrite(image.pixels.data(), 1, image.pixels.size(), file) == image.pixels.size();
        // fclose comes first in the condition, so the file is always closed (and flushed) even
        // after a failed write, and a failing close also fails the write.
        ok = fclose(file) == 0 && ok;
    } else {
        close(fd);
    }
    // The rename replaces any existing file in one step; it fails when path is a directory.
    if (ok && rename(temporary.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        // errno comes from whichever step failed; the temporary file is unlinked so no ".part"
        // file stays behind.
        reason = "cannot write " + path + ": " + strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
