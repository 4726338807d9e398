/*
 * The document an apply command works on, made from its options: the image
 * read, the mask or rectangle selected, the colours set, and the rule of the
 * host kind applied (a "CPPMainWindow" host keeps the mask as its
 * transparency mask). The output name is checked here too, before any
 * filter runs, so that a result the file could not hold is refused first.
 *
 * Every error names the input it concerns; the caller treats it as bad
 * input (exit 2) and writes nothing.
 */
#ifndef UMBRIX_APP_OPEN_DOCUMENT_H
#define UMBRIX_APP_OPEN_DOCUMENT_H

#include <optional>
#include <string>

#include "command_line.h"
#include "document.h"

namespace umbrix {

bool openDocument(const ApplyOptions &options, std::optional<Document> &out, std::string &error);

// True for the host kinds whose mask is a transparency mask.
bool hostKeepsTransparencyMask(const std::string &hostClass);

}  // namespace umbrix

#endif
