/*
 * The splash box, which also serves as the module's about box.
 *
 * Declared here for the run control, which shows the about box for the
 * host's about request.
 */
#ifndef UMBRIX_SPLASH_BOX_H
#define UMBRIX_SPLASH_BOX_H

/* ShowAboutBox: shows the about box modally; returns when it is closed. */
void ShowAboutBox(void);

#endif
