/*
 * The progress bar the host draws on a terminal while a filter runs.
 *
 * A filter reports (done, total) pairs; they are taken as they come, so the
 * bar clamps what a filter may send: done below 0 or total of 0 or less show
 * 0 %, done above total shows 100 %, and values beyond 32767 (a filter's
 * unscaled counters) are fine. The bar redraws only when its text changes and
 * is cleared when the run ends.
 */
#ifndef UMBRIX_APP_PROGRESS_BAR_H
#define UMBRIX_APP_PROGRESS_BAR_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace umbrix {

// The bar's text for one report: "[#####.....]  50%" with `width` cells.
std::string progressText(int32_t done, int32_t total, int width);

class ProgressBar {
public:
    // Draws on `terminal`, or nowhere when it is null (not a terminal).
    explicit ProgressBar(std::FILE *terminal) : terminal_(terminal) {}
    ~ProgressBar() { clear(); }
    ProgressBar(const ProgressBar &) = delete;
    ProgressBar &operator=(const ProgressBar &) = delete;

    void show(int32_t done, int32_t total);
    void clear();

private:
    std::FILE *terminal_;
    std::string shown_;
};

// stderr when it is a terminal, else null: the bar is for people watching.
std::FILE *progressTerminal();

}  // namespace umbrix

#endif
