/*
 * Menu automation: the host's own menu commands, posted to its window, that
 * drop the selection and run this filter again after the first run; and the
 * menu-state query that tells whether the document has a transparency mask.
 *
 * Declared here for the run control and the selection capture; the inner
 * steps are declared too, for the tests that walk a test menu bar.
 */
#ifndef UMBRIX_MENU_AUTOMATION_H
#define UMBRIX_MENU_AUTOMATION_H

#include <stdint.h>

#include <wintypes.h>

/*
 * DropSelection: posts the host's command that removes the selection (the
 * mask in hosts 2 and 3). Answers 1 when the command was found (posted
 * unless the host has it disabled) or a KX.INI list was used, 0 when none
 * was found or the host is not recognised. The command acts only after the
 * current call has returned to the host.
 */
int16_t DropSelection(void);

/*
 * RerunFilter: posts the host's command that runs the filter of row `row` of
 * the family's title table (row 0: this filter). Answers as DropSelection;
 * 0 also for a row this module has no title for.
 */
int16_t RerunFilter(int16_t row);

/*
 * HasTransparencyMask: 0 only in host 3 when its Mask menu holds a grayed
 * Remove Transparency Mask item; 1 in every other case.
 */
int16_t HasTransparencyMask(void);

/* The family's filter titles; this module is row 0, "Umbrix". */
enum { filterTitleRows = 4 };
extern const char *const FilterTitles[filterTitleRows];

/*
 * GetMenuPathState: GetMenuState of the command that FindMenuCommand finds
 * in the host window's menu bar, or -1 when there is none. '&' texts are
 * taken literally here.
 */
int GetMenuPathState(LPCSTR top, LPCSTR sub, LPCSTR item);

/*
 * MenuTextMatches: 1 when `pattern` is a prefix of `text` with '&' and '.'
 * skipped on both sides and ASCII letters folded; else 0. An empty pattern
 * matches everything; one ending in '&' or '.' matches nothing.
 */
int16_t MenuTextMatches(LPCSTR pattern, LPCSTR text);

/*
 * FindMenuCommand: the command id of `item` inside popup `top` (and inside
 * its popup `sub` unless empty) of `window`'s menu bar; 0 when a level is
 * missing, 0xFFFF when the item found opens a popup.
 */
UINT FindMenuCommand(HWND window, LPCSTR top, LPCSTR sub, LPCSTR item);

/* FindCommandAnywhere: the first item matching `text` directly inside any
   popup of the menu bar, 0 when none. */
UINT FindCommandAnywhere(HWND window, LPCSTR text);

/*
 * PostMenuCommand: posts WM_COMMAND `id` to `window` unless the menu bar
 * has no such command or has it disabled (grayed alone still posts).
 * Answers 0 for id 0 or a window without a menu bar, else 1.
 */
int16_t PostMenuCommand(HWND window, UINT id);

/*
 * RunCommandList: posts each id of a comma-separated KX.INI list; a token
 * that reads as 0 stands for the item matching `given`. Always 1.
 */
int16_t RunCommandList(HWND window, LPCSTR list, LPCSTR given);

/*
 * RunMenuPathList: walks a list of (top, sub, item) paths, each text that
 * starts with '&' replaced by `given`, and posts each command found.
 * Answers the last path's PostMenuCommand result, 0 for an empty list.
 */
int16_t RunMenuPathList(HWND window, const char *list, LPCSTR given);

#endif
