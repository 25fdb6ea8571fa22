// Reading the observation files: which format a file is in, the kinds of
// 80-column lines that hold no position, and the ADES records of PSV and
// XML files. expat reads the XML; nothing outside this part sees it.
//
//   input_format.h  80-column records, ADES PSV or ADES XML, by content
//   line_kinds.h    80-column lines that hold no position, and why
//   ades_record.h   one ADES observation: position, non-position or error
//   ades_psv.h      the PSV reader, a line at a time
//   ades_xml.h      the XML reader, a piece at a time
#pragma once

#include "records/ades_psv.h"
#include "records/ades_record.h"
#include "records/ades_xml.h"
#include "records/input_format.h"
#include "records/line_kinds.h"
