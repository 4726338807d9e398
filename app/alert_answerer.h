/*
 * The command-line host's answer to the filter's alert box. There is no
 * one at the screen to read it, so when every task waits for input (the
 * platform's idle hook) and an alert box waits among the windows, its
 * message is taken from its text item and written to stderr, and its OK
 * button is clicked through the display's synthetic input, as a user
 * would.
 *
 * An alert box is a visible dialog with an OK button and the message text
 * item (number 101). A dialog that is not one is left alone; the platform
 * then ends the wait with its own message, and the run fails rather than
 * hangs.
 */
#ifndef UMBRIX_APP_ALERT_ANSWERER_H
#define UMBRIX_APP_ALERT_ANSWERER_H

#include <string>
#include <vector>

namespace umbrix {

class AlertAnswerer {
public:
    // Installs the idle hook; removed again at destruction.
    AlertAnswerer();
    ~AlertAnswerer();
    AlertAnswerer(const AlertAnswerer &) = delete;
    AlertAnswerer &operator=(const AlertAnswerer &) = delete;

    // The messages answered so far, in order.
    const std::vector<std::string> &messages() const { return messages_; }

private:
    static void idle(void *self);
    std::vector<std::string> messages_;
};

}  // namespace umbrix

#endif
