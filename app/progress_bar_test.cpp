/*
 * Tests the terminal bar in two ways: a table of reports run through progressText at ten cells
 * covers clamping of negative, zero and past-total counts up to the int32 limit, and a bar drawing
 * into a memory stream is checked byte for byte for what show and the destructor's clear write.
 */
#include "progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace umbrix {
namespace {

TEST(ProgressBar, ClampsWhatAFilterReports)
{
    struct Case {
        int32_t done, total;
        const char *text;
    } cases[] = {
        {0, 10, "[..........]   0%"},   {5, 10, "[#####.....]  50%"},  {1, 3, "[###.......]  33%"},
        {10, 10, "[##########] 100%"},  {5, 3, "[##########] 100%"},   // done past total
        {-4, 10, "[..........]   0%"},  {7, 0, "[..........]   0%"},   {7, -5, "[..........]   0%"},
        {70000, 65534, "[##########] 100%"},                           // unscaled counters
        {2147483647, 2147483647, "[##########] 100%"},
        {1073741823, 2147483647, "[####......]  49%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(progressText(c.done, c.total, 10), c.text) << c.done << " of " << c.total;
}

TEST(ProgressBar, DrawsOnlyChangesAndClearsAtTheEnd)
{
    char *text = nullptr;
    size_t size = 0;
    std::FILE *stream = open_memstream(&text, &size);
    {
        ProgressBar bar(stream);
        bar.show(1, 300);
        bar.show(2, 300);  // still 0 %: not drawn again
        bar.show(300, 300);
    }
    // Closing the memory stream brings text and size up to date with everything written.
    std::fclose(stream);
    std::string out(text, size);
    std::free(text);
    std::string first = "\r" + progressText(1, 300, 40), last = "\r" + progressText(300, 300, 40);
    // First report, final report, then the clear: spaces as long as the text without its leading
    // carriage return; 2 of 300 is still 0 %, so it adds nothing.
    EXPECT_EQ(out, first + last + "\r" + std::string(last.size() - 1, ' ') + "\r");

    ProgressBar silent(nullptr);
    silent.show(1, 2);  // no terminal: nothing to draw on, nothing happens
}

}  // namespace
}  // namespace umbrix
