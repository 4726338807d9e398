/*
 * Menu automation: the host's own menu commands, posted to its window, that
 * drop the selection and run this filter again after the first run; and the
 * menu-state query that tells whether the document has a transparency mask.
 *
 * Declared here for the run control and the selection capture.
 */
#ifndef UMBRIX_MENU_AUTOMATION_H
#define UMBRIX_MENU_AUTOMATION_H

#include <stdint.h>

/*
 * DropSelection: posts the host's command that removes the selection (the
 * mask in hosts 2 and 3). Answers 1 when a command was posted, 0 when none
 * was found or the host is not recognised. The command acts only after the
 * current call has returned to the host.
 */
int16_t DropSelection(void);

/*
 * RerunFilter: posts the host's command that runs the filter of row `row` of
 * the family's title table (row 0: this filter). Answers 1 when posted,
 * 0 on failure (nothing posted).
 */
int16_t RerunFilter(int16_t row);

/*
 * HasTransparencyMask: 0 only in host 3 when its Mask menu holds a grayed
 * Remove Transparency Mask item; 1 in every other case.
 */
int16_t HasTransparencyMask(void);

#endif
