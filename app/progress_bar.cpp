/*
 * The terminal progress bar.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <algorithm>

namespace umbrix {

// Computes the percent in 64 bits so done * 100 cannot overflow, then clamps it: negative done
// gives 0 and done past total gives 100; for 1 of 3 on 10 cells, 100 / 3 = 33 and 33 * 10 / 100 =
// 3 cells.
std::string progressText(int32_t done, int32_t total, int width)
{
    int64_t percent = 0;
    if (total > 0)
        percent = std::clamp<int64_t>(int64_t(done) * 100 / total, 0, 100);
    int64_t cells = percent * width / 100;
    std::string text = "[";
    text.append(size_t(cells), '#');
    text.append(size_t(width - cells), '.');
    text += "] ";
    std::string number = std::to_string(percent);
    // Pads to three characters so the line keeps one width from 0 % to 100 %; percent never
    // exceeds 100, so the size is at most 3.
    text.append(3 - number.size(), ' ');
    return text + number + "%";
}

void ProgressBar::show(int32_t done, int32_t total)
{
    if (!terminal_)
        return;
    std::string text = progressText(done, total, 40);
    if (text == shown_)
        return;
    std::fprintf(terminal_, "\r%s", text.c_str());
    std::fflush(terminal_);
    shown_ = text;
}

void ProgressBar::clear()
{
    if (!terminal_ || shown_.empty())
        return;
    // Overwrites the last text with as many spaces, then returns to the line start.
    std::fprintf(terminal_, "\r%*s\r", int(shown_.size()), "");
    std::fflush(terminal_);
    shown_.clear();
}

std::FILE *progressTerminal()
{
    return isatty(STDERR_FILENO) ? stderr : nullptr;
}

}  // namespace umbrix
