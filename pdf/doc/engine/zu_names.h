// Names as a PDF file writes them, escaped where their bytes can't stand as they are.

#ifndef PDF_DOC_ENGINE_ZU_NAMES_H_
#define PDF_DOC_ENGINE_ZU_NAMES_H_

#include "core/fxcrt/bytestring.h"

// |name| (without its slash) with every byte outside '!' to '~', every '#' and every
// delimiter written as '#' and two hexadecimal digits.
ByteString ZuNameEncode(ByteStringView name);

// A name object or dictionary key of a file being written: as ZuNameEncode, but while the
// file is written for a packer that drops one escape of '#' (see ZuSetNamesForPacker), a '#'
// is escaped twice, so that the packed file holds it escaped once.
ByteString ZuObjectNameEncode(ByteStringView name);

// Turns the twice-escaped '#' of ZuObjectNameEncode on or off for this thread.
void ZuSetNamesForPacker(bool twice);

#endif  // PDF_DOC_ENGINE_ZU_NAMES_H_
